// When an update is due, and the forms of the update marker.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "cmn/Config.h"
#include "cmn/VeskMessage.h"
#include "common/VeskFailure.h"
#include "connectivity/updater/UpdaterFixture.h"

using veskl::Config;
using veskl::ServiceProviderUpdater;
using veskl::VeskMessage;

namespace {

const std::string DUE = "vesk:[INFO] msg:UPDATE REQUIRED = ";

std::string inProgress(long expiry) { return "INPROGRESS" + std::to_string(expiry) + "000"; }

class DueCheckTest : public vesktest::UpdaterTest {
 protected:
  DueCheckTest() { server.route("/sp.xml", file(providerText("new"))); }
};

}  // namespace

TEST_F(DueCheckTest, EveryRowOfTheDecision) {
  struct Row {
    const char* name;
    std::optional<std::string> marker;  // none: the key is absent (the default provider's "NO")
    bool file;
    long age;                             // seconds before now
    std::optional<std::string> interval;  // none: absent (30 for the default provider)
    bool due;
    std::optional<std::string> markerAfter;
  };
  const long t = vesktest::now();
  const Row rows[] = {
      {"no marker", std::nullopt, true, 10, std::nullopt, true, std::nullopt},
      {"NO", std::string("NO"), true, 10, std::nullopt, true, std::nullopt},
      {"no in lower case", std::string("no"), true, 10, std::nullopt, true, std::nullopt},
      {"No mixed", std::string("nO"), true, 10, std::nullopt, true, std::nullopt},
      {"missing file, live marker", inProgress(t + 600), false, 0, std::nullopt, false, inProgress(t + 600)},
      {"missing file, expired marker", inProgress(t - 600), false, 0, std::nullopt, true, std::nullopt},
      {"missing file, recorded check", std::string("5000"), false, 0, std::nullopt, true, std::nullopt},
      {"old file, live marker", inProgress(t + 600), true, 400 * vesktest::DAY, std::nullopt, false,
       inProgress(t + 600)},
      {"young file, expired marker", inProgress(t - 600), true, 10, std::nullopt, false, std::string("1000")},
      {"old file, expired marker", inProgress(t - 600), true, 31 * vesktest::DAY, std::nullopt, true, std::nullopt},
      {"interval 0", std::string("1000"), true, 4000 * vesktest::DAY, std::string("0"), false, std::string("1000")},
      {"negative interval", std::string("1000"), true, 4000 * vesktest::DAY, std::string("-3"), false,
       std::string("1000")},
      {"interval without digits", std::string("1000"), true, 4000 * vesktest::DAY, std::string("abc"), false,
       std::string("1000")},
      {"empty interval reads 30", std::string("1000"), true, 31 * vesktest::DAY, std::string(""), true, std::nullopt},
      {"two days, one second older", std::string("1000"), true, 2 * vesktest::DAY + 1, std::string("2days"), true,
       std::nullopt},
      {"exactly the interval", std::string("1000"), true, 30 * vesktest::DAY, std::string("30"), false,
       std::string("1000")},
      {"one second older than the interval", std::string("1000"), true, 30 * vesktest::DAY + 1, std::string("30"), true,
       std::nullopt},
      {"default interval", std::string("1000"), true, 29 * vesktest::DAY, std::nullopt, false, std::string("1000")},
      {"2^57 + 1 days, no day", std::string("1000"), true, 2 * vesktest::DAY, std::string("144115188075855873"), false,
       std::string("1000")},
      {"more days than a number holds", std::string("1000"), true, 4000 * vesktest::DAY,
       std::string("99999999999999999999999"), false, std::string("1000")},
  };
  for (const Row& row : rows) {
    // The file's age is set against the clock; a check that straddles a second runs again.
    for (int tries = 0; tries < 5; ++tries) {
      std::string lines = line(Config::SP_LOCATION_URL, server.url("/sp.xml"));
      if (row.marker) lines += line(Config::SP_UPDATE_INIT, *row.marker);
      if (row.interval) lines += line(Config::SP_UPDATE_INTERVAL, *row.interval);
      configure(lines);
      std::remove(providerPath().c_str());
      if (row.file) writeProvider(providerText("old"));
      server.clearRequests();
      vesktest::LogCapture log;
      ServiceProviderUpdater updater("");
      const long before = vesktest::now();
      if (row.file) setProviderTime(before - row.age);
      updater.updateIfRequired(false);
      if (vesktest::now() != before) continue;
      EXPECT_EQ(log.textsStartingWith(DUE), std::vector<std::string>{DUE + (row.due ? "true" : "false")}) << row.name;
      EXPECT_EQ(server.requests().empty(), !row.due) << row.name;
      if (row.markerAfter) {
        EXPECT_EQ(marker(), *row.markerAfter) << row.name;
      }
      if (row.due) {
        EXPECT_EQ(marker(), std::to_string(vesktest::SERVER_TIME + 100) + "000") << row.name;
      } else if (row.file) {
        EXPECT_EQ(provider(), providerText("old")) << row.name;
      }
      break;
    }
  }
}

