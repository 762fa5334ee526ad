// A process killed part way through a package download, and the next download of the same
// target: the target is whole (the old file, then the new one) and no temporary file stays.
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/ChildProcess.h"
#include "transfers/download/DownloadFixture.h"

namespace {

using veskl::DownloadPackage;

constexpr long SIZE = 1 << 20;
constexpr long long SENT_BEFORE_THE_KILL = 300000;

class KilledDownloadTest : public vesktest::DownloadTest {
 protected:
  KilledDownloadTest() : DownloadTest("DOWNLOAD_CONCURRENT_TASKS_NUM = 0\n") {}

  bool hasTemporary() const {
    for (const std::string& name : vesktest::namesIn(target.path()))
      if (name.rfind("p.bin.tmp", 0) == 0) return true;
    return false;
  }
  // Waits (10 s at most) until the peer has sent part of the streamed body and the child has
  // its temporary file.
  bool partWayThrough() {
    for (int i = 0; i < 1000; ++i) {
      if (server.bytesSent("/p.bin") >= SENT_BEFORE_THE_KILL && hasTemporary()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(KilledDownloadTest, TheNextDownloadFindsNothingStale) {
  target.write("p.bin", "the old version");
  vesktest::PeerResponse stalled = vesktest::generatedBody(SIZE);
  stalled.stallAfter = SENT_BEFORE_THE_KILL;
  stalled.stallSeconds = 60;
  // The first request only peeks at the body; the streamed one stops part way.
  server.routeSequence("/p.bin", {vesktest::generatedBody(SIZE), stalled, vesktest::generatedBody(SIZE)});
  add("/p.bin", SIZE);
  const pid_t child = vesktest::startChild([&] {
    run();
    return 1;
  });
  ASSERT_GT(child, 0);
  const bool midway = partWayThrough();
  kill(child, SIGKILL);
  EXPECT_EQ(vesktest::waitForChild(child), 128 + SIGKILL);
  ASSERT_TRUE(midway) << "the child never got part way";
  EXPECT_EQ(target.read("p.bin"), "the old version") << "the target stays whole";
  EXPECT_TRUE(hasTemporary()) << "what the killed process left";

  EXPECT_FALSE(run());
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);
  EXPECT_EQ(target.read("p.bin"), vesktest::patternBody(SIZE));
  EXPECT_EQ(vesktest::namesIn(target.path()), std::vector<std::string>{"p.bin"});
}

}  // namespace
