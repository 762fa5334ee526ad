// A host program built against an installed copy of the library: it must compile with the
// installed headers alone, link, load without LD_LIBRARY_PATH and reach the library's code.
#include <iostream>

#include "cmn/Config.h"
#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "conn/ServiceChecker.h"
#include "conn/URL.h"

int main() {
  const veskl::URL url("https://[::1]:8443/profile?x=1");
  if (url.getPort() != 8443) return 1;
  try {
    veskl::Config::setRootDataDirectory("/nonexistent/vesk-consumer");
    return 2;
  } catch (const veskl::VeskException& e) {
    if (e.getVeskMessage().getIdAsInt() != veskl::VeskMessage::CmnNoRootDataDirectory) return 3;
    std::cout << "consumer: " << e.toString() << "\n";
  }
  // Without a root data directory there is nothing to probe: false, and nothing thrown.
  if (veskl::ServiceChecker("", {"Profile"}, "").testConnectivity()) return 4;
  return 0;
}
