// The client credentials a call carries: read from the secure store's credentials item and
// checked against this machine, or obtained by registering; the validation-key credentials of
// the registration and the contacts it sends.
#include <memory>

#include "cmn/PlatformExtensionIfc.h"
#include "cmn/Service.h"
#include "cmn/ServiceDestination.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskSoapUtil.h"
#include "cmn/internal/ServicePolicy.h"

namespace veskl {
namespace {

const std::string CREDENTIALS_ITEM = "YOQ";
const std::string SEPARATOR = "//";
const std::string AUTHORITY = "dravik/qiv";
const int KEY_LENGTH = 64;

using OwnedCredentials = VeskOwned<protocol__Credentials>;

OwnedCredentials newCredentials() {
  OwnedCredentials credentials(std::make_unique<protocol__Credentials>().release());
  credentials->authority = std::make_unique<std::string>(AUTHORITY).release();
  return credentials;
}

}  // namespace

protocol__Credentials* Service::retrieveCredentials(std::vector<protocol__Contact*> contacts,
                                                    ServiceDestination* destination) {
  static const std::string METHOD = "retrieveCredentials";
  VESK_ENTRY(CLASS, METHOD);
  return runServiceStep(METHOD, "Error retrieving credentials", [&]() -> protocol__Credentials* {
    ServiceDestination* profileDestination = destination->getProfileServiceDestination();
    try {
      VESK_TRACE(INFO, CLASS, METHOD, "Retrieving YOQID.", nullptr);
      const std::vector<std::string> fields =
          splitString(SEPARATOR, PlatformExtensionIfc::getPlatformExtension()->retrieveSecurely(CREDENTIALS_ITEM));
      if (fields.size() >= 2) {
        VESK_TRACE(INFO, CLASS, METHOD, "Retrieved YOQ username: " + fields[0], nullptr);
        OwnedCredentials credentials = newCredentials();
        credentials->username = std::make_unique<std::string>(fields[0]).release();
        credentials->password = std::make_unique<std::string>(fields[1]).release();
        if (fields.size() == 2) storeCredentials(fields);
        if (fields.size() == 2 || checkCredentials(fields)) {
          VESK_EXIT(CLASS, METHOD);
          return credentials.release();
        }
      }
    } catch (...) {
      VESK_TRACE(INFO, CLASS, METHOD, "Credential were not retrieved.", nullptr);
    }
    protocol__Credentials* registered = createCredentials(contacts, profileDestination);
    VESK_EXIT(CLASS, METHOD);
    return registered;
  });
}

bool Service::checkCredentials(std::vector<std::string> fields) {
  static const std::string METHOD = "checkCredentials";
  VESK_ENTRY(CLASS, METHOD);
  const bool matches = runServiceStep(METHOD, "Error checking credentials", [&] {
    retrieveSystemIdentity();
    if (fields.at(2) != systemIdentity.getSerialNumber()) {
      VESK_TRACE(INFO, CLASS, METHOD, "Retrieved serial number: '" + fields[2] + "'", nullptr);
      return false;
    }
    if (fields.size() == 3) return systemIdentity.getMachineType().empty();
    if (fields[3] != systemIdentity.getMachineType()) {
      VESK_TRACE(INFO, CLASS, METHOD, "Retrieved machine Type: '" + fields[3] + "'", nullptr);
      return false;
    }
    if (fields.size() == 4) return systemIdentity.getPartitionId().empty();
    if (fields[4] != systemIdentity.getPartitionId()) {
      VESK_TRACE(INFO, CLASS, METHOD, "Retrieved parition ID: '" + fields[4] + "'", nullptr);
      return false;
    }
    return true;
  });
  VESK_EXIT(CLASS, METHOD);
  return matches;
}

protocol__Credentials* Service::generateKey(const protocol__Identity* identity, std::string extra) {
  auto key = std::make_unique<unsigned char[]>(KEY_LENGTH);
  if (createValidationKey(identity, extra.c_str(), key.get(), KEY_LENGTH) != KEY_LENGTH) return nullptr;
  OwnedCredentials credentials = newCredentials();
  credentials->validationKey = std::make_unique<xsd__base64Binary>().release();
  credentials->validationKey->__ptr = key.release();
  credentials->validationKey->__size = KEY_LENGTH;
  return credentials.release();
}

std::vector<protocol__Contact*> Service::retrieveContacts() {
  VESK_TRACE(INFO, CLASS, "retrieveContacts", "Retrieving contact information.", nullptr);
  return PlatformExtensionIfc::getPlatformExtension()->retrieveContactInfo();
}

}  // namespace veskl
