// What follows a failed attempt of a SOAP call: note the failure, settle the credentials, then
// redirect, wait, retry at the same place, move on to the next one, or end the call.
#include <optional>

#include "cmn/Service.h"
#include "cmn/ServiceDestination.h"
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
  if (detail->protocol__Server_x002eRedirection_ != nullptr && destination != nullptr) {
    const std::string uri = detail->protocol__Server_x002eRedirection_->uri;
    destination->setTargetUris({uri});
    VESK_TRACE(WARNING, CLASS, METHOD, "New target URI: " + uri, nullptr);
    // Nothing has failed at the new target yet: prepared as a first attempt there, since with
    // the fault the preparation would count it as faulted and move on past it.
    prepareWebServiceCall(false, destination, context, nullptr, header);
    return 0;
  }
  const protocol__Server_x002eServiceUnavailable* unavailable = detail->protocol__Server_x002eServiceUnavailable_;
  if (unavailable != nullptr) {
    const std::optional<int> waited = waitAsAsked(unavailable, fault);
    if (waited) return *waited;
    return retryOrMoveOn(attempt, fault, recognised, initial, context, header, destination);
  }
  if (isRetryableServerFault(detail) || context->error != SOAP_FAULT)
    return retryOrMoveOn(attempt, fault, recognised, initial, context, header, destination);
  if (detail->protocol__Client_x002eObjectNotFound_ != nullptr)
    fail(VeskMessage::UpdUpdateNotFound, joined(detail->protocol__Client_x002eObjectNotFound_->uri));
  return decideFinally(attempt, fault, recognised, initial, context, header, destination);
}

void Service::noteFailure(soap* context, const protocol__Fault* recognised) {
  if (context->error != SOAP_FAULT) {
    VESK_TRACE(SEVERE, CLASS, METHOD,
               "Remote exception from web service call, the soap->error is:" + std::to_string(context->error), nullptr);
    ServiceDestination::addFailedHostname(context->host);
    return;
  }
  if (recognised == nullptr) return;
  traceFault(CLASS, METHOD, "Fault received", recognised);
  lastTransactionId =
      recognised->detail == nullptr ? std::string() : getStringFromPointer(recognised->detail->transactionId);
}

int Service::settleRefusedCredentials(const SOAP_ENV__Detail* /*detail*/, protocol__Credentials* /*sentCredentials*/,
                                      bool /*initial*/, protocol__Header* /*header*/,
                                      std::vector<protocol__Contact*> /*contacts*/,
                                      ServiceDestination* /*destination*/) {
  // Without a rereading and refresh of the stored credentials, a refusal ends the call.
  fail(VeskMessage::CmnServiceProviderAuthorityError, "Client authentication exception");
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
  const int seconds = static_cast<int>(Duration2Long(&retryAfter));
  if (seconds == 0) fail(VeskMessage::CmnServiceProviderError, faultString(fault));
  if (seconds < 0 || serviceUnavailableWaited + seconds >= retrieveServiceUnavailableMaxWaitTime()) return std::nullopt;
  vesksleep(seconds);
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
  if (context->error == SOAP_FAULT) fail(VeskMessage::GenOperationFailed, faultString(fault));
  if (retrieveRetryCount() > attempt) {
    performWait();
    return attempt + 1;
  }
  const SOAP_ENV__Fault empty;
  prepareWebServiceCall(initial, destination, context, fault == nullptr ? &empty : fault, header);
  return 0;
}

}  // namespace veskl
