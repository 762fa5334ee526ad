// Five workers at once, with the host reading the records and interrupting from other threads
// (also run under ThreadSanitizer).
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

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

// A reader on another thread sees each record move forward only: never more bytes than the
// package's size, and while it downloads no fewer than before, except the one restart of the
// count when its body starts streaming (the first request's peeked bytes are counted first).
TEST_F(ParallelDownload, FiveWorkersWhileTheHostReadsTheRecords) {
  const long size = 256 << 10;
  addPackages(20, vesktest::generatedBody(size), size);
  std::atomic<bool> done{false};
  std::vector<std::string> wrong;
  std::thread reader([&] {
    std::vector<long> last(packages.size(), 0);
    std::vector<int> restarts(packages.size(), 0);
    while (!done) {
      for (std::size_t i = 0; i < packages.size(); ++i) {
        const int state = packages[i].getState();
        const long bytes = packages[i].getDownloadedBytes();
        if (bytes < 0 || bytes > size) wrong.push_back(std::to_string(i) + ": " + std::to_string(bytes) + " bytes");
        if (state == DownloadPackage::DOWNLOADING && bytes < last[i] && (bytes != 0 || ++restarts[i] > 1))
          wrong.push_back(std::to_string(i) + ": " + std::to_string(last[i]) + " then " + std::to_string(bytes));
        if (state == DownloadPackage::DOWNLOADING) last[i] = bytes;
      }
    }
  });
  const auto failure = run();
  done = true;
  reader.join();
  EXPECT_FALSE(failure);
  EXPECT_TRUE(wrong.empty()) << wrong.front();
  for (std::size_t i = 0; i < packages.size(); ++i) {
    EXPECT_EQ(packages[i].getState(), DownloadPackage::DOWNLOADED) << i;
    EXPECT_EQ(packages[i].getDownloadedBytes(), size) << i;
  }
  EXPECT_EQ(target.read("p7.bin"), vesktest::patternBody(size));
  EXPECT_EQ(vesktest::namesIn(target.path()).size(), 20u);
}

// Once one package has failed for good, a retryable failure of another is fatal at once. The
// server orders the events: the 404 goes out once the second worker has asked for its
// package, and the retryable 408 once the first worker has closed its connection, which it
// does only after the failure stopped the download.
TEST_F(ParallelDownload, AfterAFatalFailureNoWorkerRetries) {
  setBase("DOWNLOAD_CONCURRENT_TASKS_NUM = 2\n");
  vesktest::PeerResponse gone = vesktest::answer(404);
  gone.afterRequest = "/busy.bin";
  server.route("/gone.bin", gone);
  vesktest::PeerResponse late = vesktest::answer(408);
  late.afterClose = "/gone.bin";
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
