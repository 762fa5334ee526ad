// The package file: an identical file left in place, an older file kept until the new one is
// complete, a full disk, an interrupt from another thread and the deadline.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "cmn/internal/FileReplacement.h"
#include "common/ChildProcess.h"
#include "common/LogCapture.h"
#include "transfers/download/DownloadFixture.h"

namespace {

using veskl::DownloadCriteria;
using veskl::DownloadPackage;
using veskl::VeskException;
using veskl::VeskMessage;
using vesktest::idOf;
using vesktest::PeerResponse;
using vesktest::resource;
using vesktest::textOf;

// Status of a child that could not set up its test conditions, kept apart from the verdicts 0 to 5
// of downloadOntoFullDisk().
constexpr int SKIP = 77;
// The size of one write of a throttled body, and the unit in which the tests measure how far a
// download has got.
constexpr long long CHUNK = 16384;

// A body of many small writes with a pause between them.
PeerResponse throttled(long long size, double pause) {
  // The pause sets how long a body takes: with 0.05 s, 20 chunks need about one second and 512
  // chunks about 25, long enough to act while the body is still coming.
  PeerResponse r = vesktest::generatedBody(size);
  r.chunkSize = CHUNK;
  r.chunkDelay = pause;
  return r;
}

// A new file moved over an old one brings its own inode number, so an unchanged number shows that
// the file was not replaced. The result is 0 if the file cannot be examined.
ino_t inodeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Besides run(), this fixture can download on a thread of its own: start(), then streamed() to
// wait for progress, then join(). The path and the transport are members because that thread uses
// them until it ends.
class PackageFileTest : public vesktest::DownloadTest {
 protected:
  PackageFileTest() : DownloadTest("DOWNLOAD_CONCURRENT_TASKS_NUM = 0\n") {}

  // Runs the download on another thread while the test watches.
  void start(const DownloadCriteria* criteria = nullptr) {
    // The transport gets a pointer to the path, so the path has to exist first. It is also
    // declared first and so destroyed last.
    path_.emplace(openPath());
    transport_.emplace(list(), criteria, target.path(), &*path_);
    worker_ = std::thread([this] {
      try {
        transport_->download();
      } catch (const VeskException& e) {
        // The exception has to be caught inside the thread, since one that left it would terminate
        // the process. It is kept for the test to look at after join().
        failure_ = e;
      }
      // Taken on the worker itself, so that the measured end does not include time the test spends
      // before it joins.
      finished_ = std::chrono::steady_clock::now();
    });
  }
  // Waits until the package has received at least bytes of its streamed body.
  bool streamed(const DownloadPackage& package, long bytes) const {
    // At most 1000 waits of 10 ms, about 10 seconds, so a download that stands still gives false
    // and not a hanging test.
    for (int i = 0; i < 1000; ++i) {
      if (package.getDownloadedBytes() >= bytes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Call it once after each start() and before reading failure_ or finished_: the worker writes
  // both, and the join is what makes them readable here. A thread still joinable when the fixture
  // is destroyed would terminate the process.
  void join() { worker_.join(); }

  std::optional<veskl::ConnectivityPath> path_;
  std::optional<veskl::HTTPTransport> transport_;
  std::thread worker_;
  std::optional<VeskException> failure_;
  std::chrono::steady_clock::time_point finished_;
};

TEST_F(PackageFileTest, IdenticalFileIsLeftInPlaceWithoutASecondRequest) {
  server.route("/p.bin", vesktest::generatedBody(1000));
  // The same bytes the server generates for this size, so that the comparison of the contents
  // finds no difference.
  target.write("p.bin", vesktest::patternBody(1000));
  const ino_t before = inodeOf(target.file("p.bin"));
  add("/p.bin", 1000);
  vesktest::LogCapture log;
  EXPECT_FALSE(run());
  EXPECT_EQ(server.requests().size(), 1u) << "only the first request";
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);
  // The bytes are reported as if they had been fetched, although no streaming request was made.
  EXPECT_EQ(packages[0].getDownloadedBytes(), 1000);
  EXPECT_EQ(inodeOf(target.file("p.bin")), before) << "the file was not written again";
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:File " + target.file("p.bin") +
                                  " requested for download but already exists.")
                .size(),
            1u);

