#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cmn/VeskMessage.h"
#include "common/LogCapture.h"
#include "common/NamespaceRunner.h"
#include "conn/ConnectivityService.h"
#include "conn/DestinationEntry.h"
#include "conn/SecurityType.h"
#include "connectivity/open/ServiceFixture.h"

using veskl::ConnectivityPath;
using veskl::ConnectivityService;
using veskl::SecurityType;
using veskl::URL;
using veskl::VeskMessage;
using vesktest::entryXml;

namespace {

// What addDestination may change, and the candidate it must not.
struct Snapshot {
  explicit Snapshot(const ConnectivityPath& path)
      : url(path.getURL().toString()), tried(path.getTriedPaths().size()), type(path.getCurrentPathType().getValue()) {
    for (const veskl::DestinationEntry* entry : path.getDestinations()) recorded.push_back(entry->getXURL().toString());
  }
  bool operator==(const Snapshot& other) const {
    return url == other.url && recorded == other.recorded && tried == other.tried && type == other.type;
  }

  std::string url;
  std::vector<std::string> recorded;
  std::size_t tried;
  std::string type;
};

class AddDestinationTest : public vesktest::ServiceTest {
 protected:
  AddDestinationTest() {
    provide({entryXml("US", "", "Profile", "127.0.0.1", "8080", {"http"}),
             entryXml("US", "", "Both", "localhost", "8443", {"http", "https"}, "/b"),
             entryXml("US", "", "OnlyHttps", "localhost", "", {"https"})},
            true);
  }
  ConnectivityPath open(const SecurityType* type = &SecurityType::SECURITY_NONE, const std::string& alias = "Profile") {
    return ConnectivityService::openPath("", type, -1, 50, 0, alias);
  }
};

}  // namespace

TEST_F(AddDestinationTest, NewHostsAreRecordedOnceByTheirExactText) {
  ConnectivityPath path = open();
  path.addDestination(URL("http://localhost:9/a"));
  EXPECT_EQ(path.getURL().toString(), "http://localhost:9/a");
  // Same host, other port and path: current, but not recorded again.
  path.addDestination(URL("http://localhost:10/b"));
  EXPECT_EQ(path.getURL().toString(), "http://localhost:10/b");
  // An address and the name that resolves to it are two hosts.
  path.addDestination(URL("http://127.0.0.1:11/c"));
  EXPECT_EQ(Snapshot(path).recorded, (std::vector<std::string>{"http://127.0.0.1:8080/", "http://localhost:9/a"}));
  EXPECT_EQ(path.getURL().toString(), "http://127.0.0.1:11/c");
  EXPECT_EQ(path.getTriedPaths().size(), 1u) << "the candidate path is not chosen again";
}

TEST_F(AddDestinationTest, AliasTransportFollowsThePathsOwnSecurityType) {
  ConnectivityPath path = open(&SecurityType::SECURITY_NONE);
  vesktest::LogCapture log;
  path.addDestination("Both", &SecurityType::SSL);
  EXPECT_EQ(path.getURL().toString(), "http://localhost:8443/b");
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:AddDestination input:"),
            std::vector<std::string>{
                "vesk:[INFO] msg:AddDestination input:  destURL =  destAlias = Both SecurityType = SSL"});

  ConnectivityPath secure = open(&SecurityType::SSL, "OnlyHttps");
  secure.addDestination("Both");
  EXPECT_EQ(secure.getURL().toString(), "https://localhost:8443/b");
}

TEST_F(AddDestinationTest, FailuresLeaveThePathAsItWas) {
  writeConnect("SUPT_TRANSPORT_HTTPS = NO\n");
  struct Case {
    const char* name;
    std::function<void(ConnectivityPath&)> add;
    int id;
  };
  const Case cases[] = {
      {"empty URL", [](ConnectivityPath& p) { p.addDestination(URL()); }, VeskMessage::ConnNotValidParameter},
      {"empty URL and null type", [](ConnectivityPath& p) { p.addDestination(URL(), nullptr); },
       VeskMessage::ConnNotValidParameter},
      {"URL and null type", [](ConnectivityPath& p) { p.addDestination(URL("http://localhost/"), nullptr); },
       VeskMessage::ConnNullParameter},
      {"alias and null type", [](ConnectivityPath& p) { p.addDestination("Nowhere", nullptr); },
       VeskMessage::ConnNullParameter},
      {"alias not listed", [](ConnectivityPath& p) { p.addDestination("Nowhere"); },
       VeskMessage::ConnDestinationNotFound},
      {"empty alias", [](ConnectivityPath& p) { p.addDestination(""); }, VeskMessage::ConnDestinationNotFound},
      {"no transport allowed", [](ConnectivityPath& p) { p.addDestination("OnlyHttps"); },
       VeskMessage::ConnPathDestinationNotFound},
      {"no transport allowed for the given type",
       [](ConnectivityPath& p) { p.addDestination("OnlyHttps", &SecurityType::SSL); },
       VeskMessage::ConnPathDestinationNotFound},
  };
  for (const Case& c : cases) {
    ConnectivityPath path = open();
    path.addDestination(URL("http://localhost:9/a"));
    const Snapshot before(path);
    EXPECT_EQ(vesktest::idThrownBy([&] { c.add(path); }), c.id) << c.name;
    EXPECT_TRUE(Snapshot(path) == before) << c.name;
  }
}

TEST(AddDestinationResolver, LetterCaseMakesAnotherHost) {
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    vesktest::RootDataDir root;
    root.settleProvider();
    root.write("conn/serviceProviderDravikLocationDefinition.xml",
               vesktest::providerXml({entryXml("US", "", "Profile", "single.test", "", {"http"})}));
    ConnectivityPath path = ConnectivityService::openPath("", "Profile");
    path.addDestination(URL("http://Single.Test/x"));
    path.addDestination(URL("http://single.test/y"));
    std::vector<std::string> recorded;
    for (const veskl::DestinationEntry* entry : path.getDestinations()) recorded.push_back(entry->getXURL().toString());
    EXPECT_EQ(recorded, (std::vector<std::string>{"http://single.test/", "http://Single.Test/x"}));
    EXPECT_EQ(path.getURL().toString(), "http://single.test/y");
  });
}

TEST(AddDestinationResolver, NameWithoutAddressWhileOthersResolveLeavesThePath) {
  VESK_IN_NAMESPACE(std::string(vesktest::TEST_HOSTS) + "127.0.0.6 www.dravik.com\n", [] {
    vesktest::RootDataDir root;
    root.settleProvider();
    root.write("conn/serviceProviderDravikLocationDefinition.xml",
               vesktest::providerXml({entryXml("US", "", "Profile", "single.test", "", {"http"})}));
    ConnectivityPath path = ConnectivityService::openPath("", "Profile");
    EXPECT_EQ(vesktest::idThrownBy([&] { path.addDestination(URL("http://nowhere.test/")); }),
              VeskMessage::ConnDestinationNotResolved);
    EXPECT_EQ(path.getURL().toString(), "http://single.test/");
    EXPECT_EQ(path.getDestinationCount(), 1u);
  });
}
