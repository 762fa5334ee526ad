/*
 * Writes a tinyproxy configuration into the object's own directory, starts the program on it and
 * returns from the constructor only once the port answers.
 */
#include "common/TinyProxy.h"

#include <stdexcept>

#include "common/PeerProcess.h"

namespace vesktest {

TinyProxy::TinyProxy(const std::string& user, const std::string& password, const std::vector<int>& connectPorts,
                     bool ipv6)
    : ipv6_(ipv6) {
  // The port is free when chosen; a rare race with another process shows as a start failure.
  port_ = freeLoopbackPort(ipv6);
  std::string config = "Port " + std::to_string(port_) + "\nListen " + host() + "\nTimeout 30\nMaxClients 50\nAllow " +
                       host() + "\nLogLevel Info\nLogFile \"" + dir_.file("tinyproxy.log") + "\"\n";
  // Without a user there is no BasicAuth line, so the proxy asks for no credentials.
  if (!user.empty()) config += "BasicAuth " + user + " " + password + "\n";
  for (const int connectPort : connectPorts) config += "ConnectPort " + std::to_string(connectPort) + "\n";
  dir_.write("tinyproxy.conf", config);
  // The log exists before the start, so that log() has a file to read even when nothing was logged
  // yet.
  dir_.write("tinyproxy.log", "");
  // process_ is the last member and so is destroyed first, while dir_ still holds the
  // configuration and the log.
  process_ = std::make_unique<PeerProcess>(
      std::vector<std::string>{"tinyproxy", "-d", "-c", dir_.file("tinyproxy.conf")}, false);
  if (!waitForListener(port_, 10, ipv6))
    throw std::runtime_error("tinyproxy did not start on port " + std::to_string(port_));
}

// Defined here because the unique_ptr needs the complete PeerProcess, which the header only
// declares.
TinyProxy::~TinyProxy() = default;

std::string TinyProxy::url() const {
  return std::string("http://") + (ipv6_ ? "[::1]" : "127.0.0.1") + ":" + std::to_string(port_);
}

}  // namespace vesktest
