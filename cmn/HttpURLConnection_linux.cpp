#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cmn/Config.h"
#include "cmn/HttpURLConnection.h"
#include "cmn/TextUtil.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"

namespace veskl {

const std::string HttpURLConnection::CLASS = "veskl::HttpURLConnection";
const HttpURLConnection::InitLibCurl HttpURLConnection::INITLIBCURL;

namespace {

constexpr std::size_t BODY_START = 100;
// An answer up to this size is read to its end by a first request on shared caches: cheaper
// than the new connection (and TLS handshake) that stopping it would cost the next request.
constexpr curl_off_t SMALL_ANSWER = 64 << 10;
// Such an answer then comes in one read.
constexpr long SMALL_ANSWER_BUFFER = SMALL_ANSWER + (4 << 10);
// The first request wants the start of the body only: libcurl's own piece size keeps it small.
constexpr long FIRST_REQUEST_BUFFER = CURL_MAX_WRITE_SIZE;
// The kernel copies a body at a third of its speed while the place it writes stands a few bytes
// past the page offset of the data it reads. With a buffer of whole pages a download that
// starts so stays so to its end (glibc serves large blocks 16 bytes into a page), in about one
// run of three; 64 bytes more move the offset on with every full read. Measured over loopback
// (bench/HttpDownloadBench, 30 pairs a size, minimum and median): reads of 16 KiB reach about
// half of what reads of half a megabyte do.
constexpr long DOWNLOAD_BUFFER = (512L << 10) + 64;
const std::string LOCATION = "location:";

// The HTTP date form, with English names whatever the process locale says.
std::string httpDate(std::time_t time) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %d %02d:%02d:%02d GMT", DAY_NAMES[utc.tm_wday], utc.tm_mday,
                MONTH_NAMES[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// One to three decimal digits up to 255.
bool parseOctet(const std::string& text, unsigned int& value) {
  if (text.empty() || text.size() > 3) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned int>(c - '0');
  }
  return value <= 255;
}

bool parseDottedQuad(const std::string& text, unsigned int (&octets)[4]) {
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t dot = i < 3 ? text.find('.', start) : text.size();
    if (dot == std::string::npos || !parseOctet(text.substr(start, dot - start), octets[i])) return false;
    start = dot + 1;
  }
  return true;
}

std::string trimHeaderValue(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

HttpURLConnection::InitLibCurl::InitLibCurl() : flag(CurlHolder::libcurlAvailable()) {}

HttpURLConnection::HttpURLConnection(std::string url, bool secure, std::string serviceProviderName, bool useProxy,
                                     std::string proxyHost, int proxyPort, std::string proxyUser,
                                     std::string proxyPassword)
    : url(std::move(url)),
      useProxy(useProxy),
      proxyHost(std::move(proxyHost)),
      proxyPort(proxyPort),
      proxyUser(std::move(proxyUser)),
      proxyPassword(std::move(proxyPassword)),
      secure(secure),
      serviceProviderName(std::move(serviceProviderName)) {}

HttpURLConnection::HttpURLConnection(const HttpURLConnection& other) { copySettings(other); }

HttpURLConnection& HttpURLConnection::operator=(const HttpURLConnection& other) {
  if (this == &other) return *this;
  curl.drop();
  copySettings(other);
  body.clear();
  location.clear();
  settings.reset();
  caches = nullptr;
  driver = nullptr;
  sent = false;
  return *this;
}

HttpURLConnection::~HttpURLConnection() = default;

void HttpURLConnection::copySettings(const HttpURLConnection& other) {
  url = other.url;
  secure = other.secure;
  serviceProviderName = other.serviceProviderName;
  useProxy = other.useProxy;
  proxyHost = other.proxyHost;
  proxyPort = other.proxyPort;
  proxyUser = other.proxyUser;
  proxyPassword = other.proxyPassword;
  followRedirects = other.followRedirects;
  ifModifiedSince = other.ifModifiedSince;
  errorNum = other.errorNum;
}

void HttpURLConnection::requireHandle() {
  // Before the handle is made: a holder on shared caches then makes no share of its own.
  curl.joinShare(caches);
  if (INITLIBCURL.available() && !curl) curl.renew();
  if (!INITLIBCURL.available() || !curl) handleError(-1);
}

void HttpURLConnection::setOptions(bool withIfModifiedSince) {
  curl.attachErrorBuffer();
  const Settings& current = requestSettings();
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  if (const CURLcode refused = curl.applyProtocols(followRedirects)) handleError(refused);
  curl.applyTimeouts(current.connectTimeout, current.stallTimeout);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl.joinShare(caches);
  curl.driveWith(driver);
  setHeaders(withIfModifiedSince);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &HttpURLConnection::writeHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &location);
  curl_easy_setopt(h, CURLOPT_FILETIME, 1L);
  setProxy();
  if (!secure) return;
  if (const CURLcode refused = curl.applyTrustList(current.trustList)) handleError(refused);
}

// Each property file is read once for the requests of this connection: a load costs far more
// than the transfer of a small file's status.
const HttpURLConnection::Settings& HttpURLConnection::requestSettings() {
  if (!settings) settings = readSettings();
  return *settings;
}

HttpURLConnection::Settings HttpURLConnection::readSettings() const {
  Config connect(Config::CONNECT);
  Settings read;
  read.secure = secure;
  read.serviceProviderName = serviceProviderName;
  const std::string connectTimeout = connect.getProperty(Config::PATH_ESTABLISHMENT_TIMEOUT);
  if (!connectTimeout.empty()) {
    read.connectTimeout = std::strtol(connectTimeout.c_str(), nullptr, 10);
    if (read.connectTimeout < 0) read.connectTimeout = DEFAULT_CONNECT_TIMEOUT;
  }
  const std::string stallTimeout = Config(Config::BASE).getProperty(Config::DOWNLOAD_READ_TIMEOUT);
  if (!stallTimeout.empty()) read.stallTimeout = std::strtol(stallTimeout.c_str(), nullptr, 10);
  if (read.stallTimeout < 1) read.stallTimeout = DEFAULT_STALL_TIMEOUT;
  if (secure) read.trustList = trustListPath(connect, serviceProviderName);
  return read;
}

bool HttpURLConnection::useSettings(const Settings& given) {
  if (given.secure != secure || given.serviceProviderName != serviceProviderName) return false;
  settings = given;
  return true;
}

// Built afresh for every request, so that a repeated request carries each line once.
void HttpURLConnection::setHeaders(bool withIfModifiedSince) {
  curl_slist* list = curl_slist_append(nullptr, "pragma:");
  if (withIfModifiedSince && ifModifiedSince != 0 && list != nullptr) {
    const std::string line = "If-Modified-Since: " + httpDate(ifModifiedSince);
    curl_slist_append(list, line.c_str());  // appends behind the head list holds
  }
  curl.setHeaders(list);
}

void HttpURLConnection::setProxy() {
  if (!useProxy) {
    if (const CURLcode refused = curl.applyNoProxy()) handleError(refused);
    return;
  }
  const std::string host = isIPv6MixedFmt(proxyHost) ? convertMixedtoIPv6(proxyHost) : proxyHost;
  if (const CURLcode refused = curl.applyProxy(host, proxyPort, proxyUser, proxyPassword)) handleError(refused);
}

void HttpURLConnection::send() {
  static const std::string METHOD = "send";
  VESK_ENTRY(CLASS, METHOD);
  requireHandle();
  body.clear();
  location.clear();
  setOptions(true);
  FirstBody first{&body, curl.get()};
  curl_easy_setopt(curl.get(), CURLOPT_BUFFERSIZE, caches != nullptr ? SMALL_ANSWER_BUFFER : FIRST_REQUEST_BUFFER);
  if (caches != nullptr) {
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &HttpURLConnection::writeStart);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &first);
  } else {
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &HttpURLConnection::writeData);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  }
  const CURLcode result = curl.perform();
  // A write error is writeData stopping the transfer once it has the start of the body.
  if (result != CURLE_OK && result != CURLE_WRITE_ERROR) handleError(result);
  sent = true;
  VESK_EXIT(CLASS, METHOD);
}

