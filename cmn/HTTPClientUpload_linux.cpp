#include <curl/curl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cmn/Config.h"
#include "cmn/Guard.h"
#include "cmn/HTTPClientUpload.h"
#include "cmn/TextUtil.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/CurlHolder.h"
#include "cmn/internal/UploadGuard.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivitySecurityManager.h"
#include "conn/URL.h"
#include "soapH.h"

namespace veskl {
namespace {

const std::string LOCATION_TAG = "Location:";

// Owns the record made up for an answer that no expected record lists, with its three values.
class StatusCodeInformationHolder {
 public:
  // Below 200: not completed; 200 to 399: not completed; 400 and above: a failure.
  explicit StatusCodeInformationHolder(long code)
      : info_(new protocolHTTP__StatusCodeInformation()),
        code_(new int(static_cast<int>(code))),
        interpretation_(new protocolHTTP__StatusCodeInterpretation(
            static_cast<protocolHTTP__StatusCodeInterpretation>(code < 200   ? 0
                                                                : code < 400 ? 1
                                                                             : 2))),
        directive_(
            new protocolHTTP__StatusCodeDirective(static_cast<protocolHTTP__StatusCodeDirective>(code < 400 ? 0 : 1))) {
    info_->code = code_.get();
    info_->interpretation = interpretation_.get();
    info_->directive = directive_.get();
  }
  const protocolHTTP__StatusCodeInformation* get() const { return info_.get(); }

 private:
  std::unique_ptr<protocolHTTP__StatusCodeInformation> info_;
  std::unique_ptr<int> code_;
  std::unique_ptr<protocolHTTP__StatusCodeInterpretation> interpretation_;
  std::unique_ptr<protocolHTTP__StatusCodeDirective> directive_;
};

template <typename Enum>
int valueOf(const Enum* value) {
  return value == nullptr ? 0 : static_cast<int>(*value);
}

template <typename Object>
std::string typeNumberOf(const Object* object) {
  return object == nullptr ? std::string("none") : std::to_string(object->soap_type());
}

}  // namespace

// libcurl's callbacks; they run on the upload's thread during a perform.
struct HTTPClientUpload::Callbacks {
  static int progress(void* object, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<HTTPClientUpload*>(object)->cancelled_.load() ? 1 : 0;
  }

  static size_t writeData(char* bytes, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(bytes, size * count);
    return size * count;
  }

  // Keeps the value of a Location line, skipping the one character after the colon.
  static size_t writeHeader(char* bytes, size_t size, size_t count, void* target) {
    const std::string method = "writeHeader";
    VESK_ENTRY(CLASS, method);
    const std::string line(bytes, size * count);
    const std::size_t found = line.find(LOCATION_TAG);
    if (found != std::string::npos) {
      VESK_TRACE(INFO, CLASS, method, line, nullptr);
      const std::size_t start = found + LOCATION_TAG.size() + 1;
      std::string value = start < line.size() ? line.substr(start) : std::string();
      if (value.size() >= 2 && value.compare(value.size() - 2, 2, "\r\n") == 0) value.resize(value.size() - 2);
      if (!value.empty() && value.back() == '\n') value.pop_back();
      *static_cast<std::string*>(target) = value;
    }
    VESK_EXIT(CLASS, method);
    return size * count;
  }
};

HTTPClientUpload::HTTPClientUpload() = default;

HTTPClientUpload::~HTTPClientUpload() = default;

void HTTPClientUpload::cancel() {
  Guard hold(&cancelLock_);
  cancelled_ = true;
}

bool HTTPClientUpload::cancelRequested() {
  Guard hold(&cancelLock_);
  return cancelled_;
}

void HTTPClientUpload::upload() {
  const std::string method = "upload";
  VESK_ENTRY(CLASS, method);
  uploadGuarded(CLASS, method, "Error uploading.", "Error uploading:", [&] {
    curl_ = std::make_unique<CurlHolder>();
    if (!*curl_) handleError(-1);
    if (dataPort_ == nullptr || dataPort_->transportDetails.empty())
      throw returnVeskException(CLASS, method, "Service provider did not return transport detail:",
                                VeskMessage::CmnServiceProviderError, nullptr);
    setUpHandle();
    prepareConnectivity();
    try {
      walkTransportDetails();
    } catch (...) {
      connectivityCleanup();
      throw;
    }
    connectivityCleanup();
  });
  VESK_EXIT(CLASS, method);
}

void HTTPClientUpload::setUpHandle() {
  CURL* h = curl_->get();
  // Redirects are followed by hand, after the answer has been judged; only http and https.
  if (curl_->applyProtocols(false) != CURLE_OK) handleError(-1);
  // Without the progress callback a cancel could not stop a transfer.
  for (const CURLcode result :
       {curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L), curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Callbacks::writeHeader),
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &location_), curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L),
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Callbacks::progress),
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this),
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Callbacks::writeData),
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &responseBody_)})
    require(result);
  curl_->attachErrorBuffer();
  Config base(Config::BASE);
  curl_->applyTimeouts(retrieveProperty(base, Config::UPLOAD_CONNECTION_TIMEOUT, 0),
                       retrieveProperty(base, Config::UPLOAD_READ_TIMEOUT, 0));
  maxRetries_ = retrieveProperty(base, Config::UPLOAD_MAX_RETRIES, 3);
  retryWaitSeconds_ = retrieveProperty(base, Config::UPLOAD_RETRY_WAIT_TIME, 0);
}

