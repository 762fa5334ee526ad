#include "provider/FileServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "ExampleUtil.h"

namespace veskexample {
namespace fileserverdetail {

constexpr size_t MAX_HEADER_BYTES = 64 * 1024;
constexpr long long MAX_BODY_BYTES = 64LL * 1024 * 1024;
constexpr size_t CHUNK_BYTES = 64 * 1024;
constexpr int IDLE_SECONDS = 30;

struct SslFree {
  void operator()(SSL* ssl) const { SSL_free(ssl); }
};

// One connection's byte stream, plain or TLS, with a read buffer for lines.
class Channel {
 public:
  Channel(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}

  bool writeAll(const char* data, size_t size) {
    while (size > 0) {
      long written = writeSome(data, size);
      if (written <= 0) return false;
      data += written;
      size -= static_cast<size_t>(written);
    }
    return true;
  }
  bool writeAll(const std::string& text) { return writeAll(text.data(), text.size()); }

  enum class Line { Read, TooLong, Closed };
  // Reads one line without its CRLF; a line longer than limit (with its end) is TooLong.
  Line readLine(std::string& line, size_t limit) {
    size_t scanned = 0;
    for (;;) {
      size_t end = buffer_.find('\n', start_ + scanned);
      if (end != std::string::npos) {
        if (end + 1 - start_ > limit) return Line::TooLong;
        line.assign(buffer_, start_, end - start_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start_ = end + 1;
        return Line::Read;
      }
      scanned = buffer_.size() - start_;
      if (scanned >= limit) return Line::TooLong;
      if (!fill()) return Line::Closed;
    }
  }

  // Appends exactly size bytes to out.
  bool readExact(size_t size, std::string& out) {
    while (size > 0) {
      if (start_ == buffer_.size() && !fill()) return false;
      size_t take = std::min(size, buffer_.size() - start_);
      out.append(buffer_, start_, take);
      start_ += take;
      size -= take;
    }
    return true;
  }

 private:
  long writeSome(const char* data, size_t size) {
    if (ssl_ != nullptr) return SSL_write(ssl_, data, static_cast<int>(std::min<size_t>(size, 1 << 20)));
    for (;;) {
      ssize_t sent = send(fd_, data, size, MSG_NOSIGNAL);
      if (sent >= 0 || errno != EINTR) return sent;
    }
  }

  long readSome(char* data, size_t size) {
    if (ssl_ != nullptr) return SSL_read(ssl_, data, static_cast<int>(size));
    for (;;) {
      ssize_t got = recv(fd_, data, size, 0);
      if (got >= 0 || errno != EINTR) return got;
    }
  }

  bool fill() {
    if (start_ > 0) {
      buffer_.erase(0, start_);
      start_ = 0;
    }
    char data[16 * 1024];
    long got = readSome(data, sizeof data);
    if (got <= 0) return false;
    buffer_.append(data, static_cast<size_t>(got));
    return true;
  }

  int fd_;
  SSL* ssl_;
  std::string buffer_;
  size_t start_ = 0;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method;
  std::string target;
  bool http10 = false;
  Fields headers;  // lower-case names
  std::string body;

  std::string header(const std::string& name) const {
    std::string joined;
    for (const auto& [key, value] : headers) {
      if (key != name) continue;
      if (!joined.empty()) joined += ", ";
      joined += value;
    }
    return joined;
  }
  size_t count(const std::string& name) const {
    size_t n = 0;
    for (const auto& entry : headers) n += entry.first == name ? 1 : 0;
    return n;
  }
};

struct Answer {
  int status = 0;
  long long bytesSent = 0;
  bool close = false;
};

struct Part {
  std::string field;
  std::string fileName;
  bool hasFileName = false;
  std::string content;
};

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// Whether the comma-separated list holds the token, ignoring case.
bool hasToken(const std::string& list, const std::string& token) {
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t comma = list.find(',', pos);
    if (comma == std::string::npos) comma = list.size();
    if (lower(trim(list.substr(pos, comma - pos))) == token) return true;
    pos = comma + 1;
  }
  return false;
}

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 413:
      return "Content Too Large";
    case 431:
      return "Request Header Fields Too Large";
    default:
      return "Internal Server Error";
  }
}

