/*
 * Builds location definition XML for the tests by plain string concatenation and gives the paths
 * of their data files. The entry builder makes one connection entry, and the provider builder
 * wraps finished entries in a connection block. Values go in verbatim with no escaping, so callers
 * pass text that is already valid inside an element.
 */
#include "common/LocationTestData.h"

namespace vesktest {

std::string locationData(const std::string& name) {
  return std::string(VESK_TEST_SOURCE_DIR) + "/data/location/" + name;
}

std::string entryXml(const std::string& country, const std::string& state, const std::string& destination,
                     const std::string& host, const std::string& port, const std::vector<std::string>& transports,
                     const std::string& uri, const std::string& ipAddress) {
  std::string text = "<Service-Provider-Connection-Information-Entry><Country-Region>" + country + "</Country-Region>";
  if (!state.empty()) text += "<State-Province>" + state + "</State-Province>";
  text += "<Service-Destination>" + destination + "</Service-Destination>";
  if (!host.empty()) text += "<Host-Name>" + host + "</Host-Name>";
  if (!ipAddress.empty()) text += "<IP-Address>" + ipAddress + "</IP-Address>";
  if (!port.empty()) text += "<Port>" + port + "</Port>";
  // One element is written per transport, in list order; an empty list writes none.
  for (const std::string& transport : transports)
    text += "<Supported-Transports>" + transport + "</Supported-Transports>";
  if (!uri.empty()) text += "<URI>" + uri + "</URI>";
  return text + "</Service-Provider-Connection-Information-Entry>";
}

std::string providerXml(const std::vector<std::string>& entries, const std::string& provider, bool httpsSupported) {
  std::string text = "<Service-Provider>" + provider + "</Service-Provider>\n";
  if (httpsSupported) text += "<HTTPS-Supported>true</HTTPS-Supported>\n";
  // The provider name, the flag and this block are siblings with no enclosing element; an empty
  // entry list still gives the block with its date.
  text += "<Service-Provider-Connection-Information>\n<Configuration-Date>2024-05-01</Configuration-Date>\n";
  for (const std::string& entry : entries) text += entry + "\n";
  return text + "</Service-Provider-Connection-Information>\n";
}

}  // namespace vesktest
