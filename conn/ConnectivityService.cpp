#include "conn/ConnectivityService.h"

#include <exception>

#include "cmn/Config.h"
#include "cmn/TextUtil.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "conn/DestinationEntry.h"
#include "conn/LocationDefinition.h"
#include "conn/Messages.h"
#include "conn/SecurityType.h"
#include "conn/ServiceProviderUpdater.h"

namespace veskl {

const std::string ConnectivityService::CLASSNAME = "veskl::ConnectivityService";

const std::string ConnectivityService::Profile = "Profile";
const std::string ConnectivityService::Profile_1 = "Profile_1";
const std::string ConnectivityService::Profile_2 = "Profile_2";
const std::string ConnectivityService::SP_Config = "SP_Config";
const std::string ConnectivityService::SP_Config_1 = "SP_Config_1";
const std::string ConnectivityService::Update_Order = "Update_Order";
const std::string ConnectivityService::Update_Order_1 = "Update_Order_1";
const std::string ConnectivityService::Update_Order_2 = "Update_Order_2";
const std::string ConnectivityService::Problem_Report = "Problem_Report";
const std::string ConnectivityService::Problem_Report_1 = "Problem_Report_1";
const std::string ConnectivityService::Problem_Report_2 = "Problem_Report_2";
const std::string ConnectivityService::Status_Report = "Status_Report";
const std::string ConnectivityService::Status_Report_1 = "Status_Report_1";
const std::string ConnectivityService::Status_Report_2 = "Status_Report_2";
const std::string ConnectivityService::Inventory_Report = "Inventory_Report";
const std::string ConnectivityService::Inventory_Report_1 = "Inventory_Report_1";
const std::string ConnectivityService::Inventory_Report_2 = "Inventory_Report_2";

namespace {

constexpr long DEFAULT_DATA_ESTIMATE = -1;
constexpr int DEFAULT_PRIORITY = 50;
constexpr int DEFAULT_TIMEOUT = 0;
const std::string HTTPS = "https";

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Raises id with its connectivity sentence as text, after a SEVERE line.
[[noreturn]] void fail(const std::string& methodName, int id) {
  throwVeskException(ConnectivityService::CLASSNAME, methodName, id, Messages::getString(id));
}

// For use inside catch (...): what is not a VeskException becomes ConnPermanentError without cause.
[[noreturn]] void rethrowAsPermanentError(const std::string& methodName) {
  rethrowAsVesk(ConnectivityService::CLASSNAME, methodName, VeskMessage::ConnPermanentError,
                Messages::getString(VeskMessage::ConnPermanentError));
}

// The URL with another host, without its query.
URL withHost(const URL& url, const std::string& host) {
  std::string text = url.getProtocol() + "://" + host;
  if (url.getPort() != -1) text += ":" + std::to_string(url.getPort());
  return URL(text + url.getPath());
}

// Writes the EXIT line when the scope ends by a return, not by an exception.
class ExitLine {
 public:
  explicit ExitLine(const std::string& methodName) : methodName_(methodName), exceptions_(std::uncaught_exceptions()) {}
  ~ExitLine() {
    if (std::uncaught_exceptions() > exceptions_) return;
    try {
      VESK_EXIT(ConnectivityService::CLASSNAME, methodName_);
    } catch (...) {
      // A trace line that cannot be written must not end the process.
    }
  }
  ExitLine(const ExitLine&) = delete;
  ExitLine& operator=(const ExitLine&) = delete;

