// Updates of one provider file that meet: two updaters of one process, two processes, and a
// process killed part way through an update. Whatever the timing, the installed file and its
// backup are each one whole version, and a killed update leaves nothing that the next run
// takes for a fresh file or leaves on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cmn/Config.h"
#include "cmn/VeskException.h"
#include "cmn/internal/FileReplacement.h"
#include "common/ChildProcess.h"
#include "common/GzipText.h"
#include "common/RootDataDir.h"
#include "conn/ConnectivityService.h"
#include "conn/ServiceChecker.h"
#include "connectivity/updater/HoldingServer.h"
#include "connectivity/updater/UpdaterFixture.h"

using veskl::Config;
using veskl::ServiceProviderUpdater;
using vesktest::HoldingServer;

namespace {

constexpr double OVERLAP_SECONDS = 0.5;
constexpr double KILL_WAIT_SECONDS = 60;

// Request n's provider file: its own tag in the Profile entry, the same length for every n,
// large enough to arrive in many pieces.
std::string versionOf(int n) {
  char tag[16];
  std::snprintf(tag, sizeof tag, "v%05d", n);
  std::vector<std::string> more;
  for (int i = 0; i < 3000; ++i)
    more.push_back(vesktest::entryXml("DE", "", "Filler_" + std::to_string(i), "filler.test", "80", {"http"}));
  std::vector<std::string> entries = {
      vesktest::entryXml("US", "", "Profile", "127.0.0.1", "8080", {"http"}, "/" + std::string(tag))};
  entries.insert(entries.end(), more.begin(), more.end());
  return vesktest::providerXml(entries);
}

// Runs call, true when it returned.
bool succeeds(const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (...) {
    return false;
  }
}

class ConcurrentUpdateTest : public vesktest::UpdaterTest {
 protected:
  // One whole version among those the server sent, or the text before the updates.
  static bool isOneVersion(const std::string& text, const std::map<int, std::string>& sent,
                           const std::string& before = "") {
    if (!before.empty() && text == before) return true;
    for (const auto& [number, body] : sent)
      if (text == body) return true;
    return false;
  }
  // The names in the connectivity directory that are no file the updates keep.
  std::vector<std::string> leftovers() const {
    static const std::set<std::string> kept = {"spDravik.xml",
                                               "spDravik.bak",
                                               "spDravik.gzip",
                                               "serviceProviderDravikLocationDefinition.xml",
                                               "serviceProviderDravikLocationDefinition.bak",
                                               "serviceProviderDravikLocationDefinition.lck.lck"};
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root.connectivityDir())) {
      const std::string name = entry.path().filename().string();
      if (kept.count(name) == 0) names.push_back(name);
    }
    return names;
  }
};

}  // namespace

TEST_F(ConcurrentUpdateTest, AnOpenAndACheckerUpdateTheFileOneAtATime) {
  HoldingServer peer(versionOf);
  // Under a single updater the hold only delays; with two downloads at once it interleaves them.
  peer.holdEachUntilAnother(OVERLAP_SECONDS);
  for (int round = 0; round < 6; ++round) {
    configure(line(Config::SP_LOCATION_URL, peer.url("/sp.xml")));
    writeProvider(providerText("old"));
    std::atomic<int> ready{0};
    const auto together = [&ready] {
      ++ready;
      while (ready.load() < 2) std::this_thread::yield();
    };
    bool opened = false;
    bool prepared = false;
    std::thread opener([&] {
      together();
      opened = succeeds([] { veskl::ConnectivityService::openPath("", "Profile"); });
    });
    std::thread checker([&] {
      together();
      prepared = succeeds([] { veskl::ServiceChecker("", {"Profile"}, "").prepareConnectivity(); });
    });
    opener.join();
    checker.join();
    EXPECT_TRUE(opened) << "round " << round;
    EXPECT_TRUE(prepared) << "round " << round;
    EXPECT_TRUE(isOneVersion(provider(), peer.bodies())) << "round " << round << ": a mixed file was installed";
    EXPECT_EQ(leftovers(), std::vector<std::string>{}) << "round " << round;
  }
}

