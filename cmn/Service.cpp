// The service base: construction, the call loop's per-call state and per-attempt preparation,
// the retry settings and their wait, the exception builder and the text splitter.
#include "cmn/Service.h"

#include <algorithm>
#include <cstring>

#include "cmn/Config.h"
#include "cmn/ServiceDestination.h"
#include "cmn/SystemContext.h"
#include "cmn/SystemContextException.h"
#include "cmn/TextUtil.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskSoapUtil.h"
#include "cmn/VeskUtil.h"
#include "conn/PathType.h"

namespace veskl {

const std::string Service::CLASS = "veskl::Service";
LockWrapper Service::credentialLock_;

namespace {

protocol__Credentials* firstCredentials(const protocol__Header* header) {
  return header->credentials.empty() ? nullptr : header->credentials.front();
}

// A base-file setting as a number; any failure is a SEVERE line without the exception, and 0.
int readSetting(const std::string& key, const std::string& methodName, const std::string& failure) {
  try {
    const std::string value = Config(Config::BASE).getProperty(key);
    return value.empty() ? 0 : atoiClamped(value);
  } catch (...) {
    VESK_TRACE(SEVERE, Service::CLASS, methodName, failure, nullptr);
    return 0;
  }
}

}  // namespace

Service::Service() = default;

Service::~Service() = default;

int Service::getProtocolError() { return 0; }

std::string Service::getLastTransactionId() const {
  const std::lock_guard<std::mutex> guard(transactionIdLock_);
  return lastTransactionId;
}

void Service::setLastTransactionId(std::string transactionId) {
  const std::lock_guard<std::mutex> guard(transactionIdLock_);
  lastTransactionId = std::move(transactionId);
}

Service::Call::Call(Service& service, soap* context, std::vector<protocol__Contact*> contacts,
                    ServiceDestination* destination)
    : service_(service),
      context_(context),
      contacts_(std::move(contacts)),
      destination_(destination),
      proxySettings_(context),
      record_() {
  service_.call_ = CallState();
  veskDestroy(service_.retrieveCredentials(contacts_, destination_));
  initial_ = service_.retrieveProfileUris(destination_).empty();
  header_.reset(service_.preSendWebServiceRequest(initial_, contacts_, destination_, context_, {}));
  record_.protocol__Header_ = header_.get();
}

Service::Call::~Call() {
  if (context_->header == &record_) context_->header = nullptr;
}

const char* Service::Call::beforeAttempt() {
  context_->header = &record_;
  endpoint_ = checkedEndpoint(context_);
  return endpoint_.c_str();
}

std::string Service::checkedEndpoint(const soap* context) {
  const std::string endpoint = context->endpoint;
  // Every attempt carries credentials: it leaves over TLS or not at all.
  if (!isHttpsUrl(endpoint))
    throwVeskException(CLASS, "sendWebServiceRequest", VeskMessage::GenOperationFailed,
                       "Endpoint without TLS refused: " + maskUrlUserInfo(endpoint));
  return endpoint;
}

void Service::restoreEndpoint(soap* context, const std::string& endpoint) {
  if (endpoint == context->endpoint) return;
  // The runtime follows an HTTP redirect by rewriting the endpoint: the next attempt goes where
  // the call was prepared to go, never where a server pointed. It may also have emptied it: a
  // retry at the same place must go to the same endpoint.
  if (context->endpoint[0] != '\0')
    VESK_TRACE(WARNING, CLASS, "sendWebServiceRequest", "HTTP redirect not followed: " + std::string(context->endpoint),
               nullptr);
  const std::size_t length = std::min(endpoint.size(), sizeof context->endpoint - 1);
  std::memcpy(context->endpoint, endpoint.data(), length);
  context->endpoint[length] = '\0';
}

bool Service::sameCredentials(const protocol__Credentials* a, const protocol__Credentials* b) {
  return getStringFromPointer(a->username) == getStringFromPointer(b->username) &&
         getStringFromPointer(a->password) == getStringFromPointer(b->password);
}

bool Service::Call::afterAttempt(int status) {
  restoreEndpoint(context_, endpoint_);
  if (status == SOAP_OK) return true;
  attempt_ = service_.handleWebServiceException(attempt_, context_->fault, firstCredentials(header_.get()), initial_,
                                                context_, header_.get(), contacts_, destination_);
  if (service_.call_.redirected) initial_ = false;
  attempt_ = service_.postSendWebServiceRequest(attempt_, context_, header_.get(), initial_, contacts_, destination_);
  return false;
}

void Service::Call::succeeded() {
  ServiceDestination::removeSuccessfulHostname(context_->host);
  service_.setLastTransactionId(getTransactionID(context_));
}

protocol__Header* Service::preSendWebServiceRequest(bool initial, std::vector<protocol__Contact*> contacts,
                                                    ServiceDestination* destination, soap* context,
                                                    std::vector<protocol__Credentials*> extraCredentials) {
  const std::string provider = destination->getPathServiceProviderName();
  std::unique_ptr<protocol__Header, void (*)(protocol__Header*)> header(
      createHeader(std::move(contacts), destination, std::move(extraCredentials)),
      [](protocol__Header* h) { veskDestroy(h); });
  initSSL(context, getTrustListFile(provider));
  prepareWebServiceCall(initial, destination, context, nullptr, header.get());
  return header.release();
}

int Service::postSendWebServiceRequest(int attempt, soap* context, protocol__Header* header, bool initial,
                                       std::vector<protocol__Contact*> contacts, ServiceDestination* destination) {
  const int error = getProtocolError();
  if (error == 0) return attempt;
  SOAP_ENV__Detail detail;
  detail.__type = error;
  SOAP_ENV__Fault fault;
  fault.detail = &detail;
  struct FaultReset {
    soap* context;
    ~FaultReset() { context->fault = nullptr; }
  } reset{context};
  context->fault = &fault;
  return handleWebServiceException(attempt, &fault, firstCredentials(header), initial, context, header,
                                   std::move(contacts), destination);
}

void Service::prepareWebServiceCall(bool initial, ServiceDestination* destination, soap* context,
                                    const SOAP_ENV__Fault* fault, protocol__Header* header) {
  if (initial)
    destination->prepareInitialWebServiceCall(context, fault);
  else
    destination->prepareMidstreamWebServiceCall(context, fault);
  auto target = std::make_unique<std::string>(context->endpoint);
  veskDestroy(header->targetURI);
  header->targetURI = target.release();
  prepareHeaderConnectionInfo(header, destination);
}

void Service::prepareHeaderConnectionInfo(protocol__Header* header, ServiceDestination* destination) {
  auto information = std::make_unique<protocol__ConnectionInformation>();
  information->type = std::make_unique<std::string>(destination->getCurrentPathType().getValue()).release();
  veskDestroy(header->connectionInformation);
  header->connectionInformation = information.release();
}

int Service::retrieveRetryCount() const {
  return readSetting(Config::RETRY_COUNT, "retrieveRetryCount", "Error retrieving retry count.");
}

int Service::retrieveRetryWaitInterval() const {
  return readSetting(Config::RETRY_WAIT_INTERVAL, "retrieveRetryWaitInterval", "Error retrieving retry wait interval.");
}

int Service::retrieveServiceUnavailableMaxWaitTime() const {
  return readSetting(Config::SERVICE_UNAVAILABLE_MAX_WAIT_TIME, "retrieveServiceUnavailableMaxWaitTime",
                     "Error retrieving service unavailable max wait time.");
}

void Service::performWait() const {
  const int seconds = retrieveRetryWaitInterval();
  if (seconds >= 1) vesksleep(seconds);
}

SystemContext* Service::getSystemContext() {
  static const std::string METHOD = "getSystemContext";
  try {
    return SystemContext::getContext(getConfigurationProperties());
  } catch (const SystemContextException& e) {
    VESK_TRACE(WARNING, CLASS, METHOD, e.getDefinedMessage().getMessageText(), nullptr);
    return nullptr;
  }
}

VeskException Service::returnVeskException(const std::string& className, const std::string& methodName,
                                           const std::string& message, int id, const std::exception* nested) {
  VeskException exception(id, nested);
  VESK_TRACE(SEVERE, className, methodName, message, &exception);
  return exception;
}

VeskException Service::returnVeskException(const std::string& className, const std::string& methodName,
                                           const std::string& message, int id, const std::string& text,
                                           const std::exception* nested) {
  VeskException exception(id, text, nested);
  VESK_TRACE(SEVERE, className, methodName, message, &exception);
  return exception;
}

std::vector<std::string> Service::splitString(std::string separator, std::string text) {
  // Nothing to split at: an empty separator would match at every position for ever.
  if (separator.empty()) return text.empty() ? std::vector<std::string>() : std::vector<std::string>{text};
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t found = text.find(separator, start); found != std::string::npos;
       found = text.find(separator, start)) {
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace veskl
