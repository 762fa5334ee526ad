// Opening a path and listing aliases ask the process-wide updater of the provider; an opener
// waits for another thread's running update of the same provider.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cmn/Config.h"
#include "cmn/VeskMessage.h"
#include "common/LocationTestData.h"
#include "common/VeskFailure.h"
#include "conn/ConnectivityService.h"
#include "connectivity/updater/UpdaterFixture.h"

using veskl::Config;
using veskl::ConnectivityPath;
using veskl::ConnectivityService;
using veskl::URL;
using veskl::VeskMessage;
using vesktest::entryXml;

namespace {

using Clock = std::chrono::steady_clock;

class OpenUpdateTest : public vesktest::UpdaterTest {
 protected:
  std::string fresh() const {
    return vesktest::providerXml({entryXml("US", "", "Profile", "127.0.0.1", "8080", {"http"}, "/fresh"),
                                  entryXml("US", "", "Status_Report_1", "127.0.0.1", "8081", {"http"})});
  }
};

}  // namespace

TEST_F(OpenUpdateTest, OpensAskForAnUpdateUnlessTold) {
  server.route("/sp.xml", file(fresh()));
  configure(line(Config::SP_LOCATION_URL, server.url("/sp.xml")));
  writeProvider(providerText("old"));
  ConnectivityService::openPath("", URL("http://127.0.0.1:8080/x"), false);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(marker(), "NO");

  const ConnectivityPath path = ConnectivityService::openPath("", "Profile");
  EXPECT_EQ(path.getURL().toString(), "http://127.0.0.1:8080/fresh") << "the path is opened from the new file";
  EXPECT_EQ(marker(), std::to_string(vesktest::SERVER_TIME + 100) + "000");
}

TEST_F(OpenUpdateTest, AFailedDueUpdateFailsTheOpen) {
  server.route("/sp.xml", status(500));
  configure(line(Config::SP_LOCATION_URL, server.url("/sp.xml")));
  writeProvider(providerText("old"));
  EXPECT_VESK_FAILURE(ConnectivityService::openPath("", "Profile"),
                      VeskMessage::ConnServiceProviderConfigTemporaryError, "updateIfRequired()");
}

TEST_F(OpenUpdateTest, AnEmptyAliasListAsksOnceForAnUpdate) {
  server.route("/sp.xml", file(fresh()));
  configure(line(Config::SP_LOCATION_URL, server.url("/sp.xml")) + line(Config::SP_UPDATE_INIT, "1000") +
            line(Config::SP_UPDATE_INTERVAL, "0"));
  writeProvider(providerText("old"));
  // Current: asking does not download.
  EXPECT_TRUE(ConnectivityService::getServiceDestinationAliasList("", "Status_Report").empty());
  EXPECT_TRUE(server.requests().empty());
  // Due: the second lookup reads the new file.
  configure(line(Config::SP_LOCATION_URL, server.url("/sp.xml")));
  EXPECT_EQ(ConnectivityService::getServiceDestinationAliasList("", "Status_Report"),
            std::vector<std::string>{"Status_Report_1"});
  EXPECT_EQ(server.requests().size(), 2u);
  // Found at once: no update asked.
  configure(line(Config::SP_LOCATION_URL, server.url("/sp.xml")));
  server.clearRequests();
  EXPECT_EQ(ConnectivityService::getServiceDestinationAliasList("", "Profile"), std::vector<std::string>{"Profile"});
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(marker(), "NO");
}

TEST_F(OpenUpdateTest, AnOpenerWaitsForTheRunningUpdate) {
  vesktest::PeerResponse slow = file(fresh());
  slow.delay = 0.5;
  server.route("/sp.xml", slow);
  configure(line(Config::SP_LOCATION_URL, server.url("/sp.xml")));
  writeProvider(providerText("old"));

  std::atomic<bool> started{false};
  Clock::time_point updated;
  std::thread updater([&] {
    started = true;
    veskl::ServiceProviderUpdater::getServiceProviderUpdater("Dravik")->updateIfRequired(false);
    updated = Clock::now();
  });
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::vector<std::string> opened(3);
  std::vector<Clock::time_point> openedAt(3);
  std::vector<std::thread> openers;
  for (int i = 0; i < 3; ++i) {
    openers.emplace_back([&, i] {
      opened[i] = ConnectivityService::openPath("", "Profile").getURL().toString();
      openedAt[i] = Clock::now();
    });
  }
  updater.join();
  for (std::thread& opener : openers) opener.join();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(opened[i], "http://127.0.0.1:8080/fresh") << i;
    EXPECT_GE(openedAt[i], updated) << i;
  }
  EXPECT_EQ(server.requests().size(), 2u) << "one update: the openers found the new file current";
}

TEST_F(OpenUpdateTest, EachProviderFileIsKeptByItsOwnUpdater) {
  server.route("/dravik.xml", file(fresh()));
  server.route("/acme.xml", file(vesktest::providerXml(
                                {entryXml("US", "", "Profile", "127.0.0.1", "9090", {"http"}, "/acme")}, "Acme")));
  configure(line(Config::SP_LOCATION_URL, server.url("/dravik.xml")) + "_Acme." + Config::SP_LOCATION_DEFINITION_FILE +
            " = spAcme.xml\n_Acme." + Config::SP_LOCATION_URL + " = " + server.url("/acme.xml") + "\n");
  EXPECT_EQ(ConnectivityService::openPath("", "Profile").getURL().toString(), "http://127.0.0.1:8080/fresh");
  EXPECT_EQ(ConnectivityService::openPath("Acme", "Profile").getURL().toString(), "http://127.0.0.1:9090/acme");
  EXPECT_EQ(targets(), (std::vector<std::string>{"/dravik.xml", "/dravik.xml", "/acme.xml", "/acme.xml"}));
  EXPECT_EQ(veskl::Config(Config::CONNECT).getProperty("Acme", Config::SP_UPDATE_INIT),
            std::to_string(vesktest::SERVER_TIME + 100) + "000");
}
