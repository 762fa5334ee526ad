// Opens and transports that resolve names: only inside the namespace runner, over its hosts file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmn/VeskMessage.h"
#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/NamespaceRunner.h"
#include "common/RootDataDir.h"
#include "conn/ConnectivityService.h"
#include "conn/DestinationEntry.h"
#include "conn/HttpConnect.h"
#include "conn/SecurityType.h"
#include "connectivity/open/ServiceFixture.h"

using veskl::ConnectivityPath;
using veskl::ConnectivityService;
using veskl::SecurityType;
using veskl::URL;
using veskl::VeskMessage;
using vesktest::entryXml;

namespace {

const std::string RETRY =
    "vesk:[INFO] msg:Try the open path with Host found by DNS lookup of the CONNECT IP; New Host = ";
const std::string NO_NAME = "vesk:[INFO] msg:No Hostname found on DNS lookup";
// The test hosts, and the host that tells an unknown name from a machine without name resolution.
const std::string HOSTS_WITH_PROBE = std::string(vesktest::TEST_HOSTS) + "127.0.0.6 www.dravik.com\n";
// An address whose reverse name is the address itself.
const std::string HOSTS_WITH_ADDRESS_NAME = std::string(vesktest::TEST_HOSTS) + "127.0.0.8 127.0.0.8\n";

// A root data directory whose Dravik file lists the names of the test hosts.
struct Provider {
  Provider() {
    root.settleProvider();
    root.write("conn/serviceProviderDravikLocationDefinition.xml",
               vesktest::providerXml({entryXml("US", "", "Mixed", "mixedcase.vesk.test", "8080", {"http"}, "/p"),
                                      entryXml("US", "", "Multi", "multi.test", "8080", {"http"}),
                                      entryXml("US", "", "Six", "v6only.test", "8080", {"http"}),
                                      entryXml("US", "", "Fallback", "nowhere.test", "", {"http"}, "", "127.0.0.7"),
                                      entryXml("US", "", "Unknown", "nowhere.test", "", {"http"})}));
  }
  vesktest::RootDataDir root;
};

ConnectivityPath openRegistered(const std::string& url) {
  return ConnectivityService::openPath("", &SecurityType::APPL_SPECIFIC, -1, 50, true, 0, URL(url));
}

std::string addressForm(const ConnectivityPath& path) {
  return path.getDestinations().at(0)->getXIPAddrURL().toString();
}

}  // namespace

TEST(OpenPathResolver, LiteralIpv4HostIsRetriedUnderItsLowerCaseName) {
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    const Provider provider;
    vesktest::LogCapture log;
    const ConnectivityPath path = openRegistered("http://127.0.0.5:8080/p/q?x=1");
    // Same scheme, port and path; the query is not carried over.
    EXPECT_EQ(path.getURL().toString(), "http://mixedcase.vesk.test:8080/p/q");
    EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:URL Host:"),
              std::vector<std::string>{"vesk:[INFO] msg:URL Host:127.0.0.5"});
    EXPECT_EQ(log.textsStartingWith(RETRY), std::vector<std::string>{RETRY + "mixedcase.vesk.test"});
  });
}

