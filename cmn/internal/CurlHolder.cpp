#include "cmn/internal/CurlHolder.h"

#include <initializer_list>

#include "cmn/Config.h"

// Separate proxy user and password options and protocol lists given as text.
static_assert(LIBCURL_VERSION_NUM >= 0x075500, "libcurl 7.85.0 or later is required");

namespace veskl {
namespace {

const char* const ALLOWED_PROTOCOLS = "http,https";
const std::string DEFAULT_TRUST_LIST = "TrustList.pem";

struct CurlUrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextFree {
  void operator()(char* text) const { curl_free(text); }
};

// A request whose guarding options were not all taken would run with libcurl's defaults.
CURLcode firstRefusal(std::initializer_list<CURLcode> results) {
  for (const CURLcode result : results)
    if (result != CURLE_OK) return result;
  return CURLE_OK;
}

}  // namespace

CURLSH* newCurlShare() {
  CURLSH* share = curl_share_init();
  if (share == nullptr) return nullptr;
  for (const curl_lock_data data : {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION})
    curl_share_setopt(share, CURLSHOPT_SHARE, data);
  return share;
}

bool CurlHolder::libcurlAvailable() {
  static const bool available = (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_THREADSAFE) != 0;
  return available;
}

CurlHolder::CurlHolder() { adopt(libcurlAvailable() ? curl_easy_init() : nullptr); }

// The handle refers to the header list and the form, so it goes first.
CurlHolder::~CurlHolder() { releaseAll(); }

void CurlHolder::releaseAll() {
  handle_.reset();
  headers_.reset();
  form_.reset();
  errorBuffer_.clear();
  performed_ = false;
}

void CurlHolder::renew() {
  releaseAll();
  adopt(libcurlAvailable() ? curl_easy_init() : nullptr);
}

void CurlHolder::adopt(CURL* handle) {
  handle_.reset(handle);
  if (!handle_) return;
  if (CURLSH* joined = share()) curl_easy_setopt(handle_.get(), CURLOPT_SHARE, joined);
}

CURLSH* CurlHolder::share() {
  if (joined_ != nullptr) return joined_;
  if (!share_) share_.reset(newCurlShare());
  return share_.get();
}

void CurlHolder::joinShare(CURLSH* share) {
  if (share == joined_) return;
  joined_ = share;
  if (handle_) curl_easy_setopt(handle_.get(), CURLOPT_SHARE, this->share());
}

CURLcode CurlHolder::perform() {
  if (!handle_) return CURLE_FAILED_INIT;
  if (performed_) {
    // The duplicate takes every option, the form as its own copy; the share object it is not
    // given, so adopt joins it.
    CURL* duplicate = curl_easy_duphandle(handle_.get());
    if (duplicate == nullptr) return CURLE_OUT_OF_MEMORY;
    adopt(duplicate);
  }
  performed_ = true;
  return driver_ != nullptr ? performOn(driver_) : curl_easy_perform(handle_.get());
}

// The loop of curl_easy_perform, on a multi handle kept from one transfer to the next.
CURLcode CurlHolder::performOn(CURLM* multi) {
  CURL* h = handle_.get();
  if (const CURLMcode added = curl_multi_add_handle(multi, h))
    return added == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  CURLMcode code = CURLM_OK;
  for (bool done = false; !done && code == CURLM_OK;) {
    int running = 0;
    code = curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    if (code == CURLM_OK) code = curl_multi_perform(multi, &running);
    if (code != CURLM_OK || running != 0) continue;
    int left = 0;
    if (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
      result = message->data.result;
      done = true;
    }
  }
  curl_multi_remove_handle(multi, h);
  if (code == CURLM_OK) return result;
  return code == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_BAD_FUNCTION_ARGUMENT;
}

void CurlHolder::setHeaders(curl_slist* list) {
  std::unique_ptr<curl_slist, SlistFree> owned(list);
  curl_easy_setopt(handle_.get(), CURLOPT_HTTPHEADER, owned.get());
  headers_ = std::move(owned);
}

curl_mime* CurlHolder::newForm() {
  std::unique_ptr<curl_mime, MimeFree> form(curl_mime_init(handle_.get()));
  if (!form) return nullptr;
  curl_easy_setopt(handle_.get(), CURLOPT_MIMEPOST, form.get());
  form_ = std::move(form);
  return form_.get();
}

void CurlHolder::attachErrorBuffer() {
  errorBuffer_.assign(ERROR_BUFFER_SIZE, '\0');
  curl_easy_setopt(handle_.get(), CURLOPT_ERRORBUFFER, errorBuffer_.data());
}

std::string CurlHolder::errorText() const {
  return errorBuffer_.empty() ? std::string() : std::string(errorBuffer_.data());
}

CURLcode CurlHolder::applyProtocols(bool followRedirects) {
  CURL* h = handle_.get();
  // URLs come from downloaded files and Location headers.
  return firstRefusal({curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L),
                       curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS),
                       curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS),
                       curl_easy_setopt(h, CURLOPT_MAXREDIRS, MAX_REDIRECTS)});
}

void CurlHolder::applyTimeouts(long connectSeconds, long stallSeconds) {
  CURL* h = handle_.get();
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, connectSeconds);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallSeconds);
}

CURLcode CurlHolder::applyNoProxy() {
  // "" rather than unset, so that proxy variables in the environment are not used either.
  return curl_easy_setopt(handle_.get(), CURLOPT_PROXY, "");
}

CURLcode CurlHolder::applyProxy(const std::string& host, long port, const std::string& user,
                                const std::string& password) {
  CURL* h = handle_.get();
  if (const CURLcode refused = curl_easy_setopt(h, CURLOPT_PROXY, host.c_str())) return refused;
  if (!user.empty()) {
    const CURLcode refused = firstRefusal({curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, user.c_str()),
                                           curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, password.c_str())});
    if (refused != CURLE_OK) return refused;
  }
  return port > 0 ? curl_easy_setopt(h, CURLOPT_PROXYPORT, port) : CURLE_OK;
}

CURLcode CurlHolder::applyTrustList(const std::string& caFile) {
  CURL* h = handle_.get();
  CURLcode noDirectory = curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<char*>(nullptr));
  // A TLS library without CA directories has none to fall back on.
  if (noDirectory == CURLE_NOT_BUILT_IN) noDirectory = CURLE_OK;
  return firstRefusal({curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str()), noDirectory,
                       curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L),
                       curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L)});
}

std::string resolveUrlReference(const std::string& base, const std::string& reference) {
  std::unique_ptr<CURLU, CurlUrlFree> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return "";
  if (curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK) return "";
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return "";
  const std::unique_ptr<char, CurlTextFree> owned(text);
  return text;
}

std::string trustListPath(Config& connect, const std::string& serviceProvider) {
  const std::string name = connect.getProperty(serviceProvider, Config::SP_SSL_TRUSTLIST_LOCATION);
  return Config::getRootDataDirectory() + "/" + (name.empty() ? DEFAULT_TRUST_LIST : name);
}

std::string trustListPath(const std::string& serviceProvider) {
  Config connect(Config::CONNECT);
  return trustListPath(connect, serviceProvider);
}

}  // namespace veskl
