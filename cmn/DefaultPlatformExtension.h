// The built-in platform extension, current from load until the host installs its own.
// Safe for concurrent calls of all its operations.
#pragma once

#include <string>
#include <vector>

#include "cmn/PlatformExtensionIfc.h"

namespace veskl {

class DefaultPlatformExtension : public PlatformExtensionIfc {
 public:
  DefaultPlatformExtension();
  ~DefaultPlatformExtension() override;
  DefaultPlatformExtension(const DefaultPlatformExtension&) = delete;
  DefaultPlatformExtension& operator=(const DefaultPlatformExtension&) = delete;

  SystemIdentity retrieveSystemIdentityInfo() override;
  SystemInformation retrieveSystemInfo() override;
  SystemLocale retrieveSystemLocaleInfo() override;
  std::vector<protocol__Contact*> retrieveContactInfo() override;
  void storeSecurely(std::string data, std::string id) override;
  std::string retrieveSecurely(std::string id) override;
  RecursiveLock* createThreadLock() override;

  // The object the registry holds from load.
  static DefaultPlatformExtension instance;

 private:
  protocol__Contact* defaultContact;
};

}  // namespace veskl
