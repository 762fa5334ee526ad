// The shared HTTP peer itself: what a clear forgets and when a request is recorded.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "common/HttpPeer.h"

namespace {

using vesktest::HttpPeer;
using vesktest::PeerResponse;

// A raw client that sends one request and reads the answer up to the end of its headers.
class RawClient {
 public:
  RawClient(int port, const std::string& target) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (write(fd_, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return;
    std::string seen;
    char c;
    while (seen.find("\r\n\r\n") == std::string::npos && read(fd_, &c, 1) == 1) seen += c;
    headersRead_ = seen.find("\r\n\r\n") != std::string::npos;
  }
  ~RawClient() { close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool headersRead() const { return headersRead_; }

 private:
  int fd_;
  bool headersRead_ = false;
};

TEST(HttpPeer, ARequestAnsweredDuringAClearDoesNotComeBackAfterIt) {
  HttpPeer server;
  PeerResponse slow;
  slow.bodySize = 64;
  slow.stallAfter = 1;
  slow.stallSeconds = 1;
  server.route("/slow", slow);
  RawClient client(server.port(), "/slow");
  ASSERT_TRUE(client.headersRead());  // the peer has read the request and is still answering
  server.clearRequests();
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
