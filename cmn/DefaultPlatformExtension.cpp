#include "cmn/DefaultPlatformExtension.h"

#include "cmn/DefaultRecursiveLock.h"
#include "cmn/VeskException.h"
#include "soapH.h"

namespace veskl {

DefaultPlatformExtension DefaultPlatformExtension::instance;

DefaultPlatformExtension::DefaultPlatformExtension() : defaultContact(new protocol__Contact()) {
  defaultContact->name = new std::string("Not Provided");
}

DefaultPlatformExtension::~DefaultPlatformExtension() {
  delete defaultContact->name;
  defaultContact->name = nullptr;
  delete defaultContact;
}

SystemIdentity DefaultPlatformExtension::retrieveSystemIdentityInfo() { return SystemIdentity(); }

SystemInformation DefaultPlatformExtension::retrieveSystemInfo() { return SystemInformation(0); }

SystemLocale DefaultPlatformExtension::retrieveSystemLocaleInfo() { return SystemLocale(); }

std::vector<protocol__Contact*> DefaultPlatformExtension::retrieveContactInfo() { return {defaultContact}; }

void DefaultPlatformExtension::storeSecurely(std::string, std::string) {
  throw VeskException(VeskMessage::GenOperationFailed, "storeSecurely");
}

std::string DefaultPlatformExtension::retrieveSecurely(std::string) { return ""; }

RecursiveLock* DefaultPlatformExtension::createThreadLock() { return new DefaultRecursiveLock(); }

}  // namespace veskl
