// The replaceable platform extension and the registry of the current one. Callers ask the
// registry on every use and keep no pointer. An extension must accept concurrent calls of
// all its operations; the registry itself is one atomic pointer.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "cmn/RecursiveLock.h"
#include "cmn/SystemIdentity.h"
#include "cmn/SystemInformation.h"
#include "cmn/SystemLocale.h"
#include "cmn/VeskExport.h"

class protocol__Contact;

namespace veskl {

class VESK_EXPORT PlatformExtensionIfc {
 public:
  virtual ~PlatformExtensionIfc() {}
  virtual SystemIdentity retrieveSystemIdentityInfo() = 0;
  virtual SystemInformation retrieveSystemInfo() = 0;
  virtual SystemLocale retrieveSystemLocaleInfo() = 0;
  // The contacts stay the extension's.
  virtual std::vector<protocol__Contact*> retrieveContactInfo() = 0;
  virtual void storeSecurely(std::string data, std::string id) = 0;
  // "" when nothing is stored under id.
  virtual std::string retrieveSecurely(std::string id) = 0;
  // A new recursive lock, owned by the caller.
  virtual RecursiveLock* createThreadLock() = 0;

  // A null extension is ignored; the caller keeps ownership of what it installs.
  static void setPlatformExtension(PlatformExtensionIfc* extension);
  static PlatformExtensionIfc* getPlatformExtension();

 private:
  static std::atomic<PlatformExtensionIfc*> pPlatformExtension_;
};

}  // namespace veskl
