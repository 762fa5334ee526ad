// Turns the connectivity configuration into the candidate paths to one service provider: at
// most one direct LAN candidate, the customer-supplied proxies and the provider's own proxies,
// added in that order and kept sorted by priority. It reads the configuration only: no
// connection is made and no name is resolved. Stateless; calls on several threads are
// independent (each loads its own Config).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "conn/CandidatePathList.h"

namespace veskl {

class Config;
class DestinationEntry;
class LocationDefinition;
class SecurityType;

class ConnectivityPriorityManager {
 public:
  // Never null, possibly empty; the cursor stands on the first candidate. An empty provider
  // means the default one. securityType must not be null; it, the location definition (may be
  // null) and the destinations are only traced. proxyRequired leaves the direct LAN candidate
  // out. A configuration that cannot be loaded gives the empty list.
  static std::unique_ptr<CandidatePathList> choosePath(std::string serviceProvider, const SecurityType* securityType,
                                                       const LocationDefinition* locationDefinition,
                                                       std::vector<DestinationEntry*> destinations, bool proxyRequired);

  // The same over a connectivity configuration the caller has loaded, without a location
  // definition.
  static std::unique_ptr<CandidatePathList> choosePath(Config& connect, std::string serviceProvider,
                                                       const SecurityType* securityType,
                                                       std::vector<DestinationEntry*> destinations, bool proxyRequired);

  static const std::string CLASS;

 private:
  static std::unique_ptr<CandidatePathList> chooseFrom(Config& config, std::string serviceProvider,
                                                       const std::vector<DestinationEntry*>& destinations,
                                                       bool proxyRequired);
  static void addDirectLanCandidate(Config* config, CandidatePathList* list,
                                    const std::vector<DestinationEntry*>& destinations);
  static void addCustomerProxies(Config* config, int listSize, CandidatePathList* list,
                                 const std::vector<DestinationEntry*>& destinations);
  static void addProviderProxies(Config* config, const std::string& provider, int listSize, CandidatePathList* list,
                                 const std::vector<DestinationEntry*>& destinations);
};

}  // namespace veskl