TEST_F(DueCheckTest, ForceDecidesAlike) {
  configure(line(Config::SP_LOCATION_URL, server.url("/sp.xml")) + line(Config::SP_UPDATE_INIT, "1000"));
  writeProvider(providerText("old"));
  ServiceProviderUpdater updater("");
  updater.updateIfRequired(true);
  updater.updateIfRequired(false);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(DueCheckTest, AnUpdateStartedByTheMarkerLeavesALiveMarkerWhenItFails) {
  server.route("/sp.xml", status(500));
  configure(line(Config::SP_LOCATION_URL, server.url("/sp.xml")));
  writeProvider(providerText("old"));
  setProviderTime(vesktest::now() - 400 * vesktest::DAY);
  const long before = vesktest::now();
  ServiceProviderUpdater updater("");
  EXPECT_VESK_FAILURE(updater.updateIfRequired(false), VeskMessage::ConnServiceProviderConfigTemporaryError,
                      "updateIfRequired()");
  const long after = vesktest::now();
  const std::string written = marker();
  ASSERT_EQ(written.rfind("INPROGRESS", 0), 0u) << written;
  const long expiry = std::stol(written.substr(10, written.size() - 13));
  EXPECT_EQ(written.substr(written.size() - 3), "000");
  EXPECT_GE(expiry, before + 1800);
  EXPECT_LE(expiry, after + 1800);
  // No file time was saved by this check, so none is "restored".
  EXPECT_EQ(providerTime(), before - 400 * vesktest::DAY);

  // Other checks leave the provider alone while the marker lives.
  server.clearRequests();
  ServiceProviderUpdater other("Dravik");
  other.updateIfRequired(false);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(DueCheckTest, AFirstUpdateThatFailsQuietlyLeavesAnOldFileDue) {
  // No path to the server: the failure is absorbed and the check recorded.
  configure(line(Config::SP_LOCATION_URL, server.url("/sp.xml")) + "DIRECT_LAN_CONNECT_ENABLED = NO\n");
  writeProvider(providerText("old"));
  const long old = vesktest::now() - 400 * vesktest::DAY;
  setProviderTime(old);
  ServiceProviderUpdater updater("");
  updater.updateIfRequired(false);
  EXPECT_EQ(marker(), "1000");
  EXPECT_EQ(providerTime(), old) << "the old file must not look fresh";
  EXPECT_TRUE(server.requests().empty());

  // The next check finds it due by age.
  configure(line(Config::SP_LOCATION_URL, server.url("/sp.xml")) + line(Config::SP_UPDATE_INIT, "1000"));
  vesktest::LogCapture log;
  updater.updateIfRequired(false);
  EXPECT_EQ(log.textsStartingWith(DUE), std::vector<std::string>{DUE + "true"});
  EXPECT_EQ(provider(), providerText("new"));
}

TEST_F(DueCheckTest, InProgressMarkers) {
  ServiceProviderUpdater updater("");
  configure(line(Config::SP_UPDATE_INIT, "untouched"));
  for (int tries = 0; tries < 5; ++tries) {
    const long t = vesktest::now();
    const bool atExpiry = updater.isInProgress(inProgress(t));
    if (vesktest::now() != t) continue;
    EXPECT_TRUE(atExpiry) << "the marker lasts through its expiry second";
    break;
  }
  EXPECT_TRUE(updater.isInProgress(inProgress(vesktest::now() + 5)));
  for (const std::string value : {"5000", "NO", "", "xINPROGRESS9"}) {
    EXPECT_FALSE(updater.isInProgress(value)) << value;
    EXPECT_EQ(marker(), "untouched") << value;
  }
  for (const std::string& value : {inProgress(vesktest::now() - 2), std::string("INPROGRESS")}) {
    configure(line(Config::SP_UPDATE_INIT, "untouched"));
    EXPECT_FALSE(updater.isInProgress(value)) << value;
    EXPECT_EQ(marker(), "1000") << value;
    EXPECT_EQ(updater.getLastUpdateTime(), 1);
  }
  const long t = vesktest::now();
  const std::string made = updater.getInProgress();
  EXPECT_TRUE(made == "INPROGRESS" + std::to_string(t + 1800) || made == "INPROGRESS" + std::to_string(t + 1801))
      << made;
}

TEST_F(DueCheckTest, MissingSettingsFailWrapped) {
  struct Case {
    const char* name;
    std::string base;
    std::string connect;
    int cause;
  };
  const Case cases[] = {
      {"no connectivity directory", "CONNECTIVITY_CONFIG_DIR =\n", "", VeskMessage::CmnNoConnectivityConfigDirectory},
      {"no provider file name", "", "SP_UPDATE_INIT = NO\n", VeskMessage::ConnRequiredPropertyNotFound},
  };
  for (const Case& c : cases) {
    root.writeBase(Config::CONNECTIVITY_CONFIG_DIR + " = " + root.connectivityDir() + "\n" + c.base);
    root.writeConnect(c.connect);
    ServiceProviderUpdater updater("");
    try {
      updater.updateIfRequired(false);
      ADD_FAILURE() << c.name;
    } catch (veskl::VeskException& e) {
      EXPECT_EQ(e.getVeskMessage().getIdAsInt(), VeskMessage::ConnServiceProviderConfigTemporaryError) << c.name;
      EXPECT_TRUE(e.nestedContainsErrorId(c.cause)) << c.name;
    }
  }
}

TEST(ProcessWideUpdaters, OnePerProvider) {
  ServiceProviderUpdater* dravik = ServiceProviderUpdater::getServiceProviderUpdater("");
  EXPECT_EQ(dravik, ServiceProviderUpdater::getServiceProviderUpdater("Dravik"));
  EXPECT_EQ(dravik->getServiceProvider(), "Dravik");
  ServiceProviderUpdater* acme = ServiceProviderUpdater::getServiceProviderUpdater("Acme");
  EXPECT_NE(acme, dravik);
  EXPECT_EQ(acme->getServiceProvider(), "Acme");
  EXPECT_EQ(acme, ServiceProviderUpdater::getServiceProviderUpdater("Acme"));
  EXPECT_EQ(ServiceProviderUpdater::CLASSNAME, "veskl::ServiceProviderUpdater");
  EXPECT_EQ(ServiceProviderUpdater::INPROGRESS, "INPROGRESS");
  EXPECT_EQ(ServiceProviderUpdater::DEFAULTINTERVAL, "30");
  EXPECT_EQ(ServiceProviderUpdater::inProgressInterval_, 30);
  EXPECT_EQ(dravik->getLocationUrlKey(), "SP_LOCATION_URL");
}
