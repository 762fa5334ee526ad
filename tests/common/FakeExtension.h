// A platform extension for tests: counts the thread locks it makes and can be told to fail.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "cmn/PlatformExtensionIfc.h"

namespace vesktest {

class FakeExtension : public veskl::PlatformExtensionIfc {
 public:
  enum class LockMode { Make, ReturnNull, Throw };

  veskl::SystemIdentity retrieveSystemIdentityInfo() override { return identity; }
  veskl::SystemInformation retrieveSystemInfo() override { return veskl::SystemInformation(7); }
  veskl::SystemLocale retrieveSystemLocaleInfo() override { return locale; }
  std::vector<protocol__Contact*> retrieveContactInfo() override { return {}; }
  void storeSecurely(std::string data, std::string id) override;
  std::string retrieveSecurely(std::string id) override;
  veskl::RecursiveLock* createThreadLock() override;

  std::atomic<int> locksMade{0};
  std::atomic<LockMode> lockMode{LockMode::Make};
  // retrieveSecurely throws a standard exception, as a broken store might.
  std::atomic<bool> retrieveThrows{false};
  veskl::SystemIdentity identity{"", "", "", "", "", "", ""};
  veskl::SystemLocale locale;

 private:
  std::mutex storeMutex_;
  std::map<std::string, std::string> store_;
};

// Installs an extension for a scope and puts the previous one back.
class ScopedExtension {
 public:
  explicit ScopedExtension(veskl::PlatformExtensionIfc* extension)
      : previous_(veskl::PlatformExtensionIfc::getPlatformExtension()) {
    veskl::PlatformExtensionIfc::setPlatformExtension(extension);
  }
  ~ScopedExtension() { veskl::PlatformExtensionIfc::setPlatformExtension(previous_); }
  ScopedExtension(const ScopedExtension&) = delete;
  ScopedExtension& operator=(const ScopedExtension&) = delete;

 private:
  veskl::PlatformExtensionIfc* previous_;
};

}  // namespace vesktest
