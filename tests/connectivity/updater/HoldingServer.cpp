#include "connectivity/updater/HoldingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace vesktest {
namespace {

bool sendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

// Reads up to the end of the request's header block; false when the peer went away first.
bool readRequest(int fd) {
  std::string seen;
  char buffer[4096];
  while (seen.find("\r\n\r\n") == std::string::npos) {
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    seen.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

}  // namespace

HoldingServer::HoldingServer(Body body) : body_(std::move(body)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 64) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

HoldingServer::~HoldingServer() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  close(listener_);
  for (std::thread& connection : connections_) connection.join();
}

std::string HoldingServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HoldingServer::holdEachUntilAnother(double seconds) {
  const std::lock_guard<std::mutex> hold(lock_);
  holdForAnother_ = seconds;
}

void HoldingServer::holdRequest(int n) {
  const std::lock_guard<std::mutex> hold(lock_);
  heldRequest_ = n;
  held_ = false;
  released_ = false;
}

bool HoldingServer::waitForHeld(double seconds) {
  std::unique_lock<std::mutex> hold(lock_);
  return changed_.wait_for(hold, std::chrono::duration<double>(seconds), [this] { return held_; });
}

void HoldingServer::release() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    released_ = true;
  }
  changed_.notify_all();
}

int HoldingServer::requestCount() {
  const std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

std::map<int, std::string> HoldingServer::bodies() {
  const std::lock_guard<std::mutex> hold(lock_);
  return bodies_;
}

void HoldingServer::acceptLoop() {
  for (;;) {
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    const std::lock_guard<std::mutex> hold(lock_);
    if (stopping_) {
      close(fd);
      return;
    }
    connections_.emplace_back([this, fd] {
      answer(fd);
      close(fd);
    });
  }
}

void HoldingServer::answer(int fd) {
  if (!readRequest(fd)) return;
  int number = 0;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    number = requests_++;
  }
  changed_.notify_all();
  const std::string body = body_(number);
  {
    const std::lock_guard<std::mutex> hold(lock_);
    bodies_[number] = body;
  }
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nLast-Modified: Tue, 14 Nov 2023 22:15:00 GMT\r\nConnection: close\r\n\r\n";
  const size_t half = body.size() / 2;
  if (!sendAll(fd, head.data(), head.size()) || !sendAll(fd, body.data(), half)) return;
  holdAfterHalf(number);
  sendAll(fd, body.data() + half, body.size() - half);
}

void HoldingServer::holdAfterHalf(int number) {
  std::unique_lock<std::mutex> hold(lock_);
  if (number == heldRequest_) {
    held_ = true;
    changed_.notify_all();
    changed_.wait(hold, [this] { return released_ || stopping_; });
  } else if (holdForAnother_ > 0) {
    changed_.wait_for(hold, std::chrono::duration<double>(holdForAnother_),
                      [this, number] { return requests_ > number + 1 || stopping_; });
  }
}

}  // namespace vesktest
