// The download driver: worker count, shares of the workers, the failure that wins, target
// directories and names, the size limit.
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include "common/ChildProcess.h"
#include "common/LogCapture.h"
#include "transfers/download/DownloadFixture.h"
#include "transfers/download/ThreadStartFailure.h"

namespace {

using veskl::DownloadCriteria;
using veskl::DownloadPackage;
using veskl::VeskMessage;
using vesktest::idOf;
using vesktest::resource;
using vesktest::textOf;

// Prefix of the line logged for a GET's status; the threads that write it are the ones the worker
// count test takes for workers.
const std::string STATUS_LINE = "vesk:[INFO] msg:HTTP GET status code = ";

class DriverTest : public vesktest::DownloadTest {
 protected:
  // Each body, "body 0" to "body 9", is 6 characters long, which matches the size given to add(),
  // so the size comparison passes. Ten packages are twice the highest worker count expected here,
  // 5, so a share is there for every worker.
  void addTen() {
    for (int i = 0; i < 10; ++i) {
      const std::string name = "/p" + std::to_string(i);
      server.route(name, vesktest::bodyOf("body " + std::to_string(i)));
      add(name, 6);
    }
  }
};

// Counts the threads that really sent requests instead of trusting the configured number, and
// checks whether the caller's own thread was among them.
TEST_F(DriverTest, WorkerCountFromTheConfiguration) {
  struct Case {
    const char* line;  // nullptr: key missing
    std::size_t threads;
    bool callingThread;
  };
  // A missing or empty value gives one separate worker. "0" gives no worker, so the calling thread
  // downloads, and "abc" behaves the same way. Above 5 the count is cut to 5, and a negative value
  // such as "-2" also ends at 5.
  const Case cases[] = {
      {nullptr, 1, false}, {"", 1, false},   {"0", 1, true},   {"3", 3, false},  {"4", 4, false},
      {"5", 5, false},     {"12", 5, false}, {"-2", 5, false}, {"abc", 1, true},
  };
  addTen();
  for (const Case& c : cases) {
    const std::string value = c.line == nullptr ? "missing" : c.line;
    setBase(c.line == nullptr ? "" : "DOWNLOAD_CONCURRENT_TASKS_NUM = " + std::string(c.line) + "\n");
    // The same ten records serve all the cases. Without this reset the DOWNLOADED left by the
    // previous case would satisfy the state check below even if nothing had been downloaded.
    for (DownloadPackage& package : packages) package.setState(DownloadPackage::AVAILABLE);
    // A new directory for each case, because files of an earlier case would be found identical and
    // left in place, and the count of ten names would prove nothing.
    vesktest::TempDir fresh;
    vesktest::LogCapture log;
    EXPECT_FALSE(run(nullptr, fresh.path())) << value;
    // The set holds distinct thread ids, so a worker that fetches several packages counts once.
    const std::set<std::thread::id> writers = log.threadsWriting(STATUS_LINE);
    EXPECT_EQ(writers.size(), c.threads) << value;
    EXPECT_EQ(writers.count(std::this_thread::get_id()) == 1, c.callingThread) << value;
    for (const DownloadPackage& package : packages) EXPECT_EQ(package.getState(), DownloadPackage::DOWNLOADED) << value;
    EXPECT_EQ(vesktest::namesIn(fresh.path()).size(), 10u) << value;
  }
}

// Five workers get one package each, so worker i is the one that fetches /w<i>. Two of them fail,
// and the failure reported is chosen by worker index, not by which came first in time.
TEST_F(DriverTest, LowestFailedWorkerSuppliesTheFailureAfterAllAreJoined) {
  setBase("DOWNLOAD_CONCURRENT_TASKS_NUM = 5\n");
  for (int i = 0; i < 5; ++i) {
    const std::string name = "/w" + std::to_string(i);
    if (i == 1) {
      vesktest::PeerResponse late = vesktest::answer(404);
      // Half a second puts worker 1's failure after worker 3's. A driver that kept the first
      // failure to arrive, or returned before joining worker 1, would report the 500.
      late.delay = 0.5;
      server.route(name, late);
    } else if (i == 3) {
      server.route(name, vesktest::answer(500));
    } else {
      server.route(name, vesktest::bodyOf("fine"));
    }
    add(name, 4);
  }
  const auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadFileError) << "worker 1's 404, not worker 3's 500";
  EXPECT_EQ(textOf(*failure), resource("httpFileNotFound"));
  // Only one failure is thrown, but both failed packages have to carry the error state.
  EXPECT_EQ(packages[1].getState(), DownloadPackage::DOWNLOAD_ERROR);
  EXPECT_EQ(packages[3].getState(), DownloadPackage::DOWNLOAD_ERROR);
}

