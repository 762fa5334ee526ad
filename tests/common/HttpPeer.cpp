#include "common/HttpPeer.h"

#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "common/PeerProcess.h"

namespace vesktest {

namespace {

std::string python() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * bytes.size());
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string unhex(const std::string& text) {
  std::string out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  return out;
}

std::string responseJson(const PeerResponse& r) {
  std::ostringstream json;
  json << "{\"status\":" << r.status;
  if (!r.reason.empty()) json << ",\"reason\":" << jsonString(r.reason);
  json << ",\"headers\":[";
  for (size_t i = 0; i < r.headers.size(); ++i)
    json << (i ? "," : "") << "[" << jsonString(r.headers[i].first) << "," << jsonString(r.headers[i].second) << "]";
  json << "],\"bodyHex\":\"" << hex(r.body) << "\",\"bodySize\":" << r.bodySize
       << ",\"lastModified\":" << r.lastModified << ",\"delay\":" << r.delay << ",\"chunkSize\":" << r.chunkSize
       << ",\"chunkDelay\":" << r.chunkDelay << ",\"stallAfter\":" << r.stallAfter
       << ",\"stallSeconds\":" << r.stallSeconds << ",\"cutAfter\":" << r.cutAfter
       << ",\"contentLength\":" << (r.contentLength ? "true" : "false") << ",\"readDelay\":" << r.readDelay
       << ",\"readChunk\":" << r.readChunk << ",\"dropAfterRead\":" << r.dropAfterRead;
  if (!r.afterRequest.empty()) json << ",\"afterRequest\":" << jsonString(r.afterRequest);
  if (!r.afterClose.empty()) json << ",\"afterClose\":" << jsonString(r.afterClose);
  json << "}";
  return json.str();
}

std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

}  // namespace

std::string patternBody(size_t size, size_t offset) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((offset + i) % 251);
  return body;
}

std::string PeerRequest::header(const std::string& name) const {
  for (const auto& h : headers) {
    if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
  }
  return "";
}

int PeerRequest::headerCount(const std::string& name) const {
  int count = 0;
  for (const auto& h : headers) count += strcasecmp(h.first.c_str(), name.c_str()) == 0;
  return count;
}

HttpPeer::HttpPeer() : tls_(false) { start({}); }

HttpPeer::HttpPeer(const TlsIdentity& tls) : tls_(true) { start({tls.certificateFile, tls.keyFile}); }

HttpPeer::~HttpPeer() = default;

void HttpPeer::start(const std::vector<std::string>& arguments) {
  // A client that writes to a connection the server has closed must see EPIPE, not die: with
  // libcurl's no-signal option SIGPIPE is the application's to handle, as a host process does.
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> argv = {python(), VESK_TEST_COMMON_DIR "/HttpPeer.py"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  process_ = std::make_unique<PeerProcess>(argv);
  const std::string line = process_->readLine();
  if (std::sscanf(line.c_str(), "port %d", &port_) != 1) throw std::runtime_error("HTTP peer did not start: " + line);
}

std::string HttpPeer::url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpPeer::command(const std::string& json) {
  process_->writeLine(json);
  const std::string answer = process_->readLine(15);
  if (answer != "ok") throw std::runtime_error("HTTP peer refused a command: " + answer);
}

void HttpPeer::route(const std::string& target, const PeerResponse& response) { routeSequence(target, {response}); }

void HttpPeer::routeSequence(const std::string& target, const std::vector<PeerResponse>& responses) {
  std::string list;
  for (const PeerResponse& r : responses) list += (list.empty() ? "" : ",") + responseJson(r);
  command("{\"op\":\"route\",\"target\":" + jsonString(target) + ",\"responses\":[" + list + "]}");
}

void HttpPeer::clearRequests() { command("{\"op\":\"clear\"}"); }

long long HttpPeer::bytesSent(const std::string& target) {
  process_->writeLine("{\"op\":\"sent\",\"target\":" + jsonString(target) + "}");
  const std::string answer = process_->readLine();
  long long sent = -1;
  if (std::sscanf(answer.c_str(), "sent %lld", &sent) != 1) throw std::runtime_error("HTTP peer: " + answer);
  return sent;
}

std::vector<PeerRequest> HttpPeer::requests() {
  process_->writeLine("{\"op\":\"log\"}");
  std::vector<PeerRequest> seen;
  for (std::string line = process_->readLine(15); line != "."; line = process_->readLine(15)) {
    const std::vector<std::string> f = split(line, '\t');
    if (f.size() >= 6 && f[0] == "R") {
      PeerRequest request;
      request.method = f[1];
      request.target = f[2];
      request.bodyBytesSent = std::stoll(f[3]);
      request.complete = f[4] == "1";
      request.body = unhex(f[5]);
      seen.push_back(std::move(request));
    } else if (f.size() >= 3 && f[0] == "H" && !seen.empty()) {
      seen.back().headers.emplace_back(f[1], f[2]);
    } else if (f.size() >= 7 && f[0] == "P" && !seen.empty()) {
      seen.back().parts.push_back(PeerPart{f[1], f[2], f[3], std::stoll(f[4]), f[5], unhex(f[6])});
    }
  }
  return seen;
}

}  // namespace vesktest
