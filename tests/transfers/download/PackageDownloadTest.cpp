// One package: status codes, retries with their waits, redirects followed by hand, and the
// status of the streaming request.
#include <chrono>
#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "transfers/download/DownloadFixture.h"

namespace {

using veskl::DownloadPackage;
using veskl::VeskMessage;
using vesktest::answer;
using vesktest::idOf;
using vesktest::PeerResponse;
using vesktest::resource;
using vesktest::textOf;

// Sequential, so that the calling thread's exception is the package's own.
class PackageDownloadTest : public vesktest::DownloadTest {
 protected:
  // setBase() replaces these properties, so a test that sets others has to repeat the task count
  // to stay sequential.
  PackageDownloadTest() : DownloadTest("DOWNLOAD_CONCURRENT_TASKS_NUM = 0\n") {}

  // The request targets in the order the server recorded them, query included, so that a test can
  // compare a whole redirect chain at once.
  std::vector<std::string> targetsSeen() {
    std::vector<std::string> targets;
    for (const auto& request : server.requests()) targets.push_back(request.target);
    return targets;
  }
};

// Runs each status against the same URL with the default number of attempts, three. The request
// count tells fatal answers, which end the package after one request, from those that are tried
// again.
TEST_F(PackageDownloadTest, StatusTable) {
  // The text after the last attempt names the cause of the retries. Redirects leave no cause
  // behind, so the text ends with the blank that would come before it.
  const std::string afterLoop = resource("maxRetries") + "  " + resource("retryCause") + " ";
  const std::string http = resource("httpError") + " ";
  struct Case {
    const char* name;
    PeerResponse response;
    int id;
    std::string text;
    std::size_t requests;
  };
  // Only 407, 408 and a followed redirect use up all three attempts. 503 is fatal at once although
  // 408 is not, and 303 is not followed even with a Location.
  const Case cases[] = {
      {"404", answer(404), VeskMessage::CmnDownloadFileError, resource("httpFileNotFound"), 1},
      {"500", answer(500), VeskMessage::CmnDownloadServerError, resource("httpServerError"), 1},
      {"403", answer(403), VeskMessage::CmnDownloadFailed, http + "403", 1},
      {"303", answer(303, {{"Location", "/else"}}), VeskMessage::CmnDownloadFailed, http + "303", 1},
      {"503", answer(503), VeskMessage::CmnDownloadFailed, http + "503", 1},
      {"302 without Location", answer(302), VeskMessage::CmnDownloadServerError, resource("nullRedirect"), 1},
      {"407 every time", answer(407), VeskMessage::CmnDownloadAuthenticationError, http + "407", 3},
      {"408 every time", answer(408), VeskMessage::CmnDownloadServerUnavailable, http + "408", 3},
      {"302 to itself", answer(302, {{"Location", "/pkg/loop.bin"}}), 0, afterLoop, 3},
  };
  for (const Case& c : cases) {
    // The server and the package list outlive a case, so both are emptied; otherwise the request
    // count would add up over the table and packages[0] would be an old record.
    server.clearRequests();
    server.route("/pkg/loop.bin", c.response);
    packages.clear();
    add("/pkg/loop.bin", 10);
    vesktest::LogCapture log;
    const auto failure = run();
    ASSERT_TRUE(failure) << c.name;
    EXPECT_EQ(idOf(*failure), c.id) << c.name;
    EXPECT_EQ(textOf(*failure), c.text) << c.name;
    EXPECT_EQ(server.requests().size(), c.requests) << c.name;
    EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOAD_ERROR) << c.name;
    EXPECT_EQ(packages[0].getDownloadedBytes(), 0) << c.name;
    EXPECT_TRUE(vesktest::namesIn(target.path()).empty()) << c.name;
    // The proxy line is logged once for each refused attempt, so three 407 answers give three
    // lines and any other status none.
    const std::size_t proxyLines = log.textsStartingWith("vesk:[SEVERE] msg:Invalid Proxy Configuration").size();
    EXPECT_EQ(proxyLines, c.response.status == 407 ? 3u : 0u) << c.name;
  }
}

// The same outcome as the 302 loop of the table, here with 301 and a relative Location, which
// resolves to the very URL that answered. No error was recorded on the way, hence the id 0.
TEST_F(PackageDownloadTest, RedirectLoopWithoutRetryableErrorCarriesIdZero) {
  server.route("/loop.bin", answer(301, {{"Location", "loop.bin"}}));
  add("/loop.bin", 1);
  const auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), 0);
  EXPECT_EQ(textOf(*failure), resource("maxRetries") + "  " + resource("retryCause") + " ");
  EXPECT_EQ(server.requests().size(), 3u) << "one attempt per hop, three attempts";
}

