// The machine's identity as the service knows it, the product string, and the secure-store
// items of the service layer (the credentials item, named handles, the entity id).
#include "cmn/Guard.h"
#include "cmn/PlatformExtensionIfc.h"
#include "cmn/Service.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskSoapUtil.h"
#include "cmn/internal/ServicePolicy.h"

namespace veskl {
namespace {

const std::string CREDENTIALS_ITEM = "YOQ";
const std::string SEPARATOR = "//";

std::string orDefault(const std::string& value, const std::string& fallback) {
  return value.empty() ? fallback : value;
}

}  // namespace

void Service::retrieveSystemIdentity() {
  static const std::string METHOD = "retrieveSystemIdentity";
  Guard guard(&identityLock_);
  if (identityRetrieved) return;
  runServiceStep(METHOD, "Error retrieving system identity", [&] {
    VESK_TRACE(INFO, CLASS, METHOD, "Retrieving system identity information.", nullptr);
    systemIdentity = PlatformExtensionIfc::getPlatformExtension()->retrieveSystemIdentityInfo();
    identityRetrieved = true;
    if (!traceEnabled(TraceLevel::INFO)) return;
    const SystemIdentity& id = systemIdentity;
    VESK_TRACE(INFO, CLASS, METHOD, "Retrieved manufacturer'" + id.getManufacturer() + "'", nullptr);
    VESK_TRACE(INFO, CLASS, METHOD, "Retrieved machine type: '" + id.getMachineType() + "'", nullptr);
    VESK_TRACE(INFO, CLASS, METHOD, "Retrieved model number: '" + id.getModel() + "'", nullptr);
    VESK_TRACE(INFO, CLASS, METHOD, "Retrieved serial number: '" + id.getSerialNumber() + "'", nullptr);
    VESK_TRACE(INFO, CLASS, METHOD, "Retrieved partition id: '" + id.getPartitionId() + "'", nullptr);
    VESK_TRACE(INFO, CLASS, METHOD, "Retrieved host address: '" + id.getHostAddress() + "'", nullptr);
    VESK_TRACE(INFO, CLASS, METHOD, "Retrieved host name: '" + id.getHostName() + "'", nullptr);
  });
}

std::string Service::assembleProductString() {
  static const std::string METHOD = "assembleProductString";
  VESK_ENTRY(CLASS, METHOD);
  const std::string product = runServiceStep(METHOD, "Error assembling product string", [&] {
    retrieveSystemIdentity();
    return orDefault(systemIdentity.getManufacturer(), "Unkn") + "/" +
           orDefault(systemIdentity.getMachineType(), "Unkn") + "/" + orDefault(systemIdentity.getModel(), "Unk");
  });
  VESK_EXIT(CLASS, METHOD);
  return product;
}

void Service::storeCredentials(std::vector<std::string> fields) {
  static const std::string METHOD = "storeCredentials";
  VESK_ENTRY(CLASS, METHOD);
  runServiceStep(METHOD, "Error storing credentials", [&] {
    retrieveSystemIdentity();
    std::string item = fields.at(0) + SEPARATOR + fields.at(1);
    const std::pair<const char*, std::string> identityFields[] = {
        {"Serial number: '", systemIdentity.getSerialNumber()},
        {"Machine Type: '", systemIdentity.getMachineType()},
        {"Partition ID: '", systemIdentity.getPartitionId()}};
    for (const auto& [label, value] : identityFields) {
      if (value.empty()) break;
      VESK_TRACE(INFO, CLASS, METHOD, label + value + "'", nullptr);
      item += SEPARATOR + value;
    }
    PlatformExtensionIfc::getPlatformExtension()->storeSecurely(item, CREDENTIALS_ITEM);
  });
  VESK_EXIT(CLASS, METHOD);
}

std::vector<protocol__Credentials*> Service::storeCredentials(protocolProfile__ProfileContent* content) {
  static const std::string METHOD = "storeCredentials";
  if (content == nullptr) return {};
  VESK_ENTRY(CLASS, METHOD);
  const std::vector<protocol__Credentials*> credentials = runServiceStep(METHOD, "Error storing credentials", [&] {
    std::vector<protocol__Credentials*> list = content->credentials;
    if (!list.empty() && list.front() != nullptr)
      storeCredentials(std::vector<std::string>{getStringFromPointer(list.front()->username),
                                                getStringFromPointer(list.front()->password)});
    return list;
  });
  VESK_EXIT(CLASS, METHOD);
  return credentials;
}

std::string Service::retrieveHandle(std::string name) {
  static const std::string METHOD = "retrieveHandle";
  VESK_ENTRY(CLASS, METHOD);
  VESK_TRACE(INFO, CLASS, METHOD, "Retrieving handle: " + name, nullptr);
  std::string value;
  try {
    value = traceVeskFailuresAndRethrow(TraceLevel::WARNING, CLASS, METHOD, "Error retrieving handle.", [&] {
      return PlatformExtensionIfc::getPlatformExtension()->retrieveSecurely(name);
    });
  } catch (const VeskException&) {
    throw;
  } catch (...) {
    throw returnVeskException(CLASS, METHOD, "Error retrieving handle:", VeskMessage::GenOperationFailed, nullptr);
  }
  VESK_EXIT(CLASS, METHOD);
  return value;
}

std::string Service::retrieveEntityId() {
  static const std::string METHOD = "retrieveEntityId";
  VESK_ENTRY(CLASS, METHOD);
  std::string entityId;
  try {
    const std::string item = retrieveHandle(CREDENTIALS_ITEM);
    const std::vector<std::string> pieces = item.empty() ? std::vector<std::string>() : splitString(SEPARATOR, item);
    if (pieces.size() >= 2) {
      VESK_TRACE(INFO, CLASS, METHOD, "Retrieved username: " + pieces[0], nullptr);
      entityId = pieces[0];
    }
  } catch (const VeskException& e) {
    VESK_TRACE(WARNING, CLASS, METHOD, "Error retrieving entity ID.", &e);
  } catch (...) {
    VESK_TRACE(SEVERE, CLASS, METHOD, "Error retrieving entity ID:", nullptr);
  }
  VESK_EXIT(CLASS, METHOD);
  return entityId;
}

}  // namespace veskl
