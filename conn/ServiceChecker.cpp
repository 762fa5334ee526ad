#include "conn/ServiceChecker.h"

#include <cstdint>

#include "cmn/Config.h"
#include "cmn/TextUtil.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "conn/CandidatePath.h"
#include "conn/CandidatePathList.h"
#include "conn/ConnectivityPriorityManager.h"
#include "conn/ConnectivitySecurityManager.h"
#include "conn/LocationDefinition.h"
#include "conn/PathType.h"
#include "conn/ReachabilityProbe.h"
#include "conn/SecurityType.h"
#include "conn/ServiceProviderUpdater.h"

namespace veskl {

const std::string ServiceChecker::CLASS = "veskl::ServiceChecker";

namespace {

// The leading decimal number of a setting, 0 when it holds none.
int leadingNumber(const std::string& text) { return static_cast<int32_t>(ato64(text)); }

bool isBracketed(const std::string& host) { return host.size() >= 2 && host.front() == '[' && host.back() == ']'; }

// Loads file into config; false, without a trace line, when it cannot be read.
bool loadsWithoutFailure(Config& config, const std::string& file) {
  try {
    config.load(file, false);
    return true;
  } catch (const VeskException&) {
    return false;
  }
}

}  // namespace

ServiceChecker::ServiceChecker(std::string serviceProvider, std::vector<std::string> serviceNames, std::string proxyKey)
    : serviceProvider(std::move(serviceProvider)),
      serviceNames(std::move(serviceNames)),
      proxyKey(std::move(proxyKey)) {}

ServiceChecker::~ServiceChecker() = default;

void ServiceChecker::prepareConnectivity() {
  static const std::string METHOD = "prepareConnectivity()";
  VESK_ENTRY(CLASS, METHOD);
  // The updater, the location definition and the candidates each load the two property files:
  // one check reads each version of them once.
  const Config::ReadOnce readOnce;
  // An updater of the checker's own: a check does not wait on the process-wide one.
  ServiceProviderUpdater(serviceProvider).updateIfRequired(true);
  collectEntries();
  // A choice that fails leaves no list.
  candidateList.reset();
  probeLimit.reset();
  // The connectivity file is read once for the candidates and the probes' time limit.
  Config connect;
  const bool loaded = loadsWithoutFailure(connect, Config::CONNECT);
  candidateList = chooseCandidates(loaded ? &connect : nullptr);
  if (loaded) probeLimit = probeTimeLimit(connect);
  VESK_EXIT(CLASS, METHOD);
}

void ServiceChecker::collectEntries() {
  LocationDefinition location(serviceProvider, true);
  // PREFER_EDGE is read once for every service's list; a base file that cannot be read leaves
  // each list to fail on its own, as it reports it.
  Config base;
  const bool loaded = loadsWithoutFailure(base, Config::BASE);
  const bool preferEdge = loaded && base.getProperty(Config::PREFER_EDGE) == Config::YES;
  for (const std::string& name : serviceNames) {
    Entries& entries = entriesByService[name];
    entries.clear();
    const std::vector<std::string> aliases = loaded ? location.getServiceDestinationAliasList(name, preferEdge)
                                                    : location.getServiceDestinationAliasList(name);
    for (const std::string& alias : aliases) entries.push_back(location.getServiceDestination(alias));
  }
}

std::unique_ptr<CandidatePathList> ServiceChecker::chooseCandidates(Config* connect) const {
  if (proxyKey.empty()) {
    if (connect == nullptr)
      return ConnectivityPriorityManager::choosePath(serviceProvider, &SecurityType::APPL_SPECIFIC, nullptr, {}, false);
    return ConnectivityPriorityManager::choosePath(*connect, serviceProvider, &SecurityType::APPL_SPECIFIC, {}, false);
  }
  const std::string& prefix = Config::CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_;
  if (!startsWith(proxyKey, prefix)) return nullptr;
  if (connect != nullptr) return namedCustomerProxy(*connect, proxyKey.substr(prefix.size()));
  Config reloaded(Config::CONNECT);
  return namedCustomerProxy(reloaded, proxyKey.substr(prefix.size()));
}

// The customer proxy configured under the suffix, whether or not the configuration lets paths
// use it.
std::unique_ptr<CandidatePathList> ServiceChecker::namedCustomerProxy(Config& connect, const std::string& suffix) {
  static const std::string METHOD = "prepareConnectivity()";
  const std::string location = connect.getProperty(Config::CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_ + suffix);
  if (location.empty())
    throwVeskException(CLASS, METHOD, VeskMessage::GenOperationFailed,
                       "Proxy Handle Not Found: " + Config::CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_ + suffix);
  auto candidate = std::make_unique<CandidatePath>(
      PathType::CustomerSuppliedHTTPProxy_,
      leadingNumber(connect.getProperty(Config::CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_ + suffix)));
  candidate->setProxyHost(location);
  candidate->setProxyPort(leadingNumber(connect.getProperty(Config::CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_ + suffix)));
  candidate->setProxyUserid(connect.getProperty(Config::CUSTOMER_SUPPLIED_HTTP_PROXY_USERID_ + suffix));
  candidate->setProxyPasswordHandle(
      connect.getProperty(Config::CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_ + suffix));
  auto list = std::make_unique<CandidatePathList>();
  list->addCandidatePath(std::move(candidate), {});
  return list;
}

bool ServiceChecker::testConnectivity() {
  static const std::string METHOD = "testConnectivity()";
  try {
    prepareConnectivity();
    if (!candidateList) return false;
    const std::chrono::milliseconds limit = probeLimit ? *probeLimit : probeTimeLimit();
    for (const CandidatePath* candidate = candidateList->getFirstCandidatePath(); candidate != nullptr;
         candidate = candidateList->getNextCandidatePath()) {
      VESK_TRACE(INFO, CLASS, METHOD, candidate->toString(), nullptr);
      if (reachesEveryService(*candidate, limit)) return true;
    }
  } catch (...) {
  }
  return false;
}

bool ServiceChecker::reachesEveryService(const CandidatePath& candidate, std::chrono::milliseconds limit) const {
  static const std::string METHOD = "testConnectivity()";
  const bool viaProxy = !candidate.getProxyHost().empty() && candidate.getProxyPort() != 0;
  // Probing such a proxy's destinations directly would say nothing about the proxy.
  if (!viaProxy && candidate.getPathType() != PathType::DirectLANConnect_) {
    VESK_TRACE(DEBUGINFO, CLASS, METHOD, "Proxy host or port not configured", nullptr);
    return false;
  }
  for (const auto& [name, entries] : entriesByService) {
    if (!reachesService(candidate, viaProxy, entries, limit)) {
      VESK_TRACE(DEBUGINFO, CLASS, METHOD, "Can not connect service: " + name, nullptr);
      return false;
    }
  }
  return true;
}

bool ServiceChecker::reachesService(const CandidatePath& candidate, bool viaProxy, const Entries& entries,
                                    std::chrono::milliseconds limit) {
  for (const ConnectionInfoEntry& entry : entries) {
    if (!viaProxy) {
      if (direct(entry, limit)) return true;
      continue;
    }
    const Probe probe = throughProxy(candidate, entry, limit);
    if (probe != Probe::Missed) return probe == Probe::Reached;
  }
  return false;
}

ServiceChecker::Probe ServiceChecker::throughProxy(const CandidatePath& candidate, const ConnectionInfoEntry& entry,
                                                   std::chrono::milliseconds limit) {
  static const std::string METHOD = "testConnectivity()";
  // A host of the provider file goes into the proxy's request line: text that is no host name
  // could add to the request, so the entry is passed over.
  if (!isHostText(entry.getXHostName())) {
    VESK_TRACE(DEBUGINFO, CLASS, METHOD, "Not a host name", nullptr);
    return Probe::Missed;
  }
  const ProxyCredentials credentials = ConnectivitySecurityManager::getClientProxyCredentials(
      candidate.getProxyUserid(), candidate.getProxyPasswordHandle());
  const std::string request =
      assembleProxyRequest(entry.getXHostName(), entry.getXPort(), credentials.getUserID(), credentials.getPassword());
  const std::string proxyHost = candidate.getProxyHost();
  VESK_TRACE(INFO, CLASS, METHOD, "proxy host: " + proxyHost, nullptr);
  std::string address = getIPByHostName(proxyHost);
  VESK_TRACE(INFO, CLASS, METHOD, "proxy ip: " + address, nullptr);
  if (address.empty()) {
    if (!isBracketed(proxyHost)) return Probe::GiveUp;
    address = proxyHost;
  }
  return testSockConnect(address, candidate.getProxyPort(), request, limit) ? Probe::Reached : Probe::Missed;
}

// The host's address first, then the file's address when the file gives another one.
bool ServiceChecker::direct(const ConnectionInfoEntry& entry, std::chrono::milliseconds limit) {
  const std::string fileAddress = entry.getXIPAddress();
  std::string address = getIPByHostName(entry.getXHostName());
  if (address.empty()) address = fileAddress;
  if (testSockConnect(address, entry.getXPort(), "", limit)) return true;
  return !fileAddress.empty() && fileAddress != address && testSockConnect(fileAddress, entry.getXPort(), "", limit);
}

}  // namespace veskl
