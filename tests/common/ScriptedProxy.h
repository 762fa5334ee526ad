// A stand-in for an HTTP proxy on loopback (127.0.0.1 or ::1, a free port) that answers every
// connection from a script, for tests that judge a proxy's reply byte by byte:
//
//   vesktest::ScriptedProxy proxy({{"HTTP/1.0 2", "00 Connection established\r\n\r\n"}});
//   ... send a CONNECT request to proxy.address(), proxy.port() ...
//   std::vector<std::string> seen = proxy.requests(1);   // the bytes of each connection's request
//
// For each connection it reads the request up to its blank line (or the client's close), then
// writes the chunks one after another with a pause between them, so that they arrive in separate
// receives, and closes the connection, or holds it open to the end of the object with holdOpen.
// No chunks and holdOpen: accepts and never answers. No chunks without holdOpen: a plain
// listener that closes what it accepts. Connections are served one at a time by a thread of the
// object's own; any thread may read requests().
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vesktest {

struct ProxyScript {
  std::vector<std::string> chunks;
  double pauseSeconds = 0.1;
  bool holdOpen = false;
};

class ScriptedProxy {
 public:
  // Throws std::runtime_error when the listener cannot be made.
  explicit ScriptedProxy(ProxyScript script = {}, bool ipv6 = false);
  ~ScriptedProxy();
  ScriptedProxy(const ScriptedProxy&) = delete;
  ScriptedProxy& operator=(const ScriptedProxy&) = delete;

  // "127.0.0.1" or "::1"
  std::string address() const;
  int port() const;
  // What each connection sent, in the order accepted, once at least expected connections have
  // been read (or 5 s passed).
  std::vector<std::string> requests(size_t expected = 1) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vesktest
