/*
 * Starts tinyproxy on a port picked beforehand and waits until that port accepts connections. The
 * configuration file exists only between those two steps and is removed on success and on failed
 * start alike.
 */
#include "provider/ProxyProcess.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "ExampleUtil.h"

namespace veskexample {

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// A port free when asked; a rare race with another process shows as a start failure.
int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = loopback(0);
  // Port 0 makes the system pick a free port, which getsockname() reports. The socket is closed
  // again so that tinyproxy can bind the port itself.
  socklen_t length = sizeof address;
  const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  if (fd >= 0) ::close(fd);
  if (!bound) throw std::runtime_error("no free loopback port");
  return ntohs(address.sin_port);
}

bool accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const sockaddr_in address = loopback(port);
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

ProxyProcess::ProxyProcess(const std::string& dir, const std::string& user, const std::string& password)
    : dir_(dir), port_(freeLoopbackPort()) {
  const std::string config = dir_ + "/tinyproxy.conf";
  {
    std::ofstream out(config, std::ios::trunc);
    // The mode is narrowed before the password is written. User and password stand unquoted on one
    // line, so neither may contain a space.
    chmod(config.c_str(), 0600);
    out << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 60\nMaxClients 50\nAllow 127.0.0.1\nLogLevel Connect\n"
        << "LogFile \"" << dir_ << "/tinyproxy.log\"\nBasicAuth " << user << " " << password << "\n";
  }
  // The block above has closed the file by now, so tinyproxy reads it complete. With -d it stays
  // in the foreground and remains the direct child.
  program_ = std::make_unique<ChildProgram>(std::vector<std::string>{"tinyproxy", "-d", "-c", config},
                                            dir_ + "/tinyproxy.out");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!accepts(port_)) {
    // A proxy that exits early fails at once; one that hangs fails after 10 seconds. The steady
    // clock keeps the limit unaffected by changes of the system time.
    if (!program_->running() || std::chrono::steady_clock::now() > deadline) {
      std::remove(config.c_str());
      throw std::runtime_error("tinyproxy did not start; see " + dir_ + "/tinyproxy.out");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::remove(config.c_str());
}

std::string ProxyProcess::log() const { return readFile(dir_ + "/tinyproxy.log"); }

}  // namespace veskexample