bool HttpURLConnection::download(size_t (*callback)(char*, size_t, size_t, void*), void* data) {
  static const std::string METHOD = "download";
  VESK_ENTRY(CLASS, METHOD);
  requireHandle();
  setOptions(sent);
  curl_easy_setopt(curl.get(), CURLOPT_BUFFERSIZE, DOWNLOAD_BUFFER);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, callback);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, data);
  const CURLcode result = curl.perform();
  if (result == CURLE_WRITE_ERROR) return false;
  if (result != CURLE_OK) handleError(result);
  VESK_EXIT(CLASS, METHOD);
  return true;
}

long HttpURLConnection::getResponseCode() {
  if (!sent) send();
  long code = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &code);
  return code;
}

long HttpURLConnection::getContentLength() {
  if (!sent) send();
  curl_off_t length = -1;
  curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return static_cast<long>(length);
}

long HttpURLConnection::getLastModified() {
  if (!sent) send();
  curl_off_t time = -1;
  curl_easy_getinfo(curl.get(), CURLINFO_FILETIME_T, &time);
  return static_cast<long>(time);
}

std::string HttpURLConnection::getLocation() {
  if (!sent) send();
  return location;
}

int HttpURLConnection::read(void* buffer, int n) {
  if (!sent) send();
  if (n < 1) return 0;
  const std::size_t count = std::min(static_cast<std::size_t>(n), body.size());
  if (count > 0) std::memcpy(buffer, body.data(), count);
  return static_cast<int>(count);
}