TEST_F(PackageDownloadTest, RetriesWaitTheConfiguredSeconds) {
  // The fixture writes a wait time of 0 before this text, so the key appears twice and the later
  // value, 1, has to win for the lower time limit below to hold.
  setBase("DOWNLOAD_CONCURRENT_TASKS_NUM = 0\nDOWNLOAD_RETRY_WAIT_TIME = 1\n");
  // The last answer of a sequence is given again for further requests, so three entries are enough
  // for the four requests counted at the end.
  server.routeSequence("/p.bin", {answer(408), answer(408), vesktest::bodyOf("0123456789")});
  add("/p.bin", 10);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(run());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Two failed attempts mean two waits of one second each. The upper limit leaves room for a slow
  // machine but would catch waits that grow much longer.
  EXPECT_GE(seconds, 2.0) << "a wait of one second before attempts 1 and 2";
  EXPECT_LT(seconds, 5.0);
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);
  EXPECT_EQ(target.read("p.bin"), "0123456789");
  EXPECT_EQ(server.requests().size(), 4u) << "408, 408, then the first and the complete request";
}

TEST_F(PackageDownloadTest, RetryCountFromTheConfiguration) {
  server.route("/p.bin", answer(408));
  add("/p.bin", 10);
  // The value counts the retries after the first attempt: 0 leaves one attempt and -1 leaves none,
  // while the default gives three attempts.
  setBase("DOWNLOAD_CONCURRENT_TASKS_NUM = 0\nDOWNLOAD_MAX_RETRIES = 0\n");
  auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadServerUnavailable);
  EXPECT_EQ(server.requests().size(), 1u) << "a single attempt: the 408 is fatal at once";

  server.clearRequests();
  setBase("DOWNLOAD_CONCURRENT_TASKS_NUM = 0\nDOWNLOAD_MAX_RETRIES = -1\n");
  failure = run();
  ASSERT_TRUE(failure);
  EXPECT_TRUE(server.requests().empty()) << "no attempt at all";
  // Even without an attempt the package must not stay AVAILABLE; it is marked as failed and the
  // text is that of used-up retries.
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOAD_ERROR);
  EXPECT_EQ(textOf(*failure).rfind(resource("maxRetries"), 0), 0u);
}

// Relative Location values are resolved against the URL that answered; the file keeps the
// name of the package's own URL.
TEST_F(PackageDownloadTest, RedirectChainOneHopPerAttempt) {
  // Attempt 0 asks /pkg/a.bin and is sent to b.bin, which resolves to /pkg/b.bin. Attempt 1 is
  // sent to ../final/c.bin?v=1, which resolves to /final/c.bin?v=1. Attempt 2 gets the body there,
  // so two hops just fit into three attempts.
  server.route("/pkg/a.bin", answer(302, {{"Location", "b.bin"}}));
  server.route("/pkg/b.bin", answer(301, {{"Location", "../final/c.bin?v=1"}}));
  server.route("/final/c.bin", vesktest::bodyOf("payload"));
  add("/pkg/a.bin", 7);
  EXPECT_FALSE(run());
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);
  EXPECT_EQ(vesktest::namesIn(target.path()), std::vector<std::string>{"a.bin"});
  EXPECT_EQ(target.read("a.bin"), "payload");
  // The final URL appears twice because a successful answer is followed by a second request that
  // streams the body; the hops before it cost one request each.
  EXPECT_EQ(targetsSeen(),
            (std::vector<std::string>{"/pkg/a.bin", "/pkg/b.bin", "/final/c.bin?v=1", "/final/c.bin?v=1"}));

  // A chain longer than the attempts fails after the last one.
  server.clearRequests();
  // A third hop, this time with an absolute Location. It uses up the last attempt, so the chain
  // ends before /d is asked for.
  server.route("/final/c.bin", answer(302, {{"Location", "http://127.0.0.1:" + std::to_string(server.port()) + "/d"}}));
  const auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(textOf(*failure).rfind(resource("maxRetries"), 0), 0u);
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOAD_ERROR);
}

// The body has 12 bytes and the package claims 13. A wrong size is found only after the body has
// been streamed, so each attempt costs both requests and has to remove its file again.
TEST_F(PackageDownloadTest, WrongSizeFailsEveryAttemptAndLeavesNoFile) {
  server.route("/p.bin", vesktest::bodyOf("twelve bytes"));
  add("/p.bin", 13);
  const auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadFileError);
  EXPECT_EQ(textOf(*failure), resource("downloadFailed"));
  EXPECT_EQ(server.requests().size(), 6u) << "three attempts of two requests";
  EXPECT_TRUE(vesktest::namesIn(target.path()).empty());

  packages.clear();
  // The claimed size is still 13; only the comparison is switched off.
  add("/p.bin", 13, false);
  EXPECT_FALSE(run()) << "without the size comparison any size passes";
  EXPECT_EQ(target.read("p.bin"), "twelve bytes");
}

