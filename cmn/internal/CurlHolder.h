// Owns one libcurl easy handle and what the handle points at while it lives: the request's
// header list, a MIME form and the error buffer, released after the handle. The settings every
// request of the library shares are applied here: allowed protocols and redirects, time-outs,
// the proxy, and for HTTPS the provider's trust list with full server verification.
// A holder may run any number of transfers, one after the other, through perform() only: each
// runs on an easy handle that has run none before (libcurl 7.88 keeps a pointer into the last
// answer's freed headers, which a next answer that starts with a folded line reads). What a
// transfer may reuse, the connections, resolved names and TLS sessions, lives in the holder's
// share object instead, so reuse costs nothing of it.
// One holder is used by one thread at a time; different holders may run at once.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace veskl {

class Config;

class CurlHolder {
 public:
  static constexpr long MAX_REDIRECTS = 10;
  static constexpr std::size_t ERROR_BUFFER_SIZE = 257;

  // True when this libcurl initialises itself thread-safely: the library never calls
  // libcurl's global initialisation, so without that no handle is made.
  static bool libcurlAvailable();

  // A new handle; null when libcurl is not available or gave none.
  CurlHolder();
  // No handle until renew() makes one, for owners that may never make a request.
  struct Deferred {};
  explicit CurlHolder(Deferred) {}
  ~CurlHolder();
  CurlHolder(const CurlHolder&) = delete;
  CurlHolder& operator=(const CurlHolder&) = delete;

  // The handle the options of the next transfer go to; perform() may replace it.
  CURL* get() const { return handle_.get(); }
  explicit operator bool() const { return handle_ != nullptr; }
  // Drops the handle and all it used, and makes a new one.
  void renew();
  // Runs one transfer with the options set so far. After an earlier transfer the options move
  // to a duplicate of the handle first, which has them all and none of the earlier transfer's
  // state; get() names the duplicate from then on.
  [[nodiscard]] CURLcode perform();
  // Drops the handle and all it used.
  void drop() { releaseAll(); }
  // Handles join share, which outlives the holder's handles, instead of the holder's own; null
  // goes back to the holder's own.
  void joinShare(CURLSH* share);
  // Transfers run on multi, which outlives the holder's handles and is used by one thread at a
  // time, instead of on a multi handle of each easy handle's own; null goes back to those.
  void driveWith(CURLM* multi) { driver_ = multi; }

  // The handle sends list's lines from now on; the holder owns the list.
  void setHeaders(curl_slist* list);
  // A new empty form the handle posts; the holder owns it. Null when libcurl gave none.
  curl_mime* newForm();
  // A fresh, zeroed error buffer for the next transfer.
  void attachErrorBuffer();
  // libcurl's text about the last failure; "" before any buffer was attached.
  std::string errorText() const;

  // http and https only, for requests and redirects; at most MAX_REDIRECTS redirects.
  // CURLE_OK, or libcurl's refusal of one of these options, which must fail the request.
  [[nodiscard]] CURLcode applyProtocols(bool followRedirects);
  // Seconds to connect, and seconds below one byte a second before the transfer is given up.
  void applyTimeouts(long connectSeconds, long stallSeconds);
  // No proxy at all (the environment's proxy variables are not used either). CURLE_OK, or the
  // refusal that must fail the request.
  [[nodiscard]] CURLcode applyNoProxy();
  // host may be a bracketed IPv6 address; an empty user sends no credentials; port 0 keeps
  // the host's or libcurl's default. CURLE_OK, or the refusal that must fail the request: the
  // request would go another way than the path says.
  [[nodiscard]] CURLcode applyProxy(const std::string& host, long port, const std::string& user,
                                    const std::string& password);
  // Only caFile vouches for a server, never libcurl's built-in CA directory; peer and host
  // name are verified. CURLE_OK, or the refusal that must fail the request.
  [[nodiscard]] CURLcode applyTrustList(const std::string& caFile);

 private:
  struct CurlCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
  };
  struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };
  struct MimeFree {
    void operator()(curl_mime* form) const { curl_mime_free(form); }
  };
  struct ShareCleanup {
    void operator()(CURLSH* share) const { curl_share_cleanup(share); }
  };

  void releaseAll();
  // handle_ = handle, joined to the share object.
  void adopt(CURL* handle);
  // The joined share, else the holder's own, made at its first use; null when libcurl gives none.
  CURLSH* share();
  // curl_easy_perform on the driver: the handle is added for the one transfer only.
  CURLcode performOn(CURLM* multi);

  // Declared first, so that it outlives every handle joined to it.
  std::unique_ptr<CURLSH, ShareCleanup> share_;
  CURLSH* joined_ = nullptr;
  CURLM* driver_ = nullptr;
  std::unique_ptr<CURL, CurlCleanup> handle_;
  bool performed_ = false;
  std::unique_ptr<curl_slist, SlistFree> headers_;
  std::unique_ptr<curl_mime, MimeFree> form_;
  std::vector<char> errorBuffer_;
};

// A share of connections, resolved names and TLS sessions, so that they outlive the handle of
// one transfer; null when libcurl gives none (each handle then keeps its own). It has no lock
// callbacks: one thread uses it at a time.
CURLSH* newCurlShare();

// The absolute URL a Location value names, resolved against the URL that answered with it;
// "" when it cannot be resolved.
std::string resolveUrlReference(const std::string& base, const std::string& reference);

// The provider's trust list: SP_SSL_TRUSTLIST_LOCATION of connect ("TrustList.pem" when
// empty) in the root data directory.
std::string trustListPath(Config& connect, const std::string& serviceProvider);
// The same, reading the connectivity file.
std::string trustListPath(const std::string& serviceProvider);

}  // namespace veskl
