#include "conn/ServiceProviderUpdater.h"

#include <ctime>
#include <utility>

#include "cmn/Config.h"
#include "cmn/Guard.h"
#include "cmn/VeskException.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "conn/ConnectionInfoEntry.h"
#include "conn/ConnectivityService.h"
#include "conn/LocationDefinition.h"

namespace veskl {

const std::string ServiceProviderUpdater::CLASSNAME = "veskl::ServiceProviderUpdater";
const std::string ServiceProviderUpdater::INPROGRESS = "INPROGRESS";
const std::string ServiceProviderUpdater::DEFAULTINTERVAL = "30";
int64_t ServiceProviderUpdater::inProgressInterval_ = 30;
LockWrapper ServiceProviderUpdater::instanceLock;
std::map<std::string, std::unique_ptr<ServiceProviderUpdater>> ServiceProviderUpdater::instances;

namespace {

constexpr int64_t SECONDS_A_DAY = 86400;
constexpr int LOCATION_KEYS = 10;
const std::string REQUIRED_MISSING = "Required Connectivity Property Missing: ";

std::string locationKey(int index) {
  return index == 0 ? Config::SP_LOCATION_URL : Config::SP_LOCATION_URL + "_" + std::to_string(index);
}

// Puts a provider file touched by an update due by age back to its saved time, unless the
// update installed a file or found it current; otherwise a failed download would make the old
// file look fresh for a whole interval.
class FileTimeRestore {
 public:
  FileTimeRestore(const std::string& path, const int64_t& savedTime, const bool& settled)
      : path_(path), savedTime_(savedTime), settled_(settled) {}
  ~FileTimeRestore() {
    if (savedTime_ > 0 && !settled_) setFileLastModifiedTime(path_, static_cast<long>(savedTime_));
  }
  FileTimeRestore(const FileTimeRestore&) = delete;
  FileTimeRestore& operator=(const FileTimeRestore&) = delete;

