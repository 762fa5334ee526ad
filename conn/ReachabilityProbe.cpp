#include "conn/ReachabilityProbe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cmn/Config.h"
#include "cmn/FileHandles.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskSoapUtil.h"

namespace veskl {
namespace {

using Clock = std::chrono::steady_clock;

const std::string CLASS = "veskl::ServiceChecker";
const std::string AUTHORIZATION = "Proxy-Authorization: Basic ";
const std::string CRLF = "\r\n";
// An address text fills at most 255 characters of a 256-byte buffer.
constexpr size_t ADDRESS_TEXT_MAX = 255;
// The status line must end within this many bytes, however many receives bring them.
constexpr size_t RECEIVE_MAX = 1023;
constexpr long DEFAULT_CONNECT_SECONDS = 60;
// What the HTTP connection's connect phase falls back to when the setting is 0.
constexpr long UNSET_CONNECT_SECONDS = 300;
// Keeps the limit inside the clock's range; about 31 years.
constexpr long MAX_CONNECT_SECONDS = 1000000000;

std::string base64Of(const std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const int length = static_cast<int>(text.size());
  std::vector<char> out(static_cast<size_t>(encodeBase64(bytes, length, nullptr)), '\0');
  encodeBase64(bytes, length, out.data());
  return out.data();
}

struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;
  int family = AF_UNSPEC;
};

bool hasInvalidText(const std::string& address) {
  return address.size() > ADDRESS_TEXT_MAX || address.find('\0') != std::string::npos;
}

bool convertIPv4(const std::string& address, uint16_t port, SocketAddress& out) {
  auto* v4 = reinterpret_cast<sockaddr_in*>(&out.storage);
  if (hasInvalidText(address) || inet_aton(address.c_str(), &v4->sin_addr) == 0) return false;
  v4->sin_family = AF_INET;
  v4->sin_port = htons(port);
  out.length = sizeof(sockaddr_in);
  out.family = AF_INET;
  return true;
}

bool convertIPv6(std::string address, uint16_t port, SocketAddress& out) {
  if (hasInvalidText(address)) return false;
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
    address = address.substr(1, address.size() - 2);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&out.storage);
  if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) != 1) return false;
  v6->sin6_family = AF_INET6;
  v6->sin6_port = htons(port);
  out.length = sizeof(sockaddr_in6);
  out.family = AF_INET6;
  return true;
}

// Waits until the socket is ready for events or the deadline passes; false on the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return true;  // the socket call that follows reports it
  }
}

// 0 once connected, else the error number.
int connectWithin(int fd, const SocketAddress& address, Clock::time_point deadline) {
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  if (!waitFor(fd, POLLOUT, deadline)) return ETIMEDOUT;
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
  return error;
}

// "HTTP/1." and a digit, a blank, a three-digit code starting with 2, then a blank or the end.
bool isTunnelGranted(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  static const std::string VERSION = "HTTP/1.";
  if (line.size() < VERSION.size() + 5 || line.compare(0, VERSION.size(), VERSION) != 0) return false;
  const char* rest = line.c_str() + VERSION.size();
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!digit(rest[0]) || rest[1] != ' ' || rest[2] != '2' || !digit(rest[3]) || !digit(rest[4])) return false;
  return rest[5] == '\0' || rest[5] == ' ';
}

bool proxyFailed() {
  VESK_TRACE(DEBUGINFO, CLASS, "testSockConnect()", "Proxy Failed!", nullptr);
  return false;
}

bool connectFailed(const std::string& received) {
  VESK_TRACE(DEBUGINFO, CLASS, "testSockConnect()", "CONNECT Failed! " + received, nullptr);
  return proxyFailed();
}

// Reads until the status line is complete, across as many receives as it takes.
bool readStatusLine(int fd, Clock::time_point deadline) {
  std::string received;
  char buffer[RECEIVE_MAX];
  for (;;) {
    if (!waitFor(fd, POLLIN, deadline)) return proxyFailed();
    const ssize_t count = recv(fd, buffer, sizeof buffer - received.size(), 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return proxyFailed();
    received.append(buffer, static_cast<size_t>(count));
    const size_t end = received.find('\n');
    if (end != std::string::npos) return isTunnelGranted(received.substr(0, end)) || connectFailed(received);
    if (received.size() >= RECEIVE_MAX) return connectFailed(received);
  }
}

// Saturates instead of running past the clock's range.
Clock::time_point deadlineAfter(std::chrono::milliseconds limit) {
  const auto now = Clock::now();
  if (limit <= std::chrono::milliseconds::zero()) return now;
  const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - now);
  return limit >= room ? Clock::time_point::max() : now + limit;
}

