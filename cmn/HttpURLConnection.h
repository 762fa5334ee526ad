// An HTTP or HTTPS GET through one libcurl holder with the library's connection settings:
// connect and stall time-outs from the property files (read once, by the connection's first
// request), an optional HTTP proxy with credentials, and for HTTPS the provider's trust list
// with full server verification.
// A first request, made by the first getter, learns the status, the headers and the first
// bytes of the body and stops; download() then streams the whole body to a callback, on a
// handle of its own (see CurlHolder::perform).
// One connection is used by one thread at a time; different connections may run at once.
// Requests and redirects are limited to http and https, and to MAX_REDIRECTS redirects.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cmn/internal/CurlHolder.h"

namespace veskl {

class HttpURLConnection {
 public:
  // Marks that libcurl may be used: set at load time when this libcurl initialises itself
  // thread-safely, as the library never calls libcurl's global initialisation.
  class InitLibCurl {
   public:
    InitLibCurl();
    ~InitLibCurl() {}
    bool available() const { return flag; }

   private:
    bool flag;
  };

  static const std::string CLASS;
  static const InitLibCurl INITLIBCURL;
  static constexpr long MAX_REDIRECTS = CurlHolder::MAX_REDIRECTS;
  static constexpr std::size_t ERROR_BUFFER_SIZE = CurlHolder::ERROR_BUFFER_SIZE;

  HttpURLConnection(std::string url, bool secure, std::string serviceProviderName, bool useProxy, std::string proxyHost,
                    int proxyPort, std::string proxyUser, std::string proxyPassword);
  // A new handle with the settings of other and none of its request state.
  HttpURLConnection(const HttpURLConnection& other);
  HttpURLConnection& operator=(const HttpURLConnection& other);
  ~HttpURLConnection();

  void setInstanceFollowRedirects(bool follow) { followRedirects = follow; }
  // Seconds since the epoch, sent as If-Modified-Since; 0 sends none.
  void setIfModifiedSince(long time) { ifModifiedSince = static_cast<std::time_t>(time); }
  void setErrorNum(int id) { errorNum = id; }
  int getErrorNum() const { return errorNum; }

  // The first request; the getters make it when it has not been made.
  void send();
  // 0 when there was no response.
  long getResponseCode();
  // -1 when the response gives none.
  long getContentLength();
  // Seconds since the epoch, -1 when the response gives none.
  long getLastModified();
  // The value of the last Location header seen.
  std::string getLocation();
  // Copies up to n bytes of the start of the first request's body; returns their count.
  int read(void* buffer, int n);
  // The complete request, the body streamed to callback with libcurl's write-callback
  // contract. True when the transfer ended, false when the callback stopped it.
  bool download(size_t (*callback)(char*, size_t, size_t, void*), void* data);

  // A bracketed IPv6 address with a dotted IPv4 tail: "[::ffff:10.1.2.3]".
  static bool isIPv6MixedFmt(std::string host);
  // "[::ffff:10.1.2.3]" becomes "[::ffff:0a01:0203]"; text that is not of that form is kept.
  static std::string convertMixedtoIPv6(std::string host);

  static constexpr long DEFAULT_CONNECT_TIMEOUT = 60;
  static constexpr long DEFAULT_STALL_TIMEOUT = 300;
  // What the requests read from the property files, once for the connection: seconds to
  // connect, seconds below one byte a second before a transfer is given up, and the trust list
  // of a secure connection; with the provider and the security they were read for.
  struct Settings {
    long connectTimeout = DEFAULT_CONNECT_TIMEOUT;
    long stallTimeout = DEFAULT_STALL_TIMEOUT;
    std::string trustList;
    bool secure = false;
    std::string serviceProviderName;
  };
  // The settings as this connection's first request reads them. Throws as that request would.
  Settings readSettings() const;
  // Whether given was read for this connection's provider and security; if so, the requests
  // use it instead of reading the property files.
  bool useSettings(const Settings& given);
  // The requests take connections, DNS answers and TLS sessions from share and leave theirs
  // there for later requests of other connections; the first request then reads a small
  // answer to its end (keeping only its start), so that its connection is not lost. share
  // outlives the connection and is used by one thread at a time; null uses the handle's own
  // caches.
  // driver, if not null, runs the transfers instead of a multi handle made for each request's
  // own handle; it too outlives the connection and is used by one thread at a time.
  void shareCaches(CURLSH* share, CURLM* driver = nullptr) {
    caches = share;
    this->driver = driver;
  }

  static size_t writeData(char* data, size_t size, size_t count, void* body);
  static size_t writeHeader(char* data, size_t size, size_t count, void* location);
  // writeData on shared caches: context is a FirstBody.
  static size_t writeStart(char* data, size_t size, size_t count, void* context);
  // Throws CmnDownloadFileError for a libcurl result; a time-out sets errorNum first.
  [[noreturn]] void handleError(int code);

 private:
  void copySettings(const HttpURLConnection& other);
  void requireHandle();
  struct FirstBody {
    std::vector<char>* body;
    CURL* handle;
  };

  void setOptions(bool withIfModifiedSince);
  const Settings& requestSettings();
  void setHeaders(bool withIfModifiedSince);
  void setProxy();

  // Made by the first request: the connections that are only copied never make one.
  CurlHolder curl{CurlHolder::Deferred{}};
  std::vector<char> body;
  std::string url;
  std::string location;
  bool useProxy;
  std::string proxyHost;
  long proxyPort;
  std::string proxyUser;
  std::string proxyPassword;
  bool secure;
  bool sent = false;
  bool followRedirects = true;
  std::time_t ifModifiedSince = 0;
  std::string serviceProviderName;
  int32_t errorNum = 0;
  std::optional<Settings> settings;
  CURLSH* caches = nullptr;
  CURLM* driver = nullptr;
};

}  // namespace veskl