// With no workers the packages are fetched in list order on the calling thread: the first
// succeeds, the second gets the 404, and the third is never asked for and keeps its initial state.
TEST_F(DriverTest, SequentialRunStopsAtTheFirstFailure) {
  setBase("DOWNLOAD_CONCURRENT_TASKS_NUM = 0\n");
  server.route("/ok", vesktest::bodyOf("fine"));
  server.route("/missing", vesktest::answer(404));
  server.route("/never", vesktest::bodyOf("fine"));
  add("/ok", 4);
  add("/missing", 4);
  add("/never", 4);
  const auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadFileError);
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);
  EXPECT_EQ(packages[1].getState(), DownloadPackage::DOWNLOAD_ERROR);
  EXPECT_EQ(packages[2].getState(), DownloadPackage::AVAILABLE);
  for (const auto& request : server.requests()) EXPECT_NE(request.target, "/never");
}

// Three of the five workers have no package, which must not count as a failure.
TEST_F(DriverTest, FewerPackagesThanWorkersAndASecondDownload) {
  setBase("DOWNLOAD_CONCURRENT_TASKS_NUM = 5\n");
  server.route("/x", vesktest::bodyOf("x"));
  server.route("/y", vesktest::bodyOf("y"));
  add("/x", 1);
  add("/y", 1);
  const veskl::ConnectivityPath path = openPath();
  veskl::HTTPTransport transport(list(), nullptr, target.path(), &path);
  transport.download();
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);
  EXPECT_EQ(packages[1].getState(), DownloadPackage::DOWNLOADED);
  // The count after the first download is the baseline: the second call on the same transport must
  // add nothing to it.
  const std::size_t requests = server.requests().size();
  transport.download();
  EXPECT_EQ(server.requests().size(), requests) << "a finished transport hands out no package again";
  const auto start = std::chrono::steady_clock::now();
  // The argument allows a wait of 5 seconds for the download to stop. As none is running, the call
  // has to return at once, which the limit of one second tells apart from a full wait.
  transport.interruptDownload(5);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "the download has stopped";
}

TEST_F(DriverTest, TargetDirectoriesAreCreatedOrRefused) {
  server.route("/f", vesktest::bodyOf("data"));
  // None of the three levels exists yet, so the download has to create the whole chain.
  const std::string nested = target.file("a/b/c");
  add("/f", 4).setDownloadPathname(nested);
  vesktest::LogCapture log;
  // The empty string is passed on purpose: leaving the argument out would make run() use the
  // fixture's target directory, while here the package's own directory has to decide.
  EXPECT_FALSE(run(nullptr, std::string()));
  EXPECT_EQ(vesktest::namesIn(nested), std::vector<std::string>{"f"});
  // One line for the full path, not one for each level created.
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:Directory " + nested + " created.").size(), 1u);

  // A regular file in the way cannot be made a directory.
  target.write("plain", "x");
  // Clearing destroys the records, so references from add() end here; run() builds its pointer
  // list anew on each call.
  packages.clear();
  add("/f", 4).setDownloadPathname(target.file("plain/sub"));
  const auto failure = run(nullptr, std::string());
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadFileError);
  EXPECT_EQ(textOf(*failure), resource("createDirFailed") + " " + target.file("plain/sub"));
}

// A readable and writable regular file passes the directory check; the file then cannot be
// made inside it.
TEST_F(DriverTest, RegularFileAsDirectoryFailsWhenTheFileIsMade) {
  // Differs from the case above in that the regular file is itself the download location, not a
  // parent of a directory to be created, so the failure comes later, when the temporary file is
  // opened.
  server.route("/f", vesktest::bodyOf("data"));
  target.write("plain", "x");
  add("/f", 4);
  vesktest::LogCapture log;
  const auto failure = run(nullptr, target.file("plain"));
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadFileError);
  const std::string text = textOf(*failure);
  // rfind with position 0 tests for a prefix. Only the beginning is compared, since the temporary
  // name goes on after ".tmp" with parts that change from run to run.
  EXPECT_EQ(text.rfind(resource("errorWriting") + " " + target.file("plain/f.tmp"), 0), 0u) << text;
  // The path leads through a regular file, so the system reports ENOTDIR, and its text has to
  // reach the caller.
  EXPECT_NE(text.find(std::strerror(ENOTDIR)), std::string::npos) << text;
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOAD_ERROR);
  const auto removals = log.textsStartingWith("vesk:[INFO] msg:Delete of partial file " + target.file("plain/f"));
  EXPECT_FALSE(removals.empty()) << "the removal of what could not be made is tried and traced";
  EXPECT_EQ(target.read("plain"), "x");
}

