/*
 * Plays back prepared answers to whatever client connects, over plain TCP or TLS, and records what
 * the client sent. An input is cut up by splitAnswers(), handed over with begin(), and closed with
 * end(), which stops the connections and returns the record. One thread accepts, and each
 * connection gets its own thread; they share the answer list, the answer counter and the record
 * under one mutex.
 */
#include "AnswerServer.h"

#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace vesktest {

namespace {

// Bytes of one request that the server reads at most, and of one input's record.
constexpr size_t REQUEST_LIMIT = 1 << 20;
constexpr size_t RECORD_LIMIT = 8 << 20;
// A client that sends nothing for this long has nothing more to say: short, since a client
// waiting for the rest of a body waits this long for the end of the connection.
constexpr suseconds_t IDLE_MICROSECONDS = 250000;

void replaceAll(std::string* text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains its own pattern
  // does not loop: "a" to "aa" turns "aba" into "aabaa". The pattern must not be empty.
  for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at + to.size()))
    text->replace(at, from.size(), to);
}

// The value of a header in the request head, "" when absent.
std::string headerValue(const std::string& head, const std::string& name) {
  // The first line is the request line and is skipped. The first header with a matching name wins,
  // in any case of letters.
  size_t line = head.find("\r\n");
  while (line != std::string::npos && line + 2 < head.size()) {
    const size_t start = line + 2;
    line = head.find("\r\n", start);
    const std::string text = head.substr(start, line == std::string::npos ? std::string::npos : line - start);
    if (text.size() > name.size() && text[name.size()] == ':' &&
        strncasecmp(text.c_str(), name.c_str(), name.size()) == 0) {
      // For "Content-Length: 12" the name has 14 characters, the colon is at 14, and the value is
      // found at 16.
      const size_t value = text.find_first_not_of(' ', name.size() + 1);
      return value == std::string::npos ? "" : text.substr(value);
    }
  }
  return "";
}

}  // namespace

std::vector<std::string> splitAnswers(const uint8_t* data, size_t size,
                                      const std::map<std::string, std::string>& replacements) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> answers;
  size_t start = 0;
  for (;;) {
    // N separators give N + 1 answers, and empty pieces are kept. Empty input gives one empty
    // answer.
    const size_t cut = input.find(NEXT_ANSWER, start);
    answers.push_back(input.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + NEXT_ANSWER.size();
  }
  // Replacing after the split means that replacement text cannot cut an answer in two. The pairs
  // apply in key order, each to the result of the one before.
  for (std::string& answer : answers)
    for (const auto& [from, to] : replacements) replaceAll(&answer, from, to);
  return answers;
}