TEST(OpenPathResolver, NoRetryWithoutANameOrALiteralIpv4Host) {
  VESK_IN_NAMESPACE(HOSTS_WITH_ADDRESS_NAME, ([] {
                      const Provider provider;
                      struct Case {
                        const char* url;
                        bool lookedUp;  // the address was looked up and gave no name
                        int id;
                      };
                      const Case cases[] = {
                          {"http://127.0.0.8:8080/p", true, VeskMessage::ConnDestinationNotFound},
                          // A failed lookup takes the place of the first failure.
                          {"http://127.0.0.9:8080/p", false, VeskMessage::ConnPathTemporaryError},
                          {"http://[::1]:8080/p", false, VeskMessage::ConnDestinationNotFound},
                          {"http://single.test:8080/p", false, VeskMessage::ConnDestinationNotFound},
                      };
                      for (const Case& c : cases) {
                        vesktest::LogCapture log;
                        EXPECT_EQ(vesktest::idThrownBy([&] { openRegistered(c.url); }), c.id) << c.url;
                        EXPECT_EQ(log.textsStartingWith(NO_NAME).size(), c.lookedUp ? 1u : 0u) << c.url;
                        EXPECT_TRUE(log.textsStartingWith(RETRY).empty()) << c.url;
                      }
                      // An unregistered destination that need not be registered is no failure, so nothing is retried.
                      vesktest::LogCapture log;
                      const ConnectivityPath path = ConnectivityService::openPath(
                          "", &SecurityType::APPL_SPECIFIC, -1, 50, false, 0, URL("http://127.0.0.4/p"));
                      EXPECT_EQ(path.getURL().toString(), "http://127.0.0.4/p");
                      EXPECT_TRUE(log.textsStartingWith("vesk:[INFO] msg:URL Host:").empty());
                    }));
}

TEST(OpenPathResolver, RetriedNameThatIsNotRegisteredEither) {
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    const Provider provider;
    vesktest::LogCapture log;
    EXPECT_EQ(vesktest::idThrownBy([] { openRegistered("http://127.0.0.4/p"); }), VeskMessage::ConnDestinationNotFound);
    EXPECT_EQ(log.textsStartingWith(RETRY), std::vector<std::string>{RETRY + "single.test"});
  });
}

TEST(OpenPathResolver, DestinationAddresses) {
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    const Provider provider;
    EXPECT_EQ(addressForm(ConnectivityService::openPath("", "Multi")), "http://127.0.0.2:8080/");
    EXPECT_EQ(addressForm(ConnectivityService::openPath("", "Six")), "http://[::1]:8080/");
    EXPECT_EQ(addressForm(ConnectivityService::openPath("", "Fallback")), "http://127.0.0.7/");
    // A name without an address can only be reached through a proxy, and none is configured.
    EXPECT_EQ(vesktest::idThrownBy([] { ConnectivityService::openPath("", "Unknown"); }),
              VeskMessage::ConnPathNotAvailable);
  });
  VESK_IN_NAMESPACE(HOSTS_WITH_PROBE, [] {
    const Provider provider;
    EXPECT_EQ(vesktest::idThrownBy([] { ConnectivityService::openPath("", "Unknown"); }),
              VeskMessage::ConnDestinationNotResolved);
  });
}

TEST(HttpTransportResolver, DirectPathNeedsAnAddressForTheUrl) {
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    const Provider provider;
    ConnectivityPath path = ConnectivityService::openPath("", "Multi");
    EXPECT_FALSE(path.prepareHttpTransport("http://nowhere.test/x").isSslEnabled());
    vesktest::LogCapture log;
    EXPECT_EQ(vesktest::idThrownBy([&] { path.prepareHttpTransport("http://other.test/x"); }),
              VeskMessage::ConnPathDestinationNotResolved);
    // Once where it is raised, once on its way out.
    EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE] exception:Conn.PathDestinationNotResolved").size(), 2u);
    EXPECT_EQ(path.getURL().toString(), "http://multi.test:8080/");
  });
  VESK_IN_NAMESPACE(HOSTS_WITH_PROBE, [] {
    const Provider provider;
    ConnectivityPath path = ConnectivityService::openPath("", "Multi");
    EXPECT_EQ(vesktest::idThrownBy([&] { path.prepareHttpTransport("http://other.test/x"); }),
              VeskMessage::ConnDestinationNotResolved);
  });
}

TEST(HttpTransportResolver, ProxyPathDoesNotNeedAnAddress) {
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    const Provider provider;
    provider.root.writeConnect(
        "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED = YES\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1 = 127.0.0.1\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1 = 3128\n");
    provider.root.settleProvider();
    ConnectivityPath path = ConnectivityService::openPath("", "Multi");
    ASSERT_TRUE(path.isUseProxy());
    EXPECT_TRUE(path.prepareHttpTransport("https://other.test/x").isSslEnabled());
  });
}
