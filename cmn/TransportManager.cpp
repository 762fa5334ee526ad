#include "cmn/TransportManager.h"

#include <climits>
#include <cstdlib>
#include <ctime>

#include "cmn/Config.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "conn/ConnectivityPath.h"

namespace veskl {

const std::string TransportManager::CLASS = "veskl::TransportManager";

namespace {

// The first package that cannot be handled: a null record, or without a common directory one
// that names no directory of its own. -1 when there is none.
long firstUnusablePackage(const std::vector<DownloadPackage*>& packages, bool needOwnDirectory) {
  for (std::size_t i = 0; i < packages.size(); ++i) {
    if (packages[i] == nullptr) return static_cast<long>(i);
    if (needOwnDirectory && packages[i]->getDownloadPathname().empty()) return static_cast<long>(i);
  }
  return -1;
}

}  // namespace

TransportManager::TransportManager(std::vector<DownloadPackage*> packages, const DownloadCriteria* criteria,
                                   std::string location, const ConnectivityPath* path) {
  static const std::string METHOD = "TransportManager";
  VESK_ENTRY(CLASS, METHOD);
  checkInputParams(packages, criteria, location, path);
  downloadPackages_ = std::move(packages);
  if (criteria != nullptr) criteria_ = std::make_unique<DownloadCriteria>(*criteria);
  location_ = std::move(location);
  path_ = std::make_unique<ConnectivityPath>(*path);
  Config base(Config::BASE);
  maxRetries_ = readInt(Config::DOWNLOAD_MAX_RETRIES, DFTMAXRETRIES, &base);
  VESK_EXIT(CLASS, METHOD);
}

TransportManager::~TransportManager() = default;

void TransportManager::checkInputParams(std::vector<DownloadPackage*> packages, const DownloadCriteria* criteria,
                                        std::string location, const ConnectivityPath* path) const {
  static const std::string METHOD = "checkInputParams";
  VESK_ENTRY(CLASS, METHOD);
  std::string text;
  if (packages.empty()) {
    text = "dp (null)";
  } else if (path == nullptr) {
    text = "cPath (null)";
  }
  if (criteria != nullptr) {
    if (criteria->getMaxSize() < MINMAXSIZE) {
      text = VeskMessage::getString("maxSizeNotValid") + " " + std::to_string(criteria->getMaxSize());
    } else if (criteria->getMaxTime() < MINMAXTIME) {
      text = VeskMessage::getString("maxTimeNotValid") + " " + std::to_string(criteria->getMaxTime());
    }
  }
  if (location.empty() && packages.empty()) text = "dp (0)";
  const long unusable = firstUnusablePackage(packages, location.empty());
  if (unusable >= 0) text = "dp[" + std::to_string(unusable) + "] (null)";
  if (!text.empty()) throw VeskException(VeskMessage::GenParameterError, text);
  VESK_EXIT(CLASS, METHOD);
}

long TransportManager::maxSizeExceeded(long maxSize) const {
  static const std::string METHOD = "maxSizeExceeded";
  VESK_ENTRY(CLASS, METHOD);
  if (!criteria_ || maxSize == MAXSIZEIGNORE) return MAXSIZEOK;
  // A sum beyond what long holds stands as LONG_MAX, which no limit passes; nor does a
  // negative size, which would lower the sum.
  long sum = 0;
  for (const DownloadPackage* package : downloadPackages_) {
    if (package == nullptr) break;
    const long size = package->getSize();
    if (size < 0 || size > LONG_MAX - sum) return LONG_MAX;
    sum += size;
  }
  return sum > maxSize ? sum : MAXSIZEOK;
}

long TransportManager::maxTimeExceeded(long deadline) {
  if (!criteria_ || criteria_->getMaxTime() == MAXTIMEIGNORE) return 0;
  const long now = static_cast<long>(std::time(nullptr));
  return now > deadline ? now : 0;
}

void TransportManager::interruptDownload(int seconds) {
  static const std::string METHOD = "interruptDownload";
  VESK_ENTRY(CLASS, METHOD);
  interruptRequested_ = true;
  for (int waited = 0; waited < seconds && !stopped_; ++waited) vesksleep(1);
  VESK_EXIT(CLASS, METHOD);
}

void TransportManager::closeNewPath() {
  static const std::string METHOD = "closeNewPath";
  VESK_ENTRY(CLASS, METHOD);
  VESK_EXIT(CLASS, METHOD);
}

int TransportManager::readInt(std::string key, int defaultValue, Config* config) {
  std::string text = config->getProperty(key);
  if (text.empty()) text = std::to_string(defaultValue);
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace veskl
