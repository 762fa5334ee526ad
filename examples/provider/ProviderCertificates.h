// The local provider's TLS identities, made with the openssl command when the object is built:
// a certificate authority made for this run and a server certificate it signed for 127.0.0.1 and
// localhost. The CA certificate is what the host puts into its trust list. The keys stay in the
// provider's own folder, readable by its owner only.
#pragma once

#include <string>
#include <vector>

#include "provider/FileServer.h"

namespace veskexample {

class ProviderCertificates {
 public:
  // Writes into dir, which must exist. Throws std::runtime_error when openssl fails.
  explicit ProviderCertificates(const std::string& dir);

  std::string caFile() const { return dir_ + "/ca.pem"; }
  TlsFiles server() const { return {dir_ + "/server.pem", dir_ + "/server.key"}; }
  // The server's key followed by its certificate, as gSOAP loads them.
  std::string serverKeyAndCertificate() const { return dir_ + "/server-key-and-cert.pem"; }

 private:
  void openssl(const std::vector<std::string>& arguments) const;

  std::string dir_;
};

}  // namespace veskexample
