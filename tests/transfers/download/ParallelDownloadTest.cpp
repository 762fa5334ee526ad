// Five workers at once, with the host reading the records and interrupting from other threads
// (also run under ThreadSanitizer).
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "transfers/download/DownloadFixture.h"

namespace {

using veskl::DownloadPackage;
using veskl::VeskException;
using veskl::VeskMessage;

class ParallelDownload : public vesktest::DownloadTest {
 protected:
  ParallelDownload() : DownloadTest("DOWNLOAD_CONCURRENT_TASKS_NUM = 5\n") {}

  void addPackages(int count, const vesktest::PeerResponse& body, long size) {
    for (int i = 0; i < count; ++i) {
      const std::string name = "/p" + std::to_string(i) + ".bin";
      server.route(name, body);
      add(name, size);
    }
  }
};

TEST_F(ParallelDownload, FiveWorkersWhileTheHostReadsTheRecords) {
  addPackages(20, vesktest::generatedBody(256 << 10), 256 << 10);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    long observed = 0;
    while (!done)
      for (const DownloadPackage& package : packages) observed += package.getState() + package.getDownloadedBytes();
    EXPECT_GE(observed, 0);
  });
  const auto failure = run();
  done = true;
  reader.join();
  EXPECT_FALSE(failure);
  for (std::size_t i = 0; i < packages.size(); ++i) {
    EXPECT_EQ(packages[i].getState(), DownloadPackage::DOWNLOADED) << i;
    EXPECT_EQ(packages[i].getDownloadedBytes(), 256 << 10) << i;
  }
  EXPECT_EQ(target.read("p7.bin"), vesktest::patternBody(256 << 10));
  EXPECT_EQ(vesktest::namesIn(target.path()).size(), 20u);
}

// Once one package has failed for good, a retryable failure of another is fatal at once.
TEST_F(ParallelDownload, AfterAFatalFailureNoWorkerRetries) {
  setBase("DOWNLOAD_CONCURRENT_TASKS_NUM = 2\n");
  server.route("/gone.bin", vesktest::answer(404));
  vesktest::PeerResponse late = vesktest::answer(408);
  late.delay = 0.5;
  server.route("/busy.bin", late);
  add("/gone.bin", 1);
  add("/busy.bin", 1);
  const auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(vesktest::idOf(*failure), VeskMessage::CmnDownloadFileError);
  EXPECT_EQ(packages[1].getState(), DownloadPackage::DOWNLOAD_ERROR);
  int busy = 0;
  for (const auto& request : server.requests()) busy += request.target == "/busy.bin" ? 1 : 0;
  EXPECT_EQ(busy, 1) << "no second attempt";
}

TEST_F(ParallelDownload, InterruptEndsEveryWorker) {
  vesktest::PeerResponse slow = vesktest::generatedBody(4 << 20);
  slow.chunkSize = 16384;
  slow.chunkDelay = 0.05;
  addPackages(10, slow, 4 << 20);
  const veskl::ConnectivityPath path = openPath();
  veskl::HTTPTransport transport(list(), nullptr, target.path(), &path);
  std::optional<VeskException> failure;
  std::thread host([&] {
    try {
      transport.download();
    } catch (const VeskException& e) {
      failure = e;
    }
  });
  for (int i = 0; i < 1000 && packages[0].getDownloadedBytes() < 32768; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  transport.interruptDownload(10);
  host.join();
  ASSERT_TRUE(failure);
  EXPECT_EQ(vesktest::idOf(*failure), VeskMessage::CmnDownloadInterrupted);
  for (std::size_t i = 0; i < packages.size(); ++i) EXPECT_NE(packages[i].getState(), DownloadPackage::DOWNLOADED) << i;
  EXPECT_TRUE(vesktest::namesIn(target.path()).empty());
}

}  // namespace