void HTTPClientUpload::prepareConnectivity() {
  const std::string method = "prepareConnectivity";
  Guard hold(&proxyLock_);
  uploadGuarded(CLASS, method, "Error preparing connectivity.", "Error preparing connectivity:", [&] {
    VESK_ENTRY(CLASS, method);
    proxyHost_ = path_->getProxyHostName();
    if (proxyHost_.empty()) {
      // Not even the environment's proxy variables may redirect the upload.
      require(curl_->applyNoProxy());
      VESK_EXIT(CLASS, method);
      return;
    }
    proxyPort_ = path_->getProxyPortNumber();
    const std::string user = path_->getProxyUserid();
    const std::string password =
        user.empty()
            ? std::string()
            : ConnectivitySecurityManager::getClientProxyCredentials(user, path_->getProxyPassword()).getPassword();
    require(curl_->applyProxy(proxyHost_, proxyPort_ > 0 ? static_cast<long>(proxyPort_) : 0L, user, password));
    VESK_EXIT(CLASS, method);
  });
}

void HTTPClientUpload::walkTransportDetails() {
  const std::string method = "upload";
  const std::vector<protocol__TransportDetail*> details = dataPort_->transportDetails;
  for (const protocol__TransportDetail* detail : details) {
    if (detail == nullptr || detail->soap_type() != SOAP_TYPE_protocol__ExchangeDetail)
      throw returnVeskException(CLASS, method,
                                "Service provider did not return exchange detail: " + typeNumberOf(detail),
                                VeskMessage::CmnServiceProviderError, nullptr);
    const std::vector<protocol__Exchange*> exchanges = static_cast<const protocol__ExchangeDetail*>(detail)->exchanges;
    if (exchanges.empty())
      throw returnVeskException(CLASS, method,
                                "Service provider did not return exchange array:", VeskMessage::CmnServiceProviderError,
                                nullptr);
    for (const protocol__Exchange* exchange : exchanges) {
      if (exchange == nullptr || exchange->soap_type() != SOAP_TYPE_protocolHTTP__HttpPost)
        throw returnVeskException(
            CLASS, method,
            "Service provider did not return expected exchange detail subclass: " + typeNumberOf(exchange),
            VeskMessage::CmnServiceProviderError, nullptr);
      if (doHttpPost(static_cast<const protocolHTTP__HttpPost*>(exchange))) break;
    }
  }
}

void HTTPClientUpload::setCommonMethodAttributes(const std::string* host, const std::string* userAgent,
                                                 const std::string* path, const std::string*) {
  const std::string method = "setCommonMethodAttributes";
  uploadGuarded(CLASS, method, "Error setting common method attributes.",
                "Error setting common method attributes:", [&] {
                  VESK_ENTRY(CLASS, method);
                  if (host != nullptr) url_ = connectivitySetup(*host);
                  if (path != nullptr) url_ += *path;
                  if (userAgent != nullptr) {
                    userAgent_ = *userAgent;
                    require(curl_easy_setopt(curl_->get(), CURLOPT_USERAGENT, userAgent_.c_str()));
                  }
                  applyUrl();
                  VESK_EXIT(CLASS, method);
                });
}

void HTTPClientUpload::applyUrl() {
  require(curl_easy_setopt(curl_->get(), CURLOPT_URL, url_.c_str()));
  if (!stringEqualsIgnoreCase(URL(url_).getProtocol(), "https")) return;
  // Every https URL, a redirect's too, is checked against the provider's trust list.
  caFile_ = getTrustListFile(path_->getServiceProviderName());
  if (curl_->applyTrustList(caFile_) != CURLE_OK) handleError(-1);
}

// A relative Location is taken relative to the URL that answered, as downloads do.
void HTTPClientUpload::redirect() {
  const std::string resolved = resolveUrlReference(url_, location_);
  const std::string target = resolved.empty() ? location_ : resolved;
  if (isHttpsUrl(url_) && !isHttpsUrl(target))
    throw returnVeskException(CLASS, "sendHTTPRequest",
                              "Redirect from https to an unencrypted URL refused:", VeskMessage::PrsUploadFailed,
                              nullptr);
  url_ = target;
  applyUrl();
}

