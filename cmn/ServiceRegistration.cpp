// The exchanges with the profile service that carry no client credentials of their own:
// registration of a client without credentials, and the refresh of expired credentials.
#include <memory>

#include "cmn/PlatformExtensionIfc.h"
#include "cmn/Service.h"
#include "cmn/ServiceDestination.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskSoapUtil.h"
#include "cmn/VeskTime.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ServicePolicy.h"
#include "soapProfileSoapBindingProxy.h"

namespace veskl {
namespace {

using OwnedCredentials = VeskOwned<protocol__Credentials>;
using OwnedHeader = VeskOwned<protocol__Header>;

// Points at value, which outlives the request, when it is not empty.
void setIfPresent(std::string*& member, std::string& value) {
  if (!value.empty()) member = &value;
}

bool isExpiredFault(const SOAP_ENV__Fault* fault) {
  return fault != nullptr && fault->detail != nullptr &&
         fault->detail->protocol__Client_x002eAuthentication_x002eCredentialsExpired_ != nullptr;
}

}  // namespace

bool Service::exchange(soap* context, protocol__Header* header, bool initial, std::vector<protocol__Contact*> contacts,
                       ServiceDestination* destination, const std::string& headerLabel,
                       const std::function<int(const char*)>& send,
                       const std::function<bool(const SOAP_ENV__Fault*)>& stop) {
  SOAP_ENV__Header record{};
  record.protocol__Header_ = header;
  // The enclosing call keeps its own way of going on (destination list or target URIs).
  struct Restore {
    soap* context;
    SOAP_ENV__Header* record;
    bool& redirected;
    bool saved;
    ~Restore() {
      if (context->header == record) context->header = nullptr;
      redirected = saved;
    }
  } restore{context, &record, call_.redirected, call_.redirected};
  call_.redirected = false;
  for (int attempt = 0;;) {
    context->header = &record;
    const std::string endpoint = checkedEndpoint(context);
    traceHeader(headerLabel, header);
    const int status = send(endpoint.c_str());
    restoreEndpoint(context, endpoint);
    if (status == SOAP_OK) return true;
    if (stop && stop(context->fault)) return false;
    attempt =
        handleWebServiceException(attempt, context->fault, nullptr, initial, context, header, contacts, destination);
    if (call_.redirected) initial = false;
  }
}

protocol__Credentials* Service::createCredentials(std::vector<protocol__Contact*> contacts,
                                                  ServiceDestination* destination) {
  static const std::string METHOD = "createCredentials";
  VESK_ENTRY(CLASS, METHOD);
  return runServiceStep(METHOD, "Error creating credentials", [&]() -> protocol__Credentials* {
    if (contacts.empty()) contacts = retrieveContacts();
    retrieveSystemIdentity();
    VESK_TRACE(INFO, CLASS, METHOD, "Retrieving system locale information.", nullptr);
    const SystemLocale locale = PlatformExtensionIfc::getPlatformExtension()->retrieveSystemLocaleInfo();
    VESK_TRACE(INFO, CLASS, METHOD, "Retrieved country: '" + locale.getCountryRegion() + "'", nullptr);
    const std::string dateTime = getDateTime();

    std::string product = assembleProductString(), serial = systemIdentity.getSerialNumber(),
                partition = systemIdentity.getPartitionId(), country = locale.getCountryRegion(),
                address = systemIdentity.getHostAddress(), host = systemIdentity.getHostName();
    protocol__Identity identity;
    setIfPresent(identity.product, product);
    setIfPresent(identity.serialNumber, serial);
    setIfPresent(identity.partitionId, partition);
    setIfPresent(identity.country, country);
    setIfPresent(identity.hostAddress, address);
    setIfPresent(identity.hostName, host);
    OwnedCredentials key(generateKey(&identity, dateTime));
    OwnedHeader header(createHeader(dateTime, {key.get()}));
    key.reset();

    protocolProfile__ProfileContent body;
    body.identity = &identity;
    body.contact = contacts;
    traceProfileContent("Profile create request", &body);

    ProfileSoapBindingProxy proxy;
    __protocolProfile__createResponse response{};
    initSSL(&proxy, getTrustListFile(destination->getPathServiceProviderName()));
    ProxyInfoHolder proxySettings(&proxy);
    prepareWebServiceCall(true, destination, &proxy, nullptr, header.get());
    exchange(
        &proxy, header.get(), true, contacts, destination, "Profile create request header",
        [&](const char* endpoint) { return proxy.create(endpoint, nullptr, &body, response); }, nullptr);
    traceHeader("Profile create response header", header.get());
    setLastTransactionId(getTransactionID(&proxy));
    traceProfileContent("Profile create response", response.protocolProfile__createResponse);
    protocol__Credentials* registered = storeRegistration(response.protocolProfile__createResponse, destination);
    VESK_EXIT(CLASS, METHOD);
    return registered;
  });
}

protocol__Credentials* Service::storeRegistration(protocolProfile__ProfileContent* answer,
                                                  ServiceDestination* destination) {
  static const std::string METHOD = "createCredentials";
  // An answer without credentials leaves everything as it was.
  if (answer == nullptr || answer->credentials.empty() || answer->credentials.front() == nullptr) return nullptr;
  // Checked before anything is written, so a refused item cannot leave a part of the addresses.
  const std::vector<std::string> uris = answer->thisURI;
  for (std::size_t i = 0; i < uris.size(); ++i)
    if (uris[i].empty())
      throwVeskException(CLASS, METHOD, VeskMessage::GenParameterError, "thisURI[" + std::to_string(i) + "] (\"\")");
  const std::vector<protocol__Credentials*> credentials = storeCredentials(answer);
  storeProfileProductUpdated();
  destination->setTargetUris(uris);
  PlatformExtensionIfc* extension = PlatformExtensionIfc::getPlatformExtension();
  // The addresses first, their count last: readers go by the count.
  for (std::size_t i = 0; i < uris.size(); ++i) {
    VESK_TRACE(INFO, CLASS, METHOD, "Storing profile URI[" + std::to_string(i) + "]: " + uris[i], nullptr);
    extension->storeSecurely(uris[i], "PROFILE_URI_" + std::to_string(i));
  }
  VESK_TRACE(INFO, CLASS, METHOD, "Storing profile URIs length: " + std::to_string(uris.size()), nullptr);
  extension->storeSecurely(std::to_string(uris.size()), "PROFILE_URIS_LENGTH");
  profileUris.clear();
  return veskCreate(credentials.front());
}

protocol__Credentials* Service::refreshCredentials(protocol__Credentials* credentials,
                                                   std::vector<protocol__Contact*> contacts,
                                                   ServiceDestination* destination) {
  static const std::string METHOD = "refreshCredentials";
  if (destination == nullptr) return nullptr;
  VESK_ENTRY(CLASS, METHOD);
  ServiceDestination* profile = destination->getProfileServiceDestination();
  if (profile == nullptr) return nullptr;
  return runServiceStep(METHOD, "Error refreshing credentials", [&]() -> protocol__Credentials* {
    ProfileSoapBindingProxy proxy;
    _protocolProfile__refreshCredentialsRequest request;
    __protocolProfile__refreshCredentialsResponse response{};
    OwnedHeader header(createHeader(getDateTime(), {credentials}));
    retrieveProfileUris(profile);
    initSSL(&proxy, getTrustListFile(profile->getPathServiceProviderName()));
    ProxyInfoHolder proxySettings(&proxy);
    prepareWebServiceCall(false, profile, &proxy, nullptr, header.get());
    const bool answered = exchange(
        &proxy, header.get(), false, contacts, profile, "Profile refresh credentials request header",
        [&](const char* endpoint) { return proxy.refreshCredentials(endpoint, nullptr, &request, response); },
        isExpiredFault);
    if (!answered) {
      traceFault(CLASS, METHOD, "Fault received",
                 proxy.fault->detail->protocol__Client_x002eAuthentication_x002eCredentialsExpired_);
      OwnedCredentials stored(retrieveCredentials(contacts, profile));
      if (stored == nullptr || Service::sameCredentials(stored.get(), credentials))
        throwVeskException(CLASS, METHOD, VeskMessage::CmnServiceProviderAuthorityError,
                           "Client authentication exception:");
      VESK_EXIT(CLASS, METHOD);
      return stored.release();
    }
    traceHeader("Profile refresh credentials response header", header.get());
    setLastTransactionId(getTransactionID(&proxy));
    traceProfileContent("Profile create response", response.protocolProfile__refreshCredentialsResponse);
    const std::vector<protocol__Credentials*> list =
        storeCredentials(response.protocolProfile__refreshCredentialsResponse);
    VESK_EXIT(CLASS, METHOD);
    return list.empty() || list.front() == nullptr ? nullptr : veskCreate(list.front());
  });
}

}  // namespace veskl