bool HttpURLConnection::isIPv6MixedFmt(std::string host) {
  return host.find('[') != std::string::npos && host.find('.') != std::string::npos &&
         host.find(':') != std::string::npos;
}

std::string HttpURLConnection::convertMixedtoIPv6(std::string host) {
  static const std::string METHOD = "convertMixedtoIPv6";
  VESK_ENTRY(CLASS, METHOD);
  const std::size_t close = host.find(']');
  const std::size_t colon = close == std::string::npos ? std::string::npos : host.rfind(':', close);
  unsigned int octets[4];
  if (colon == std::string::npos || !parseDottedQuad(host.substr(colon + 1, close - colon - 1), octets)) {
    VESK_EXIT(CLASS, METHOD);
    return host;
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "%02x%02x:%02x%02x", octets[0], octets[1], octets[2], octets[3]);
  VESK_EXIT(CLASS, METHOD);
  return host.substr(0, colon + 1) + tail + "]";
}

size_t HttpURLConnection::writeData(char* data, size_t size, size_t count, void* body) {
  auto* start = static_cast<std::vector<char>*>(body);
  if (start->size() > BODY_START) return 0;
  start->insert(start->end(), data, data + size * count);
  return size * count;
}

size_t HttpURLConnection::writeStart(char* data, size_t size, size_t count, void* context) {
  const auto* first = static_cast<const FirstBody*>(context);
  if (first->body->size() <= BODY_START) return writeData(data, size, count, first->body);
  curl_off_t length = -1;
  curl_easy_getinfo(first->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length >= 0 && length <= SMALL_ANSWER ? size * count : 0;
}

size_t HttpURLConnection::writeHeader(char* data, size_t size, size_t count, void* location) {
  static const std::string METHOD = "writeHeader";
  VESK_ENTRY(CLASS, METHOD);
  const std::string line(data, size * count);
  // The header name alone, in any case: not Content-Location, and HTTP/2's lower case too.
  if (line.size() >= LOCATION.size() && strncasecmp(line.c_str(), LOCATION.c_str(), LOCATION.size()) == 0) {
    VESK_TRACE(INFO, CLASS, METHOD, line, nullptr);
    *static_cast<std::string*>(location) = trimHeaderValue(line.substr(LOCATION.size()));
  }
  VESK_EXIT(CLASS, METHOD);
  return size * count;
}

void HttpURLConnection::handleError(int code) {
  static const std::string METHOD = "handleError";
  if (code == CURLE_OPERATION_TIMEDOUT) errorNum = VeskMessage::CmnDownloadTimeout;
  const std::string text = curl.errorText();
  throwVeskException(CLASS, METHOD, VeskMessage::CmnDownloadFileError,
                     "libcurl error. code = " + std::to_string(code) + ". text = " + text);
}

}  // namespace veskl
