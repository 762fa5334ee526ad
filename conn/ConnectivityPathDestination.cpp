// Pointing an open connectivity path at another destination, by alias or by URL, over the
// candidate path already in use.
#include <algorithm>
#include <memory>

#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivityService.h"
#include "conn/DestinationEntry.h"
#include "conn/LocationDefinition.h"
#include "conn/Messages.h"
#include "conn/SecurityType.h"

namespace veskl {

void ConnectivityPath::addDestination(std::string serviceDestinationAlias) {
  static const std::string METHOD = "addDestination(alias)";
  VESK_ENTRY(CLASS, METHOD);
  processAddDestination(URL(), serviceDestinationAlias, securityParm);
  VESK_EXIT(CLASS, METHOD);
}

void ConnectivityPath::addDestination(URL serviceDestinationURL) {
  static const std::string METHOD = "addDestination(URL)";
  VESK_ENTRY(CLASS, METHOD);
  ConnectivityService::validateServiceDestinationURL(serviceDestinationURL);
  processAddDestination(serviceDestinationURL, "", securityParm);
  VESK_EXIT(CLASS, METHOD);
}

void ConnectivityPath::addDestination(URL serviceDestinationURL, const SecurityType* securityType) {
  static const std::string METHOD = "addDestination(URL, SecurityType)";
  VESK_ENTRY(CLASS, METHOD);
  ConnectivityService::validateServiceDestinationURL(serviceDestinationURL);
  ConnectivityService::validateSecurityParm(securityType);
  processAddDestination(serviceDestinationURL, "", securityType);
  VESK_EXIT(CLASS, METHOD);
}

void ConnectivityPath::addDestination(std::string serviceDestinationAlias, const SecurityType* securityType) {
  static const std::string METHOD = "addDestination(alias, SecurityType)";
  VESK_ENTRY(CLASS, METHOD);
  ConnectivityService::validateSecurityParm(securityType);
  processAddDestination(URL(), serviceDestinationAlias, securityType);
  VESK_EXIT(CLASS, METHOD);
}

// The path changes only once the new entry exists, so a failure leaves it as it was.
void ConnectivityPath::processAddDestination(const URL& serviceDestinationURL,
                                             const std::string& serviceDestinationAlias,
                                             const SecurityType* securityType) {
  static const std::string METHOD = "processAddDestination()";
  VESK_ENTRY(CLASS, METHOD);
  const auto body = [&] {
    VESK_TRACE(INFO, CLASS, METHOD,
               "AddDestination input:  destURL = " + serviceDestinationURL.toString() +
                   " destAlias = " + serviceDestinationAlias + " SecurityType = " + securityType->getValue(),
               nullptr);
    URL url = serviceDestinationURL;
    ConnectionInfoEntry entry;
    if (url == URL()) {
      entry = locationDefinition->getServiceDestination(serviceDestinationAlias);
      if (entry == ConnectionInfoEntry())
        throwVeskException(CLASS, METHOD, VeskMessage::ConnDestinationNotFound,
                           Messages::getString(VeskMessage::ConnDestinationNotFound));
      // The path's own security type decides, whatever the caller passed.
      const std::string transport = ConnectivityService::selectTransport(&entry, securityParm, config.get());
      if (transport.empty())
        throwVeskException(CLASS, METHOD, VeskMessage::ConnPathDestinationNotFound,
                           Messages::getString(VeskMessage::ConnPathDestinationNotFound));
      url = entry.getURL(transport);
    } else {
      entry = locationDefinition->getServiceDestination(url);
    }
    auto fresh = std::make_unique<DestinationEntry>(url, &entry);
    const std::string host = url.getHost();
    const bool recorded = std::any_of(destinations.begin(), destinations.end(),
                                      [&](const auto& known) { return known->getXURL().getHost() == host; });
    if (!recorded) destinations.push_back(std::make_unique<DestinationEntry>(*fresh));
    destination = std::move(fresh);
  };
  traceAndMapForeignExceptions(CLASS, METHOD, VeskMessage::ConnPathPermanentError,
                               Messages::getString(VeskMessage::ConnPathPermanentError), body);
  VESK_EXIT(CLASS, METHOD);
}

}  // namespace veskl
