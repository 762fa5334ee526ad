#include "conn/ConnectivityPriorityManager.h"

#include <cstdint>
#include <utility>

#include "cmn/Config.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "conn/DestinationEntry.h"
#include "conn/LocationDefinition.h"
#include "conn/SecurityType.h"

namespace veskl {

const std::string ConnectivityPriorityManager::CLASS = "veskl::ConnectivityPriorityManager";

namespace {

const std::string METHOD = "choosePath()";
const std::string GLOBAL;

// Decimal with an optional sign; no digits read as 0; narrowed to 32 bits.
int readNumber(const std::string& text) { return static_cast<int32_t>(ato64(text)); }

bool isYes(const std::string& value) { return value == Config::YES; }

std::string indexed(const std::string& key, int index) { return key + std::to_string(index); }

void traceParameters(const std::string& serviceProvider, const SecurityType* securityType,
                     const LocationDefinition* locationDefinition, const std::vector<DestinationEntry*>& destinations,
                     bool proxyRequired) {
  if (!traceEnabled(TraceLevel::INFO)) return;
  VESK_TRACE(INFO, ConnectivityPriorityManager::CLASS, METHOD,
             "\n=== choosePath() Parameters " + std::string(41, '=') +
                 "\nService provider.........: " + serviceProvider +
                 "\nSecurity type............: " + (securityType == nullptr ? "" : securityType->toString()) +
                 "\nDestinationEntry count...: " + std::to_string(destinations.size()) +
                 "\nProxy required...........: " + (proxyRequired ? "true" : "false"),
             nullptr);
  for (const DestinationEntry* destination : destinations)
    if (destination != nullptr)
      VESK_TRACE(INFO, ConnectivityPriorityManager::CLASS, METHOD, destination->toString(), nullptr);
  if (locationDefinition != nullptr)
    VESK_TRACE(INFO, ConnectivityPriorityManager::CLASS, METHOD, locationDefinition->toString(), nullptr);
}

// The keys of one kind of proxy; provider is "" for the customer-supplied ones.
struct ProxyKeys {
  const PathType& type;
  const std::string& provider;
  const std::string& location;
  const std::string& priority;
  const std::string& defaultPriority;
  const std::string& port;
  const std::string& userid;
  const std::string& passwordHandle;
};

// Every index up to listSize; an index without a location is a gap, not the end. Only the
// indices that have a location key are visited, so a huge size costs nothing more.
void addProxies(Config* config, const ProxyKeys& keys, int listSize, CandidatePathList* list,
                const std::vector<DestinationEntry*>& destinations) {
  for (const int i : config->presentIndexes(keys.provider, keys.location, listSize)) {
    const std::string location = config->getProperty(keys.provider, indexed(keys.location, i));
    if (location.empty()) continue;
    const int priority =
        readNumber(config->getProperty(keys.provider, indexed(keys.priority, i), keys.defaultPriority));
    auto candidate = std::make_unique<CandidatePath>(keys.type, priority);
    candidate->setProxyHost(location);
    candidate->setProxyPort(readNumber(config->getProperty(keys.provider, indexed(keys.port, i))));
    candidate->setProxyUserid(config->getProperty(keys.provider, indexed(keys.userid, i)));
    candidate->setProxyPasswordHandle(config->getProperty(keys.provider, indexed(keys.passwordHandle, i)));
    list->addCandidatePath(std::move(candidate), destinations);
  }
}

}  // namespace

std::unique_ptr<CandidatePathList> ConnectivityPriorityManager::choosePath(std::string serviceProvider,
                                                                           const SecurityType* securityType,
                                                                           const LocationDefinition* locationDefinition,
                                                                           std::vector<DestinationEntry*> destinations,
                                                                           bool proxyRequired) {
  traceParameters(serviceProvider, securityType, locationDefinition, destinations, proxyRequired);
  Config config;
  if (!traceVeskFailures(TraceLevel::SEVERE, CLASS, METHOD, "Exception loading config file",
                         [&] { config.load(Config::CONNECT, false); }))
    return std::make_unique<CandidatePathList>();
  return chooseFrom(config, std::move(serviceProvider), destinations, proxyRequired);
}

std::unique_ptr<CandidatePathList> ConnectivityPriorityManager::choosePath(Config& connect, std::string serviceProvider,
                                                                           const SecurityType* securityType,
                                                                           std::vector<DestinationEntry*> destinations,
                                                                           bool proxyRequired) {
  traceParameters(serviceProvider, securityType, nullptr, destinations, proxyRequired);
  return chooseFrom(connect, std::move(serviceProvider), destinations, proxyRequired);
}

std::unique_ptr<CandidatePathList> ConnectivityPriorityManager::chooseFrom(
    Config& config, std::string serviceProvider, const std::vector<DestinationEntry*>& destinations,
    bool proxyRequired) {
  if (serviceProvider.empty()) serviceProvider = Config::SP_DRAVIK;
  auto list = std::make_unique<CandidatePathList>();
  // No upper limit: every index up to the size is tried; an empty size reads as 0.
  const int listSize = readNumber(config.getProperty(Config::MAX_CONNECTIVITY_CFG_LIST_SIZE));
  // A VeskException ends its step only; what the step added stays.
  traceVeskFailures(TraceLevel::SEVERE, CLASS, METHOD, "Exception reading Direct LAN Connect config", [&] {
    if (!proxyRequired) addDirectLanCandidate(&config, list.get(), destinations);
  });
  traceVeskFailures(TraceLevel::SEVERE, CLASS, METHOD, "Exception reading Customer Supplied HTTP Proxy config",
                    [&] { addCustomerProxies(&config, listSize, list.get(), destinations); });
  traceVeskFailures(TraceLevel::SEVERE, CLASS, METHOD, "Exception reading Service Provider Scoped HTTP Proxy config",
                    [&] { addProviderProxies(&config, serviceProvider, listSize, list.get(), destinations); });
  VESK_TRACE(INFO, CLASS, METHOD, list->toString(), nullptr);
  return list;
}

void ConnectivityPriorityManager::addDirectLanCandidate(Config* config, CandidatePathList* list,
                                                        const std::vector<DestinationEntry*>& destinations) {
  if (!isYes(config->getProperty(Config::DIRECT_LAN_CONNECT_ALLOWED))) return;
  if (!isYes(config->getProperty(Config::DIRECT_LAN_CONNECT_ENABLED))) return;
  const int priority = readNumber(config->getProperty(GLOBAL, Config::DIRECT_LAN_CONNECT_PRIORITY, "10"));
  list->addCandidatePath(std::make_unique<CandidatePath>(PathType::DirectLANConnect_, priority), destinations);
}

void ConnectivityPriorityManager::addCustomerProxies(Config* config, int listSize, CandidatePathList* list,
                                                     const std::vector<DestinationEntry*>& destinations) {
  if (!isYes(config->getProperty(Config::HTTP_PROXY_CONNECT_ALLOWED))) return;
  if (!isYes(config->getProperty(Config::CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED))) return;
  const ProxyKeys keys{PathType::CustomerSuppliedHTTPProxy_,
                       GLOBAL,
                       Config::CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_,
                       Config::CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_,
                       GLOBAL,
                       Config::CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_,
                       Config::CUSTOMER_SUPPLIED_HTTP_PROXY_USERID_,
                       Config::CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_};
  addProxies(config, keys, listSize, list, destinations);
}

void ConnectivityPriorityManager::addProviderProxies(Config* config, const std::string& provider, int listSize,
                                                     CandidatePathList* list,
                                                     const std::vector<DestinationEntry*>& destinations) {
  static const std::string DEFAULT_PRIORITY = "30";
  if (!isYes(config->getProperty(Config::HTTP_PROXY_CONNECT_ALLOWED))) return;
  if (!isYes(config->getProperty(provider, Config::SP_SCOPED_HTTP_PROXY_ENABLED, Config::NO))) return;
  const ProxyKeys keys{PathType::SPScopedHTTPProxy_,
                       provider,
                       Config::SP_SCOPED_HTTP_PROXY_LOCATION_,
                       Config::SP_SCOPED_HTTP_PROXY_PROVIDER_PRIORITY_,
                       DEFAULT_PRIORITY,
                       Config::SP_SCOPED_HTTP_PROXY_PORT_,
                       Config::SP_SCOPED_HTTP_PROXY_USERID_,
                       Config::SP_SCOPED_HTTP_PROXY_PASSWORD_HANDLE_};
  addProxies(config, keys, listSize, list, destinations);
}

}  // namespace veskl
