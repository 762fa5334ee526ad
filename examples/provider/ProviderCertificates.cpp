/*
 * Makes a short-lived certificate authority and a server certificate by running openssl three
 * times. The constructor's steps build on each other: CA key and certificate, extension file,
 * server key and request, signature, and last the combined PEM file.
 */
#include "provider/ProviderCertificates.h"

#include <sys/stat.h>

#include <stdexcept>
#include <vector>

#include "ExampleUtil.h"
#include "provider/ChildProgram.h"

namespace veskexample {

namespace {

using Arguments = std::vector<std::string>;

// Takes the left list by value, so it can be extended and returned without changing the caller's.
Arguments operator+(Arguments a, const Arguments& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Arguments newKey(const std::string& keyFile) {
  // With -nodes the key is stored without a passphrase, so the servers can load it unattended.
  return {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", keyFile};
}

}  // namespace

ProviderCertificates::ProviderCertificates(const std::string& dir) : dir_(dir) {
  // Done before the first key is written, so no key lies in a folder open to others.
  if (chmod(dir_.c_str(), 0700) != 0) throw std::runtime_error("cannot keep " + dir_ + " private");
  openssl(Arguments{"req", "-x509"} + newKey(dir_ + "/ca.key") +
          Arguments{"-out", caFile(), "-days", "2", "-subj", "/CN=Local Service Provider CA", "-addext",
                    "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
  const std::string extensions = dir_ + "/server.ext";
  // The extensions are given at signing time, as openssl x509 -req does not take them from the
  // request by default. The address entry is what lets clients verify a URL with 127.0.0.1.
  writeFile(extensions,
            "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n");
  const TlsFiles identity = server();
  openssl(Arguments{"req"} + newKey(identity.keyFile) +
          Arguments{"-out", dir_ + "/server.csr", "-subj", "/CN=127.0.0.1"});
  openssl({"x509", "-req", "-in", dir_ + "/server.csr", "-CA", caFile(), "-CAkey", dir_ + "/ca.key", "-CAcreateserial",
           "-out", identity.certificateFile, "-days", "2", "-extfile", extensions});
  writeFile(serverKeyAndCertificate(), readFile(identity.keyFile) + readFile(identity.certificateFile));
}

void ProviderCertificates::openssl(const std::vector<std::string>& arguments) const {
  ChildProgram::runToEnd(Arguments{"openssl"} + arguments, dir_ + "/openssl.log");
}

}  // namespace veskexample