// The body of an answer that is not a success never becomes the package, even when the size
// is not compared: the attempt fails and the next one fetches the file.
TEST_F(PackageDownloadTest, StreamingAnswerOtherThanSuccessFailsTheAttempt) {
  const PeerResponse good = vesktest::bodyOf("the package");
  struct Case {
    const char* name;
    PeerResponse streaming;
  };
  const Case cases[] = {
      {"407", answer(407, {}, "proxy refused")},
      {"408", answer(408, {}, "timed out")},
      {"302", answer(302, {{"Location", "/elsewhere"}}, "moved")},
  };
  for (const Case& c : cases) {
    vesktest::TempDir fresh;
    server.clearRequests();
    // The first request of attempt 0 succeeds and its streaming request gets the bad answer.
    // Attempt 1 then needs two good answers, which makes four requests in all.
    server.routeSequence("/p.bin", {good, c.streaming, good, good});
    packages.clear();
    // With the comparison off, the size cannot expose a wrong body such as "proxy refused"; only
    // the status of the streaming answer can.
    add("/p.bin", 0, false);
    EXPECT_FALSE(run(nullptr, fresh.path())) << c.name;
    EXPECT_EQ(fresh.read("p.bin"), "the package") << c.name;
    EXPECT_EQ(server.requests().size(), 4u) << c.name;
  }

  // A fatal status on the streaming request ends the package with the file removed.
  server.clearRequests();
  server.routeSequence("/p.bin", {good, answer(404, {}, "gone")});
  packages.clear();
  add("/p.bin", 0, false);
  const auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadFileError);
  // A 404 on the first request is reported as a missing file, but on the streaming request the
  // general failure text is used, with the same id.
  EXPECT_EQ(textOf(*failure), resource("downloadFailed"));
  EXPECT_TRUE(vesktest::namesIn(target.path()).empty());
}

// A destination the path refuses ends the package like any fatal error: marked, and the
// download stopped.
TEST_F(PackageDownloadTest, RefusedDestinationEndsThePackage) {
  // add() puts the server's address before every path, so the URL is replaced afterwards by one
  // without a scheme.
  add("/first.bin", 1).setDownloadURL("no scheme here/first.bin");
  add("/second.bin", 1);
  const auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::ConnInvalidURL);
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOAD_ERROR);
  // The run is sequential, so a fatal error on the first package leaves the second one untouched.
  EXPECT_EQ(packages[1].getState(), DownloadPackage::AVAILABLE);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(PackageDownloadTest, BrokenConnectionIsRetried) {
  // The connection breaks after 1000 of 200000 bytes. The cut answer is second in the sequence, so
  // it meets the streaming request of attempt 0, and attempt 1 gets whole answers for both of its
  // requests.
  PeerResponse cut = vesktest::generatedBody(200000);
  cut.cutAfter = 1000;
  const PeerResponse whole = vesktest::generatedBody(200000);
  server.routeSequence("/p.bin", {whole, cut, whole});
  add("/p.bin", 200000);
  EXPECT_FALSE(run());
  EXPECT_EQ(server.requests().size(), 4u);
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);
  // The 1000 bytes of the broken attempt must not be counted in, or the total would be 201000.
  EXPECT_EQ(packages[0].getDownloadedBytes(), 200000);
  EXPECT_EQ(target.read("p.bin"), vesktest::patternBody(200000));
}

// A streaming answer whose first header line is folded fails that attempt only: it must not
// reach the first request's headers, and the next attempt brings the package.
TEST_F(PackageDownloadTest, AFoldedFirstHeaderLineOfTheStreamingAnswerIsRetried) {
  PeerResponse whole = vesktest::generatedBody(200000);
  whole.headers = {{"X-Long", std::string(200, 'a')}};
  PeerResponse folded = whole;
  // The line breaks inside the reason phrase make the next line start with a tab. It is a
  // continuation line directly after the status line, with no header before it that it could
  // continue.
  folded.reason = "OK\r\n\tAccess-Control-Allow-Origin: *\r\n\tConnection: Keep-Alive";
  server.routeSequence("/p.bin", {whole, folded, whole});
  add("/p.bin", 200000);
  EXPECT_FALSE(run());
  // Two requests for the failed attempt and two for the one that succeeds.
  EXPECT_EQ(server.requests().size(), 4u);
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);
  EXPECT_EQ(target.read("p.bin"), vesktest::patternBody(200000));
  EXPECT_EQ(vesktest::namesIn(target.path()).size(), 1u);
}

}  // namespace
