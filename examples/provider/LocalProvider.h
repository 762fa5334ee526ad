// A service provider on 127.0.0.1 for the example host, on free ports: a plain HTTP and a TLS
// file server (the provider's location definition file, plain and gzip-compressed, and the
// packages; the TLS one also receives uploads), the profile service over TLS, and with a proxy
// Debian's tinyproxy asking for Basic authentication. The TLS servers use a certificate of a CA
// made for this run. Everything lives in one folder, made anew, kept after the run. Built and
// ended by one thread; the servers answer on threads of their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "provider/FileServer.h"
#include "provider/ProfileServer.h"
#include "provider/ProviderCertificates.h"
#include "provider/ProxyProcess.h"

namespace veskexample {

// A package the provider offers, with what a client can check it by.
struct PublishedPackage {
  std::string name;
  std::string url;
  long long size = 0;
  std::string sha256;
};

class LocalProvider {
 public:
  static const std::string NAME;         // the provider's name in its location file
  static const std::string UPLOAD_PATH;  // where the TLS file server receives uploads
  static const std::string PROXY_USER;

  // Throws std::runtime_error when a server, openssl or tinyproxy cannot be set up.
  LocalProvider(const std::string& folder, bool withProxy);
  ~LocalProvider();
  LocalProvider(const LocalProvider&) = delete;
  LocalProvider& operator=(const LocalProvider&) = delete;

  const std::string& folder() const { return folder_; }
  std::string caFile() const { return certificates_->caFile(); }
  FileServer& files() { return *files_; }
  FileServer& secureFiles() { return *secureFiles_; }
  ProfileServer& profile() { return *profile_; }
  // Null without a proxy.
  const ProxyProcess* proxy() const { return proxy_.get(); }
  // The proxy user's password, made for this run; "" without a proxy.
  const std::string& proxyPassword() const { return proxyPassword_; }
  // Where the location definition file is served: compressed over TLS, or plain over HTTP.
  std::string providerFileUrl(bool compressed) const;
  const std::vector<PublishedPackage>& packages() const { return packages_; }
  std::string uploadsDir() const { return folder_ + "/uploads"; }

 private:
  std::string servedDir() const { return folder_ + "/www"; }
  void publishProviderFile();
  void publishPackages();

  std::string folder_;
  std::unique_ptr<ProviderCertificates> certificates_;
  std::unique_ptr<FileServer> files_;
  std::unique_ptr<FileServer> secureFiles_;
  std::unique_ptr<ProfileServer> profile_;
  std::unique_ptr<ProxyProcess> proxy_;
  std::string proxyPassword_;
  std::vector<PublishedPackage> packages_;
};

}  // namespace veskexample
