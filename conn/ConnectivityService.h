// The entry by which the host and the library open a connectivity path to a service provider's
// destination, named by alias or by URL, with the checks of the request, the transport choice
// and the alias names of the provider file. Static operations only; they keep no state, so any
// number of threads may call them at once, each with its own configuration object.
#pragma once

#include <string>
#include <vector>

#include "cmn/VeskExport.h"
#include "conn/ConnectionInfoEntry.h"
#include "conn/ConnectivityPath.h"
#include "conn/URL.h"

namespace veskl {

class Config;
class LocationDefinition;
class SecurityType;

class VESK_EXPORT ConnectivityService {
 public:
  static const std::string CLASSNAME;

  // Alias names of the provider file's service destinations.
  static const std::string Profile;
  static const std::string Profile_1;
  static const std::string Profile_2;
  static const std::string SP_Config;
  static const std::string SP_Config_1;
  static const std::string Update_Order;
  static const std::string Update_Order_1;
  static const std::string Update_Order_2;
  static const std::string Problem_Report;
  static const std::string Problem_Report_1;
  static const std::string Problem_Report_2;
  static const std::string Status_Report;
  static const std::string Status_Report_1;
  static const std::string Status_Report_2;
  static const std::string Inventory_Report;
  static const std::string Inventory_Report_1;
  static const std::string Inventory_Report_2;

  ConnectivityService() = delete;

  // The open operations throw VeskException only; "" names the default provider. The path
  // borrows the security type, which must be one of SecurityType's static instances.
  static ConnectivityPath openPath(std::string serviceProvider, std::string serviceDestinationAlias);
  static ConnectivityPath openPath(std::string serviceProvider, URL serviceDestinationURL);
  static ConnectivityPath openPath(std::string serviceProvider, URL serviceDestinationURL,
                                   bool updateServiceProviderFile);
  static ConnectivityPath openPath(std::string serviceProvider, const SecurityType* securityParm, long dataEstimate,
                                   int priority, int timeout, std::string serviceDestinationAlias);
  // Retries once with the host name of a literal IPv4 host when the URL is not registered.
  static ConnectivityPath openPath(std::string serviceProvider, const SecurityType* securityParm, long dataEstimate,
                                   int priority, bool destRegRequired, int timeout, URL serviceDestinationURL);
  // The common body; its failures pass out as they are raised.
  static ConnectivityPath openPathImpl(std::string serviceProvider, const SecurityType* securityParm, long dataEstimate,
                                       int priority, bool destRegRequired, int timeout, URL serviceDestinationURL,
                                       std::string serviceDestinationAlias, bool forceProxyUsage,
                                       bool updateServiceProviderFile);
  // A path holds no connection: nothing to release, and the caller still owns the object.
  static void closePath(ConnectivityPath* path);

  // The provider's aliases that begin with the prefix; every failure is ConnPermanentError.
  static std::vector<std::string> getServiceDestinationAliasList(std::string serviceProvider,
                                                                 std::string serviceDestinationAliasPrefix);

  // Checks of one parameter each; ConnNullParameter or ConnNotValidParameter with a detail.
  static void validateServiceDestinationURL(URL url);
  static void validateTimeout(int timeout);
  static void validateDataEstimate(long dataEstimate);
  static void validateSecurityParm(const SecurityType* securityParm);
  // An empty name always passes.
  static void validateServiceProvider(Config* config, std::string serviceProvider);
  // The request against the connectivity and provider policies; returns the security type in force.
  static const SecurityType* validateOpenPath(ConnectionInfoEntry entry, const LocationDefinition* locationDefinition,
                                              URL url, const SecurityType* securityParm, bool destRegRequired,
                                              Config* config);
  // The entry's first transport that the security type and SUPT_TRANSPORT_HTTPS allow, spelled as
  // the entry spells it; "" when none.
  static std::string selectTransport(const ConnectionInfoEntry* entry, const SecurityType* securityParm,
                                     Config* config);

 private:
  static void failParameter(const std::string& methodName, int id, const std::string& detail);
};

}  // namespace veskl
