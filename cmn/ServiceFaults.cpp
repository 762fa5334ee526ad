// What follows a failed attempt of a SOAP call: note the failure, settle the credentials, then
// redirect, wait, retry at the same place, move on to the next one, or end the call.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "cmn/Guard.h"
#include "cmn/Service.h"
#include "cmn/ServiceDestination.h"
#include "cmn/TextUtil.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskSoapUtil.h"
#include "cmn/VeskTime.h"
#include "cmn/VeskUtil.h"

namespace veskl {
namespace {

const std::string METHOD = "handleWebServiceException";

std::string faultString(const SOAP_ENV__Fault* fault) {
  return fault == nullptr || fault->faultstring == nullptr ? std::string() : std::string(fault->faultstring);
}

[[noreturn]] void fail(int id, const std::string& text) { throwVeskException(Service::CLASS, METHOD, id, text); }

// A redirection never leaves TLS: the next attempt carries the client's credentials.
const std::size_t REDIRECTION_MAXIMUM = 5;

// The runtime reports a fault the server sent with a standard code as SOAP_CLI_FAULT or
// SOAP_SVR_FAULT, with any other code as SOAP_FAULT: all three are answers, not transport errors.
bool isReceivedFault(int error) { return error == SOAP_FAULT || error == SOAP_CLI_FAULT || error == SOAP_SVR_FAULT; }

using OwnedCredentials = VeskOwned<protocol__Credentials>;

bool hasAuthenticationFault(const SOAP_ENV__Detail* detail) {
  return detail->protocol__Client_x002eAuthentication_x002eCredentialsExpired_ != nullptr ||
         detail->protocol__Client_x002eAuthentication_ != nullptr ||
         detail->protocol__Client_x002eAuthentication_x002eNotAuthorized_ != nullptr ||
         detail->protocol__Client_x002eAuthentication_x002eNotRecognized_ != nullptr ||
         detail->protocol__Client_x002eAuthentication_x002eCredentialsMismatch_ != nullptr;
}

bool isRetryableServerFault(const SOAP_ENV__Detail* detail) {
  return detail->protocol__Server_x002eProcessing_ != nullptr ||
         detail->protocol__Server_x002eProcessing_x002eObjectNotAvailable_ != nullptr ||
         detail->protocol__Server_x002eSystem_ != nullptr;
}

// One settling of refused credentials at a time in the process, held across the refresh
// exchange without holding a lock: a second caller waits for the first, then finds the
// refreshed credentials in the store. A caller that does not settle credentials never waits.
class SettlingTurn {
 public:
  SettlingTurn() {
    std::unique_lock<std::mutex> hold(mutex());
    if (owner() == std::this_thread::get_id()) return;
    ended().wait(hold, [] { return owner() == std::thread::id(); });
    owner() = std::this_thread::get_id();
    mine_ = true;
  }
  ~SettlingTurn() {
    if (!mine_) return;
    {
      const std::lock_guard<std::mutex> hold(mutex());
      owner() = std::thread::id();
    }
    ended().notify_all();
  }
  SettlingTurn(const SettlingTurn&) = delete;
  SettlingTurn& operator=(const SettlingTurn&) = delete;

