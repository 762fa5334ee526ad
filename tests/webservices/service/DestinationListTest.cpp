// The destination list of a service destination: its shapes on direct and proxy paths, failed
// hosts last, the maximum, the cyclic advance, and the preparation's failure texts and bounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cmn/ProxyInfoHolder.h"
#include "cmn/ServiceDestination.h"
#include "cmn/VeskMessage.h"
#include "cmn/internal/SoapContext.h"
#include "common/LogCapture.h"
#include "common/NamespaceRunner.h"
#include "common/VeskFailure.h"
#include "conn/ConnectivityService.h"
#include "soapH.h"
#include "webservices/service/ServiceFixture.h"

using testing::ElementsAre;
using testing::HasSubstr;
using veskl::ConnectivityService;
using veskl::ServiceDestination;
using veskl::VeskMessage;

namespace {

std::vector<std::string> texts(const std::vector<veskl::URL>& urls) {
  std::vector<std::string> result;
  for (const veskl::URL& url : urls) result.push_back(url.toString());
  return result;
}

const std::string PROXY_FIRST =
    "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=127.0.0.1\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=3128\n";

class DestinationListTest : public vesktest::ServiceFixture {
 protected:
  std::vector<std::string> listOf(const std::string& service = "Profile") {
    veskl::ConnectivityPath path = ConnectivityService::openPath("", service);
    ServiceDestination destination("", service, &path);
    destination.createDestinationList();
    return texts(destination.getDestinations());
  }
};

TEST_F(DestinationListTest, DirectPathListsEachHostThenItsAddressesOnce) {
  provide({entry("Profile", "multi.test", 8443), entry("Profile_1", "multi.test", 8443)});
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [&] {
    EXPECT_THAT(listOf(), ElementsAre("https://multi.test:8443/profile", "https://127.0.0.2:8443/profile",
                                      "https://127.0.0.3:8443/profile"));
  });
}

TEST_F(DestinationListTest, UnresolvedHostGivesTheConfiguredAddressOfEveryEntry) {
  provide({entry("Profile", "single.test", 8443, {"https"}, "/profile", "127.0.0.7"),
           entry("Profile_1", "nowhere.test", 8443, {"https"}, "/profile", "127.0.0.8"),
           entry("Profile_2", "nowhere.test", 8443, {"https"}, "/profile", "127.0.0.9")});
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [&] {
    EXPECT_THAT(listOf(), ElementsAre("https://single.test:8443/profile", "https://127.0.0.4:8443/profile",
                                      "https://127.0.0.8:8443/profile", "https://127.0.0.9:8443/profile"));
  });
}

TEST_F(DestinationListTest, ProxyPathListsTheEntriesAsTheyStandWithRepeats) {
  writeConnect(PROXY_FIRST);
  provide({entry("Profile", "127.0.0.2", 8443), entry("Profile_1", "127.0.0.2", 8443)});
  EXPECT_THAT(listOf(), ElementsAre("https://127.0.0.2:8443/profile", "https://127.0.0.2:8443/profile"));
}