const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string httpDate(time_t when) {
  struct tm parts {};
  gmtime_r(&when, &parts);
  char text[40];
  snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", DAYS[parts.tm_wday], parts.tm_mday,
           MONTHS[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

bool digitsAt(const std::string& text, size_t pos, size_t count, int& value) {
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// Parses "Sun, 06 Nov 1994 08:49:37 GMT"; false for anything else.
bool parseHttpDate(const std::string& text, time_t& when) {
  if (text.size() != 29 || text.compare(3, 2, ", ") != 0 || text.compare(25, 4, " GMT") != 0) return false;
  if (text[7] != ' ' || text[11] != ' ' || text[16] != ' ' || text[19] != ':' || text[22] != ':') return false;
  int month = -1;
  for (int i = 0; i < 12; ++i) month = text.compare(8, 3, MONTHS[i]) == 0 ? i : month;
  struct tm parts {};
  int year = 0;
  if (month < 0 || !digitsAt(text, 5, 2, parts.tm_mday) || !digitsAt(text, 12, 4, year) ||
      !digitsAt(text, 17, 2, parts.tm_hour) || !digitsAt(text, 20, 2, parts.tm_min) ||
      !digitsAt(text, 23, 2, parts.tm_sec))
    return false;
  if (parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 60)
    return false;
  parts.tm_mon = month;
  parts.tm_year = year - 1900;
  when = timegm(&parts);
  return true;
}

// The path of a target, with an absolute form's scheme and authority and any query removed.
std::string targetPath(const std::string& target) {
  std::string path = target;
  size_t scheme = path.find("://");
  if (!path.empty() && path[0] != '/' && scheme != std::string::npos) {
    size_t slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  size_t query = path.find_first_of("?#");
  return query == std::string::npos ? path : path.substr(0, query);
}

bool hasDotDotSegment(const std::string& path) {
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    if (path.compare(pos, slash - pos, "..") == 0) return true;
    pos = slash + 1;
  }
  return false;
}

const char* contentType(const std::string& path) {
  auto endsWith = [&path](const std::string& suffix) {
    return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  if (endsWith(".xml")) return "text/xml";
  if (endsWith(".gzip")) return "application/gzip";
  return "application/octet-stream";
}

std::string head(int status, const std::string& fields, long long length, bool close) {
  std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n" + fields;
  text += "Content-Length: " + std::to_string(length) + "\r\n";
  if (close) text += "Connection: close\r\n";
  return text + "\r\n";
}

// Sends a short text answer (headers only for HEAD).
Answer sendText(Channel& channel, const Request& request, int status, const std::string& body, bool close) {
  bool withBody = request.method != "HEAD";
  std::string text = head(status, "Content-Type: text/plain\r\n", static_cast<long long>(body.size()), close);
  if (withBody) text += body;
  Answer answer{status, 0, close};
  if (!channel.writeAll(text)) return Answer{status, 0, true};
  answer.bytesSent = withBody ? static_cast<long long>(body.size()) : 0;
  return answer;
}

enum class ReadResult { Complete, Closed, Bad, HeadersTooLarge, BodyTooLarge };

ReadResult parseRequestLine(const std::string& line, Request& request) {
  size_t first = line.find(' ');
  size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
  if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos) return ReadResult::Bad;
  request.method = line.substr(0, first);
  request.target = line.substr(first + 1, second - first - 1);
  std::string version = line.substr(second + 1);
  if (request.method.empty() || request.target.empty()) return ReadResult::Bad;
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return ReadResult::Bad;
  request.http10 = version == "HTTP/1.0";
  return ReadResult::Complete;
}

ReadResult readHeaderLines(Channel& channel, size_t& budget, Fields& headers) {
  for (;;) {
    std::string line;
    Channel::Line got = channel.readLine(line, budget);
    if (got == Channel::Line::TooLong) return ReadResult::HeadersTooLarge;
    if (got == Channel::Line::Closed) return ReadResult::Closed;
    budget -= line.size() + 2;
    if (line.empty()) return ReadResult::Complete;
    size_t colon = line.find(':');
    if (colon == 0 || colon == std::string::npos || line[0] == ' ' || line[0] == '\t') return ReadResult::Bad;
    std::string name = line.substr(0, colon);
    if (name.find_first_of(" \t") != std::string::npos) return ReadResult::Bad;
    headers.emplace_back(lower(name), trim(line.substr(colon + 1)));
  }
}

bool parseLength(const std::string& text, long long& length) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  length = std::stoll(text);
  return true;
}

ReadResult readChunkedBody(Channel& channel, Request& request) {
  for (;;) {
    std::string line;
    if (channel.readLine(line, 1024) != Channel::Line::Read) return ReadResult::Bad;
    std::string size = trim(line.substr(0, line.find(';')));
    if (size.empty() || size.size() > 15 || size.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return ReadResult::Bad;
    long long length = std::stoll(size, nullptr, 16);
    if (length == 0) break;
    if (static_cast<long long>(request.body.size()) + length > MAX_BODY_BYTES) return ReadResult::BodyTooLarge;
    if (!channel.readExact(static_cast<size_t>(length), request.body)) return ReadResult::Closed;
    if (channel.readLine(line, 2) != Channel::Line::Read || !line.empty()) return ReadResult::Bad;
  }
  size_t budget = MAX_HEADER_BYTES;
  Fields trailers;
  return readHeaderLines(channel, budget, trailers);
}

// Reads one request: line, headers and body; answers "Expect: 100-continue" before the body.
ReadResult readRequest(Channel& channel, Request& request) {
  size_t budget = MAX_HEADER_BYTES;
  std::string line;
  do {
    Channel::Line got = channel.readLine(line, budget);
    if (got == Channel::Line::TooLong) return ReadResult::HeadersTooLarge;
    if (got == Channel::Line::Closed) return ReadResult::Closed;
    budget -= line.size() + 2;
  } while (line.empty());
  ReadResult result = parseRequestLine(line, request);
  if (result != ReadResult::Complete) return result;
  result = readHeaderLines(channel, budget, request.headers);
  if (result != ReadResult::Complete) return result;

  bool chunked = request.count("transfer-encoding") > 0;
  long long length = 0;
  if (chunked && !hasToken(request.header("transfer-encoding"), "chunked")) return ReadResult::Bad;
  if (!chunked && request.count("content-length") > 1) return ReadResult::Bad;
  if (!chunked && request.count("content-length") == 1 && !parseLength(request.header("content-length"), length))
    return ReadResult::Bad;
  if (length > MAX_BODY_BYTES) return ReadResult::BodyTooLarge;
  if ((chunked || length > 0) && !request.http10 && hasToken(request.header("expect"), "100-continue") &&
      !channel.writeAll("HTTP/1.1 100 Continue\r\n\r\n"))
    return ReadResult::Closed;
  if (chunked) return readChunkedBody(channel, request);
  return channel.readExact(static_cast<size_t>(length), request.body) ? ReadResult::Complete : ReadResult::Closed;
}

// Splits "type; a=b; c="d"" into the lower-case first item and its parameters (names lower-case).
std::string parseParameters(const std::string& value, Fields& parameters) {
  size_t pos = value.find(';');
  std::string first = lower(trim(value.substr(0, pos)));
  while (pos != std::string::npos && pos < value.size()) {
    ++pos;
    size_t equals = value.find('=', pos);
    size_t semicolon = value.find(';', pos);
    if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
      pos = semicolon;
      continue;
    }
    std::string name = lower(trim(value.substr(pos, equals - pos)));
    pos = equals + 1;
    while (pos < value.size() && (value[pos] == ' ' || value[pos] == '\t')) ++pos;
    std::string text;
    if (pos < value.size() && value[pos] == '"') {
      // Taken literally: form clients send backslashes in file names as they are.
      size_t close = value.find('"', pos + 1);
      text = value.substr(pos + 1, close == std::string::npos ? std::string::npos : close - pos - 1);
      pos = close == std::string::npos ? close : value.find(';', close);
    } else {
      semicolon = value.find(';', pos);
      text = trim(value.substr(pos, semicolon == std::string::npos ? std::string::npos : semicolon - pos));
      pos = semicolon;
    }
    parameters.emplace_back(name, text);
  }
  return first;
}

const std::string* parameter(const Fields& parameters, const std::string& name) {
  for (const auto& entry : parameters)
    if (entry.first == name) return &entry.second;
  return nullptr;
}

bool parsePartHeaders(const std::string& headers, Part& part) {
  bool disposition = false;
  size_t pos = 0;
  while (pos < headers.size()) {
    size_t end = headers.find("\r\n", pos);
    if (end == std::string::npos) end = headers.size();
    std::string line = headers.substr(pos, end - pos);
    pos = end + 2;
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (lower(trim(line.substr(0, colon))) != "content-disposition") continue;
    Fields parameters;
    if (parseParameters(line.substr(colon + 1), parameters) != "form-data") return false;
    const std::string* name = parameter(parameters, "name");
    const std::string* fileName = parameter(parameters, "filename");
    if (name == nullptr) return false;
    part.field = *name;
    part.hasFileName = fileName != nullptr;
    part.fileName = fileName != nullptr ? *fileName : "";
    disposition = true;
  }
  return disposition;
}

// Splits a multipart body into its parts; false when it is broken.
bool parseMultipart(const std::string& body, const std::string& boundary, std::vector<Part>& parts) {
  const std::string delimiter = "--" + boundary;
  size_t pos = 0;
  if (body.compare(0, delimiter.size(), delimiter) != 0) {
    pos = body.find("\r\n" + delimiter);
    if (pos == std::string::npos) return false;
    pos += 2;
  }
  pos += delimiter.size();
  const std::string next = "\r\n" + delimiter;
  for (;;) {
    if (body.compare(pos, 2, "--") == 0) return true;
    size_t lineEnd = body.find("\r\n", pos);
    if (lineEnd == std::string::npos || body.find_first_not_of(" \t", pos) < lineEnd) return false;
    size_t headersStart = lineEnd + 2;
    size_t headersEnd = body.compare(headersStart, 2, "\r\n") == 0 ? headersStart : body.find("\r\n\r\n", headersStart);
    if (headersEnd == std::string::npos) return false;
    Part part;
    if (!parsePartHeaders(body.substr(headersStart, headersEnd - headersStart), part)) return false;
    size_t contentStart = headersEnd + (headersEnd == headersStart ? 2 : 4);
    size_t contentEnd = body.find(next, contentStart);
    if (contentEnd == std::string::npos) return false;
    part.content = body.substr(contentStart, contentEnd - contentStart);
    parts.push_back(std::move(part));
    pos = contentEnd + next.size();
  }
}

// The last segment of a file name as a client sent it, or "" when that is no usable name.
std::string safeBaseName(const std::string& fileName) {
  size_t slash = fileName.find_last_of("/\\");
  std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  if (base == "." || base == ".." || base.find('\0') != std::string::npos) return "";
  return base;
}

bool writeFile(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t written = write(fd, data.data() + done, data.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// HTTP/1.0 and "Connection: close" end the connection after the answer.
bool wantsClose(const Request& request) { return request.http10 || hasToken(request.header("connection"), "close"); }

}  // namespace fileserverdetail

using namespace fileserverdetail;

void FileServer::CtxFree::operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }

FileServer::UniqueFd::~UniqueFd() {
  if (fd_ >= 0) close(fd_);
}

namespace {

SSL_CTX* loadContext(const TlsFiles& tls) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (ctx == nullptr) throw std::runtime_error("cannot create the TLS context");
  if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1 ||
      SSL_CTX_use_certificate_chain_file(ctx, tls.certificateFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, tls.keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(ctx) != 1) {
    SSL_CTX_free(ctx);
    ERR_clear_error();
    throw std::runtime_error("cannot load the TLS files " + tls.certificateFile + " and " + tls.keyFile);
  }
  return ctx;
}

int openListener() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string("cannot create a socket: ") + std::strerror(errno));
  return fd;
}

}  // namespace