  // An empty answer stands for an empty file.
  server.clearRequests();
  server.route("/empty.bin", vesktest::bodyOf(""));
  target.write("empty.bin", "");
  packages.clear();
  // With a size of 0 the existing empty file counts as identical as well, so again a single
  // request is enough.
  add("/empty.bin", 0);
  EXPECT_FALSE(run());
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(PackageFileTest, DifferentFileIsReplaced) {
  server.route("/p.bin", vesktest::generatedBody(1000));
  add("/p.bin", 1000);
  const std::string overwrite = "File " + target.file("p.bin") +
                                " already exists but is different from the requested download file so will be "
                                "overwritten.";
  struct Case {
    const char* name;
    std::string existing;
    std::size_t overwriteLines;  // at WARNING and again at INFO
  };
  // Files of equal size are compared by content, and the difference is logged. A file of another
  // size is replaced without these lines. Either way the package costs two requests.
  const Case cases[] = {
      {"same size, other bytes", std::string(1000, 'x'), 1},
      {"other size", "short", 0},
  };
  for (const Case& c : cases) {
    server.clearRequests();
    // Needed in each round, as the round before left the new contents in place.
    target.write("p.bin", c.existing);
    vesktest::LogCapture log;
    EXPECT_FALSE(run()) << c.name;
    EXPECT_EQ(target.read("p.bin"), vesktest::patternBody(1000)) << c.name;
    EXPECT_EQ(server.requests().size(), 2u) << c.name;
    EXPECT_EQ(log.textsStartingWith("vesk:[WARNING] msg:" + overwrite).size(), c.overwriteLines) << c.name;
    EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:" + overwrite).size(), c.overwriteLines) << c.name;
    EXPECT_EQ(vesktest::namesIn(target.path()), std::vector<std::string>{"p.bin"}) << c.name;
  }
}

// The new body goes to a temporary file: until it is complete the older file stays whole,
// and a download that fails leaves it as it was.
TEST_F(PackageFileTest, OlderFileStaysWholeUntilTheNewOneIsComplete) {
  const std::string old = "an older complete file";
  target.write("p.bin", old);
  // 20 chunks are 327680 bytes and take about a second, which leaves time to read the old file
  // while the new body is coming in.
  server.route("/p.bin", throttled(20 * CHUNK, 0.05));
  add("/p.bin", 20 * CHUNK);
  start();
  // Makes sure that 65536 bytes have really been received; without it the old contents could be
  // seen simply because nothing had started yet.
  ASSERT_TRUE(streamed(packages[0], 4 * CHUNK));
  EXPECT_EQ(target.read("p.bin"), old);
  join();
  EXPECT_FALSE(failure_);
  EXPECT_EQ(target.read("p.bin"), vesktest::patternBody(20 * CHUNK));

  target.write("p.bin", old);
  PeerResponse cut = vesktest::generatedBody(200000);
  // A plain route gives the same answer every time, so every attempt breaks off at 50000 of 200000
  // bytes and the download finally fails.
  cut.cutAfter = 50000;
  server.route("/p.bin", cut);
  packages.clear();
  add("/p.bin", 200000);
  const auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(target.read("p.bin"), old);
  EXPECT_EQ(vesktest::namesIn(target.path()), std::vector<std::string>{"p.bin"}) << "no temporary file is left";
}

TEST_F(PackageFileTest, InterruptFromAnotherThreadEndsTheBodyWithinAChunk) {
  // About 8 MB in 512 slow chunks would take some 25 seconds, so an end within a second can only
  // come from the interrupt.
  server.route("/big.bin", throttled(512 * CHUNK, 0.05));
  add("/big.bin", 512 * CHUNK);
  start();
  ASSERT_TRUE(streamed(packages[0], 2 * CHUNK));
  // Read before the interrupt, as the failed package sets its count back to 0.
  const long before = packages[0].getDownloadedBytes();
  const auto interrupted = std::chrono::steady_clock::now();
  transport_->interruptDownload(5);
  EXPECT_LT(secondsSince(interrupted), 3.0) << "the wait ends once the download has stopped";
  join();
  // Measures the worker's own end and not the return of interruptDownload(), so both sides of the
  // interrupt are checked.
  EXPECT_LT(std::chrono::duration<double>(finished_ - interrupted).count(), 1.0);
  ASSERT_TRUE(failure_);
  EXPECT_EQ(idOf(*failure_), VeskMessage::CmnDownloadInterrupted);
  EXPECT_EQ(textOf(*failure_), "The download operation is interrupted. ");
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOAD_ERROR);
  EXPECT_EQ(packages[0].getDownloadedBytes(), 0);
  EXPECT_TRUE(vesktest::namesIn(target.path()).empty());
  const auto seen = server.requests();
  // Entry 0 is the first request and entry 1 the streamed body. Exactly two also shows that an
  // interrupt is not followed by another attempt.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[1].complete);
  // Three chunks, 49152 bytes, allow for data that the server had already sent but the package had
  // not yet counted.
  EXPECT_LE(seen[1].bodyBytesSent, before + 3 * CHUNK) << "the body ended within a chunk or two";
}

TEST_F(PackageFileTest, DeadlineEndsTheDownload) {
  server.route("/big.bin", throttled(512 * CHUNK, 0.05));
  add("/big.bin", 512 * CHUNK);
  // No size limit and one second of time, against a body that needs about 25 seconds.
  const DownloadCriteria oneSecond(0, 1);
  const auto begun = std::chrono::steady_clock::now();
  const auto failure = run(&oneSecond);
  const double seconds = secondsSince(begun);
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadTimeout);
  EXPECT_EQ(textOf(*failure), resource("downloadTimeout") + " 1");
  // The lower limit shows that the download was not ended before its deadline, the upper one that
  // the slow body was not waited for.
  EXPECT_GE(seconds, 1.0);
  EXPECT_LT(seconds, 4.0);
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOAD_ERROR);
  EXPECT_TRUE(vesktest::namesIn(target.path()).empty());
}