void HTTPClientUpload::require(int result) {
  if (result != CURLE_OK) handleError(result);
}

bool HTTPClientUpload::doHttpPost(const protocolHTTP__HttpPost* exchange) {
  const std::string method = "doHttpPost";
  VESK_ENTRY(CLASS, method);
  const bool done = uploadGuarded(CLASS, method, "Error performing HTTP post.", "Error performing HTTP post:", [&] {
    const protocolHTTP__HttpPostRequest* request = exchange->request;
    if (request == nullptr)
      throw returnVeskException(CLASS, method, "Service provider did not return HTTP post request:",
                                VeskMessage::CmnServiceProviderError, nullptr);
    if (request->contentType == nullptr)
      throw returnVeskException(CLASS, method, "Service provider did not return HTTP post content type:",
                                VeskMessage::CmnServiceProviderError, nullptr);
    if (*request->contentType == "text/html" && request->path != nullptr &&
        request->path->find('?') != std::string::npos)
      throw returnVeskException(CLASS, method, "Get method is not supporetd:", VeskMessage::CmnTransportNotSupported,
                                nullptr);
    buildForm(*request->contentType, request->parts);
    if (request->host == nullptr)
      throw returnVeskException(CLASS, method, "Service provider did not return host. host is NULL. ",
                                VeskMessage::CmnServiceProviderError, nullptr);
    setCommonMethodAttributes(request->host, request->userAgent, request->path, request->query);
    const std::vector<protocolHTTP__StatusCodeInformation*> expected =
        exchange->response != nullptr ? exchange->response->statusCodes
                                      : std::vector<protocolHTTP__StatusCodeInformation*>();
    return sendHTTPRequest(expected);
  });
  VESK_EXIT(CLASS, method);
  return done;
}

void HTTPClientUpload::buildForm(const std::string& contentType, const std::vector<protocolHTTP__Part*>& parts) {
  const std::string method = "doHttpPost";
  // A new form replaces the previous exchange's.
  curl_mime* form = curl_->newForm();
  if (form == nullptr) throw std::bad_alloc();
  const auto addPart = [&](const std::string* name) {
    curl_mimepart* field = curl_mime_addpart(form);
    if (field == nullptr) throw std::bad_alloc();
    require(curl_mime_name(field, name != nullptr ? name->c_str() : nullptr));
    return field;
  };
  const auto unexpectedPart = [&](const protocolHTTP__Part* part) {
    return returnVeskException(CLASS, method, "Service provider did not return expected part: " + typeNumberOf(part),
                               VeskMessage::CmnServiceProviderError, nullptr);
  };
  if (startsWith(contentType, "multipart")) {
    if (parts.empty())
      throw returnVeskException(
          CLASS, method, "Service provider did not return part array:", VeskMessage::CmnServiceProviderError, nullptr);
    for (const protocolHTTP__Part* part : parts) {
      const long type = part == nullptr ? 0 : part->soap_type();
      if (type == SOAP_TYPE_protocolHTTP__FilePart) {
        if (fileName_.empty())
          throw returnVeskException(CLASS, method, "Not supported function", VeskMessage::GenParameterError, nullptr);
        const auto* filePart = static_cast<const protocolHTTP__FilePart*>(part);
        curl_mimepart* field = addPart(part->name);
        // The file is read while the request goes out, never held whole.
        require(curl_mime_filedata(field, fileName_.c_str()));
        if (filePart->fileName != nullptr) require(curl_mime_filename(field, filePart->fileName->c_str()));
      } else if (type == SOAP_TYPE_protocolHTTP__UrlEncodedTextPart) {
        const std::string contents = formatAsPostableString(static_cast<const protocolHTTP__UrlEncodedTextPart*>(part));
        curl_mimepart* field = addPart(part->name);
        require(curl_mime_data(field, contents.data(), contents.size()));
        if (part->contentType != nullptr) require(curl_mime_type(field, part->contentType->c_str()));
      } else {
        throw unexpectedPart(part);
      }
    }
    return;
  }
  if (parts.empty()) return;
  const protocolHTTP__Part* first = parts.front();
  if (first == nullptr || first->soap_type() != SOAP_TYPE_protocolHTTP__UrlEncodedTextPart) throw unexpectedPart(first);
  for (const protocol__NameValuePair* pair : static_cast<const protocolHTTP__UrlEncodedTextPart*>(first)->pairs) {
    if (pair == nullptr) continue;
    curl_mimepart* field = addPart(pair->name);
    const std::string value = pair->value != nullptr ? *pair->value : std::string();
    require(curl_mime_data(field, value.data(), value.size()));
  }
}

