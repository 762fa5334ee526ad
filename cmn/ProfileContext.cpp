// The profile context: checks and frame of the profile requests, the service destination made
// once, the profile data the provider last answered, and the settings of the first request.
#include "cmn/ProfileContext.h"

#include "cmn/Config.h"
#include "cmn/Guard.h"
#include "cmn/ProfileService.h"
#include "cmn/ServiceDestination.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/internal/ServicePolicy.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivityService.h"

namespace veskl {

const std::string ProfileContext::CLASS = "ProfileContext";

ProfileContext::ProfileContext()
    : serviceProviderName(Config::SP_DRAVIK),
      state(&ProfileContextState::NOTASSOCIATED),
      service(std::make_unique<ProfileService>(this)) {}

ProfileContext::~ProfileContext() {
  service.reset();
  for (protocolProfile__Association* association : associations) veskDestroy(association);
  for (protocol__Contact* contact : contacts) veskDestroy(contact);
}

void ProfileContext::associateWithDefaultProfile() {
  static const std::string METHOD = "associateWithDefaultProfile";
  VESK_ENTRY(CLASS, METHOD);
  state = &ProfileContextState::ASSOCIATED;
  VESK_EXIT(CLASS, METHOD);
}

template <typename Call>
void ProfileContext::request(const std::string& methodName, const std::string& phrase, const std::string& parameter,
                             bool empty, Call&& call) {
  runProfileOperation(CLASS, methodName, phrase, false, [&] {
    VESK_ENTRY(CLASS, methodName);
    if (!parameter.empty() && empty) throwExceptionNullArg(methodName, parameter);
    if (state == &ProfileContextState::NOTASSOCIATED) throwExceptionIllegalState(methodName);
    createService();
    Guard oneAtATime(&requestLock);
    call();
    VESK_EXIT(CLASS, methodName);
  });
}

void ProfileContext::refresh() {
  request("refresh", "Error refreshing", "", false, [&] { service->get(); });
}

void ProfileContext::setContacts(const std::vector<protocol__Contact*>& given) {
  request("setContacts", "Error setting contacts", "contacts", given.empty(), [&] { service->set("", given); });
}

void ProfileContext::addContacts(const std::vector<protocol__Contact*>& given) {
  request("addContacts", "Error adding contacts", "contacts", given.empty(), [&] { service->add({}, given); });
}

void ProfileContext::addAssociations(const std::vector<protocolProfile__Association*>& given) {
  request("addAssociations", "Error adding associations", "associations", given.empty(),
          [&] { service->add(given, {}); });
}

std::string ProfileContext::getEntityId() const {
  static const std::string METHOD = "getEntityId";
  return runProfileOperation(CLASS, METHOD, "Error getting entity ID", true, [&] {
    VESK_ENTRY(CLASS, METHOD);
    if (state == &ProfileContextState::NOTASSOCIATED) throwExceptionIllegalState(METHOD);
    if (Config::getRootDataDirectory().empty())
      throw Service::returnVeskException(CLASS, METHOD, "Root data directory has not been set. ",
                                         VeskMessage::CmnNoRootDataDirectory, nullptr);
    std::string entityId = Service::retrieveEntityId();
    VESK_EXIT(CLASS, METHOD);
    return entityId;
  });
}

std::string ProfileContext::getLastTransactionId() const { return service->getLastTransactionId(); }

void ProfileContext::close() {
  if (serviceDestination) serviceDestination->closeConnectivityPath();
}

void ProfileContext::setServiceProviderName(const std::string& name) {
  static const std::string METHOD = "setServiceProviderName";
  VESK_ENTRY(CLASS, METHOD);
  serviceProviderName = name.empty() ? Config::SP_DRAVIK : name;
  VESK_EXIT(CLASS, METHOD);
}

std::string ProfileContext::getServiceProviderName() const {
  static const std::string METHOD = "getServiceProviderName";
  VESK_ENTRY(CLASS, METHOD);
  VESK_EXIT(CLASS, METHOD);
  return serviceProviderName;
}

void ProfileContext::setConnectivityPath(const ConnectivityPath* path) {
  static const std::string METHOD = "setConnectivityPath";
  VESK_ENTRY(CLASS, METHOD);
  connectivityPath = path == nullptr ? nullptr : std::make_unique<ConnectivityPath>(*path);
  VESK_EXIT(CLASS, METHOD);
}

ConnectivityPath* ProfileContext::getConnectivityPath() const {
  static const std::string METHOD = "getConnectivityPath";
  VESK_ENTRY(CLASS, METHOD);
  VESK_EXIT(CLASS, METHOD);
  return connectivityPath.get();
}

std::vector<protocol__Contact*> ProfileContext::getContacts() const {
  static const std::string METHOD = "getContacts";
  VESK_ENTRY(CLASS, METHOD);
  Guard guard(&lock);
  VESK_EXIT(CLASS, METHOD);
  return contacts;
}

std::vector<protocolProfile__Association*> ProfileContext::getAssociations() const {
  static const std::string METHOD = "getAssociations";
  VESK_ENTRY(CLASS, METHOD);
  Guard guard(&lock);
  VESK_EXIT(CLASS, METHOD);
  return associations;
}

void ProfileContext::createService() {
  static const std::string METHOD = "createService";
  runProfileOperation(CLASS, METHOD, "Error creating service", false, [&] {
    VESK_ENTRY(CLASS, METHOD);
    if (Config::getRootDataDirectory().empty())
      throw Service::returnVeskException(CLASS, METHOD, "Root data directory has not been set. ",
                                         VeskMessage::CmnNoRootDataDirectory, nullptr);
    {
      Guard guard(&lock);
      if (!serviceDestination)
        serviceDestination = std::make_unique<ServiceDestination>(serviceProviderName, ConnectivityService::Profile,
                                                                  connectivityPath.get());
    }
    VESK_EXIT(CLASS, METHOD);
  });
}

void ProfileContext::throwExceptionIllegalState(const std::string& methodName) {
  throw Service::returnVeskException(CLASS, methodName, "The profile is not associated with the default profile:",
                                     VeskMessage::CmnIllegalState, nullptr);
}

void ProfileContext::throwExceptionNullArg(const std::string& methodName, const std::string& parameterName) {
  throw Service::returnVeskException(CLASS, methodName, "Null parameter detected:", VeskMessage::GenParameterError,
                                     parameterName + " (NULL)", nullptr);
}

}  // namespace veskl
