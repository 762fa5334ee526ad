// The preparation of every attempt of a SOAP call, the failover between places and candidate
// paths, and the opening, closing and trace of the object's connectivity path.
#include <algorithm>
#include <cstring>
#include <sstream>

#include "cmn/Guard.h"
#include "cmn/ServiceDestination.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskSoapUtil.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "conn/ConnectivityService.h"
#include "soapH.h"

namespace veskl {
namespace {

const std::string PREPARE_FAILED = "Error preparing web service call:";
const std::string PREPARE_SSL_FAILED =
    "Error preparing web service call: SSL error, please verify that your system has a valid time and date.";
const std::string PREPARE_MIDSTREAM_FAILED = "Error preparing midstream web service call:";
const std::string PATH_FAILED = "Error preparing connectivity path:";

// No place is left to move on to.
[[noreturn]] void failNoPlaceLeft(const std::string& methodName, soap* context, const SOAP_ENV__Fault* fault,
                                  bool initial) {
  if (ExtractFault(fault) != nullptr)
    throwVeskException(ServiceDestination::CLASS, methodName, VeskMessage::CmnServiceProviderError, PREPARE_FAILED);
  if (!initial)
    throwVeskException(ServiceDestination::CLASS, methodName, VeskMessage::GenOperationFailed,
                       PREPARE_MIDSTREAM_FAILED);
  if (context != nullptr && context->error == SOAP_SSL_ERROR)
    throwVeskException(ServiceDestination::CLASS, methodName, VeskMessage::GenOperationFailed, PREPARE_SSL_FAILED);
  throwVeskException(ServiceDestination::CLASS, methodName, VeskMessage::GenOperationFailed, PREPARE_FAILED);
}

bool flagAt(const std::vector<bool>& flags, uint64_t index) { return index < flags.size() && flags[index]; }

void setFlag(std::vector<bool>& flags, uint64_t index) {
  if (index < flags.size()) flags[index] = true;
}

}  // namespace

bool ServiceDestination::carriesCredentialsSafely(const URL& url) {
  static const std::string METHOD = "carriesCredentialsSafely";
  if (stringEqualsIgnoreCase(url.getProtocol(), "https")) return true;
  VESK_TRACE(WARNING, CLASS, METHOD,
             "Skipping destination without TLS, the call carries credentials: " + url.toString(), nullptr);
  return false;
}

void ServiceDestination::writeEndpoint(soap* context) const {
  const std::string endpoint = path().getURL().toString();
  const std::size_t length = std::min(endpoint.size(), sizeof context->endpoint - 1);
  std::memcpy(context->endpoint, endpoint.data(), length);
  context->endpoint[length] = '\0';
}

void ServiceDestination::prepareInitialWebServiceCall(soap* context, const SOAP_ENV__Fault* fault) {
  static const std::string METHOD = "prepareInitialWebServiceCall";
  VESK_ENTRY(CLASS, METHOD);
  Guard guard(&lock);
  mapForeignExceptions(CLASS, METHOD, VeskMessage::GenOperationFailed, PREPARE_FAILED, [&] {
    traceVeskFailuresAndRethrow(TraceLevel::WARNING, CLASS, METHOD, "Error preparing web service call.", [&] {
      chooseInitialPlace(context, fault);
      path().prepareWebServiceTransport(context);
      writeEndpoint(context);
      traceConnectivityPath();
    });
  });
  VESK_EXIT(CLASS, METHOD);
}

void ServiceDestination::chooseInitialPlace(soap* context, const SOAP_ENV__Fault* fault) {
  if (destinations.empty()) createDestinationList();
  if (fault == nullptr) {
    addServiceDestination(context, nullptr);
    return;
  }
  for (;;) {
    setFlag(destinationFaulted, currentDestination);
    addServiceDestination(context, fault);
    if (!flagAt(destinationFaulted, currentDestination)) return;
    // Every usable place has faulted once on this candidate path.
    try {
      path().getNextAvailablePath(true, 0, true);
      createDestinationList();
      return;
    } catch (const VeskException&) {
      setFlag(destinationFailed, currentDestination);
    }
  }
}

void ServiceDestination::prepareMidstreamWebServiceCall(soap* context, const SOAP_ENV__Fault* fault) {
  static const std::string METHOD = "prepareMidstreamWebServiceCall";
  VESK_ENTRY(CLASS, METHOD);
  Guard guard(&lock);
  mapForeignExceptions(
      CLASS, METHOD, VeskMessage::GenOperationFailed, "Error preparing mid stream web service call:", [&] {
        noteVeskFailuresAndRethrow(TraceLevel::WARNING, CLASS, METHOD, "Error preparing web service call.", [&] {
          chooseMidstreamPlace(fault);
          path().prepareWebServiceTransport(context);
          writeEndpoint(context);
        });
      });
  VESK_EXIT(CLASS, METHOD);
}

void ServiceDestination::chooseMidstreamPlace(const SOAP_ENV__Fault* fault) {
  if (fault == nullptr) {
    addMidstreamDestination(nullptr);
    return;
  }
  if (targetUris.empty()) {
    moveOnFromPathUrl(fault);
    return;
  }
  while (currentUri < uriFaulted.size()) {
    uriFaulted[currentUri] = true;
    addMidstreamDestination(fault);
    if (!flagAt(uriFaulted, currentUri)) return;
    try {
      path().getNextAvailablePath(true, 0, true);
      uriFaulted.assign(targetUris.size(), false);
      return;
    } catch (const VeskException&) {
      setFlag(uriFailed, currentUri);
    }
  }
}

void ServiceDestination::moveOnFromPathUrl(const SOAP_ENV__Fault* fault) {
  // The first fault is retried where the path points; every later one moves the path on, so
  // that a place which keeps failing ends the call once no candidate path is left.
  if (!pathUrlFaulted) {
    pathUrlFaulted = true;
    return;
  }
  try {
    path().getNextAvailablePath(true, 0, true);
  } catch (const VeskException&) {
    failNoPlaceLeft("addMidstreamDestination", nullptr, fault, false);
  }
}

bool ServiceDestination::markFailedAndAdvance(std::vector<bool>& failed, uint64_t index, bool initial) {
  setFlag(failed, index);
  return initial ? advanceCurrentDestination() : advanceCurrentUri();
}

void ServiceDestination::addServiceDestination(soap* context, const SOAP_ENV__Fault* fault) {
  static const std::string METHOD = "addServiceDestination";
  if (fault != nullptr && !advanceCurrentDestination()) failNoPlaceLeft(METHOD, context, fault, true);
  while (currentDestination < destinations.size()) {
    const URL url = destinations[currentDestination];
    if (!carriesCredentialsSafely(url)) {
      if (!markFailedAndAdvance(destinationFailed, currentDestination, true))
        failNoPlaceLeft(METHOD, context, fault, true);
      continue;
    }
    try {
      path().addDestination(url);
      return;
    } catch (const VeskException&) {
      if (!markFailedAndAdvance(destinationFailed, currentDestination, true)) throw;
    }
  }
}

void ServiceDestination::addMidstreamDestination(const SOAP_ENV__Fault* fault) {
  static const std::string METHOD = "addMidstreamDestination";
  if (fault != nullptr && !advanceCurrentUri()) failNoPlaceLeft(METHOD, nullptr, fault, false);
  while (currentUri < targetUris.size()) {
    try {
      const URL url(targetUris[currentUri]);
      if (!carriesCredentialsSafely(url)) {
        if (!markFailedAndAdvance(uriFailed, currentUri, false)) failNoPlaceLeft(METHOD, nullptr, fault, false);
        continue;
      }
      path().addDestination(url);
      return;
    } catch (const VeskException&) {
      if (!markFailedAndAdvance(uriFailed, currentUri, false)) throw;
    }
  }
}

void ServiceDestination::prepareConnectivityPath() {
  static const std::string METHOD = "prepareConnectivityPath";
  VESK_ENTRY(CLASS, METHOD);
  mapForeignExceptions(CLASS, METHOD, VeskMessage::GenOperationFailed, PATH_FAILED, [&] {
    noteVeskFailuresAndRethrow(TraceLevel::WARNING, CLASS, METHOD, "Error preparing connectivity path.", [&] {
      if (aliasList.empty()) throwVeskException(CLASS, METHOD, VeskMessage::GenOperationFailed, PATH_FAILED);
      ConnectivityPath opened = ConnectivityService::openPath(serviceProviderName, aliasList.front());
      connectivityPaths.clear();
      connectivityPaths.push_back(std::move(opened));
      pathOpen = true;
    });
  });
  traceConnectivityPath();
  VESK_EXIT(CLASS, METHOD);
}

void ServiceDestination::closeConnectivityPath() {
  Guard guard(&lock);
  if (!pathOpen) return;
  ConnectivityService::closePath(&path());
  pathOpen = false;
}

void ServiceDestination::traceConnectivityPath() {
  static const std::string METHOD = "traceConnectivityPath";
  if (!traceEnabled(TraceLevel::INFO)) return;
  Guard guard(&lock);
  std::ostringstream text;
  text << "Connectivtity path: ";
  if (!connectivityPaths.empty()) {
    const ConnectivityPath& p = path();
    text << "\n\tURL: " << p.getURL().toString() << "\n\tCurrent path type: " << p.getCurrentPathType().getValue()
         << "\n\tProxy IP address: " << p.getProxyIPAddress() << "\n\tProxy host name: " << p.getProxyHostName()
         << "\n\tProxy port number: " << p.getProxyPortNumber() << "\n\tProxy user id: " << p.getProxyUserid();
  }
  VESK_TRACE(INFO, CLASS, METHOD, text.str(), nullptr);
}

}  // namespace veskl