 private:
  const std::string& methodName_;
  const int exceptions_;
};

// The frame of the open overloads: ENTRY and EXIT lines, and only VeskException leaves.
template <typename Body>
ConnectivityPath guardedOpen(Body&& body) {
  static const std::string METHOD = "openPath()";
  VESK_ENTRY(ConnectivityService::CLASSNAME, METHOD);
  const ExitLine exit(METHOD);
  return mapForeignExceptions(ConnectivityService::CLASSNAME, METHOD, VeskMessage::ConnPermanentError,
                              Messages::getString(VeskMessage::ConnPermanentError), body);
}

std::string openPathInput(const std::string& serviceProvider, const SecurityType* securityParm, long dataEstimate,
                          int priority, bool destRegRequired, int timeout, const URL& url, const std::string& alias) {
  return "OpenPath input:  \nserviceProvider..........: " + serviceProvider +
         "\nsecurityParm.............: " + securityParm->toString() +
         "\ndataEstimate.............: " + std::to_string(dataEstimate) +
         "\npriority.................: " + std::to_string(priority) +
         "\ndestRegRequired..........: " + (destRegRequired ? "1" : "0") +
         "\ntimeout..................: " + std::to_string(timeout) + "\nserviceDestinationURL....: " + url.toString() +
         "\nserviceDestinationAlias..: " + alias;
}

}  // namespace

ConnectivityPath ConnectivityService::openPath(std::string serviceProvider, std::string serviceDestinationAlias) {
  return guardedOpen([&] {
    return openPathImpl(std::move(serviceProvider), &SecurityType::APPL_SPECIFIC, DEFAULT_DATA_ESTIMATE,
                        DEFAULT_PRIORITY, false, DEFAULT_TIMEOUT, URL(), std::move(serviceDestinationAlias), false,
                        true);
  });
}

ConnectivityPath ConnectivityService::openPath(std::string serviceProvider, URL serviceDestinationURL) {
  return guardedOpen([&] {
    validateServiceDestinationURL(serviceDestinationURL);
    return openPathImpl(std::move(serviceProvider), &SecurityType::APPL_SPECIFIC, DEFAULT_DATA_ESTIMATE,
                        DEFAULT_PRIORITY, false, DEFAULT_TIMEOUT, std::move(serviceDestinationURL), "", false, true);
  });
}

ConnectivityPath ConnectivityService::openPath(std::string serviceProvider, URL serviceDestinationURL,
                                               bool updateServiceProviderFile) {
  return guardedOpen([&] {
    validateServiceDestinationURL(serviceDestinationURL);
    return openPathImpl(std::move(serviceProvider), &SecurityType::APPL_SPECIFIC, DEFAULT_DATA_ESTIMATE,
                        DEFAULT_PRIORITY, false, DEFAULT_TIMEOUT, std::move(serviceDestinationURL), "", false,
                        updateServiceProviderFile);
  });
}

ConnectivityPath ConnectivityService::openPath(std::string serviceProvider, const SecurityType* securityParm,
                                               long dataEstimate, int priority, int timeout,
                                               std::string serviceDestinationAlias) {
  return guardedOpen([&] {
    return openPathImpl(std::move(serviceProvider), securityParm, dataEstimate, priority, false, timeout, URL(),
                        std::move(serviceDestinationAlias), false, true);
  });
}

ConnectivityPath ConnectivityService::openPath(std::string serviceProvider, const SecurityType* securityParm,
                                               long dataEstimate, int priority, bool destRegRequired, int timeout,
                                               URL serviceDestinationURL) {
  static const std::string METHOD = "openPath()";
  VESK_ENTRY(CLASSNAME, METHOD);
  const ExitLine exit(METHOD);
  try {
    validateServiceDestinationURL(serviceDestinationURL);
    return openPathImpl(serviceProvider, securityParm, dataEstimate, priority, destRegRequired, timeout,
                        serviceDestinationURL, "", false, true);
  } catch (VeskException& e) {
    // Failures of the retry leave as they are raised.
    const std::string host = serviceDestinationURL.getHost();
    VESK_TRACE(INFO, CLASSNAME, METHOD, "URL Host:" + host, nullptr);
    // Only a literal IPv4 host may be registered under its name instead.
    if (!e.containsErrorId(VeskMessage::ConnDestinationNotFound) || host.empty() || !isDecimalDigit(host[0])) throw;
    const std::string name =
        toLowerAscii(getHostName(serviceDestinationURL.getHostAddress(), serviceDestinationURL.getPort()));
    if (name.empty() || isDecimalDigit(name[0])) {
      VESK_TRACE(INFO, CLASSNAME, METHOD, "No Hostname found on DNS lookup", nullptr);
      throw;
    }
    VESK_TRACE(INFO, CLASSNAME, METHOD,
               "Try the open path with Host found by DNS lookup of the CONNECT IP; New Host = " + name, nullptr);
    return openPathImpl(std::move(serviceProvider), securityParm, dataEstimate, priority, destRegRequired, timeout,
                        withHost(serviceDestinationURL, name), "", false, true);
  } catch (...) {
    rethrowAsPermanentError(METHOD);
  }
}

ConnectivityPath ConnectivityService::openPathImpl(std::string serviceProvider, const SecurityType* securityParm,
                                                   long dataEstimate, int priority, bool destRegRequired, int timeout,
                                                   URL serviceDestinationURL, std::string serviceDestinationAlias,
                                                   bool forceProxyUsage, bool updateServiceProviderFile) {
  static const std::string METHOD = "openPathImpl()";
  VESK_ENTRY(CLASSNAME, METHOD);
  validateSecurityParm(securityParm);
  VESK_TRACE(INFO, CLASSNAME, METHOD,
             openPathInput(serviceProvider, securityParm, dataEstimate, priority, destRegRequired, timeout,
                           serviceDestinationURL, serviceDestinationAlias),
             nullptr);
  Config config;
  config.load(Config::CONNECT, false);
  validateServiceProvider(&config, serviceProvider);
  validateDataEstimate(dataEstimate);
  validateTimeout(timeout);
  const std::string provider = serviceProvider.empty() ? Config::SP_DRAVIK : serviceProvider;
  // May wait for another thread's update of the same provider's file.
  if (updateServiceProviderFile)
    ServiceProviderUpdater::getServiceProviderUpdater(serviceProvider)->updateIfRequired(false);

  LocationDefinition locationDefinition(provider, true);
  URL url = std::move(serviceDestinationURL);
  ConnectionInfoEntry entry;
  if (url == URL()) {
    entry = locationDefinition.getServiceDestination(serviceDestinationAlias);
    if (entry == ConnectionInfoEntry()) fail(METHOD, VeskMessage::ConnDestinationNotFound);
    const std::string transport = selectTransport(&entry, securityParm, &config);
    if (transport.empty()) fail(METHOD, VeskMessage::ConnInvalidURL);
    url = entry.getURL(transport);
  } else {
    entry = locationDefinition.getServiceDestination(url);
  }
  // The transport above was chosen for the requested type, not for the type in force.
  const SecurityType* inForce =
      validateOpenPath(entry, &locationDefinition, url, securityParm, destRegRequired, &config);
  const DestinationEntry destination(url, &entry);
  ConnectivityPath path(provider, inForce, dataEstimate, priority, timeout, &destination, serviceDestinationAlias,
                        forceProxyUsage, &config, &locationDefinition, &entry);
  VESK_EXIT(CLASSNAME, METHOD);
  return path;
}

void ConnectivityService::closePath(ConnectivityPath*) {
  static const std::string METHOD = "closePath()";
  VESK_ENTRY(CLASSNAME, METHOD);
  VESK_EXIT(CLASSNAME, METHOD);
}

std::vector<std::string> ConnectivityService::getServiceDestinationAliasList(
    std::string serviceProvider, std::string serviceDestinationAliasPrefix) {
  static const std::string METHOD = "getServiceDestinationAliasList()";
  VESK_ENTRY(CLASSNAME, METHOD);
  VESK_TRACE(INFO, CLASSNAME, METHOD, serviceDestinationAliasPrefix, nullptr);
  std::vector<std::string> result;
  try {
    if (serviceProvider.empty()) {
      serviceProvider = Config::SP_DRAVIK;
    } else {
      Config config;
      config.load(Config::CONNECT, false);
      validateServiceProvider(&config, serviceProvider);
    }
    if (serviceDestinationAliasPrefix.empty())
      failParameter(METHOD, VeskMessage::ConnNullParameter, "serviceDestinationAliasPrefix");
    result = LocationDefinition(serviceProvider, true).getServiceDestinationAliasList(serviceDestinationAliasPrefix);
    if (result.empty()) {
      VESK_TRACE(INFO, CLASSNAME, METHOD, "No aliases returned - attempt to update the service provider file", nullptr);
      ServiceProviderUpdater::getServiceProviderUpdater(serviceProvider)->updateIfRequired(true);
      // A new object reads the file again, so a file replaced by the update is seen.
      result = LocationDefinition(serviceProvider, true).getServiceDestinationAliasList(serviceDestinationAliasPrefix);
    }
  } catch (const VeskException& e) {
    const VeskException permanent(VeskMessage::ConnPermanentError, Messages::getString(VeskMessage::ConnPermanentError),
                                  &e);
    VESK_TRACE(SEVERE, CLASSNAME, METHOD, std::string(), &permanent);
    throw permanent;
  } catch (...) {
    fail(METHOD, VeskMessage::ConnPermanentError);
  }
  VESK_EXIT(CLASSNAME, METHOD);
  return result;
}

void ConnectivityService::failParameter(const std::string& methodName, int id, const std::string& detail) {
  throwVeskException(CLASSNAME, methodName, id, Messages::getString(id) + detail);
}

void ConnectivityService::validateServiceDestinationURL(URL url) {
  static const std::string METHOD = "validateServiceDestinationURL()";
  if (url == URL())
    failParameter(METHOD, VeskMessage::ConnNotValidParameter, "serviceDestinationURL:" + url.toString());
}

void ConnectivityService::validateTimeout(int timeout) {
  static const std::string METHOD = "validateTimeout()";
  if (timeout < 0) failParameter(METHOD, VeskMessage::ConnNotValidParameter, "timeout:" + std::to_string(timeout));
}

void ConnectivityService::validateDataEstimate(long dataEstimate) {
  static const std::string METHOD = "validateDataEstimate()";
  if (dataEstimate < -1)
    failParameter(METHOD, VeskMessage::ConnNotValidParameter, "dataEstimate:" + std::to_string(dataEstimate));
}

void ConnectivityService::validateSecurityParm(const SecurityType* securityParm) {
  static const std::string METHOD = "validateSecurityParm()";
  if (securityParm == nullptr) failParameter(METHOD, VeskMessage::ConnNullParameter, "security type");
  try {
    securityParm->getValue();
  } catch (...) {
    failParameter(METHOD, VeskMessage::ConnNotValidParameter, "security type");
  }
}

void ConnectivityService::validateServiceProvider(Config* config, std::string serviceProvider) {
  static const std::string METHOD = "validateServiceProvider()";
  if (!serviceProvider.empty() && !config->serviceProviderExists(serviceProvider))
    failParameter(METHOD, VeskMessage::ConnNotValidParameter, "service provider:" + serviceProvider);
}

const SecurityType* ConnectivityService::validateOpenPath(ConnectionInfoEntry entry,
                                                          const LocationDefinition* locationDefinition, URL url,
                                                          const SecurityType* securityParm, bool destRegRequired,
                                                          Config* config) {
  static const std::string METHOD = "validateOpenPath()";
  VESK_ENTRY(CLASSNAME, METHOD);
  const bool requireSecure = config->getProperty(Config::REQUIRE_SECURE_CONNECTION) == Config::YES;
  const bool httpsForbidden = config->getProperty(Config::SUPT_TRANSPORT_HTTPS) == Config::NO;
  const SecurityType* inForce = securityParm;
  bool violation = false;
  const bool httpsURL = url != URL() && stringEqualsIgnoreCase(url.getProtocol(), HTTPS);
  if (requireSecure && securityParm == &SecurityType::SECURITY_NONE) {
    if (httpsURL)
      inForce = &SecurityType::SSL;
    else
      violation = true;
  }
  if (httpsForbidden && (inForce == &SecurityType::SSL || httpsURL)) violation = true;
  if (violation) fail(METHOD, VeskMessage::ConnDestinationNotInPolicy);
  if (destRegRequired && entry == ConnectionInfoEntry()) fail(METHOD, VeskMessage::ConnDestinationNotFound);
  if (url == URL()) fail(METHOD, VeskMessage::ConnDestinationNotFound);
  if (url.getHost().empty() || url.getProtocol().empty()) fail(METHOD, VeskMessage::ConnInvalidURL);
  if (inForce == &SecurityType::SSL && !locationDefinition->isXHttpsSupported())
    fail(METHOD, VeskMessage::ConnDestinationNotInServiceProviderPolicy);
  VESK_EXIT(CLASSNAME, METHOD);
  return inForce;
}

std::string ConnectivityService::selectTransport(const ConnectionInfoEntry* entry, const SecurityType* securityParm,
                                                 Config* config) {
  static const std::string METHOD = "selectTransport()";
  VESK_ENTRY(CLASSNAME, METHOD);
  const std::vector<std::string> transports =
      entry != nullptr ? entry->getXSupportedTransports() : std::vector<std::string>();
  const bool httpsAllowed = config->getProperty(Config::SUPT_TRANSPORT_HTTPS) == Config::YES;
  std::string chosen;
  for (const std::string& name : transports) {
    if (name.empty()) continue;
    const bool https = stringEqualsIgnoreCase(name, HTTPS);
    const bool allowed = securityParm == &SecurityType::SSL ? https && httpsAllowed : !https || httpsAllowed;
    if (allowed) {
      chosen = name;
      break;
    }
  }
  VESK_EXIT(CLASSNAME, METHOD);
  return chosen;
}

}  // namespace veskl
