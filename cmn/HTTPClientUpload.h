// The HTTP upload: posts the file and the form fields that the provider's data port describes,
// one multipart/form-data POST per HTTP exchange, through the connectivity path's proxy and,
// for https, verified against the provider's trust list. Each answer is judged by the
// exchange's expected status codes, which decide between done, next exchange, redirect, repeat
// and failure. upload() runs on one thread; cancel() may come from any other at any time and
// stops the upload at its next progress report or pass.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "cmn/LockWrapper.h"
#include "cmn/UploadManager.h"
#include "cmn/VeskExport.h"

class protocolHTTP__HttpPost;
class protocolHTTP__Part;
class protocolHTTP__StatusCodeInformation;
class protocolHTTP__UrlEncodedTextPart;

namespace veskl {

class Config;
class CurlHolder;

class VESK_EXPORT HTTPClientUpload : public UploadManager {
 public:
  inline static const std::string CLASS = "veskl::HTTPClientUpload";
  // Passes of one exchange, each of up to maxRetries_ performs.
  static constexpr int MAX_PASSES = 6;

  HTTPClientUpload();
  ~HTTPClientUpload() override;

  void upload() override;
  void cancel() override;

  // A non-negative integer setting read from its leading digits; default when missing, empty,
  // negative or unreadable.
  static int retrieveProperty(Config& config, const std::string& key, int defaultValue);
  // The provider's trust list file in the root data directory.
  static std::string getTrustListFile(const std::string& serviceProvider);
  // The part's pairs as name=value joined by "&", percent-encoded as a whole.
  static std::string formatAsPostableString(const protocolHTTP__UrlEncodedTextPart* part);

 private:
  struct Callbacks;
  friend struct Callbacks;

  void setUpHandle();
  void prepareConnectivity();
  void walkTransportDetails();
  void setCommonMethodAttributes(const std::string* host, const std::string* userAgent, const std::string* path,
                                 const std::string* unused);
  // CURLOPT_URL and, for https, the trust list and full verification, for url_.
  void applyUrl();
  bool doHttpPost(const protocolHTTP__HttpPost* exchange);
  void buildForm(const std::string& contentType, const std::vector<protocolHTTP__Part*>& parts);
  bool sendHTTPRequest(const std::vector<protocolHTTP__StatusCodeInformation*>& expected);
  // The HTTP status of one pass; libcurl failures are retried within it.
  long performPass();
  // Follows location_; a move from https to plain http is refused.
  void redirect();
  [[noreturn]] void handleError(int code);
  // handleError(result) unless libcurl took the setting (a CURLcode).
  void require(int result);
  bool cancelRequested();

  std::unique_ptr<CurlHolder> curl_;
  std::string responseBody_;
  LockWrapper proxyLock_;
  LockWrapper cancelLock_;
  int maxRetries_ = 0;
  int retryWaitSeconds_ = 0;
  std::string location_;
  std::string proxyHost_;
  long long proxyPort_ = -1;
  std::string url_;
  std::atomic<bool> cancelled_{false};
  std::string caFile_;
  std::string userAgent_;
};

}  // namespace veskl
