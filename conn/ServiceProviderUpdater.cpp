#include "conn/ServiceProviderUpdater.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>
#include <utility>

#include "cmn/Config.h"
#include "cmn/Guard.h"
#include "cmn/VeskException.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/FileReplacement.h"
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

// One update of a provider's file at a time in the process, whichever updater runs it.
std::recursive_mutex& updateLockOf(const std::string& key) {
  static std::mutex tableLock;
  static std::map<std::string, std::unique_ptr<std::recursive_mutex>> table;
  const std::lock_guard<std::mutex> hold(tableLock);
  std::unique_ptr<std::recursive_mutex>& slot = table[key];
  if (!slot) slot = std::make_unique<std::recursive_mutex>();
  return *slot;
}

// The update interval in seconds; an interval too long for the type never comes round.
int64_t intervalSeconds(const std::string& days) {
  const int64_t value = ato64(days);
  if (value > std::numeric_limits<int64_t>::max() / SECONDS_A_DAY) return std::numeric_limits<int64_t>::max();
  return value * SECONDS_A_DAY;
}

// What stands in a record of a provider file's time: the time and the file it belongs to.
struct SavedTime {
  int64_t time = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
};

std::string recordText(const SavedTime& saved) {
  char text[80];
  std::snprintf(text, sizeof text, "%" PRId64 " %" PRIu64 " %" PRIu64 "\n", saved.time, saved.device, saved.inode);
  return text;
}

bool readRecord(int fd, SavedTime* saved) {
  char text[80] = {};
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return false;
  return std::sscanf(text, "%" SCNd64 " %" SCNu64 " %" SCNu64, &saved->time, &saved->device, &saved->inode) == 3;
}

bool identify(const std::string& path, SavedTime* saved) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  saved->device = static_cast<uint64_t>(status.st_dev);
  saved->inode = static_cast<uint64_t>(status.st_ino);
  return true;
}

// The provider file's time set to now while an update due by age runs, so that other
// processes leave the file alone, and put back at the end unless the update settled the file.
// Meanwhile a record of the saved time stands beside the file, so that a run after this
// process was killed puts the time back (undoAbandoned) and decides as if nothing had happened.
class ProvisionalTouch {
 public:
  ProvisionalTouch(const std::string& path, const std::string& recordPrefix, int64_t savedTime, const bool& settled)
      : path_(path),
        savedTime_(savedTime),
        settled_(settled),
        record_(recordPrefix, FileReplacement::FreshName{recordPrefix}) {
    static const std::string METHOD = "updateIfRequired()";
    SavedTime saved;
    saved.time = savedTime;
    if (!identify(path, &saved) || record_.open(false) != 0 || record_.write(recordText(saved)) != 0 ||
        record_.finish() != 0)
      throwVeskException(ServiceProviderUpdater::CLASSNAME, METHOD,
                         VeskMessage::ConnServiceProviderConfigTemporaryError, "");
    setFileLastModifiedTime(path, 0);
  }
  ~ProvisionalTouch() {
    if (!settled_) setFileLastModifiedTime(path_, static_cast<long>(savedTime_));
  }
  ProvisionalTouch(const ProvisionalTouch&) = delete;
  ProvisionalTouch& operator=(const ProvisionalTouch&) = delete;

  // The records of killed updates, each putting back the time its update left on the same file.
  static AbandonedPrefix abandonedRecords(const std::string& path, const std::string& recordPrefix) {
    return {recordPrefix, [path](int fd) {
              SavedTime saved;
              SavedTime current;
              if (!readRecord(fd, &saved) || saved.time <= 0 || !identify(path, &current)) return;
              // A file installed since is another file and keeps its own time.
              if (current.device == saved.device && current.inode == saved.inode)
                setFileLastModifiedTime(path, static_cast<long>(saved.time));
            }};
  }

 private:
  const std::string path_;
  const int64_t savedTime_;
  const bool& settled_;
  FileReplacement record_;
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
    // A caller that waited here decides from what the update before it left.
    const std::lock_guard<std::recursive_mutex> oneUpdate(updateLockOf(connectivityDir + serviceProvider));
    config.load(Config::CONNECT, false);
    const std::string fileName = config.getProperty(serviceProvider, Config::SP_LOCATION_DEFINITION_FILE);
    if (fileName.empty()) {
      VESK_TRACE(SEVERE, CLASSNAME, METHOD, REQUIRED_MISSING + Config::SP_LOCATION_DEFINITION_FILE, nullptr);
      throw VeskException(
          VeskMessage::ConnRequiredPropertyNotFound,
          VeskMessage::getString(VeskMessage::ConnRequiredPropertyNotFound) + Config::SP_LOCATION_DEFINITION_FILE);
    }
    spFilePath = connectivityDir + fileName;
    // What a killed update left: its touch of the file's time and its temporary files, found in
    // one pass over the directory.
    removeAbandonedFiles({ProvisionalTouch::abandonedRecords(spFilePath, timeRecordPrefix()),
                          {stem() + "tmp.", {}},
                          {stem() + "tmp2.", {}}});

    bool due = false;
    std::unique_ptr<ProvisionalTouch> touch;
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
            intervalSeconds(config.getProperty(serviceProvider, Config::SP_UPDATE_INTERVAL, DEFAULTINTERVAL));
        if (interval > 0 && getCurrentTime() - interval > savedFileTime) {
          fileSettled = false;
          // Other processes see a fresh file while this one downloads.
          touch = std::make_unique<ProvisionalTouch>(spFilePath, timeRecordPrefix(), savedFileTime, fileSettled);
          due = true;
        }
      }
    }
    VESK_TRACE(INFO, CLASSNAME, METHOD, std::string("UPDATE REQUIRED = ") + (due ? "true" : "false"), nullptr);
    if (due) {
      fileSettled = false;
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
