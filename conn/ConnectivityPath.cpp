#include "conn/ConnectivityPath.h"

#include <algorithm>
#include <utility>

#include "cmn/Config.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "conn/CandidatePathList.h"
#include "conn/ConnectionInfoEntry.h"
#include "conn/ConnectivityPriorityManager.h"
#include "conn/DestinationEntry.h"
#include "conn/LocationDefinition.h"
#include "conn/Messages.h"
#include "conn/SecurityType.h"

namespace veskl {

const std::string ConnectivityPath::CLASS = "veskl::ConnectivityPath";

namespace {

// Repetitions of the second pass when PATH_ESTABLISHMENT_RETRIES gives no positive number.
constexpr int DEFAULT_RETRY_LIMIT = 5;

[[noreturn]] void failWith(const std::string& methodName, int id, const std::string& detail = std::string()) {
  throwVeskException(ConnectivityPath::CLASS, methodName, id, Messages::getString(id) + detail);
}

template <typename T>
std::unique_ptr<T> copyOf(const T* source) {
  return source == nullptr ? nullptr : std::make_unique<T>(*source);
}

bool isProxy(const PathType& type) {
  return type == PathType::CustomerSuppliedHTTPProxy_ || type == PathType::SPScopedHTTPProxy_;
}

}  // namespace

ConnectivityPath::ConnectivityPath(std::string serviceProvider, const SecurityType* securityParm, int64_t dataEstimate,
                                   int priority, int timeout, const DestinationEntry* destination,
                                   std::string serviceDestinationAlias, bool forceProxyUsage, const Config* config,
                                   const LocationDefinition* locationDefinition,
                                   const ConnectionInfoEntry* connectionInfoEntry)
    : serviceProvider(std::move(serviceProvider)),
      securityParm(securityParm),
      dataEstimate(dataEstimate),
      priority(priority),
      timeout(timeout),
      serviceDestinationAlias(std::move(serviceDestinationAlias)),
      forceProxyUsage(forceProxyUsage) {
  static const std::string METHOD = "ConnectivityPath()";
  VESK_ENTRY(CLASS, METHOD);
  if (destination == nullptr) failWith(METHOD, VeskMessage::ConnNullParameter, "destination");
  if (config == nullptr) failWith(METHOD, VeskMessage::ConnNullParameter, "config");
  if (locationDefinition == nullptr) failWith(METHOD, VeskMessage::ConnNullParameter, "locationDefinition");
  this->destination = copyOf(destination);
  this->config = copyOf(config);
  this->locationDefinition = copyOf(locationDefinition);
  this->connectionInfoEntry = copyOf(connectionInfoEntry);
  if (forceProxyUsage) {
    useProxy = true;
    VESK_EXIT(CLASS, METHOD);
    return;
  }
  const std::unique_ptr<CandidatePathList> candidates = ConnectivityPriorityManager::choosePath(
      this->serviceProvider, securityParm, this->locationDefinition.get(), {this->destination.get()}, proxyRequired());
  if (candidates == nullptr || candidates->size() == 0) failWith(METHOD, VeskMessage::ConnPathNotAvailable);
  if (!runSetupPathLoop(this->destination.get(), candidates.get())) failWith(METHOD, VeskMessage::ConnPathNotAvailable);
  VESK_EXIT(CLASS, METHOD);
}

ConnectivityPath::ConnectivityPath(Blank) {}

ConnectivityPath::ConnectivityPath(const ConnectivityPath& other) {
  static const std::string METHOD = "ConnectivityPath(const ConnectivityPath&)";
  VESK_ENTRY(CLASS, METHOD);
  copyFrom(other);
  VESK_EXIT(CLASS, METHOD);
}

// The copy is made in full before anything of this path changes, so a failure (the location
// definition cannot be opened) leaves this path as it was.
ConnectivityPath& ConnectivityPath::operator=(const ConnectivityPath& other) {
  if (this == &other) return *this;
  ConnectivityPath copy{Blank()};
  copy.copyFrom(other);
  return *this = std::move(copy);
}

ConnectivityPath::ConnectivityPath(ConnectivityPath&& other) noexcept = default;

ConnectivityPath& ConnectivityPath::operator=(ConnectivityPath&& other) noexcept = default;

ConnectivityPath::~ConnectivityPath() {
  static const std::string METHOD = "~ConnectivityPath()";
  if (config == nullptr) return;  // moved from
  VESK_ENTRY(CLASS, METHOD);
  destinations.clear();
  VESK_EXIT(CLASS, METHOD);
}

// Runs on a blank path only.
void ConnectivityPath::copyFrom(const ConnectivityPath& other) {
  serviceProvider = other.serviceProvider;
  securityParm = other.securityParm;
  dataEstimate = other.dataEstimate;
  priority = other.priority;
  timeout = other.timeout;
  serviceDestinationAlias = other.serviceDestinationAlias;
  forceProxyUsage = other.forceProxyUsage;
  useProxy = other.useProxy;
  proxyIPAddress = other.proxyIPAddress;
  currentPath = other.currentPath;
  triedPaths = other.triedPaths;
  destination = copyOf(other.destination.get());
  config = copyOf(other.config.get());
  connectionInfoEntry = copyOf(other.connectionInfoEntry.get());
  if (other.locationDefinition != nullptr) {
    locationDefinition = std::make_unique<LocationDefinition>(serviceProvider, true);
    locationDefinition->adoptParse(*other.locationDefinition);
  }
  for (const auto& entry : other.destinations)
    if (entry != nullptr) destinations.push_back(std::make_unique<DestinationEntry>(*entry));
}

URL ConnectivityPath::getURL() const {
  if (destination == nullptr) return URL();
  const URL url = destination->getXURL();
  return url != URL() ? url : destination->getXIPAddrURL();
}

std::vector<const DestinationEntry*> ConnectivityPath::getDestinations() const {
  std::vector<const DestinationEntry*> result;
  for (const auto& entry : destinations) result.push_back(entry.get());
  return result;
}

std::vector<DestinationEntry*> ConnectivityPath::destinationPointers() const {
  std::vector<DestinationEntry*> result;
  for (const auto& entry : destinations) result.push_back(entry.get());
  return result;
}

// No address is known for the destination's host: only a proxy can reach it.
bool ConnectivityPath::proxyRequired() const { return destination == nullptr || destination->getXIPAddrURL() == URL(); }

void ConnectivityPath::setupPath(const CandidatePath* candidate, const DestinationEntry* /*destination*/) {
  static const std::string METHOD = "setupPath()";
  try {
    if (candidate == nullptr) failWith(METHOD, VeskMessage::ConnNullParameter, "candidate");
    VESK_TRACE(INFO, CLASS, METHOD, candidate->toString(), nullptr);
    // Recorded before the check: a candidate that fails it counts as tried.
    currentPath = *candidate;
    triedPaths.push_back(*candidate);
    useProxy = false;
    if (!isProxy(candidate->getPathType())) return;
    if (candidate->getProxyHost().empty() || candidate->getProxyPort() == 0)
      failWith(METHOD, VeskMessage::ConnPathPermanentError);
    useProxy = true;
  } catch (...) {
    VESK_TRACE(WARNING, CLASS, METHOD, std::string(), nullptr);
    throw;
  }
}

bool ConnectivityPath::runSetupPathLoop(const DestinationEntry* destination, CandidatePathList* candidates) {
  static const std::string METHOD = "runSetupPathLoop()";
  if (destination == nullptr || candidates == nullptr) return false;
  for (const CandidatePath* candidate = candidates->getFirstCandidatePath(); candidate != nullptr;
       candidate = candidates->getNextCandidatePath()) {
    // A candidate that fails costs one WARNING line, carrying a VeskException.
    if (!traceFailures(TraceLevel::WARNING, CLASS, METHOD, std::string(), [&] { setupPath(candidate, destination); }))
      continue;
    destinations.push_back(std::make_unique<DestinationEntry>(*destination));
    VESK_TRACE(INFO, CLASS, METHOD, "*********** SetupPath was successful *********", nullptr);
    return true;
  }
  VESK_EXIT(CLASS, METHOD);
  return false;
}

void ConnectivityPath::getNextAvailablePath(bool newOnly, int timeout, bool resetDestinations) {
  static const std::string METHOD = "getNextAvailablePath()";
  VESK_ENTRY(CLASS, METHOD);
  processGetNextAvailablePath(newOnly, timeout, resetDestinations);
  VESK_EXIT(CLASS, METHOD);
}

void ConnectivityPath::getNextAvailablePath(bool newOnly, int timeout) {
  getNextAvailablePath(newOnly, timeout, false);
}

void ConnectivityPath::processGetNextAvailablePath(bool newOnly, int /*timeout*/, bool resetDestinations) {
  static const std::string METHOD = "processGetNextAvailablePath()";
  VESK_ENTRY(CLASS, METHOD);
  try {
    cleanupPath();
    const bool onlyProxies = proxyRequired();
    if (resetDestinations) {
      auto current = copyOf(destination.get());
      destinations.clear();
      if (current != nullptr) destinations.push_back(std::move(current));
    }
    const std::unique_ptr<CandidatePathList> candidates = ConnectivityPriorityManager::choosePath(
        serviceProvider, securityParm, locationDefinition.get(), destinationPointers(), onlyProxies);
    if (candidates != nullptr && runGetPathLoop(candidates.get(), newOnly)) {
      VESK_TRACE(INFO, CLASS, METHOD, "*************  GetNextAvailablePath Success : *********", nullptr);
      VESK_TRACE(INFO, CLASS, METHOD, currentPath.toString(), nullptr);
      VESK_EXIT(CLASS, METHOD);
      return;
    }
  } catch (const VeskException& e) {
    VESK_TRACE(SEVERE, CLASS, METHOD, std::string(), &e);
  } catch (...) {
    VESK_TRACE(SEVERE, CLASS, METHOD, "Can't find alternative path", nullptr);
  }
  throw VeskException(VeskMessage::ConnPathNotAvailable, Messages::getString(VeskMessage::ConnPathNotAvailable));
}

bool ConnectivityPath::runGetPathLoop(CandidatePathList* candidates, bool newOnly) {
  static const std::string METHOD = "runGetPathLoop()";
  VESK_ENTRY(CLASS, METHOD);
  if (candidates == nullptr) return false;
  const int limit = retryLimit();
  // Each pass stops at the first candidate that is set up; a failed one is simply passed.
  const auto trySetup = [this](const CandidatePath* candidate) {
    try {
      setupPath(candidate, nullptr);
      return true;
    } catch (...) {
      return false;
    }
  };
  for (const CandidatePath* candidate = candidates->getFirstCandidatePath(); candidate != nullptr;
       candidate = candidates->getNextCandidatePath())
    if (!testUsedPath(candidate) && trySetup(candidate)) return true;
  if (!newOnly) {
    for (int round = 0; round < limit; ++round)
      for (const CandidatePath* candidate = candidates->getFirstCandidatePath(); candidate != nullptr;
           candidate = candidates->getNextCandidatePath())
        if (testUsedPath(candidate) && !comparePath(candidate, &currentPath) && trySetup(candidate)) return true;
  }
  VESK_EXIT(CLASS, METHOD);
  return false;
}

int ConnectivityPath::retryLimit() const {
  if (config == nullptr) return DEFAULT_RETRY_LIMIT;
  try {
    const int64_t retries = static_cast<int32_t>(ato64(config->getProperty(Config::PATH_ESTABLISHMENT_RETRIES)));
    return retries > 0 ? static_cast<int>(std::min<int64_t>(retries + 1, INT32_MAX)) : DEFAULT_RETRY_LIMIT;
  } catch (const VeskException&) {
    return DEFAULT_RETRY_LIMIT;
  }
}

bool ConnectivityPath::comparePath(const CandidatePath* a, const CandidatePath* b) {
  if (a == nullptr || b == nullptr) return false;
  const PathType type = a->getPathType();
  if (type != b->getPathType()) return false;
  return type == PathType::DirectLANConnect_ ||
         (a->getProxyHost() == b->getProxyHost() && a->getProxyPort() == b->getProxyPort());
}

bool ConnectivityPath::testUsedPath(const CandidatePath* candidate) const {
  return std::any_of(triedPaths.begin(), triedPaths.end(),
                     [candidate](const CandidatePath& tried) { return comparePath(&tried, candidate); });
}

}  // namespace veskl