bool probe(const std::string& address, int port, const std::string& request, std::chrono::milliseconds limit) {
  static const std::string METHOD = "testSockConnect()";
  const auto deadline = deadlineAfter(limit);
  const auto networkPort = static_cast<uint16_t>(port & 0xFFFF);
  SocketAddress target;
  if (address.find(':') == std::string::npos) {
    if (!convertIPv4(address, networkPort, target)) {
      VESK_TRACE(DEBUGINFO, CLASS, METHOD, "Can't convert IPv4", nullptr);
      return false;
    }
  } else if (!convertIPv6(address, networkPort, target)) {
    VESK_TRACE(DEBUGINFO, CLASS, METHOD, "Can't convert IPv6", nullptr);
    return false;
  }
  const UniqueFd fd(socket(target.family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP));
  if (!fd.isOpen()) {
    VESK_TRACE(DEBUGINFO, CLASS, METHOD, std::string("Error at socket(): ") + std::strerror(errno), nullptr);
    return false;
  }
  const int error = connectWithin(fd.get(), target, deadline);
  if (error != 0) {
    VESK_TRACE(DEBUGINFO, CLASS, METHOD, std::string("Error at connect(): ") + std::strerror(error), nullptr);
    return false;
  }
  if (request.empty()) return true;
  // A fresh connection's send buffer takes the whole request in one call.
  const ssize_t sent = send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL);
  if (sent < 0 || static_cast<size_t>(sent) != request.size()) {
    VESK_TRACE(DEBUGINFO, CLASS, METHOD, "SEND Failed!", nullptr);
    return false;
  }
  return readStatusLine(fd.get(), deadline);
}

long connectSeconds(const std::string& value) {
  if (value.empty()) return DEFAULT_CONNECT_SECONDS;
  const long seconds = std::strtol(value.c_str(), nullptr, 10);
  if (seconds < 0) return DEFAULT_CONNECT_SECONDS;
  if (seconds == 0) return UNSET_CONNECT_SECONDS;
  return std::min(seconds, MAX_CONNECT_SECONDS);
}

}  // namespace

bool isHostText(const std::string& host) {
  static const std::string ALLOWED = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._:[]%";
  return host.find_first_not_of(ALLOWED) == std::string::npos;
}

std::string assembleProxyRequest(std::string targetHost, int targetPort, std::string userId, std::string password) {
  static const std::string METHOD = "assembleProxyRequest()";
  VESK_ENTRY(CLASS, METHOD);
  const std::string target = targetHost + ":" + std::to_string(targetPort);
  const std::string head =
      "CONNECT " + target + " HTTP/1.0" + CRLF + "Host: " + target + CRLF + "User-Agent: gSOAP/2.8" + CRLF;
  // The traced text is built beside the request, with asterisks in the header's own place,
  // rather than searched for in a request whose host could hold the same words.
  const std::string request =
      head + (userId.empty() ? "" : AUTHORIZATION + base64Of(userId + ":" + password) + CRLF) + CRLF;
  VESK_TRACE(INFO, CLASS, METHOD, head + (userId.empty() ? "" : AUTHORIZATION + "********" + CRLF) + CRLF, nullptr);
  VESK_EXIT(CLASS, METHOD);
  return request;
}

std::chrono::milliseconds probeTimeLimit() {
  Config connect(Config::CONNECT);
  return probeTimeLimit(connect);
}

std::chrono::milliseconds probeTimeLimit(Config& connect) {
  return std::chrono::seconds(connectSeconds(connect.getProperty(Config::PATH_ESTABLISHMENT_TIMEOUT)));
}

bool testSockConnect(std::string address, int port, std::string request, std::chrono::milliseconds limit) {
  static const std::string METHOD = "testSockConnect()";
  VESK_ENTRY(CLASS, METHOD);
  const bool reachable = probe(address, port, request, limit);
  VESK_EXIT(CLASS, METHOD);
  return reachable;
}

}  // namespace veskl
