// Where one web service of one service provider can be reached: the service's alias names in
// the provider file, the ordered destination list built from them (initial calls), the target
// URIs the service layer sets (midstream calls), per-entry faulted and failed flags, and the
// one connectivity path all calls travel over. Before every attempt it prepares the SOAP
// context (place, proxy settings, endpoint) and fails over to the next place and, when every
// place has faulted, to the path's next candidate path.
// Every operation on the destination state or the path runs under the object's recursive
// lock, so threads sharing one object take turns. The process-wide list of failed host names
// is guarded by staticLock_, taken inside the object's lock and never the other way round.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cmn/LockWrapper.h"
#include "cmn/VeskExport.h"
#include "conn/ConnectivityPath.h"
#include "conn/URL.h"

struct soap;
struct SOAP_ENV__Fault;

namespace veskl {

class VESK_EXPORT ServiceDestination {
 public:
  // The path is copied, not kept; without one a path is opened for the first alias.
  ServiceDestination(std::string serviceProvider, std::string service, ConnectivityPath* path);
  // The companion for the profile service; used by the main constructor only.
  ServiceDestination(std::string serviceProvider, std::vector<ConnectivityPath> paths);
  // Deletes the companion; the path is not closed (its owner calls closeConnectivityPath).
  ~ServiceDestination();
  ServiceDestination(const ServiceDestination&) = delete;
  ServiceDestination& operator=(const ServiceDestination&) = delete;

  ServiceDestination* getProfileServiceDestination() const { return profileServiceDestination; }
  ConnectivityPath getConnectivityPath() const;
  // What a copy of the path would answer, without making one.
  std::string getPathServiceProviderName() const;
  PathType getCurrentPathType() const;
  void setTargetUris(std::vector<std::string> uris);

  void createDestinationList();
  // count, capped by DESTINATION_MAXIMUM when that is a number from 1 below count.
  int retrieveDestinationMaximum(int count);
  bool allFailed() const;
  bool allUriFailed() const;
  bool advanceCurrentDestination();
  bool advanceCurrentUri();

  static void addFailedHostname(std::string host);
  static void removeSuccessfulHostname(std::string host);

  // Choose the attempt's place (moving on from the current one when a fault is given), apply
  // the path's proxy and time-outs and write the endpoint (at most 1023 characters) into the
  // context. Only https places are used: calls carry the client's credentials.
  void prepareInitialWebServiceCall(soap* context, const SOAP_ENV__Fault* fault);
  void prepareMidstreamWebServiceCall(soap* context, const SOAP_ENV__Fault* fault);
  void addServiceDestination(soap* context, const SOAP_ENV__Fault* fault);
  void addMidstreamDestination(const SOAP_ENV__Fault* fault);
  void prepareConnectivityPath();
  void closeConnectivityPath();
  void traceConnectivityPath();

  // What the tests and the service layer read.
  std::vector<URL> getDestinations() const;
  std::vector<std::string> getTargetUris() const;
  uint64_t getCurrentDestination() const;
  uint64_t getCurrentUri() const;
  std::vector<std::string> getAliasList() const { return aliasList; }
  std::string getServiceProviderName() const { return serviceProviderName; }
  bool isPathOpen() const { return pathOpen; }
  static std::vector<std::string> getFailedHostnames();

  static const std::string CLASS;
  static std::vector<std::string> failedHostnameList;
  static LockWrapper staticLock_;

 private:
  void init(std::string serviceProvider, std::string service);
  // The place of the next attempt, moving on from the current one when a fault is given.
  void chooseInitialPlace(soap* context, const SOAP_ENV__Fault* fault);
  void chooseMidstreamPlace(const SOAP_ENV__Fault* fault);
  // A fault without target URIs, where the path's own URL is the one place.
  void moveOnFromPathUrl(const SOAP_ENV__Fault* fault);
  // One refused or skipped place: its failed flag, then the next one; false when none is left.
  bool markFailedAndAdvance(std::vector<bool>& failed, uint64_t index, bool initial);
  // Whether the place may carry credentials; a WARNING line names one that may not.
  static bool carriesCredentialsSafely(const URL& url);
  void writeEndpoint(soap* context) const;
  ConnectivityPath& path() { return connectivityPaths.front(); }
  const ConnectivityPath& path() const { return connectivityPaths.front(); }

  std::string serviceProviderName;
  std::vector<std::string> aliasList;
  std::vector<URL> destinations;
  std::vector<bool> destinationFaulted;
  std::vector<bool> destinationFailed;
  uint64_t currentDestination = 0;
  std::vector<ConnectivityPath> connectivityPaths;
  ServiceDestination* profileServiceDestination = nullptr;
  std::unique_ptr<ServiceDestination> companion_;
  std::vector<std::string> targetUris;
  uint64_t currentUri = 0;
  std::vector<bool> uriFaulted;
  std::vector<bool> uriFailed;
  // A midstream attempt without target URIs has faulted since they were last set.
  bool pathUrlFaulted = false;
  bool pathOpen = false;
  mutable LockWrapper lock;
};

}  // namespace veskl
