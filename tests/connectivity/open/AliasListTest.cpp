#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmn/Config.h"
#include "cmn/VeskMessage.h"
#include "common/LogCapture.h"
#include "common/VeskFailure.h"
#include "conn/ConnectivityService.h"
#include "connectivity/open/ServiceFixture.h"

using veskl::ConnectivityService;
using veskl::VeskException;
using veskl::VeskMessage;
using vesktest::entryXml;

namespace {

using Names = std::vector<std::string>;

class AliasListTest : public vesktest::ServiceTest {
 protected:
  AliasListTest() : ServiceTest("_Acme.SP_UPDATE_INTERVAL = 7\n") {
    provide({entryXml("US", "", "Profile_1"), entryXml("US", "", "Edge_Profile"), entryXml("US", "", "Profile"),
             entryXml("US", "", "SP_Config_1"), entryXml("US", "", "Profile")});
    provide({entryXml("US", "", "Status_Report_2")}, false, "Acme");
  }
  void preferEdge(const std::string& value) const {
    root.writeBase(veskl::Config::CONNECTIVITY_CONFIG_DIR + " = " + root.connectivityDir() + "\n" +
                   veskl::Config::PREFER_EDGE + " = " + value + "\n");
  }
};

}  // namespace

TEST(AliasNames, EachConstantHoldsItsOwnName) {
  const std::pair<const std::string*, const char*> constants[] = {
      {&ConnectivityService::Profile, "Profile"},
      {&ConnectivityService::Profile_1, "Profile_1"},
      {&ConnectivityService::Profile_2, "Profile_2"},
      {&ConnectivityService::SP_Config, "SP_Config"},
      {&ConnectivityService::SP_Config_1, "SP_Config_1"},
      {&ConnectivityService::Update_Order, "Update_Order"},
      {&ConnectivityService::Update_Order_1, "Update_Order_1"},
      {&ConnectivityService::Update_Order_2, "Update_Order_2"},
      {&ConnectivityService::Problem_Report, "Problem_Report"},
      {&ConnectivityService::Problem_Report_1, "Problem_Report_1"},
      {&ConnectivityService::Problem_Report_2, "Problem_Report_2"},
      {&ConnectivityService::Status_Report, "Status_Report"},
      {&ConnectivityService::Status_Report_1, "Status_Report_1"},
      {&ConnectivityService::Status_Report_2, "Status_Report_2"},
      {&ConnectivityService::Inventory_Report, "Inventory_Report"},
      {&ConnectivityService::Inventory_Report_1, "Inventory_Report_1"},
      {&ConnectivityService::Inventory_Report_2, "Inventory_Report_2"},
  };
  for (const auto& [constant, name] : constants) EXPECT_EQ(*constant, name);
  EXPECT_EQ(ConnectivityService::CLASSNAME, "veskl::ConnectivityService");
}

TEST_F(AliasListTest, NamesWithThePrefixSortedOnceEdgeFirstWhenPreferred) {
  EXPECT_EQ(ConnectivityService::getServiceDestinationAliasList("", "Profile"), (Names{"Profile", "Profile_1"}));
  EXPECT_EQ(ConnectivityService::getServiceDestinationAliasList("Dravik", "SP_Config"), Names{"SP_Config_1"});
  EXPECT_EQ(ConnectivityService::getServiceDestinationAliasList("Acme", "Status_Report"), Names{"Status_Report_2"});
  EXPECT_EQ(ConnectivityService::getServiceDestinationAliasList("", "Inventory"), Names{});
  preferEdge("YES");
  EXPECT_EQ(ConnectivityService::getServiceDestinationAliasList("", "Profile"),
            (Names{"Edge_Profile", "Profile", "Profile_1"}));
  preferEdge("yes");
  EXPECT_EQ(ConnectivityService::getServiceDestinationAliasList("", "Profile"), (Names{"Profile", "Profile_1"}));
}

TEST_F(AliasListTest, EveryFailureIsAPermanentErrorWithItsCause) {
  struct Case {
    const char* name;
    std::string provider;
    std::string prefix;
    int cause;
  };
  const Case cases[] = {
      {"empty prefix", "", "", VeskMessage::ConnNullParameter},
      {"empty prefix of a configured provider", "Acme", "", VeskMessage::ConnNullParameter},
      {"provider not configured", "Nope", "Profile", VeskMessage::ConnNotValidParameter},
  };
  for (const Case& c : cases) {
    vesktest::LogCapture log;
    try {
      ConnectivityService::getServiceDestinationAliasList(c.provider, c.prefix);
      ADD_FAILURE() << c.name;
    } catch (VeskException& e) {
      EXPECT_EQ(vesktest::idOf(e), VeskMessage::ConnPermanentError) << c.name;
      EXPECT_TRUE(e.nestedContainsErrorId(c.cause)) << c.name;
      const std::vector<std::string> severe = log.textsStartingWith("vesk:[SEVERE]");
      ASSERT_EQ(severe.size(), 2u) << c.name;
      EXPECT_NE(severe[0].find(VeskMessage::convertIdToString(c.cause)), std::string::npos) << severe[0];
      EXPECT_EQ(severe[1], "vesk:[SEVERE] exception:" + e.toString()) << c.name;
    }
  }
  EXPECT_VESK_FAILURE(ConnectivityService::getServiceDestinationAliasList("", ""), VeskMessage::ConnPermanentError,
                      "An error occurred that Connectivity Services classifies as a permanent error requiring some "
                      "user intervention. Check the trace log for additional error data that might have been "
                      "collected when this error was detected.");
}

TEST(AliasListWithoutRoot, MissingConfigurationIsAPermanentError) {
  const vesktest::RootDataDir root("", "", false);
  try {
    ConnectivityService::getServiceDestinationAliasList("Acme", "Profile");
    ADD_FAILURE() << "listed";
  } catch (VeskException& e) {
    EXPECT_EQ(vesktest::idOf(e), VeskMessage::ConnPermanentError);
    EXPECT_TRUE(e.nestedContainsErrorId(VeskMessage::CmnNoRootDataDirectory));
  }
}
