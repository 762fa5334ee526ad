// A destination of a connectivity path: the URL the caller wants to reach, the same URL with
// its host's IP address (the address form), and whether the URL's own host name resolved.
// Resolution happens once, in the constructor; afterwards the object is a plain value that
// one thread uses at a time.
#pragma once

#include <string>

#include "cmn/VeskExport.h"
#include "conn/ConnectionInfoEntry.h"
#include "conn/URL.h"

namespace veskl {

class VESK_EXPORT DestinationEntry {
 public:
  // entry may be null. Throws ConnDestinationNotResolved when neither the host nor an entry
  // address resolves while the probe host does.
  DestinationEntry(URL url, const ConnectionInfoEntry* entry);
  DestinationEntry(const DestinationEntry& other) = default;
  ~DestinationEntry() = default;

  URL getXURL() const { return XURL; }
  // The empty URL when no address is known.
  URL getXIPAddrURL() const { return XIPAddrURL; }
  bool isXResolveFailure() const { return XResolveFailure; }
  void setXURL(URL url) { XURL = url; }
  void setXIPAddrURL(URL url) { XIPAddrURL = url; }
  std::string toString() const;

  static const std::string CLASS;
  // A host that resolves wherever name resolution works: tells a destination that no name
  // server knows from a machine without working name resolution.
  static const std::string DRAVIKHOST;

 private:
  void setAddressForm(const std::string& address);

  URL XURL;
  URL XIPAddrURL;
  bool XResolveFailure = false;
};

}  // namespace veskl
