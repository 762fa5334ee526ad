#include "conn/ConnectionInfoEntry.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "cmn/TextUtil.h"

namespace veskl {

void ConnectionInfoEntry::setXPort(std::string text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  XPort = static_cast<int32_t>(static_cast<uint32_t>(value));
}

URL ConnectionInfoEntry::getURL(std::string transport) const {
  std::string scheme = toLowerAscii(std::move(transport));
  if (scheme == "zup" || scheme == "tcp") scheme = "http";
  return URL(scheme, XHostName.empty() ? XIPAddress : XHostName, XPort != 0 ? XPort : -1, XURI.empty() ? "/" : XURI);
}

bool operator==(const ConnectionInfoEntry& a, const ConnectionInfoEntry& b) {
  return a.getXCountryRegion() == b.getXCountryRegion() && a.getXStateProvince() == b.getXStateProvince() &&
         a.getXServiceDestination() == b.getXServiceDestination() && a.getXHostName() == b.getXHostName() &&
         a.getXIPAddress() == b.getXIPAddress() && a.getXPort() == b.getXPort() &&
         a.getXSupportedTransports() == b.getXSupportedTransports() && a.getXURI() == b.getXURI();
}

bool operator!=(const ConnectionInfoEntry& a, const ConnectionInfoEntry& b) { return !(a == b); }

}  // namespace veskl