TEST_F(DestinationListTest, FailedHostsGoLastAndTheMaximumCuts) {
  writeConnect(PROXY_FIRST);
  provide({entry("Profile", "127.0.0.2", 1), entry("Profile_1", "127.0.0.3", 1), entry("Profile_2", "127.0.0.4", 1)});
  ServiceDestination::addFailedHostname("127.0.0.3");
  ServiceDestination::addFailedHostname("127.0.0.3");
  EXPECT_THAT(ServiceDestination::getFailedHostnames(), ElementsAre("127.0.0.3"));
  EXPECT_THAT(listOf(),
              ElementsAre("https://127.0.0.2:1/profile", "https://127.0.0.4:1/profile", "https://127.0.0.3:1/profile"));
  struct Case {
    std::string maximum;
    std::size_t expected;
  } cases[] = {{"", 3},
               {"DESTINATION_MAXIMUM=\n", 3},
               {"DESTINATION_MAXIMUM=0\n", 3},
               {"DESTINATION_MAXIMUM=-2\n", 3},
               {"DESTINATION_MAXIMUM=many\n", 3},
               {"DESTINATION_MAXIMUM=10\n", 3},
               {"DESTINATION_MAXIMUM=2\n", 2},
               {"DESTINATION_MAXIMUM=1x\n", 1}};
  for (const Case& c : cases) {
    setBase(c.maximum);
    const std::vector<std::string> list = listOf();
    ASSERT_EQ(c.expected, list.size()) << c.maximum;
    EXPECT_EQ("https://127.0.0.2:1/profile", list.front()) << c.maximum;
    if (c.expected == 2) {
      EXPECT_EQ("https://127.0.0.4:1/profile", list.back());
    }
  }
  ServiceDestination::removeSuccessfulHostname("127.0.0.3");
  EXPECT_TRUE(ServiceDestination::getFailedHostnames().empty());
}

TEST_F(DestinationListTest, EmptyAliasListGivesAnEmptyListOrNoConstruction) {
  provide({entry("Profile", "127.0.0.2", 1)});
  veskl::ConnectivityPath path = ConnectivityService::openPath("", "Profile");
  vesktest::LogCapture log;
  ServiceDestination destination("", "Other", &path);
  destination.createDestinationList();
  EXPECT_TRUE(destination.getDestinations().empty());
  EXPECT_TRUE(destination.allFailed());
  EXPECT_FALSE(destination.advanceCurrentDestination());
  EXPECT_THAT(log.texts(), testing::Contains(HasSubstr("msg:Destination list:")));
  // The companion for the profile service has its own aliases and a copy of the path.
  EXPECT_NE(&destination, destination.getProfileServiceDestination());
  EXPECT_THAT(destination.getProfileServiceDestination()->getAliasList(), ElementsAre("Profile"));
  EXPECT_VESK_FAILURE(ServiceDestination("", "Other", nullptr), VeskMessage::GenOperationFailed,
                      "Error preparing connectivity path:");
  EXPECT_THAT(log.texts(), testing::Contains(HasSubstr("vesk:[WARNING] msg:Error preparing connectivity path.")));
}

TEST_F(DestinationListTest, OwnPathIsClosedOnceAndAHostsPathNever) {
  provide({entry("Profile", "127.0.0.2", 1)});
  ServiceDestination own("", "Profile", nullptr);
  EXPECT_TRUE(own.isPathOpen());
  own.closeConnectivityPath();
  EXPECT_FALSE(own.isPathOpen());
  veskl::ConnectivityPath path = ConnectivityService::openPath("", "Profile");
  ServiceDestination given("", "Profile", &path);
  given.closeConnectivityPath();
  EXPECT_FALSE(given.isPathOpen());
  EXPECT_EQ("Dravik", given.getServiceProviderName());
}

class PreparationTest : public DestinationListTest {
 protected:
  PreparationTest() : settings(context.get()) {}
  veskl::SoapContext context;
  veskl::ProxyInfoHolder settings;
};

