// One service destination of a location definition file: the region it serves, its alias,
// where it is reached and over which transports. A plain value; the default-constructed entry
// is the lookups' "not found" value. One object is not synchronised.
#pragma once

#include <string>
#include <vector>

#include "cmn/VeskExport.h"
#include "conn/URL.h"

namespace veskl {

class VESK_EXPORT ConnectionInfoEntry {
 public:
  ConnectionInfoEntry() = default;

  std::string getXCountryRegion() const { return XCountryRegion; }
  std::string getXStateProvince() const { return XStateProvince; }
  std::string getXServiceDestination() const { return XServiceDestination; }
  std::string getXHostName() const { return XHostName; }
  std::string getXIPAddress() const { return XIPAddress; }
  // 0 means no port given.
  int getXPort() const { return XPort; }
  // In file order.
  std::vector<std::string> getXSupportedTransports() const { return XSupportedTransports; }
  std::string getXURI() const { return XURI; }

  void setXCountryRegion(std::string value) { XCountryRegion = std::move(value); }
  void setXStateProvince(std::string value) { XStateProvince = std::move(value); }
  void setXServiceDestination(std::string value) { XServiceDestination = std::move(value); }
  void setXHostName(std::string value) { XHostName = std::move(value); }
  void setXIPAddress(std::string value) { XIPAddress = std::move(value); }
  void setXPort(int value) { XPort = value; }
  // Decimal as strtol reads it; a text without leading digits gives 0 (no port).
  void setXPort(std::string text);
  void setXSupportedTransports(std::vector<std::string> value) { XSupportedTransports = std::move(value); }
  void setXURI(std::string value) { XURI = std::move(value); }

  // The destination's URL for one transport ("zup" and "tcp" mean http); never fails.
  URL getURL(std::string transport) const;

 private:
  std::string XCountryRegion;
  std::string XStateProvince;
  std::string XServiceDestination;
  std::string XHostName;
  std::string XIPAddress;
  int XPort = 0;
  std::vector<std::string> XSupportedTransports;
  std::string XURI;
};

VESK_EXPORT bool operator==(const ConnectionInfoEntry& a, const ConnectionInfoEntry& b);
VESK_EXPORT bool operator!=(const ConnectionInfoEntry& a, const ConnectionInfoEntry& b);

}  // namespace veskl