 private:
  const std::string& path_;
  const int64_t& savedTime_;
  const bool& settled_;
};

}  // namespace

ServiceProviderUpdater::ServiceProviderUpdater(std::string serviceProvider)
    : serviceProvider(serviceProvider.empty() ? Config::SP_DRAVIK : std::move(serviceProvider)),
      locationUrlKey(Config::SP_LOCATION_URL) {
  static const std::string METHOD = "ServiceProviderUpdater()";
  VESK_ENTRY(CLASSNAME, METHOD);
  VESK_EXIT(CLASSNAME, METHOD);
}

ServiceProviderUpdater::~ServiceProviderUpdater() = default;

ServiceProviderUpdater* ServiceProviderUpdater::getServiceProviderUpdater(std::string serviceProvider) {
  static const std::string METHOD = "getServiceProviderUpdater()";
  VESK_ENTRY(CLASSNAME, METHOD);
  if (serviceProvider.empty()) serviceProvider = Config::SP_DRAVIK;
  ServiceProviderUpdater* updater = nullptr;
  {
    Guard hold(&instanceLock);
    std::unique_ptr<ServiceProviderUpdater>& slot = instances[serviceProvider];
    if (!slot) slot = std::make_unique<ServiceProviderUpdater>(serviceProvider);
    updater = slot.get();
  }
  VESK_EXIT(CLASSNAME, METHOD);
  return updater;
}

int64_t ServiceProviderUpdater::getCurrentTime() { return static_cast<int64_t>(std::time(nullptr)); }

std::string ServiceProviderUpdater::getInProgress() {
  return INPROGRESS + std::to_string(getCurrentTime() + inProgressInterval_ * 60);
}

bool ServiceProviderUpdater::isInProgress(std::string value) {
  static const std::string METHOD = "isInProgress()";
  const std::string now = std::to_string(getCurrentTime());
  if (value.rfind(INPROGRESS, 0) != 0) return false;
  // Compared as texts: the stored expiry carries three more digits, so it lasts through its second.
  const bool inProgress = value.substr(INPROGRESS.size()).compare(now) > 0;
  if (!inProgress) {
    lastUpdateTime = 1;
    try {
      updateConfig();
    } catch (...) {
      VESK_TRACE(SEVERE, CLASSNAME, METHOD, "Update Config Exception", nullptr);
    }
  }
  VESK_TRACE(INFO, CLASSNAME, METHOD, value + " = " + (inProgress ? "true" : "false"), nullptr);
  return inProgress;
}

void ServiceProviderUpdater::updateConfig() {
  static const std::string METHOD = "updateConfig()";
  Guard hold(&lock);
  VESK_ENTRY(CLASSNAME, METHOD);
  // Released by its end when the store did not release it.
  Config config;
  try {
    Guard sync(&Config::SYNCOBJ);
    config.load(Config::CONNECT, true, true);
    const std::string marker = lastUpdateTime > 0 ? std::to_string(lastUpdateTime) + "000" : getInProgress() + "000";
    config.setProperty(serviceProvider, Config::SP_UPDATE_INIT, marker);
    if (locationUrlChanged) config.setProperty(serviceProvider, locationUrlKey, locationUrl.toString());
    config.store(true);
  } catch (const VeskException& e) {
    VESK_TRACE(SEVERE, CLASSNAME, METHOD, "Update Error", &e);
    throwVeskException(CLASSNAME, METHOD, VeskMessage::CmnConfigInterfaceError, "");
  } catch (...) {
    VESK_TRACE(SEVERE, CLASSNAME, METHOD, "Update Error", nullptr);
    throwVeskException(CLASSNAME, METHOD, VeskMessage::CmnConfigInterfaceError, "");
  }
  // A moved location is stored once; a later temporary redirect must not be stored with it.
  locationUrlChanged = false;
  VESK_EXIT(CLASSNAME, METHOD);
}

void ServiceProviderUpdater::processUpdate(bool) {
  static const std::string METHOD = "processUpdate()";
  VESK_ENTRY(CLASSNAME, METHOD);
  run();
  VESK_EXIT(CLASSNAME, METHOD);
}

void ServiceProviderUpdater::updateIfRequired(bool force) {
  static const std::string METHOD = "updateIfRequired()";
  Guard hold(&lock);
  VESK_ENTRY(CLASSNAME, METHOD);
  try {
    Config config;
    config.load(Config::BASE, false);
    connectivityDir = config.getProperty(Config::CONNECTIVITY_CONFIG_DIR);
    if (connectivityDir.empty()) {
      VESK_TRACE(SEVERE, CLASSNAME, METHOD, REQUIRED_MISSING + Config::CONNECTIVITY_CONFIG_DIR, nullptr);
      throwVeskException(
          CLASSNAME, METHOD, VeskMessage::CmnNoConnectivityConfigDirectory,
          VeskMessage::getString(VeskMessage::CmnNoConnectivityConfigDirectory) + Config::CONNECTIVITY_CONFIG_DIR);
    }
    eliminateSlash(&connectivityDir);
    connectivityDir += "/";
    config.load(Config::CONNECT, false);
    const std::string fileName = config.getProperty(serviceProvider, Config::SP_LOCATION_DEFINITION_FILE);
    if (fileName.empty()) {
      VESK_TRACE(SEVERE, CLASSNAME, METHOD, REQUIRED_MISSING + Config::SP_LOCATION_DEFINITION_FILE, nullptr);
      throw VeskException(
          VeskMessage::ConnRequiredPropertyNotFound,
          VeskMessage::getString(VeskMessage::ConnRequiredPropertyNotFound) + Config::SP_LOCATION_DEFINITION_FILE);
    }
    spFilePath = connectivityDir + fileName;

    bool due = false;
    std::string marker = config.getProperty(serviceProvider, Config::SP_UPDATE_INIT);
    if (marker.empty() || stringEqualsIgnoreCase(marker, Config::NO) ||
        (!isFileExist(spFilePath) && !isInProgress(marker))) {
      sendIfModifiedSince = false;
      lastUpdateTime = 0;
      savedFileTime = 0;
      updateConfig();
      due = true;
    } else if (!isInProgress(marker)) {
      if (marker.rfind(INPROGRESS, 0) == 0) marker = "1";
      lastUpdateTime = ato64(marker) / 1000;
      sendIfModifiedSince = true;
      const int64_t fileTime = getFileLastModifiedTime(spFilePath);
      savedFileTime = fileTime > 0 ? fileTime : 0;
      if (savedFileTime == 0) {
        due = true;
      } else {
        const int64_t interval =
            ato64(config.getProperty(serviceProvider, Config::SP_UPDATE_INTERVAL, DEFAULTINTERVAL)) * SECONDS_A_DAY;
        if (interval > 0 && getCurrentTime() - interval > savedFileTime) {
          // Other processes see a fresh file while this one downloads.
          setFileLastModifiedTime(spFilePath, 0);
          due = true;
        }
      }
    }
    VESK_TRACE(INFO, CLASSNAME, METHOD, std::string("UPDATE REQUIRED = ") + (due ? "true" : "false"), nullptr);
    if (due) {
      fileSettled = false;
      const FileTimeRestore restore(spFilePath, savedFileTime, fileSettled);
      tryLocations(config, force);
    }
  } catch (const VeskException& e) {
    VESK_TRACE(SEVERE, CLASSNAME, METHOD, "Caught updateIfRequired Exception: ", &e);
    throw VeskException(VeskMessage::ConnServiceProviderConfigTemporaryError, "updateIfRequired()", &e);
  }
  VESK_EXIT(CLASSNAME, METHOD);
}

void ServiceProviderUpdater::tryLocations(Config& config, bool force) {
  static const std::string METHOD = "updateIfRequired()";
  bool configured = false;
  for (int index = 0; index < LOCATION_KEYS; ++index) {
    locationUrlKey = locationKey(index);
    const std::string value = config.getProperty(serviceProvider, locationUrlKey);
    if (value.empty()) continue;
    configured = true;
    locationUrl = URL(value);
    // The location stands as configured; only this update's own redirects or adoption move it.
    locationUrlChanged = false;
    if (tryLocation(force)) return;
  }
  if (!configured) {
    tryFallbackLocation(force);
    return;
  }
  throwVeskException(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError,
                     "Can't download the Service Provider file from all SP locations.");
}

void ServiceProviderUpdater::tryFallbackLocation(bool force) {
  static const std::string METHOD = "updateIfRequired()";
  locationUrlKey = Config::SP_LOCATION_URL;
  const auto lookUp = [this](bool create) {
    LocationDefinition definition(serviceProvider, create);
    try {
      return definition.getServiceDestination(ConnectivityService::SP_Config_1);
    } catch (const VeskException& e) {
      VESK_TRACE(SEVERE, CLASSNAME, METHOD, "Exception retrieving SP_Config", &e);
      return ConnectionInfoEntry();
    }
  };
  ConnectionInfoEntry entry = lookUp(true);
  if (entry == ConnectionInfoEntry()) entry = lookUp(false);
  if (entry == ConnectionInfoEntry()) {
    VESK_TRACE(SEVERE, CLASSNAME, METHOD, "No Service Provider Destination Found", nullptr);
    throw VeskException(VeskMessage::ConnDestinationNotResolved,
                        VeskMessage::getString(VeskMessage::ConnDestinationNotResolved));
  }
  bool https = false;
  for (const std::string& transport : entry.getXSupportedTransports())
    if (stringEqualsIgnoreCase(transport, "https")) https = true;
  locationUrl = entry.getURL(https ? "https" : "http");
  locationUrlChanged = true;
  if (tryLocation(force)) return;
  throwVeskException(CLASSNAME, METHOD, VeskMessage::ConnServiceProviderConfigTemporaryError,
                     "Can't download the Service Provider file from all SP locations.");
}

bool ServiceProviderUpdater::tryLocation(bool force) {
  try {
    processUpdate(force);
    return true;
  } catch (VeskException& e) {
    if (!isProviderFileError(e)) throw;
    return false;
  }
}

}  // namespace veskl
