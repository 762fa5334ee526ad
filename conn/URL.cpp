#include "conn/URL.h"

#include <cstdlib>

#include "cmn/VeskUtil.h"

namespace veskl {
namespace {

constexpr long MAX_PORT = 65535;

int defaultPortOf(const std::string& protocol) {
  if (stringEqualsIgnoreCase(protocol, "https")) return 443;
  if (stringEqualsIgnoreCase(protocol, "ftp")) return 21;
  return 80;
}

[[noreturn]] void failParse() {
  static const std::string METHOD = "URL()";
  throwVeskException(URL::CLASSNAME, METHOD, VeskMessage::ConnInvalidURL,
                     VeskMessage::getString(VeskMessage::ConnInvalidURL));
}

}  // namespace

const std::string URL::CLASSNAME = "veskl::URL";

URL::URL() = default;

URL::URL(std::string text) {
  if (text.empty()) return;
  const std::string url = trim(text);
  const size_t colon = url.find_first_of(":/");
  if (colon == std::string::npos || url[colon] != ':' || colon == 0) failParse();
  protocol = url.substr(0, colon);
  defaultPort = defaultPortOf(protocol);
  if (url.compare(colon + 1, 2, "//") != 0) failParse();

  const size_t authorityStart = colon + 3;
  size_t authorityEnd = url.find('/', authorityStart);
  if (authorityEnd == std::string::npos) authorityEnd = url.find('?', authorityStart);
  if (authorityEnd == std::string::npos) authorityEnd = url.size();
  const std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);

  const size_t openBracket = authority.find('[');
  const bool bracketed = openBracket != std::string::npos;
  size_t closeBracket = std::string::npos;
  size_t separator = std::string::npos;
  if (bracketed) {
    closeBracket = authority.find(']', openBracket);
    if (closeBracket == std::string::npos) failParse();
    separator = authority.find(':', closeBracket);
  } else {
    separator = authority.find(':');
  }
  if (separator != std::string::npos) {
    // Ports outside 1..65535 are refused rather than truncated to another port.
    const long value = std::strtol(authority.c_str() + separator + 1, nullptr, 10);
    if (value < 1 || value > MAX_PORT) failParse();
    port = static_cast<int>(value);
  }
  if (bracketed) {
    host = authority.substr(openBracket, closeBracket - openBracket + 1);
  } else {
    host = authority.substr(0, separator);
  }
  hostAddress = bracketed && !host.empty() && host[0] == '[' ? host.substr(1, host.size() - 2) : host;

  const size_t question = url.find('?', authorityEnd);
  path = url.substr(authorityEnd, question == std::string::npos ? std::string::npos : question - authorityEnd);
  if (question != std::string::npos) query = url.substr(question + 1);
}

URL::URL(std::string protocol, std::string host, int port, std::string path)
    : protocol(std::move(protocol)), port(port), path(std::move(path)) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    this->hostAddress = host.substr(1, host.size() - 2);
    this->host = std::move(host);
  } else if (host.find(':') != std::string::npos) {
    this->host = "[" + host + "]";
    this->hostAddress = std::move(host);
  } else {
    this->host = host;
    this->hostAddress = std::move(host);
  }
  defaultPort = port == -1 ? defaultPortOf(this->protocol) : port;
}

std::string URL::getFile() const { return query.empty() ? path : path + "?" + query; }

std::string URL::toString() const {
  if (*this == URL()) return "";
  std::string text = protocol + "://" + host;
  if (port != -1) text += ":" + std::to_string(port);
  return text + getFile();
}

bool URL::operator==(const URL& other) const {
  return protocol == other.protocol && host == other.host && hostAddress == other.hostAddress && port == other.port &&
         path == other.path && query == other.query;
}

}  // namespace veskl