struct AnswerServer::Tls {
  explicit Tls(const TlsIdentity& identity) : context(SSL_CTX_new(TLS_server_method())) {
    if (context == nullptr || SSL_CTX_use_certificate_chain_file(context, identity.certificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, identity.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
      // The destructor does not run when a constructor throws, so the context is freed here.
      // SSL_CTX_free accepts null.
      SSL_CTX_free(context);
      throw std::runtime_error("the fuzz server's TLS identity cannot be loaded");
    }
  }
  ~Tls() { SSL_CTX_free(context); }
  Tls(const Tls&) = delete;
  Tls& operator=(const Tls&) = delete;

  SSL_CTX* context;
};

// One accepted connection, plain or TLS: reads requests and writes answers.
class AnswerServer::Connection {
 public:
  Connection(AnswerServer& server, int fd) : server_(server), fd_(fd) {}
  // Frees only the TLS state, and does nothing for a plain connection. The descriptor is closed by
  // AnswerServer::end().
  ~Connection() { SSL_free(ssl_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void run() {
    if (server_.tls_ && !handshake()) return;
    for (;;) {
      if (!readRequest()) return;
      bool last = false;
      const std::string answer = server_.nextAnswer(&last);
      // After the last answer the connection ends, so that a body without a length ends too.
      if (answer.empty() || !write(answer) || last) return;
      // Here the answer went out before the body was read. The body is taken off now, so that its
      // bytes are not read as the next request head.
      if (expectsContinue_) drainBody();
    }
  }

 private:
  bool handshake() {
    ssl_ = SSL_new(server_.tls_->context);
    if (ssl_ == nullptr || SSL_set_fd(ssl_, fd_) != 1) return false;
    const bool accepted = SSL_accept(ssl_) == 1;
    // OpenSSL keeps an error queue per thread; clearing it keeps old errors from affecting the
    // next call on this thread.
    ERR_clear_error();
    return accepted;
  }

  // More bytes into pending_; false at the end of the connection, on an error or when idle.
  bool receive() {
    char buffer[16384];
    const int n = ssl_ != nullptr ? SSL_read(ssl_, buffer, sizeof buffer)
                                  : static_cast<int>(::recv(fd_, buffer, sizeof buffer, 0));
    if (n <= 0) {
      ERR_clear_error();
      return false;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    // Recorded after decryption, so plain and TLS connections leave the same kind of record.
    server_.record(buffer, static_cast<size_t>(n));
    return true;
  }

  // A head and the body it announces (unless the client waits for a 100 Continue first).
  bool readRequest() {
    size_t headEnd;
    while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
      // The size is tested before reading, so pending_ can pass the limit by at most one
      // 16384-byte buffer.
      if (pending_.size() > REQUEST_LIMIT || !receive()) return false;
    }
    // Keeps the line end of the last header and drops the blank line. Bytes after the head stay in
    // pending_ as the start of the body.
    const std::string head = pending_.substr(0, headEnd + 2);
    pending_.erase(0, headEnd + 4);
    expectsContinue_ = strcasecmp(headerValue(head, "Expect").c_str(), "100-continue") == 0;
    // A missing or non-numeric length gives 0, and a huge one is cut to the limit.
    bodyLeft_ =
        std::min<size_t>(std::strtoull(headerValue(head, "Content-Length").c_str(), nullptr, 10), REQUEST_LIMIT);
    if (strcasecmp(headerValue(head, "Transfer-Encoding").c_str(), "chunked") == 0) return readChunkedBody();
    return expectsContinue_ || drainBody();
  }

  bool drainBody() {
    while (pending_.size() < bodyLeft_) {
      if (!receive()) return false;
    }
    pending_.erase(0, bodyLeft_);
    bodyLeft_ = 0;
    return true;
  }

  bool readChunkedBody() {
    size_t end;
    // Chunk sizes are not parsed; the closing zero chunk is searched for instead. An empty body
    // starts with that chunk and has no line end before it, hence the second test.
    while ((end = pending_.find("\r\n0\r\n\r\n")) == std::string::npos && pending_.rfind("0\r\n\r\n", 0) != 0) {
      if (pending_.size() > REQUEST_LIMIT || !receive()) return false;
    }
    // The closing sequence is 7 bytes with its leading line end and 5 without.
    pending_.erase(0, end == std::string::npos ? 5 : end + 7);
    return true;
  }

  bool write(const std::string& answer) {
    size_t sent = 0;
    // One call may take only part of the answer, so the loop goes on from the bytes already sent.
    while (sent < answer.size()) {
      const int n = ssl_ != nullptr
                        ? SSL_write(ssl_, answer.data() + sent, static_cast<int>(answer.size() - sent))
                        : static_cast<int>(::send(fd_, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL));
      if (n <= 0) {
        ERR_clear_error();
        return false;
      }
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  AnswerServer& server_;
  int fd_;
  SSL* ssl_ = nullptr;
  std::string pending_;
  size_t bodyLeft_ = 0;
  bool expectsContinue_ = false;
};

AnswerServer::AnswerServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0 in the address, so the system picks a free one and getsockname() fills it
  // in.
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 64) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listenFd_ >= 0) ::close(listenFd_);
    throw std::runtime_error("the fuzz server cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

// The delegated constructor has finished when the identity is loaded. If loading throws, the
// destructor therefore runs and ends the acceptor thread.
AnswerServer::AnswerServer(const TlsIdentity& tls) : AnswerServer() { tls_ = std::make_unique<Tls>(tls); }

AnswerServer::~AnswerServer() {
  end();
  stopping_ = true;
  // The acceptor sees stopping_ after at most one 50 ms poll when idle. The listening socket is
  // closed after the join because the thread still polls it.
  acceptor_.join();
  ::close(listenFd_);
}

std::string AnswerServer::address() const { return "127.0.0.1:" + std::to_string(port_); }

void AnswerServer::begin(std::vector<std::string> answers) {
  std::lock_guard<std::mutex> hold(mutex_);
  answers_ = std::move(answers);
  served_ = 0;
  received_.clear();
}

std::string AnswerServer::end() {
  std::vector<std::thread> threads;
  std::vector<int> fds;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    answers_.clear();
    threads.swap(connections_);
    fds.swap(open_);
    // Shutdown wakes threads blocked in a read or write, so the joins below do not wait for the
    // idle timeout.
    for (int fd : fds) ::shutdown(fd, SHUT_RDWR);
  }
  // Joined without the lock, since the connection threads need it in nextAnswer() and record().
  // The descriptors are closed only afterwards; otherwise a number could be reused while a thread
  // still works with it.
  for (std::thread& thread : threads) thread.join();
  for (int fd : fds) ::close(fd);
  std::lock_guard<std::mutex> hold(mutex_);
  return std::move(received_);
}

void AnswerServer::acceptLoop() {
  // A client that leaves mid-answer must not end the process.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  // Threads started from this one inherit the mask. The connections need that, as SSL_write() is
  // not covered by MSG_NOSIGNAL.
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  while (!stopping_) {
    pollfd ready{listenFd_, POLLIN, 0};
    if (::poll(&ready, 1, 50) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const timeval idle{0, IDLE_MICROSECONDS};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof idle);
    // Descriptor and thread are added under one lock, so end() takes over both or neither.
    std::lock_guard<std::mutex> hold(mutex_);
    open_.push_back(fd);
    connections_.emplace_back([this, fd] { serve(fd); });
  }
}

void AnswerServer::serve(int fd) {
  Connection connection(*this, fd);
  connection.run();
  ::shutdown(fd, SHUT_RDWR);
}

std::string AnswerServer::nextAnswer(bool* last) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (answers_.empty()) return "";
  // The counter runs across connections, and the last answer repeats. With two answers, calls get
  // the first, the second, then the second again, and last is set from the second call on.
  const size_t index = std::min(served_++, answers_.size() - 1);
  *last = index + 1 == answers_.size();
  return answers_[index];
}

void AnswerServer::record(const char* data, size_t size) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Bytes beyond the limit are dropped. With 8388600 bytes held, 8 more fit; the inner min keeps
  // the unsigned difference from wrapping.
  received_.append(data, std::min(size, RECORD_LIMIT - std::min(RECORD_LIMIT, received_.size())));
}

}  // namespace vesktest