FileServer::FileServer(std::string root, std::string uploadPath, std::string uploadDir, const TlsFiles* tls)
    : root_(std::move(root)),
      uploadPath_(std::move(uploadPath)),
      uploadDir_(std::move(uploadDir)),
      ctx_(tls != nullptr ? loadContext(*tls) : nullptr),
      listenFd_(openListener()) {
  int yes = 1;
  setsockopt(listenFd_.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(listenFd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_.get(), 64) != 0 ||
      getsockname(listenFd_.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error(std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno));
  port_ = ntohs(address.sin_port);
  acceptThread_ = std::thread(&FileServer::acceptLoop, this);
}

FileServer::~FileServer() {
  stopping_ = true;
  shutdown(listenFd_.get(), SHUT_RDWR);
  acceptThread_.join();
  for (auto& connection : connections_) shutdown(connection->fd.get(), SHUT_RDWR);
  for (auto& connection : connections_) connection->thread.join();
}

int FileServer::port() const { return port_; }

std::string FileServer::url(const std::string& path) const {
  return std::string(ctx_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ServedRequest> FileServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<ReceivedFile> FileServer::uploads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return uploads_;
}

void FileServer::acceptLoop() {
  blockSigpipe();
  while (!stopping_) {
    int fd = accept4(listenFd_.get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (!stopping_ && errno != EINTR && errno != ECONNABORTED) usleep(10000);
      continue;
    }
    reapFinished();
    startConnection(fd);
  }
}

void FileServer::startConnection(int fd) {
  auto connection = std::make_unique<Connection>(fd);
  timeval idle{IDLE_SECONDS, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
  try {
    connection->thread = std::thread(&FileServer::serveConnection, this, std::ref(*connection));
  } catch (const std::system_error&) {
    return;
  }
  connections_.push_back(std::move(connection));
}

void FileServer::reapFinished() {
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (!(*it)->done) {
      ++it;
      continue;
    }
    (*it)->thread.join();
    it = connections_.erase(it);
  }
}

void FileServer::serveConnection(Connection& connection) {
  blockSigpipe();
  try {
    if (!ctx_) {
      Channel channel(connection.fd.get(), nullptr);
      serveRequests(channel);
    } else {
      std::unique_ptr<SSL, SslFree> ssl(SSL_new(ctx_.get()));
      if (ssl && SSL_set_fd(ssl.get(), connection.fd.get()) == 1 && SSL_accept(ssl.get()) == 1) {
        Channel channel(connection.fd.get(), ssl.get());
        serveRequests(channel);
        SSL_shutdown(ssl.get());
      }
      ERR_clear_error();
    }
  } catch (const std::exception&) {
    // The connection ends; the server goes on.
  }
  shutdown(connection.fd.get(), SHUT_RDWR);
  connection.done = true;
}

void FileServer::serveRequests(Channel& channel) {
  for (;;) {
    Request request;
    ReadResult result = readRequest(channel, request);
    if (result == ReadResult::Closed) return;
    Answer answered;
    if (result == ReadResult::Complete) {
      answered = answer(channel, request);
    } else {
      int status = result == ReadResult::Bad ? 400 : result == ReadResult::HeadersTooLarge ? 431 : 413;
      answered = sendText(channel, request, status, std::string(reason(status)) + "\n", true);
    }
    record(ServedRequest{request.method, request.target, answered.status, answered.bytesSent,
                         static_cast<long long>(request.body.size()), request.header("via"),
                         request.header("user-agent")});
    if (answered.close) return;
  }
}

FileServer::Answer FileServer::answer(Channel& channel, const Request& request) {
  bool close = wantsClose(request);
  std::string path = targetPath(request.target);
  Answer answered;
  if (request.method == "GET" || request.method == "HEAD") {
    answered = answerGet(channel, request, path);
  } else if (request.method == "POST" && path == uploadPath_) {
    answered = answerUpload(channel, request);
  } else if (request.method == "POST") {
    answered = sendText(channel, request, 404, "not found\n", close);
  } else {
    answered = sendText(channel, request, 405, "method not allowed\n", close);
  }
  answered.close = answered.close || close;
  return answered;
}

FileServer::Answer FileServer::answerGet(Channel& channel, const Request& request, const std::string& path) {
  bool close = wantsClose(request);
  if (path.empty() || path[0] != '/' || hasDotDotSegment(path))
    return sendText(channel, request, 404, "not found\n", close);
  UniqueFd file(open((root_ + path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return sendText(channel, request, 404, "not found\n", close);

  std::string fields = "Last-Modified: " + httpDate(info.st_mtime) + "\r\n";
  time_t since = 0;
  if (request.count("if-modified-since") > 0 && parseHttpDate(request.header("if-modified-since"), since) &&
      info.st_mtime <= since)
    return Answer{304, 0, !channel.writeAll(head(304, fields, 0, close)) || close};

  fields = std::string("Content-Type: ") + contentType(path) + "\r\n" + fields;
  long long size = static_cast<long long>(info.st_size);
  if (!channel.writeAll(head(200, fields, size, close))) return Answer{200, 0, true};
  if (request.method == "HEAD") return Answer{200, 0, close};
  Answer answered{200, 0, close};
  char data[CHUNK_BYTES];
  while (answered.bytesSent < size) {
    ssize_t got =
        read(file.get(), data, static_cast<size_t>(std::min<long long>(size - answered.bytesSent, sizeof data)));
    if (got <= 0 || !channel.writeAll(data, static_cast<size_t>(got))) return Answer{200, answered.bytesSent, true};
    answered.bytesSent += got;
  }
  return answered;
}

FileServer::Answer FileServer::answerUpload(Channel& channel, const Request& request) {
  bool close = wantsClose(request);
  Fields parameters;
  std::string type = parseParameters(request.header("content-type"), parameters);
  const std::string* boundary = parameter(parameters, "boundary");
  if (type != "multipart/form-data" || boundary == nullptr || boundary->empty())
    return sendText(channel, request, 400, "expected multipart/form-data with a boundary\n", close);
  std::vector<Part> parts;
  if (!parseMultipart(request.body, *boundary, parts))
    return sendText(channel, request, 400, "broken multipart body\n", close);
  std::vector<ReceivedFile> stored;
  if (!storeParts(parts, stored)) return sendText(channel, request, 500, "cannot store the upload\n", close);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    uploads_.insert(uploads_.end(), stored.begin(), stored.end());
  }
  return sendText(channel, request, 200, "received " + std::to_string(stored.size()) + " file(s)\n", close);
}

bool FileServer::storeParts(const std::vector<Part>& parts, std::vector<ReceivedFile>& stored) {
  for (const Part& part : parts) {
    if (!part.hasFileName) continue;
    std::string base = safeBaseName(part.fileName);
    if (base.empty()) {
      std::lock_guard<std::mutex> lock(mutex_);
      base = "upload-" + std::to_string(++unnamedUploads_);
    }
    ReceivedFile received{part.field, part.fileName, uploadDir_ + "/" + base,
                          static_cast<long long>(part.content.size()), sha256Of(part.content)};
    UniqueFd file(open(received.storedPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0) return false;
    if (!writeFile(file.get(), part.content)) return false;
    stored.push_back(std::move(received));
  }
  return true;
}

void FileServer::record(ServedRequest served) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(std::move(served));
}

}  // namespace veskexample
