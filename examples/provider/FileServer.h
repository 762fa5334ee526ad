// A small HTTP/1.1 server on 127.0.0.1 for the example's local provider: serves the files under a
// root directory (GET, HEAD, If-Modified-Since) and stores the file parts of multipart uploads
// posted to one path, plain or over TLS. Any thread may call the const methods at once; the
// server itself is created and destroyed by one thread.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace veskexample {

namespace fileserverdetail {
class Channel;
struct Request;
struct Answer;
struct Part;
}  // namespace fileserverdetail

struct TlsFiles {
  std::string certificateFile;  // PEM
  std::string keyFile;          // PEM
};

// One request as the server answered it.
struct ServedRequest {
  std::string method;  // "GET", "HEAD", "POST", ...
  std::string target;  // as received
  int status = 0;
  long long bytesSent = 0;      // body bytes of the answer
  long long bytesReceived = 0;  // body bytes of the request
  std::string via;              // the Via header; "" when none
  std::string userAgent;        // the User-Agent header; "" when none
};

// A file part the upload receiver stored.
struct ReceivedFile {
  std::string field;       // the name parameter of its Content-Disposition
  std::string fileName;    // its filename parameter, as sent
  std::string storedPath;  // uploadDir + "/" + a safe base name
  long long size = 0;
  std::string sha256;  // of the contents, lower-case hex
};

class FileServer {
 public:
  // Listens on 127.0.0.1 on a free port; plain HTTP, or TLS when tls is given.
  // Throws std::runtime_error when it cannot listen or the TLS files do not load.
  FileServer(std::string root, std::string uploadPath, std::string uploadDir, const TlsFiles* tls = nullptr);
  // Stops accepting, ends open connections and joins every thread.
  ~FileServer();
  FileServer(const FileServer&) = delete;
  FileServer& operator=(const FileServer&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>" + path, https with TLS.
  std::string url(const std::string& path) const;
  // Every request so far, in the order answered.
  std::vector<ServedRequest> requests() const;
  // Every stored file part so far.
  std::vector<ReceivedFile> uploads() const;

 private:
  using Channel = fileserverdetail::Channel;
  using Request = fileserverdetail::Request;
  using Answer = fileserverdetail::Answer;
  using Part = fileserverdetail::Part;

  struct CtxFree {
    void operator()(SSL_CTX* ctx) const;
  };
  class UniqueFd {
   public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }

   private:
    int fd_;
  };
  // The server owns the descriptor and its thread only uses it, so the destructor's shutdown()
  // never meets a number that was closed and reused.
  struct Connection {
    explicit Connection(int fd) : fd(fd) {}
    UniqueFd fd;
    std::atomic<bool> done{false};
    std::thread thread;
  };

  void acceptLoop();
  void startConnection(int fd);
  void reapFinished();
  void serveConnection(Connection& connection);
  void serveRequests(Channel& channel);
  Answer answer(Channel& channel, const Request& request);
  Answer answerGet(Channel& channel, const Request& request, const std::string& path);
  Answer answerUpload(Channel& channel, const Request& request);
  bool storeParts(const std::vector<Part>& parts, std::vector<ReceivedFile>& stored);
  void record(ServedRequest served);

  std::string root_;
  std::string uploadPath_;
  std::string uploadDir_;
  std::unique_ptr<SSL_CTX, CtxFree> ctx_;
  UniqueFd listenFd_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  // Touched by the accept thread only, and by the destructor once that thread has ended.
  std::list<std::unique_ptr<Connection>> connections_;
  std::thread acceptThread_;
  mutable std::mutex mutex_;  // guards requests_, uploads_ and unnamedUploads_
  std::vector<ServedRequest> requests_;
  std::vector<ReceivedFile> uploads_;
  int unnamedUploads_ = 0;
};

}  // namespace veskexample
