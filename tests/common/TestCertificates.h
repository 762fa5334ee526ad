// A test CA and three server identities, made with the openssl command in a temporary
// directory when the object is built and removed with it: one signed by the CA for 127.0.0.1
// and localhost, one self-signed for the same names, one signed by the CA for another host
// name. The keys exist only for the length of the test.
#pragma once

#include <string>

#include "common/HttpPeer.h"
#include "common/TempDir.h"

namespace vesktest {

class TestCertificates {
 public:
  // Throws std::runtime_error when openssl fails.
  TestCertificates();

  // The CA certificate in PEM, the content of a trust list.
  std::string caPem() const { return dir_.read("ca.pem"); }
  std::string caFile() const { return dir_.file("ca.pem"); }
  TlsIdentity signedForLoopback() const { return identity("loopback"); }
  TlsIdentity selfSigned() const { return identity("self"); }
  // Signed by the CA for "wrong.invalid" only.
  TlsIdentity wrongHost() const { return identity("wronghost"); }

 private:
  TlsIdentity identity(const std::string& name) const { return {dir_.file(name + ".pem"), dir_.file(name + ".key")}; }
  void openssl(const std::vector<std::string>& arguments) const;
  void signedByCa(const std::string& name, const std::string& altNames) const;

  TempDir dir_;
};

}  // namespace vesktest
