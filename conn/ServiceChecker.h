// Tells the host, before it relies on them, whether a service provider's services can be reached
// from this machine: directly or through the HTTP proxies of the connectivity configuration, or
// through one named customer-supplied proxy. The candidate paths are tried in priority order; one
// passes when every service has an entry of the provider file that answers over it (a completed
// TCP connection, or a proxy that grants an HTTP CONNECT tunnel). No service request is made and
// no TLS is spoken; each probe ends within the connect time-out of the connectivity file.
// A checker is used by one thread at a time; separate checkers may run at once.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cmn/VeskExport.h"
#include "conn/ConnectionInfoEntry.h"

namespace veskl {

class CandidatePath;
class CandidatePathList;
class Config;

class VESK_EXPORT ServiceChecker {
 public:
  // An empty provider means the default one. serviceNames are prefixes of the provider file's
  // service destination aliases. proxyKey "" tests every configured candidate,
  // "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_" + suffix only the customer proxy of that suffix,
  // any other text none.
  ServiceChecker(std::string serviceProvider, std::vector<std::string> serviceNames, std::string proxyKey);
  ~ServiceChecker();
  ServiceChecker(const ServiceChecker&) = delete;
  ServiceChecker& operator=(const ServiceChecker&) = delete;

  // Brings the provider file up to date when it is due (with an updater of the checker's own),
  // reads every service's entries from it and builds the candidates to test. Throws
  // VeskException.
  void prepareConnectivity();
  // True when some candidate reaches every service. Prepares again on every call; never throws.
  bool testConnectivity();

  static const std::string CLASS;

 private:
  using Entries = std::vector<ConnectionInfoEntry>;
  enum class Probe { Reached, Missed, GiveUp };

  void collectEntries();
  std::unique_ptr<CandidatePathList> chooseCandidates(Config* connect) const;
  static std::unique_ptr<CandidatePathList> namedCustomerProxy(Config& connect, const std::string& suffix);
  bool reachesEveryService(const CandidatePath& candidate, std::chrono::milliseconds limit) const;
  static bool reachesService(const CandidatePath& candidate, bool viaProxy, const Entries& entries,
                             std::chrono::milliseconds limit);
  static Probe throughProxy(const CandidatePath& candidate, const ConnectionInfoEntry& entry,
                            std::chrono::milliseconds limit);
  static bool direct(const ConnectionInfoEntry& entry, std::chrono::milliseconds limit);

  std::string serviceProvider;
  std::vector<std::string> serviceNames;
  std::string proxyKey;
  std::map<std::string, Entries> entriesByService;
  std::unique_ptr<CandidatePathList> candidateList;
  // The probe time limit read with the candidates; empty when the preparation could not read it.
  std::optional<std::chrono::milliseconds> probeLimit;
};

}  // namespace veskl