TEST_F(PreparationTest, FaultsMoveOnAndTheLastPlaceFailsWithItsText) {
  provide({entry("Profile", "127.0.0.2", 1), entry("Profile_1", "127.0.0.3", 1)});
  ServiceDestination destination("", "Profile", nullptr);
  destination.prepareInitialWebServiceCall(context.get(), nullptr);
  EXPECT_STREQ("https://127.0.0.2:1/profile", context.get()->endpoint);
  ASSERT_EQ(4u, destination.getDestinations().size());
  SOAP_ENV__Fault plain;
  destination.prepareInitialWebServiceCall(context.get(), &plain);
  EXPECT_EQ(1u, destination.getCurrentDestination());
  destination.prepareInitialWebServiceCall(context.get(), &plain);
  destination.prepareInitialWebServiceCall(context.get(), &plain);
  EXPECT_STREQ("https://127.0.0.3:1/profile", context.get()->endpoint);
  // Every place faulted and no other candidate path: each is marked failed in turn.
  EXPECT_VESK_FAILURE(destination.prepareInitialWebServiceCall(context.get(), &plain), VeskMessage::GenOperationFailed,
                      "Error preparing web service call:");
  EXPECT_TRUE(destination.allFailed());

  protocol__Server_x002eSystem system;
  SOAP_ENV__Detail detail;
  detail.protocol__Server_x002eSystem_ = &system;
  SOAP_ENV__Fault provider;
  provider.detail = &detail;
  EXPECT_VESK_FAILURE(destination.prepareInitialWebServiceCall(context.get(), &provider),
                      VeskMessage::CmnServiceProviderError, "Error preparing web service call:");

  destination.setTargetUris({"https://127.0.0.5:2/a", "http://127.0.0.6:2/b"});
  destination.prepareMidstreamWebServiceCall(context.get(), nullptr);
  EXPECT_STREQ("https://127.0.0.5:2/a", context.get()->endpoint);
  EXPECT_VESK_FAILURE(destination.prepareMidstreamWebServiceCall(context.get(), &plain),
                      VeskMessage::GenOperationFailed, "Error preparing midstream web service call:");
}

TEST_F(PreparationTest, PlainHttpPlacesAreSkippedSinceCallsCarryCredentials) {
  provide({entry("Plain", "127.0.0.2", 1, {"http"}), entry("Profile", "127.0.0.3", 1, {"http", "https"})});
  vesktest::LogCapture log;
  ServiceDestination destination("", "Profile", nullptr);
  destination.prepareInitialWebServiceCall(context.get(), nullptr);
  EXPECT_STREQ("https://127.0.0.3:1/profile", context.get()->endpoint);
  EXPECT_THAT(log.texts(), testing::Contains(HasSubstr("vesk:[WARNING] msg:Skipping destination without TLS")));

  ServiceDestination onlyHttp("", "Plain", nullptr);
  EXPECT_VESK_FAILURE(onlyHttp.prepareInitialWebServiceCall(context.get(), nullptr), VeskMessage::GenOperationFailed,
                      "Error preparing web service call:");
}

TEST_F(PreparationTest, ThreadsTakeTurnsOnOneDestination) {
  provide({entry("Profile", "127.0.0.2", 1), entry("Profile_1", "127.0.0.3", 1)});
  ServiceDestination destination("", "Profile", nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&destination, t] {
      veskl::SoapContext own;
      veskl::ProxyInfoHolder ownSettings(own.get());
      SOAP_ENV__Fault plain;
      const std::string host = "host-" + std::to_string(t);
      for (int i = 0; i < 5; ++i) {
        // Three faults in all, so one place is always left.
        destination.prepareInitialWebServiceCall(own.get(), i == 1 && t < 3 ? &plain : nullptr);
        ServiceDestination::addFailedHostname(host);
        ServiceDestination::removeSuccessfulHostname(host);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(4u, destination.getDestinations().size());
  EXPECT_EQ(3u, destination.getCurrentDestination());
  EXPECT_TRUE(ServiceDestination::getFailedHostnames().empty());
}

TEST_F(PreparationTest, LongEndpointStaysWithinTheBuffer) {
  const std::string uri = "/" + std::string(1100, 'p');
  provide({entry("Profile", "127.0.0.2", 1, {"https"}, uri)});
  ServiceDestination destination("", "Profile", nullptr);
  std::memset(context.get()->endpoint, 'x', sizeof context.get()->endpoint);
  destination.prepareInitialWebServiceCall(context.get(), nullptr);
  const std::string written(context.get()->endpoint);
  EXPECT_EQ(sizeof context.get()->endpoint - 1, written.size());
  EXPECT_EQ(("https://127.0.0.2:1" + uri).substr(0, written.size()), written);
}

}  // namespace
