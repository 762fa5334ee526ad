// Construction, aliases, the destination list with its flags and cyclic advance, and the
// process-wide failed host names.
#include "cmn/ServiceDestination.h"

#include <algorithm>
#include <sstream>

#include "cmn/Config.h"
#include "cmn/Guard.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "conn/ConnectionInfoEntry.h"
#include "conn/ConnectivityService.h"
#include "conn/LocationDefinition.h"
#include "conn/PathType.h"

namespace veskl {

const std::string ServiceDestination::CLASS = "veskl::ServiceDestination";
std::vector<std::string> ServiceDestination::failedHostnameList;
LockWrapper ServiceDestination::staticLock_;

namespace {

bool contains(const std::vector<URL>& urls, const URL& url) {
  return std::find(urls.begin(), urls.end(), url) != urls.end();
}

bool isProxy(const PathType& type) {
  return type == PathType::CustomerSuppliedHTTPProxy_ || type == PathType::SPScopedHTTPProxy_;
}

// u with another host, keeping its protocol, port, path and query.
URL withHost(const URL& u, const std::string& host) { return URL(u.getProtocol(), host, u.getPort(), u.getFile()); }

// The entries of one alias: on a direct path each new URL is followed by its host's addresses
// (or replaced by the configured address when the host does not resolve).
void appendEntry(const ConnectionInfoEntry& entry, bool proxy, std::vector<URL>& seen, std::vector<URL>& list) {
  for (const std::string& transport : entry.getXSupportedTransports()) {
    const URL u = entry.getURL(transport);
    if (proxy) {
      list.push_back(u);
      continue;
    }
    if (contains(seen, u)) {
      if (!contains(list, u)) list.push_back(withHost(u, entry.getXIPAddress()));
      continue;
    }
    seen.push_back(u);
    const std::vector<std::string> addresses = getAllIPByHostName(entry.getXHostName());
    if (addresses.empty()) {
      list.push_back(withHost(u, entry.getXIPAddress()));
      continue;
    }
    list.push_back(u);
    for (const std::string& address : addresses) list.push_back(withHost(u, address));
  }
}

void moveFailedHostsLast(std::vector<URL>& list) {
  Guard guard(&ServiceDestination::staticLock_);
  const std::vector<std::string>& failed = ServiceDestination::failedHostnameList;
  std::stable_partition(list.begin(), list.end(), [&](const URL& url) {
    return std::find(failed.begin(), failed.end(), url.getHostAddress()) == failed.end();
  });
}

}  // namespace

ServiceDestination::ServiceDestination(std::string serviceProvider, std::string service, ConnectivityPath* givenPath) {
  static const std::string METHOD = "ServiceDestination";
  init(std::move(serviceProvider), service);
  if (givenPath != nullptr) {
    connectivityPaths.push_back(*givenPath);
    if (serviceProviderName.empty()) serviceProviderName = givenPath->getServiceProviderName();
    traceConnectivityPath();
  } else {
    prepareConnectivityPath();
  }
  if (service == ConnectivityService::Profile) {
    profileServiceDestination = this;
  } else {
    companion_ = std::make_unique<ServiceDestination>(serviceProviderName, connectivityPaths);
    profileServiceDestination = companion_.get();
  }
  VESK_EXIT(CLASS, METHOD);
}

ServiceDestination::ServiceDestination(std::string serviceProvider, std::vector<ConnectivityPath> paths) {
  static const std::string METHOD = "ServiceDestination";
  init(std::move(serviceProvider), ConnectivityService::Profile);
  connectivityPaths = std::move(paths);
  profileServiceDestination = this;
  VESK_EXIT(CLASS, METHOD);
}

ServiceDestination::~ServiceDestination() = default;

void ServiceDestination::init(std::string serviceProvider, std::string service) {
  static const std::string METHOD = "init";
  VESK_ENTRY(CLASS, METHOD);
  VESK_TRACE(INFO, CLASS, METHOD, "Constructing service destination, service provider name: " + serviceProvider,
             nullptr);
  currentDestination = 0;
  currentUri = 0;
  pathOpen = false;
  serviceProviderName = serviceProvider;
  aliasList = ConnectivityService::getServiceDestinationAliasList(serviceProvider, service);
}

ConnectivityPath ServiceDestination::getConnectivityPath() const {
  Guard guard(&lock);
  return path();
}

std::string ServiceDestination::getPathServiceProviderName() const {
  Guard guard(&lock);
  return path().getServiceProviderName();
}

PathType ServiceDestination::getCurrentPathType() const {
  Guard guard(&lock);
  return path().getCurrentPathType();
}

void ServiceDestination::setTargetUris(std::vector<std::string> uris) {
  Guard guard(&lock);
  targetUris = std::move(uris);
  currentUri = 0;
  uriFaulted.assign(targetUris.size(), false);
  uriFailed.assign(targetUris.size(), false);
  pathUrlFaulted = false;
}

void ServiceDestination::createDestinationList() {
  static const std::string METHOD = "createDestinationList";
  VESK_ENTRY(CLASS, METHOD);
  Guard guard(&lock);
  mapForeignExceptions(CLASS, METHOD, VeskMessage::GenOperationFailed, "Error creating destination list:", [&] {
    noteVeskFailuresAndRethrow(TraceLevel::WARNING, CLASS, METHOD, "Error creating destination list.", [&] {
      const bool proxy = isProxy(path().getCurrentPathType());
      LocationDefinition definition(serviceProviderName, true);
      std::vector<URL> seen;
      std::vector<URL> list;
      for (const std::string& alias : aliasList)
        appendEntry(definition.getServiceDestination(alias), proxy, seen, list);
      moveFailedHostsLast(list);
      const int max = retrieveDestinationMaximum(static_cast<int>(list.size()));
      destinations.assign(list.begin(), list.begin() + std::max(0, max));
      destinationFaulted.assign(destinations.size(), false);
      destinationFailed.assign(destinations.size(), false);
    });
  });
  if (traceEnabled(TraceLevel::INFO)) {
    std::ostringstream text;
    text << "Destination list:";
    for (std::size_t i = 0; i < destinations.size(); ++i)
      text << "\n\tDestination[" << i << "]: " << destinations[i].toString();
    VESK_TRACE(INFO, CLASS, METHOD, text.str(), nullptr);
  }
  VESK_EXIT(CLASS, METHOD);
}

int ServiceDestination::retrieveDestinationMaximum(int count) {
  static const std::string METHOD = "retrieveDestinationMaximum";
  int result = count;
  traceVeskFailures(TraceLevel::SEVERE, CLASS, METHOD, "Error retrieving destination maximum.", [&] {
    const std::string value = Config(Config::BASE).getProperty(Config::DESTINATION_MAXIMUM);
    if (value.empty()) return;
    const int n = atoiClamped(value);
    if (n >= 1 && n < count) result = n;
  });
  return result;
}

bool ServiceDestination::allFailed() const {
  return std::all_of(destinationFailed.begin(), destinationFailed.end(), [](bool failed) { return failed; });
}

bool ServiceDestination::allUriFailed() const {
  return std::all_of(uriFailed.begin(), uriFailed.end(), [](bool failed) { return failed; });
}

namespace {

bool advance(uint64_t& index, const std::vector<bool>& failed) {
  if (std::all_of(failed.begin(), failed.end(), [](bool f) { return f; })) return false;
  do {
    ++index;
    if (index >= failed.size()) index = 0;
  } while (failed[index]);
  return true;
}

}  // namespace

bool ServiceDestination::advanceCurrentDestination() { return advance(currentDestination, destinationFailed); }

bool ServiceDestination::advanceCurrentUri() { return advance(currentUri, uriFailed); }

void ServiceDestination::addFailedHostname(std::string host) {
  static const std::string METHOD = "addFailedHostname";
  VESK_TRACE(INFO, CLASS, METHOD, "Adding failed hostname: " + host, nullptr);
  Guard guard(&staticLock_);
  if (std::find(failedHostnameList.begin(), failedHostnameList.end(), host) == failedHostnameList.end())
    failedHostnameList.push_back(host);
}

void ServiceDestination::removeSuccessfulHostname(std::string host) {
  static const std::string METHOD = "removeSuccessfulHostname";
  bool listed = false;
  {
    Guard guard(&staticLock_);
    const auto found = std::find(failedHostnameList.begin(), failedHostnameList.end(), host);
    listed = found != failedHostnameList.end();
    if (listed) failedHostnameList.erase(found);
  }
  if (listed) VESK_TRACE(INFO, CLASS, METHOD, "Removing hostname from failed list: " + host, nullptr);
}

std::vector<std::string> ServiceDestination::getFailedHostnames() {
  Guard guard(&staticLock_);
  return failedHostnameList;
}

std::vector<URL> ServiceDestination::getDestinations() const {
  Guard guard(&lock);
  return destinations;
}

std::vector<std::string> ServiceDestination::getTargetUris() const {
  Guard guard(&lock);
  return targetUris;
}

uint64_t ServiceDestination::getCurrentDestination() const {
  Guard guard(&lock);
  return currentDestination;
}

uint64_t ServiceDestination::getCurrentUri() const {
  Guard guard(&lock);
  return currentUri;
}

}  // namespace veskl