// Runs in a child with a private mount namespace and a tiny tmpfs as target directory.
int downloadOntoFullDisk(const std::string& mountPoint, const std::function<std::optional<VeskException>()>& download,
                         const DownloadPackage& package) {
  if (unshare(CLONE_NEWNS) != 0) return SKIP;
  // Where mounts are shared, as on many Linux systems, a new namespace alone would still pass the
  // tmpfs on to the parent. Making everything private first keeps it inside the child.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return SKIP;
  // 256 KiB hold only a small part of the 4 MiB body, so the write fails part way with a full
  // disk.
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0) return SKIP;
  // The download comes in as a callable because run() is a protected member of the fixture, out of
  // reach for a free function.
  const auto failure = download();
  if (!failure) return 1;
  if (idOf(*failure) != VeskMessage::CmnDownloadFileError) return 2;
  if (textOf(*failure) != "No space left on device") return 3;
  if (package.getState() != DownloadPackage::DOWNLOAD_ERROR) return 4;
  // The directory is read while the tmpfs is still mounted; outside the child its contents cannot
  // be seen.
  return vesktest::namesIn(mountPoint).empty() ? 0 : 5;
}

TEST_F(PackageFileTest, FullDiskIsReportedWithTheSystemsTextAndTheFileRemoved) {
  server.route("/big.bin", vesktest::generatedBody(4 << 20));
  add("/big.bin", 4 << 20);
  // The child changes its own copy of the package, so the state has to be checked there and only
  // the verdict comes back.
  const int status = vesktest::runInChild([&] {
    return downloadOntoFullDisk(
        target.path(), [&] { return run(); }, packages[0]);
  });
  // A missing privilege says nothing about the download, so the test is skipped and not failed.
  if (status == SKIP) GTEST_SKIP() << "cannot mount a private tmpfs here (needs CAP_SYS_ADMIN)";
  EXPECT_EQ(status, 0) << "1 no failure, 2 wrong id, 3 wrong text, 4 package not marked, 5 file left";
  EXPECT_EQ(server.requests().size(), 2u) << "a write error ends the package at once";
}