std::string HTTPClientUpload::formatAsPostableString(const protocolHTTP__UrlEncodedTextPart* part) {
  const std::string method = "formatAsPostableString";
  VESK_ENTRY(CLASS, method);
  std::string encoded;
  try {
    std::string text;
    for (const protocol__NameValuePair* pair : part->pairs) {
      if (pair == nullptr) continue;
      if (!text.empty()) text += "&";
      text += (pair->name != nullptr ? *pair->name : std::string()) + "=" +
              (pair->value != nullptr ? *pair->value : std::string());
    }
    std::unique_ptr<char, void (*)(void*)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free);
    if (!escaped) throw std::bad_alloc();
    encoded = escaped.get();
  } catch (...) {
    throw returnVeskException(CLASS, method, "Error formating string:", VeskMessage::GenOperationFailed, nullptr);
  }
  VESK_EXIT(CLASS, method);
  return encoded;
}

bool HTTPClientUpload::sendHTTPRequest(const std::vector<protocolHTTP__StatusCodeInformation*>& expected) {
  const std::string method = "sendHTTPRequest";
  VESK_ENTRY(CLASS, method);
  const bool done = uploadGuarded(CLASS, method, "Error sending HTTP request.", "Error sending HTTP request:", [&] {
    for (int pass = 0;;) {
      if (cancelRequested())
        throw returnVeskException(CLASS, method, "Send of HTTP request cancelled:", VeskMessage::GenRequestCancelled,
                                  nullptr);
      const long code = performPass();
      std::unique_ptr<StatusCodeInformationHolder> synthetic;
      const protocolHTTP__StatusCodeInformation* record = nullptr;
      for (const protocolHTTP__StatusCodeInformation* candidate : expected) {
        if (candidate != nullptr && candidate->code != nullptr && *candidate->code == code) {
          record = candidate;
          break;
        }
      }
      if (record == nullptr) {
        synthetic = std::make_unique<StatusCodeInformationHolder>(code);
        record = synthetic->get();
      }
      const int interpretation = valueOf(record->interpretation);
      const int directive = valueOf(record->directive);
      if (interpretation == 2 && directive == 1)
        throw returnVeskException(CLASS, method,
                                  "HTTP server did not return expected return code: " + std::to_string(code),
                                  VeskMessage::PrsUploadFailed, std::to_string(code), nullptr);
      if (directive == 2) {
        if (location_.empty()) return false;
        redirect();
      }
      if (directive != 2 && directive != 4) return directive == 1;
      if (++pass == MAX_PASSES) return false;
    }
  });
  VESK_EXIT(CLASS, method);
  return done;
}

long HTTPClientUpload::performPass() {
  const std::string method = "sendHTTPRequest";
  if (maxRetries_ < 1) handleError(-1);
  for (int attempt = 1;; ++attempt) {
    location_.clear();
    // Each answer is traced on its own.
    responseBody_.clear();
    const CURLcode rc = curl_->perform();
    VESK_TRACE(DEBUGINFO, CLASS, method, responseBody_, nullptr);
    if (rc == CURLE_ABORTED_BY_CALLBACK)
      throw returnVeskException(CLASS, method, "Send of HTTP request cancelled:", VeskMessage::GenRequestCancelled,
                                nullptr);
    long code = 0;
    curl_easy_getinfo(curl_->get(), CURLINFO_RESPONSE_CODE, &code);
    VESK_TRACE(INFO, CLASS, method, "HTTP status code: " + std::to_string(code), nullptr);
    if (rc == CURLE_OK) return code;
    vesksleep(retryWaitSeconds_);
    if (attempt >= maxRetries_) handleError(rc);
  }
}

void HTTPClientUpload::handleError(int code) {
  const std::string text = curl_ ? curl_->errorText() : std::string();
  throw returnVeskException(CLASS, "sendHTTPRequest",
                            "libcurl error. code = " + std::to_string(code) + ". text = " + text,
                            VeskMessage::PrsUploadFailed, nullptr);
}

int HTTPClientUpload::retrieveProperty(Config& config, const std::string& key, int defaultValue) {
  try {
    const std::string value = config.getProperty(key);
    if (value.empty()) return defaultValue;
    const long long number = std::strtoll(value.c_str(), nullptr, 10);
    const int result = static_cast<int>(number);
    return result < 0 ? defaultValue : result;
  } catch (...) {
    VESK_TRACE(SEVERE, CLASS, "retrieveProperty", "Error retrieving property: " + key, nullptr);
    return defaultValue;
  }
}

std::string HTTPClientUpload::getTrustListFile(const std::string& serviceProvider) {
  return trustListPath(serviceProvider.empty() ? Config::SP_DRAVIK : serviceProvider);
}

}  // namespace veskl
