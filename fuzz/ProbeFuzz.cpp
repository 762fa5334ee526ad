// The connectivity checker through a customer proxy that answers its CONNECT requests with the
// input (see AnswerServer), the proxy's user and stored password configured. Whatever the
// answers, the check ends in time, never throws, and no trace line holds the password.
#include <cstdint>
#include <string>
#include <vector>

#include "AnswerServer.h"
#include "FuzzSupport.h"
#include "NetworkFuzz.h"
#include "cmn/PlatformExtensionIfc.h"
#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"
#include "conn/ServiceChecker.h"

namespace {

const std::string USER = "proxy-user";
const std::string PASSWORD = "Pr0xy-Secret-41";

struct Peer {
  Peer() {
    root.writeConnect(
        "PATH_ESTABLISHMENT_TIMEOUT = 2\nDIRECT_LAN_CONNECT_ALLOWED = NO\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED = YES\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1 = 127.0.0.1\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1 = " +
        std::to_string(server.port()) + "\nCUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1 = " + USER +
        "\nCUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_1 = proxyHandle\n");
    root.settleProvider();
    // Two services, the first with two entries: up to three CONNECT requests a check.
    root.write("conn/serviceProviderDravikLocationDefinition.xml",
               vesktest::providerXml({vesktest::entryXml("US", "", "Profile", "127.0.0.1", "443", {"https"}, "/p"),
                                      vesktest::entryXml("US", "", "Profile", "127.0.0.2", "8443", {"https"}, "/p"),
                                      vesktest::entryXml("US", "", "Update", "127.0.0.1", "80", {"http"}, "/u")}));
    veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely(PASSWORD, "proxyHandle");
  }
  vesktest::RootDataDir root;
  vesktest::AnswerServer server;
  vesktest::LogCapture log;
};

Peer& peer() {
  static Peer made;
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::loopbackOnly();
  peer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (vesktest::holdsSecret(data, size, PASSWORD, USER)) return -1;
  peer().log.clear();
  peer().server.begin(vesktest::splitAnswers(data, size, {}));
  {
    const vesktest::CallBound bound(20, "the connectivity check");
    veskl::ServiceChecker("", {"Profile", "Update"}, "").testConnectivity();
  }
  peer().server.end();
  vesktest::expectNoSecretTraced(peer().log, PASSWORD, USER);
  return 0;
}
