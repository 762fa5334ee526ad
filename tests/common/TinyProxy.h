// Debian's tinyproxy on a free loopback port, run in the foreground for the life of the
// object, so that proxy requests and proxy credentials meet a real proxy. With a user, the
// proxy asks for Basic authentication and answers 407 without it. It listens on and allows
// only 127.0.0.1 (::1 with ipv6) as client, and CONNECT to any port, or only to the given connect ports (others get
// 403), and adds a Via header to the requests it forwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/TempDir.h"

namespace vesktest {

class PeerProcess;

class TinyProxy {
 public:
  // Throws std::runtime_error when tinyproxy does not come up.
  explicit TinyProxy(const std::string& user = "", const std::string& password = "",
                     const std::vector<int>& connectPorts = {}, bool ipv6 = false);
  ~TinyProxy();
  TinyProxy(const TinyProxy&) = delete;
  TinyProxy& operator=(const TinyProxy&) = delete;

  // "127.0.0.1" or "::1"
  std::string host() const { return ipv6_ ? "::1" : "127.0.0.1"; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" ("http://[::1]:<port>")
  std::string url() const;
  // tinyproxy's own log so far (connections, requests, authentication failures).
  std::string log() const { return dir_.read("tinyproxy.log"); }

 private:
  TempDir dir_;
  bool ipv6_ = false;
  int port_ = 0;
  std::unique_ptr<PeerProcess> process_;
};

}  // namespace vesktest
