#include "conn/DestinationEntry.h"

#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "conn/Messages.h"

namespace veskl {

const std::string DestinationEntry::CLASS = "veskl::DestinationEntry";
const std::string DestinationEntry::DRAVIKHOST = "www.dravik.com";

DestinationEntry::DestinationEntry(URL url, const ConnectionInfoEntry* entry) : XURL(url) {
  static const std::string METHOD = "DestinationEntry()";
  std::string address = getIPByHostName(url.getHostAddress());
  if (address.empty()) {
    XResolveFailure = true;
    const std::string entryAddress = entry != nullptr ? entry->getXIPAddress() : std::string();
    if (!entryAddress.empty()) {
      address = getIPByHostName(entryAddress);
      if (address.empty()) {
        const VeskMessage message(VeskMessage::ConnInvalidURL,
                                  Messages::getString(VeskMessage::ConnInvalidURL) +
                                      " The unsolved host name is: " + url.getHost() +
                                      ", and the unsolved IP address read from service provider location "
                                      "definition file is: " +
                                      entryAddress);
        VESK_TRACE(SEVERE, CLASS, METHOD, message.toString(), nullptr);
        return;
      }
    } else {
      const VeskMessage message(VeskMessage::ConnDestinationNotResolved,
                                Messages::getString(VeskMessage::ConnDestinationNotResolved));
      VESK_TRACE(SEVERE, CLASS, METHOD, message.toString(), nullptr);
      // The probe tells an unknown destination from a machine without name resolution.
      if (!getIPByHostName(DRAVIKHOST).empty()) throw VeskException(&message);
      return;
    }
  }
  setAddressForm(address);
}

void DestinationEntry::setAddressForm(const std::string& address) {
  static const std::string METHOD = "DestinationEntry()";
  std::string text = XURL.getProtocol() + "://" + address;
  if (XURL.getPort() != -1) text += ":" + std::to_string(XURL.getPort());
  text += XURL.getFile();
  try {
    XIPAddrURL = URL(text);
    VESK_TRACE(INFO, CLASS, METHOD, "IP address form of URL = " + XIPAddrURL.toString(), nullptr);
  } catch (...) {
    const VeskMessage message(VeskMessage::ConnInvalidURL, Messages::getString(VeskMessage::ConnInvalidURL));
    VESK_TRACE(SEVERE, CLASS, METHOD, message.toString(), nullptr);
  }
}

std::string DestinationEntry::toString() const {
  return "\n=== DestinationEntry " + std::string(48, '=') + "\nIP address URL...........: " + XIPAddrURL.toString() +
         "\nURL......................: " + XURL.toString();
}

}  // namespace veskl