TEST_F(DriverTest, UnwritableDirectoryIsRefusedBeforeAnyRequest) {
  server.route("/f", vesktest::bodyOf("data"));
  add("/f", 4);
  const std::string locked = target.file("locked");
  // Gives other users search permission on the parent, so that the unprivileged process can reach
  // the locked directory at all and fails on that directory and not on the way to it.
  ASSERT_EQ(chmod(target.path().c_str(), 0755), 0);
  // Mode 0500 has no write bit, not even for the owner. A privileged process could write there all
  // the same, which is why the download runs unprivileged.
  ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
  // The path and the transport are made before the privileges are given up, so that only
  // download() itself runs without them.
  const veskl::ConnectivityPath path = openPath();
  veskl::HTTPTransport transport(list(), nullptr, locked, &path);
  // The directory check comes before anything of the download reads a file.
  const int status = vesktest::runUnprivileged([&] {
    try {
      transport.download();
      return 1;
    } catch (const veskl::VeskException& e) {
      if (idOf(e) != VeskMessage::CmnDownloadFileError) return 2;
      return textOf(e) == "Cannot write to directory " + locked ? 0 : 3;
    }
  });
  EXPECT_EQ(status, 0) << "1 no failure, 2 wrong id, 3 wrong text";
  EXPECT_TRUE(server.requests().empty());
}

// No worker can start at all here, so the download has to fail without a request. The limit
// applies to a process of its own, which keeps the test process able to start threads.
TEST_F(DriverTest, WorkerThatCannotBeStartedFailsTheDownload) {
  setBase("DOWNLOAD_CONCURRENT_TASKS_NUM = 3\n");
  server.route("/f", vesktest::bodyOf("data"));
  add("/f", 4);
  // The directory has to be writable for the unprivileged user too, otherwise the directory check
  // would fail first and hide the failure under test.
  ASSERT_EQ(chmod(target.path().c_str(), 0777), 0);
  const veskl::ConnectivityPath path = openPath();
  veskl::HTTPTransport transport(list(), nullptr, target.path(), &path);
  // An unprivileged process limited to the one it is cannot start a thread.
  const int status = vesktest::runUnprivileged([&] {
    // On Linux this limit counts threads, per user, and is not enforced for a privileged process.
    // With the running thread already counted, a limit of 1 makes the next thread creation fail.
    const rlimit one{1, 1};
    // Value 4 keeps a limit that could not be set apart from a download that behaved wrongly.
    if (setrlimit(RLIMIT_NPROC, &one) != 0) return 4;
    try {
      transport.download();
      return 1;
    } catch (const veskl::VeskException& e) {
      if (idOf(e) != VeskMessage::GenOperationFailed) return 2;
      return textOf(e) == "Cannot create download thread" ? 0 : 3;
    }
  });
  EXPECT_EQ(status, 0) << "1 no failure, 2 wrong id, 3 wrong text, 4 no limit";
  EXPECT_TRUE(server.requests().empty());
}

// A start that fails with another exception: the workers started finish their shares and are
// joined, and the download fails as for any start that failed.
TEST_F(DriverTest, WorkerStartFailingWithAnyExceptionJoinsTheStartedOnes) {
  setBase("DOWNLOAD_CONCURRENT_TASKS_NUM = 3\n");
  for (const std::string name : {"/a", "/b", "/c", "/d"}) {
    server.route(name, vesktest::bodyOf("data"));
    add(name, 4);
  }
  // Declared outside the block so that the result outlives the object that makes thread starts
  // fail.
  std::optional<veskl::VeskException> failure;
  {
    // Lets the first start succeed and makes the second fail. The inner block ends its effect
    // right after the run, before the checks.
    const vesktest::ThreadStartFailure secondStartFails(1);
    failure = run();
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::GenOperationFailed);
  EXPECT_EQ(textOf(*failure), "Cannot create download thread");
  // Worker 0's share is packages 0 and 3.
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);
  EXPECT_EQ(packages[3].getState(), DownloadPackage::DOWNLOADED);
  // Packages 1 and 2 belong to workers 1 and 2, which never ran. Nobody else takes over their
  // shares, so both stay untouched.
  EXPECT_EQ(packages[1].getState(), DownloadPackage::AVAILABLE);
  EXPECT_EQ(packages[2].getState(), DownloadPackage::AVAILABLE);
}