 private:
  static std::mutex& mutex() {
    static std::mutex turn;
    return turn;
  }
  static std::condition_variable& ended() {
    static std::condition_variable condition;
    return condition;
  }
  static std::thread::id& owner() {
    static std::thread::id holder;
    return holder;
  }
  bool mine_ = false;
};

std::string joined(const std::vector<std::string>& uris) {
  std::string text;
  for (const std::string& uri : uris) text += (text.empty() ? "" : ",") + uri;
  return text;
}

}  // namespace

int Service::handleWebServiceException(int attempt, const SOAP_ENV__Fault* fault,
                                       protocol__Credentials* sentCredentials, bool initial, soap* context,
                                       protocol__Header* header, std::vector<protocol__Contact*> contacts,
                                       ServiceDestination* destination) {
  VESK_ENTRY(CLASS, METHOD);
  const protocol__Fault* recognised = ExtractFault(fault);
  noteFailure(context, recognised);
  const SOAP_ENV__Detail* detail = fault == nullptr ? nullptr : fault->detail;
  if (header != nullptr && sentCredentials != nullptr) {
    if (detail != nullptr && hasAuthenticationFault(detail))
      return settleRefusedCredentials(detail, sentCredentials, initial, header, contacts, destination);
    keepSentCredentials(header, sentCredentials);
  }
  if (detail == nullptr) return decideFinally(attempt, fault, recognised, initial, context, header, destination);
  if (detail->protocol__Server_x002eRedirection_ != nullptr && destination != nullptr &&
      followRedirection(detail->protocol__Server_x002eRedirection_->uri, context, header, destination))
    return 0;
  const protocol__Server_x002eServiceUnavailable* unavailable = detail->protocol__Server_x002eServiceUnavailable_;
  if (unavailable != nullptr) {
    const std::optional<int> waited = waitAsAsked(unavailable, fault);
    if (waited) return *waited;
    return retryOrMoveOn(attempt, fault, recognised, initial, context, header, destination);
  }
  if (isRetryableServerFault(detail) || !isReceivedFault(context->error))
    return retryOrMoveOn(attempt, fault, recognised, initial, context, header, destination);
  if (detail->protocol__Client_x002eObjectNotFound_ != nullptr)
    fail(VeskMessage::UpdUpdateNotFound, joined(detail->protocol__Client_x002eObjectNotFound_->uri));
  return decideFinally(attempt, fault, recognised, initial, context, header, destination);
}

bool Service::followRedirection(const std::string& uri, soap* context, protocol__Header* header,
                                ServiceDestination* destination) {
  if (!isHttpsUrl(uri)) {
    VESK_TRACE(WARNING, CLASS, METHOD, "Redirection without TLS not followed: " + uri, nullptr);
    return false;
  }
  if (++call_.redirections > REDIRECTION_MAXIMUM) {
    VESK_TRACE(WARNING, CLASS, METHOD, "Too many redirections, not followed: " + uri, nullptr);
    return false;
  }
  destination->setTargetUris({uri});
  VESK_TRACE(WARNING, CLASS, METHOD, "New target URI: " + uri, nullptr);
  // Nothing has failed at the new target yet: prepared as a first attempt there, since with
  // the fault the preparation would count it as faulted and move on past it. The call goes on
  // to target URIs from now on.
  prepareWebServiceCall(false, destination, context, nullptr, header);
  call_.redirected = true;
  return true;
}

void Service::noteFailure(soap* context, const protocol__Fault* recognised) {
  if (!isReceivedFault(context->error)) {
    VESK_TRACE(SEVERE, CLASS, METHOD,
               "Remote exception from web service call, the soap->error is:" + std::to_string(context->error), nullptr);
    ServiceDestination::addFailedHostname(context->host);
    return;
  }
  if (recognised == nullptr) return;
  traceFault(CLASS, METHOD, "Fault received", recognised);
  setLastTransactionId(recognised->detail == nullptr ? std::string()
                                                     : getStringFromPointer(recognised->detail->transactionId));
}

int Service::settleRefusedCredentials(const SOAP_ENV__Detail* detail, protocol__Credentials* sentCredentials,
                                      bool initial, protocol__Header* header, std::vector<protocol__Contact*> contacts,
                                      ServiceDestination* destination) {
  const bool expired = detail->protocol__Client_x002eAuthentication_x002eCredentialsExpired_ != nullptr;
  const SettlingTurn turn;
  OwnedCredentials current;
  {
    Guard guard(&credentialLock_);
    current.reset(retrieveCredentials(contacts, destination));
  }
  if (current != nullptr && Service::sameCredentials(current.get(), sentCredentials)) {
    // One refresh a call: expired again on what this call refreshed is the authority's refusal.
    if (!expired || call_.refreshed)
      fail(VeskMessage::CmnServiceProviderAuthorityError, "Client authentication exception");
    call_.refreshed = true;
    // Without the lock: the exchange may wait as the server asks, and other calls read the
    // stored credentials meanwhile.
    current.reset(refreshCredentials(sentCredentials, contacts, destination));
  }
  if (current == nullptr ||
      (!initial && getStringFromPointer(current->username) != getStringFromPointer(sentCredentials->username)))
    fail(VeskMessage::CmnServiceProviderAuthorityError, "Client authentication exception");
  if (header->credentials.empty())
    header->credentials.push_back(current.release());
  else
    header->credentials.front() = current.release();
  veskDestroy(sentCredentials);
  return 0;
}

void Service::keepSentCredentials(protocol__Header* header, protocol__Credentials* sentCredentials) {
  if (header->credentials.empty())
    header->credentials.push_back(sentCredentials);
  else
    header->credentials.front() = sentCredentials;
  veskDestroy(header->transactionId);
  header->transactionId = nullptr;
}

std::optional<int> Service::waitAsAsked(const protocol__Server_x002eServiceUnavailable* unavailable,
                                        const SOAP_ENV__Fault* fault) {
  if (unavailable->retryAfter == nullptr) return std::nullopt;
  std::string retryAfter = *unavailable->retryAfter;
  // 64 bits: a long asked wait or a long-lived total never wraps into a wait beyond the budget.
  const std::int64_t seconds = Duration2Long(&retryAfter);
  if (seconds == 0) fail(VeskMessage::CmnServiceProviderError, faultString(fault));
  if (seconds < 0 || serviceUnavailableWaited + seconds >= retrieveServiceUnavailableMaxWaitTime()) return std::nullopt;
  vesksleep(static_cast<int>(seconds));
  serviceUnavailableWaited += seconds;
  return 0;
}

int Service::retryOrMoveOn(int attempt, const SOAP_ENV__Fault* fault, const protocol__Fault* recognised, bool initial,
                           soap* context, protocol__Header* header, ServiceDestination* destination) {
  if (retrieveRetryCount() > attempt) {
    performWait();
    return attempt + 1;
  }
  try {
    prepareWebServiceCall(initial, destination, context, fault, header);
  } catch (const VeskException&) {
    if (recognised == nullptr) throw;
    fail(VeskMessage::CmnServiceProviderError, faultString(fault));
  }
  return 0;
}

int Service::decideFinally(int attempt, const SOAP_ENV__Fault* fault, const protocol__Fault* recognised, bool initial,
                           soap* context, protocol__Header* header, ServiceDestination* destination) {
  if (recognised != nullptr) {
    std::string text = faultString(fault);
    if (recognised->description != nullptr) text += ": " + *recognised->description;
    fail(VeskMessage::CmnServiceProviderError, text);
  }
  if (isReceivedFault(context->error)) fail(VeskMessage::GenOperationFailed, faultString(fault));
  if (retrieveRetryCount() > attempt) {
    performWait();
    return attempt + 1;
  }
  const SOAP_ENV__Fault empty;
  prepareWebServiceCall(initial, destination, context, fault == nullptr ? &empty : fault, header);
  return 0;
}

}  // namespace veskl
