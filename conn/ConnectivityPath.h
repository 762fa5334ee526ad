// The route to one service destination of one service provider over the first usable
// candidate path of the connectivity configuration (direct LAN or an HTTP proxy). It holds no
// connection: building it chooses and checks a candidate without touching the network, and
// after a failed request getNextAvailablePath moves it to another candidate.
// A path is a value: every copy owns its own members and shares only the borrowed pointer to
// a static SecurityType, so copies may live on different threads; one object is used by one
// thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cmn/VeskExport.h"
#include "conn/CandidatePath.h"
#include "conn/URL.h"

struct soap;

namespace veskl {

class CandidatePathList;
class Config;
class ConnectionInfoEntry;
class DestinationEntry;
class HttpConnect;
class LocationDefinition;
class SecurityType;

class VESK_EXPORT ConnectivityPath {
 public:
  // destination, config and locationDefinition are copied and must not be null;
  // connectionInfoEntry may be null. Without forceProxyUsage the candidates are chosen and the
  // first that passes its check is set up; none fails with ConnPathNotAvailable.
  ConnectivityPath(std::string serviceProvider, const SecurityType* securityParm, int64_t dataEstimate, int priority,
                   int timeout, const DestinationEntry* destination, std::string serviceDestinationAlias,
                   bool forceProxyUsage, const Config* config, const LocationDefinition* locationDefinition,
                   const ConnectionInfoEntry* connectionInfoEntry);
  // The copy builds its location definition anew from the provider's local file (made from
  // the downloaded one when missing) and fails as that does; the parsed entries are taken
  // over while that file is unchanged.
  ConnectivityPath(const ConnectivityPath& other);
  // Copies first, then replaces this path's members; a failed copy leaves this path unchanged.
  ConnectivityPath& operator=(const ConnectivityPath& other);
  // A moved-from path may only be destroyed or assigned to.
  ConnectivityPath(ConnectivityPath&& other) noexcept;
  ConnectivityPath& operator=(ConnectivityPath&& other) noexcept;
  ~ConnectivityPath();

  std::string getServiceProviderName() const { return serviceProvider; }
  // The destination's URL, else its address form; the empty URL without a destination.
  URL getURL() const;
  PathType getCurrentPathType() const { return currentPath.getPathType(); }
  std::string getProxyHostName() const { return currentPath.getProxyHost(); }
  int getProxyPortNumber() const { return currentPath.getProxyPort(); }
  std::string getProxyUserid() const { return currentPath.getProxyUserid(); }
  // The handle under which the secure store keeps the proxy password, never the password:
  // the platform extension's retrieveSecurely gives the password for it.
  std::string getProxyPassword() const { return currentPath.getProxyPasswordHandle(); }
  std::string getProxyIPAddress() const { return proxyIPAddress; }

  // For the host; each replaces its field and changes nothing else.
  void setServiceProvider(std::string value) { serviceProvider = std::move(value); }
  void setSecurityParm(const SecurityType* value) { securityParm = value; }
  void setDataEstimate(int64_t value) { dataEstimate = value; }
  void setPriority(int value) { priority = value; }
  void setTimeout(int value) { timeout = value; }
  void setForceProxyUsage(bool value) { forceProxyUsage = value; }
  void setServiceDestinationAlias(std::string value) { serviceDestinationAlias = std::move(value); }
  void setProxyIPAddress(std::string value) { proxyIPAddress = std::move(value); }

  // Does nothing: the path holds no connection.
  void cleanupPath() {}

  // Chooses the candidates again and sets up the first one this path has not tried; unless
  // newOnly, then tried ones other than the current one, in PATH_ESTABLISHMENT_RETRIES + 1
  // rounds (5 when that is not a positive number). resetDestinations first reduces the
  // destination list to the current destination. timeout has no effect. Fails with
  // ConnPathNotAvailable; the current destination never changes.
  void getNextAvailablePath(bool newOnly, int timeout, bool resetDestinations);
  void getNextAvailablePath(bool newOnly, int timeout);
  void processGetNextAvailablePath(bool newOnly, int timeout, bool resetDestinations);

  // Makes the candidate the current one and records it as tried, then checks that a proxy
  // candidate has a host and a port; throws ConnPathPermanentError when not. destination may
  // be null and is not used.
  void setupPath(const CandidatePath* candidate, const DestinationEntry* destination);
  // Sets up the first candidate of the list that passes; records a copy of destination then.
  bool runSetupPathLoop(const DestinationEntry* destination, CandidatePathList* candidates);
  bool runGetPathLoop(CandidatePathList* candidates, bool newOnly);
  // Same type, and for a proxy the same host and port (exact texts).
  static bool comparePath(const CandidatePath* a, const CandidatePath* b);
  bool testUsedPath(const CandidatePath* candidate) const;

  // What the transports and the destination operations read.
  bool isUseProxy() const { return useProxy; }
  const std::vector<CandidatePath>& getTriedPaths() const { return triedPaths; }
  const CandidatePath& getCurrentPath() const { return currentPath; }
  std::size_t getDestinationCount() const { return destinations.size(); }
  // The recorded destinations, in order; the entries stay the path's.
  std::vector<const DestinationEntry*> getDestinations() const;

  // Writes the proxy and time-out settings of the candidate in use into a SOAP context; null
  // is ignored. The proxy texts it stores are arrays the context's owner frees with delete[].
  void prepareWebServiceTransport(soap* context) const;
#ifdef VESK_INTERNAL_API
  // The HTTP connection of the URL (the current destination for "") over the candidate in use.
  HttpConnect prepareHttpTransport(std::string url) const;
#endif

  // Makes another destination the current one over the same candidate path, recording it
  // unless its host text is recorded already; a failure leaves the path as it was.
  void addDestination(std::string serviceDestinationAlias);
  void addDestination(URL serviceDestinationURL);
  void addDestination(URL serviceDestinationURL, const SecurityType* securityType);
  void addDestination(std::string serviceDestinationAlias, const SecurityType* securityType);

  static const std::string CLASS;

 private:
  // securityType only reaches the trace; the path's own type chooses an alias's transport.
  void processAddDestination(const URL& serviceDestinationURL, const std::string& serviceDestinationAlias,
                             const SecurityType* securityType);
  struct Blank {};
  explicit ConnectivityPath(Blank);
  void copyFrom(const ConnectivityPath& other);
  std::vector<DestinationEntry*> destinationPointers() const;
  bool proxyRequired() const;
  int retryLimit() const;

  std::string serviceProvider;
  const SecurityType* securityParm = nullptr;
  int64_t dataEstimate = 0;
  int priority = 0;
  int timeout = 0;
  std::unique_ptr<DestinationEntry> destination;
  std::string serviceDestinationAlias;
  bool forceProxyUsage = false;
  bool useProxy = false;
  std::string proxyIPAddress;
  CandidatePath currentPath;
  std::vector<CandidatePath> triedPaths;
  std::vector<std::unique_ptr<DestinationEntry>> destinations;
  std::unique_ptr<LocationDefinition> locationDefinition;
  std::unique_ptr<ConnectionInfoEntry> connectionInfoEntry;
  std::unique_ptr<Config> config;
};

}  // namespace veskl
