// The transports of a connectivity path: the proxy and time-out settings of a SOAP call and
// the HTTP connection of one URL.
#include <climits>
#include <cstring>
#include <memory>

#include "cmn/Config.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivitySecurityManager.h"
#include "conn/DestinationEntry.h"
#include "conn/HttpConnect.h"
#include "conn/LocationDefinition.h"
#include "conn/Messages.h"
#include "soapH.h"

namespace veskl {
namespace {

constexpr int DEFAULT_PROXY_PORT = 8080;
constexpr int DEFAULT_REQUEST_TIMEOUT = 300;
const char* const PROXY_HTTP_VERSION = "1.0";
const std::string HTTPS = "https";

// The context frees these texts as arrays.
std::unique_ptr<char[]> copyText(const std::string& text) {
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  return copy;
}

// The runtime resolves the proxy host as it stands: an IPv6 address goes without its brackets.
std::string unbracketed(const std::string& host) {
  return host.size() >= 2 && host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
}

void freeText(const char** text) {
  delete[] * text;
  *text = nullptr;
}

// Seconds of REQUEST_TIMEOUT: empty or negative gives the default, 0 stays 0.
int requestTimeout() {
  Config base;
  base.load(Config::BASE, false);
  const std::string value = base.getProperty(Config::REQUEST_TIMEOUT);
  if (value.empty()) return DEFAULT_REQUEST_TIMEOUT;
  const int64_t seconds = ato64(value);
  if (seconds < 0) return DEFAULT_REQUEST_TIMEOUT;
  return seconds > INT_MAX ? INT_MAX : static_cast<int>(seconds);
}

}  // namespace

void ConnectivityPath::prepareWebServiceTransport(soap* context) const {
  static const std::string METHOD = "prepareWebServiceTransport()";
  VESK_ENTRY(CLASS, METHOD);
  const auto prepare = [&] {
    freeText(&context->proxy_host);
    freeText(&context->proxy_userid);
    freeText(&context->proxy_passwd);
    context->proxy_port = DEFAULT_PROXY_PORT;
    if (useProxy) {
      context->http_version = PROXY_HTTP_VERSION;
      const ProxyCredentials credentials = ConnectivitySecurityManager::getClientProxyCredentials(
          currentPath.getProxyUserid(), currentPath.getProxyPasswordHandle());
      std::unique_ptr<char[]> host = copyText(unbracketed(currentPath.getProxyHost()));
      std::unique_ptr<char[]> user = credentials.getUserID().empty() ? nullptr : copyText(credentials.getUserID());
      std::unique_ptr<char[]> password = copyText(credentials.getPassword());
      context->proxy_host = host.release();
      context->proxy_userid = user.release();
      context->proxy_passwd = password.release();
      if (currentPath.getProxyPort() != 0) context->proxy_port = currentPath.getProxyPort();
    }
    const int timeout = requestTimeout();
    context->recv_timeout = timeout;
    context->send_timeout = timeout;
    context->connect_timeout = timeout;
  };
  if (context != nullptr)
    traceAndMapForeignExceptions(CLASS, METHOD, VeskMessage::ConnPathPermanentError,
                                 Messages::getString(VeskMessage::ConnPathPermanentError), prepare);
  VESK_EXIT(CLASS, METHOD);
}

HttpConnect ConnectivityPath::prepareHttpTransport(std::string url) const {
  static const std::string METHOD = "prepareHttpTransport()";
  VESK_ENTRY(CLASS, METHOD);
  // The current destination for no URL, else the URL's entry in the provider's file, resolved.
  const auto target = [&] {
    if (url.empty()) return std::make_unique<DestinationEntry>(*destination);
    LocationDefinition provider(serviceProvider, true);
    const URL parsed(url);
    const ConnectionInfoEntry entry = provider.getServiceDestination(parsed);
    return std::make_unique<DestinationEntry>(parsed, &entry);
  };
  HttpConnect result;
  const auto prepare = [&] {
    const std::unique_ptr<DestinationEntry> resolved = target();
    if (resolved->isXResolveFailure() && !useProxy && resolved->getXIPAddrURL() == URL())
      throwVeskException(CLASS, METHOD, VeskMessage::ConnPathDestinationNotResolved,
                         Messages::getString(VeskMessage::ConnPathDestinationNotResolved));
    // The scheme decides whether the provider's trust list is used, whatever its letter case.
    const bool ssl = stringEqualsIgnoreCase(resolved->getXURL().getProtocol(), HTTPS);
    const std::string text = url.empty() ? resolved->getXURL().toString() : url;
    if (useProxy) {
      const ProxyCredentials credentials = ConnectivitySecurityManager::getClientProxyCredentials(
          currentPath.getProxyUserid(), currentPath.getProxyPasswordHandle());
      const HttpURLConnection connection(text, ssl, serviceProvider, true, currentPath.getProxyHost(),
                                         currentPath.getProxyPort(), credentials.getUserID(),
                                         credentials.getPassword());
      result.setHttpURLConnection(&connection);
    } else {
      const HttpURLConnection connection(text, ssl, serviceProvider, false, "", 0, "", "");
      result.setHttpURLConnection(&connection);
    }
    result.setSslEnabled(ssl);
  };
  traceAndMapForeignExceptions(CLASS, METHOD, VeskMessage::ConnPathPermanentError,
                               Messages::getString(VeskMessage::ConnPathPermanentError), prepare);
  VESK_EXIT(CLASS, METHOD);
  return result;
}

}  // namespace veskl