// The second process keeps its own property files in a root data directory of its own, whose
// connectivity directory is the first one's: both find the update due, whatever the timing.
TEST_F(ConcurrentUpdateTest, TwoProcessesInstallWholeVersions) {
  HoldingServer peer(versionOf);
  peer.holdEachUntilAnother(OVERLAP_SECONDS);
  const vesktest::RootDataDir other("CONNECTIVITY_CONFIG_DIR = " + root.connectivityDir() + "\n", "", false);
  for (int round = 0; round < 4; ++round) {
    const std::string lines = "_Dravik." + Config::SP_LOCATION_DEFINITION_FILE + " = spDravik.xml\n" +
                              line(Config::SP_LOCATION_URL, peer.url("/sp.xml"));
    configure(line(Config::SP_LOCATION_URL, peer.url("/sp.xml")));
    other.writeConnect(lines);
    const std::string before = providerText("old");
    writeProvider(before);
    const auto update = [](const vesktest::RootDataDir* own) {
      return [own] {
        if (own != nullptr) own->install();
        return succeeds([] { ServiceProviderUpdater("").updateIfRequired(true); }) ? 0 : 1;
      };
    };
    const pid_t first = vesktest::startChild(update(nullptr));
    const pid_t second = vesktest::startChild(update(&other));
    EXPECT_EQ(vesktest::waitForChild(first), 0) << "round " << round;
    EXPECT_EQ(vesktest::waitForChild(second), 0) << "round " << round;
    const std::map<int, std::string> sent = peer.bodies();
    EXPECT_TRUE(isOneVersion(provider(), sent)) << "round " << round << ": the provider file is mixed";
    EXPECT_TRUE(isOneVersion(vesktest::readFile(conn("spDravik.bak")), sent, before))
        << "round " << round << ": the backup is mixed";
    EXPECT_EQ(leftovers(), std::vector<std::string>{}) << "round " << round;
  }
}

// A child updating the file is killed at a chosen point; the next run (this process) must decide
// as if the killed update had failed, and clean up after it.
TEST_F(ConcurrentUpdateTest, AnUpdateKilledAtAnyPointLeavesNothingStale) {
  enum class Start { ByAge, ByMarker };
  enum class Kill { InTheBody, AtTheInstallation };
  struct Case {
    const char* name;
    std::string path;
    Start start;
    Kill kill;
  };
  const Case cases[] = {
      {"plain body, due by age", "/sp.xml", Start::ByAge, Kill::InTheBody},
      {"compressed body, due by age", "/sp.gzip", Start::ByAge, Kill::InTheBody},
      {"plain file at its installation", "/sp.xml", Start::ByAge, Kill::AtTheInstallation},
      {"compressed file at its installation", "/sp.gzip", Start::ByAge, Kill::AtTheInstallation},
      {"plain body, a first update", "/sp.xml", Start::ByMarker, Kill::InTheBody},
  };
  for (const Case& c : cases) {
    const bool compressed = c.path.size() > 4 && c.path.compare(c.path.size() - 4, 4, "gzip") == 0;
    HoldingServer peer([compressed](int n) { return compressed ? vesktest::gzipped(versionOf(n)) : versionOf(n); });
    const std::string old = providerText("old");
    const long oldTime = vesktest::now() - 40 * vesktest::DAY;
    if (c.start == Start::ByAge) {
      configureDueByAge(peer.url(c.path));
    } else {
      configure(line(Config::SP_LOCATION_URL, peer.url(c.path)));
      writeProvider(old);
      setProviderTime(oldTime);
    }
    // Request 1 is the download of the body.
    if (c.kill == Kill::InTheBody) peer.holdRequest(1);
    const pid_t child = vesktest::startChild([&] {
      if (c.kill == Kill::AtTheInstallation)
        veskl::setBeforeCommitHook([this](const std::string& temporary) {
          if (temporary.rfind(conn("spDravik.tmp"), 0) == 0) kill(getpid(), SIGKILL);
        });
      ServiceProviderUpdater("").updateIfRequired(false);
      return 0;
    });
    if (c.kill == Kill::InTheBody) {
      ASSERT_TRUE(peer.waitForHeld(KILL_WAIT_SECONDS)) << c.name;
      kill(child, SIGKILL);
    }
    ASSERT_EQ(vesktest::waitForChild(child), 128 + SIGKILL) << c.name;
    peer.release();
    EXPECT_EQ(provider(), old) << c.name << ": nothing torn";

    const int requestsBefore = peer.requestCount();
    EXPECT_TRUE(succeeds([] { ServiceProviderUpdater("").updateIfRequired(false); })) << c.name;
    if (c.start == Start::ByAge) {
      EXPECT_GT(peer.requestCount(), requestsBefore) << c.name << ": the old file passed for a fresh one";
      std::map<int, std::string> versions;
      for (const auto& [number, body] : peer.bodies()) versions[number] = versionOf(number);
      EXPECT_TRUE(isOneVersion(provider(), versions)) << c.name;
    } else {
      // As after a failed first update: the marker stands, the old file is left alone.
      EXPECT_EQ(peer.requestCount(), requestsBefore) << c.name;
      EXPECT_EQ(marker().rfind(ServiceProviderUpdater::INPROGRESS, 0), 0u) << c.name;
      EXPECT_EQ(providerTime(), oldTime) << c.name;
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>{}) << c.name << ": a temporary file was left";
  }
}