// Names up to the longest a directory takes: the temporary name stays within the limit too.
TEST_F(PackageFileTest, LongNamesAreStoredUpToTheLimit) {
  // 255 bytes is the longest name common Linux file systems take. For the longer names here the
  // full name plus a temporary suffix would not fit, so the temporary name has to be shortened.
  for (const std::size_t length : {200u, 230u, 242u, 250u, 255u}) {
    // The 4 characters of ".bin" are part of the length: 200 gives 196 times 'n' and the ending.
    const std::string name = std::string(length - 4, 'n') + ".bin";
    server.route("/" + name, vesktest::generatedBody(5000));
    add("/" + name, 5000);
  }
  EXPECT_FALSE(run());
  for (const DownloadPackage& package : packages)
    EXPECT_EQ(package.getState(), DownloadPackage::DOWNLOADED) << package.getDownloadURL().size();
  EXPECT_EQ(target.read(std::string(251, 'n') + ".bin"), vesktest::patternBody(5000));
  EXPECT_EQ(vesktest::namesIn(target.path()).size(), 5u) << "no temporary file is left";

  // A name the directory cannot hold fails with a text.
  packages.clear();
  // 252 + 4 is 256, one more than the directory can hold.
  const std::string tooLong = std::string(252, 'n') + ".bin";
  server.route("/" + tooLong, vesktest::generatedBody(5000));
  add("/" + tooLong, 5000);
  const auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadFileError);
  EXPECT_NE(textOf(*failure).find(std::strerror(ENAMETOOLONG)), std::string::npos) << textOf(*failure);
  // Still the five files from before: the failed name left nothing behind.
  EXPECT_EQ(vesktest::namesIn(target.path()).size(), 5u);
}

// What processes that died left of a target goes with its next download; what running
// processes and other targets have stays.
TEST_F(PackageFileTest, TemporaryFilesOfProcessesThatDiedAreRemoved) {
  // A child that has ended and been waited for supplies a process id that no longer belongs to a
  // running process.
  const pid_t gone = vesktest::startChild([] { return 0; });
  ASSERT_EQ(vesktest::waitForChild(gone), 0);
  const std::string dead = std::to_string(gone);
  // The parent of the test process is running, so its id stands for a temporary file still in use.
  const std::string live = std::to_string(getppid());
  const std::string longName = std::string(246, 'n') + ".bin";
  const std::vector<std::string> stale = {"p.bin.tmp" + dead + ".0", "p.bin.tmp" + dead + ".17"};
  // Each name misses one condition for removal: the process is alive, the file belongs to another
  // target, the part after the last dot is not a number, or that part is absent.
  const std::vector<std::string> kept = {"p.bin.tmp" + live + ".3", "other.bin.tmp" + dead + ".0",
                                         "p.bin.tmp" + dead + ".x", "p.bin.tmp" + dead};
  for (const std::string& name : stale) target.write(name, "stale");
  for (const std::string& name : kept) target.write(name, "kept");
  server.route("/p.bin", vesktest::generatedBody(5000));
  server.route("/" + longName, vesktest::generatedBody(5000));
  add("/p.bin", 5000);
  add("/" + longName, 5000);
  // Temporary files of both targets, as a process that died while writing them left them.
  const pid_t writer = vesktest::startChild([&] {
    // The real class makes these files, so the names match what the cleanup looks for, also for
    // the long target of 250 characters.
    veskl::FileReplacement shortOne(target.file("p.bin"));
    veskl::FileReplacement longOne(target.file(longName));
    if (shortOne.open(false) != 0 || longOne.open(false) != 0) return 1;
    _exit(0);  // as a kill would: no destructor removes them
  });
  EXPECT_EQ(vesktest::waitForChild(writer), 0);
  // 2 stale, 4 kept and 2 from the writer make 8, which proves that the writer's files are there
  // before the download removes them.
  EXPECT_EQ(vesktest::namesIn(target.path()).size(), stale.size() + kept.size() + 2);
  EXPECT_FALSE(run());
  std::vector<std::string> left = vesktest::namesIn(target.path());
  // A directory is read in no fixed order, so both lists are sorted before they are compared.
  std::sort(left.begin(), left.end());
  // The four kept names and the two downloaded targets, and nothing else.
  std::vector<std::string> expected = kept;
  expected.push_back("p.bin");
  expected.push_back(longName);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

}  // namespace
