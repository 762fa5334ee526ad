// The peer of the fuzz targets that play a server: on 127.0.0.1 (a free port), plain or over
// TLS, it answers the requests of one input with that input's answers, the n-th request read
// (over all connections, in the order read) with answer n and the last answer every later
// one; the connection ends after the last answer, and an empty answer closes it unanswered. It keeps every byte
// received, so that a target can check what the library sent. A connection gets a thread of its own, so a client may
// hold several at once.
//
//   vesktest::AnswerServer server;
//   server.begin(vesktest::splitAnswers(data, size, {{"@PLAIN@", server.address()}}));
//   ... the library talks to server.address() ...
//   const std::string received = server.end();
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/HttpPeer.h"

namespace vesktest {

// What separates the answers of one input.
inline const std::string NEXT_ANSWER = "@@NEXT@@";

// The input cut at each NEXT_ANSWER, each placeholder of replacements (a text such as "@PLAIN@")
// replaced by its value, so that an answer can name the fuzz servers' own ports.
std::vector<std::string> splitAnswers(const uint8_t* data, size_t size,
                                      const std::map<std::string, std::string>& replacements);

class AnswerServer {
 public:
  AnswerServer();
  // TLS with this certificate and key. Both throw std::runtime_error when set-up fails.
  explicit AnswerServer(const TlsIdentity& tls);
  ~AnswerServer();
  AnswerServer(const AnswerServer&) = delete;
  AnswerServer& operator=(const AnswerServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>"
  std::string address() const;
  // Starts an input: its answers, no byte received, no request counted.
  void begin(std::vector<std::string> answers);
  // Ends the input: closes every connection, waits for their threads and returns every byte
  // received since begin().
  std::string end();

 private:
  struct Tls;
  class Connection;

  void acceptLoop();
  void serve(int fd);
  std::string nextAnswer(bool* last);
  void record(const char* data, size_t size);

  std::unique_ptr<Tls> tls_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<std::string> answers_;
  size_t served_ = 0;
  std::string received_;
  std::vector<int> open_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace vesktest