// Names that would make the target a directory, and two packages with one target, are
// refused before any request; no directory is removed.
TEST_F(DriverTest, UnusableAndDuplicateTargetsAreRefusedBeforeAnyRequest) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> packages;  // server path, own directory
    std::string text;
  };
  const std::string dir = target.path();
  // The first three URLs leave no usable file name after the last slash. In the last case the
  // directories differ as strings, but dir and dir + "//./" are the same place, so both packages
  // would end up as one f.bin; comparing the paths as plain text would miss it.
  const Case cases[] = {
      {"URL ending in a slash", {{"/dir/", dir}}, resource("urlIncomplete") + " "},
      {"dot", {{"/dir/.", dir}}, resource("urlIncomplete") + " "},
      {"dot dot", {{"/dir/..", dir}}, resource("urlIncomplete") + " "},
      {"one name from two places",
       {{"/x/f.bin", dir}, {"/y/f.bin", dir + "//./"}},
       resource("duplicateFileName") + " "},
  };
  for (const Case& c : cases) {
    packages.clear();
    for (const auto& [serverPath, own] : c.packages) add(serverPath, 1).setDownloadPathname(own);
    const auto failure = run(nullptr, std::string());
    ASSERT_TRUE(failure) << c.name;
    EXPECT_EQ(idOf(*failure), VeskMessage::GenParameterError) << c.name;
    // Only the beginning is compared, as the text goes on with details of the refused target.
    EXPECT_EQ(textOf(*failure).rfind(c.text, 0), 0u) << c.name << ": " << textOf(*failure);
    for (const DownloadPackage& package : packages) EXPECT_EQ(package.getState(), DownloadPackage::AVAILABLE) << c.name;
  }
  EXPECT_TRUE(server.requests().empty());
  struct stat status {};
  EXPECT_EQ(stat(dir.c_str(), &status), 0) << "the target directory stays";
}

TEST_F(DriverTest, SizeLimitRefusesTheWholeDownload) {
  add("/a", 100);
  add("/b", 200);
  // The sizes add up to 300, over the limit of 250, although each package alone would fit. The
  // check therefore has to work on the sum, before the first package is fetched.
  const DownloadCriteria tooSmall(250, 0);
  const auto failure = run(&tooSmall);
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadSizeExceeded);
  EXPECT_EQ(textOf(*failure), resource("transferSizeExceeded") + " 250");
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(packages[0].getState(), DownloadPackage::AVAILABLE);

  server.route("/a", vesktest::generatedBody(100));
  server.route("/b", vesktest::generatedBody(200));
  // A limit of 0 means no limit, so the same 300 bytes pass.
  const DownloadCriteria noLimit(0, 0);
  EXPECT_FALSE(run(&noLimit));
}

// Limits at the end of their range neither wrap round nor let a download pass.
TEST_F(DriverTest, LimitsAtTheEndOfTheirRange) {
  server.route("/a", vesktest::generatedBody(100));
  add("/a", 100);
  // Added to the current time, this many seconds would overflow a long. A wrapped sum would lie in
  // the past and end the download at once.
  const DownloadCriteria longestTime(0, LONG_MAX - 1);
  EXPECT_FALSE(run(&longestTime)) << "a deadline beyond long is no deadline";
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);

  struct Case {
    const char* name;
    std::vector<long> sizes;
  };
  // A plain comparison of the sum with the limit of 100 would let both through: LONG_MAX + 10
  // wraps to a negative number in practice, and -1000 + 200 gives -800. Both must be refused
  // instead.
  const Case cases[] = {
      {"a sum beyond long", {LONG_MAX, 10}},
      {"a negative size", {-1000, 200}},
  };
  for (const Case& c : cases) {
    packages.clear();
    // These paths have no route on the server; the refusal has to come before any of them is asked
    // for.
    for (std::size_t i = 0; i < c.sizes.size(); ++i) add("/p" + std::to_string(i), c.sizes[i]);
    vesktest::TempDir fresh;
    const DownloadCriteria limit(100, 0);
    const auto failure = run(&limit, fresh.path());
    ASSERT_TRUE(failure) << c.name;
    EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadSizeExceeded) << c.name;
    EXPECT_EQ(textOf(*failure), resource("transferSizeExceeded") + " 100") << c.name;
    for (const DownloadPackage& package : packages) EXPECT_EQ(package.getState(), DownloadPackage::AVAILABLE) << c.name;
  }
  EXPECT_EQ(server.requests().size(), 2u) << "only the first package was asked for";
}

}  // namespace
