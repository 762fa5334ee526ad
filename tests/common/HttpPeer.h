// A scriptable HTTP/1.1 server on 127.0.0.1 (a free port), plain or over TLS, for tests of
// anything that speaks HTTP: downloads, uploads, SOAP calls, connectivity checks.
//
//   vesktest::HttpPeer server;                          // or HttpPeer server(certs.signedForLoopback());
//   vesktest::PeerResponse answer;
//   answer.bodySize = 1 << 20;                          // 1 MiB of patternBody()
//   answer.headers = {{"Location", "http://127.0.0.1:1/x"}};
//   server.route("/file", answer);                      // every request for /file gets this
//   ... request server.url("/file") ...
//   std::vector<vesktest::PeerRequest> seen = server.requests();
//
// Routes match the whole request target first, then the path without its query, then "*";
// anything else gets 404. The server is a Python standard-library program run beside the test
// and ended with the object; one thread scripts it, while any number of clients talk to it.
// An answer may wait for a request for another target, or for the end of a connection that
// carried one (afterRequest, afterClose), so that a test orders the answers of two clients.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vesktest {

class PeerProcess;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The generated body bytes: byte i of a body is i % 251.
std::string patternBody(size_t size, size_t offset = 0);

struct PeerResponse {
  int status = 200;
  // The status line's text after the code; "" sends the standard one. Sent as given, so a
  // line break in it starts the header block with lines of the test's own.
  std::string reason;
  HeaderList headers;
  // The body as given, unless bodySize >= 0 asks for a generated patternBody(bodySize).
  std::string body;
  long long bodySize = -1;
  // Sent as Last-Modified; a request whose If-Modified-Since is not older gets 304, no body.
  long long lastModified = 0;
  double delay = 0;             // seconds before the status line
  long long chunkSize = 65536;  // body bytes per write
  double chunkDelay = 0;        // seconds between writes
  long long stallAfter = -1;    // after this many body bytes, pause stallSeconds
  double stallSeconds = 0;
  long long cutAfter = -1;    // close the connection after this many body bytes
  bool contentLength = true;  // false: no Content-Length; the connection closes after the body
  // A slow reader of the request body: readChunk bytes at a time, readDelay seconds between.
  double readDelay = 0;
  long long readChunk = 16384;
  long long dropAfterRead = -1;  // close without an answer after this many request body bytes
  // The answer waits (10 s at most) until a request for this target has been read, then until
  // a connection that carried a request for that target has been closed by the client.
  std::string afterRequest;
  std::string afterClose;
};

// One part of a multipart/form-data request body, as the server parsed it.
struct PeerPart {
  std::string name;         // the field name of its Content-Disposition
  std::string fileName;     // its filename parameter; "" when absent
  std::string contentType;  // "" when the part has none
  long long size = 0;
  std::string sha256;   // of the contents, lower-case hex
  std::string content;  // the first 64 KiB
};

struct PeerRequest {
  std::string method;
  std::string target;
  HeaderList headers;  // in the order received
  std::string body;
  long long bodyBytesSent = 0;  // of the answer, before the connection ended
  bool complete = false;        // the whole answer was written
  std::vector<PeerPart> parts;  // for a multipart/form-data body

  // The first value of a header, matched case-insensitively; "" when absent.
  std::string header(const std::string& name) const;
  int headerCount(const std::string& name) const;
};

struct TlsIdentity {
  std::string certificateFile;
  std::string keyFile;
};

class HttpPeer {
 public:
  HttpPeer();
  explicit HttpPeer(const TlsIdentity& tls);
  ~HttpPeer();
  HttpPeer(const HttpPeer&) = delete;
  HttpPeer& operator=(const HttpPeer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" (https with TLS) + path.
  std::string url(const std::string& path) const;
  void route(const std::string& target, const PeerResponse& response);
  // One response per request in turn; the last one answers every later request.
  void routeSequence(const std::string& target, const std::vector<PeerResponse>& responses);
  // Every request seen so far, once all answers in progress have ended (or 10 s passed).
  std::vector<PeerRequest> requests();
  // Forgets every request seen so far, once all answers in progress have ended (or 10 s
  // passed). A request is recorded when it has been read, so none read before the clear can
  // appear after it.
  void clearRequests();
  // The body bytes the answer to the latest request for target has sent so far, while it is
  // still under way too; -1 before any request for target.
  long long bytesSent(const std::string& target);

 private:
  void start(const std::vector<std::string>& arguments);
  void command(const std::string& json);

  bool tls_;
  int port_ = 0;
  std::unique_ptr<PeerProcess> process_;
};

}  // namespace vesktest
