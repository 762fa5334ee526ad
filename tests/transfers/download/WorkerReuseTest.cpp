// A worker's packages one after the other on the connections and caches it keeps between
// them: every package still gets its own two requests and its own answer, whatever the
// answers before it were; an answer that a server shaped to upset a reused connection (a first
// header line folded onto the status line) fails only its own package (also run under
// AddressSanitizer); and the connection settings are read again by the next download.
#include <string>
#include <vector>

#include "common/TestCertificates.h"
#include "transfers/download/DownloadFixture.h"

namespace {

using veskl::DownloadPackage;
using veskl::VeskMessage;
using vesktest::answer;
using vesktest::bodyOf;
using vesktest::generatedBody;
using vesktest::idOf;
using vesktest::patternBody;
using vesktest::PeerResponse;
using vesktest::textOf;

// "HTTP/1.1 200 OK\r\n folded\r\n" and then the server's own header lines.
PeerResponse foldedFirstHeader() {
  PeerResponse folded = bodyOf("folded answer");
  folded.reason = "OK\r\n folded";
  return folded;
}

class WorkerReuseTest : public vesktest::DownloadTest {
 protected:
  explicit WorkerReuseTest(const std::string& base = "DOWNLOAD_CONCURRENT_TASKS_NUM = 1\n") : DownloadTest(base) {}

  std::vector<std::string> targetsSeen() {
    std::vector<std::string> targets;
    for (const auto& request : server.requests()) targets.push_back(request.target);
    return targets;
  }
};

TEST_F(WorkerReuseTest, EveryPackageGetsItsOwnRequestsAndAnswerAfterAnyEarlierAnswer) {
  PeerResponse unsized = bodyOf("sent until the connection closes");
  unsized.contentLength = false;
  PeerResponse cut = generatedBody(100000);
  cut.cutAfter = 5000;
  const std::string large = patternBody(300000);
  struct Package {
    std::string path;
    std::vector<PeerResponse> answers;
    std::string content;
    std::vector<std::string> requests;
  };
  const std::vector<Package> table = {
      {"/small.bin", {bodyOf("a small package")}, "a small package", {"/small.bin", "/small.bin"}},
      {"/empty.bin", {bodyOf("")}, "", {"/empty.bin", "/empty.bin"}},
      {"/unsized.bin", {unsized}, "sent until the connection closes", {"/unsized.bin", "/unsized.bin"}},
      {"/moved.bin",
       {answer(302, {{"Location", "/target.bin"}}, "moved elsewhere")},
       "the moved package",
       {"/moved.bin", "/target.bin", "/target.bin"}},
      {"/large.bin", {bodyOf(large)}, large, {"/large.bin", "/large.bin"}},
      {"/busy.bin",
       {answer(408, {}, "try again"), bodyOf("after a retry")},
       "after a retry",
       {"/busy.bin", "/busy.bin", "/busy.bin"}},
      {"/cut.bin", {bodyOf("whole"), cut, bodyOf("whole")}, "whole", {"/cut.bin", "/cut.bin", "/cut.bin", "/cut.bin"}},
      {"/last.bin", {bodyOf("the last one")}, "the last one", {"/last.bin", "/last.bin"}},
  };
  server.route("/target.bin", bodyOf("the moved package"));
  std::vector<std::string> expected;
  for (const Package& p : table) {
    server.routeSequence(p.path, p.answers);
    add(p.path, static_cast<long>(p.content.size()));
    expected.insert(expected.end(), p.requests.begin(), p.requests.end());
  }

  const auto failure = run();

  ASSERT_FALSE(failure) << textOf(*failure);
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(packages[i].getState(), DownloadPackage::DOWNLOADED) << table[i].path;
    EXPECT_EQ(target.read(table[i].path.substr(1)), table[i].content) << table[i].path;
  }
  EXPECT_EQ(targetsSeen(), expected);
}

TEST_F(WorkerReuseTest, AFoldedFirstHeaderLineAfterEarlierTransfersFailsOnlyItsOwnRequest) {
  struct Case {
    const char* name;
    std::vector<PeerResponse> answers;
  };
  const std::vector<Case> cases = {
      {"status request", {foldedFirstHeader(), bodyOf("second package")}},
      {"streaming request", {bodyOf("second package"), foldedFirstHeader(), bodyOf("second package")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    packages.clear();
    server.clearRequests();
    server.route("/first.bin", bodyOf("first package"));
    server.routeSequence("/second.bin", c.answers);
    server.route("/third.bin", bodyOf("third package"));
    add("/first.bin", 13);
    add("/second.bin", 14);
    add("/third.bin", 13);

    const auto failure = run();

    ASSERT_FALSE(failure) << textOf(*failure);
    EXPECT_EQ(target.read("first.bin"), "first package");
    EXPECT_EQ(target.read("second.bin"), "second package") << "the retry after the refused answer";
    EXPECT_EQ(target.read("third.bin"), "third package");
  }

  packages.clear();
  server.route("/second.bin", foldedFirstHeader());
  add("/first.bin", 13);
  add("/second.bin", 14);
  setBase("DOWNLOAD_CONCURRENT_TASKS_NUM = 1\nDOWNLOAD_MAX_RETRIES = 0\n");
  vesktest::TempDir fresh;
  const auto failure = run(nullptr, fresh.path());
  ASSERT_TRUE(failure);
  EXPECT_EQ(idOf(*failure), VeskMessage::CmnDownloadFileError);
  EXPECT_EQ(textOf(*failure).rfind("libcurl error. code = 8. text = ", 0), 0u) << textOf(*failure);
  EXPECT_EQ(packages[1].getState(), DownloadPackage::DOWNLOAD_ERROR);
  EXPECT_EQ(vesktest::namesIn(fresh.path()), std::vector<std::string>{"first.bin"});
}

class WorkerSettingsTest : public WorkerReuseTest {
 protected:
  WorkerSettingsTest() : secure(certificates.signedForLoopback()) {
    root.write("TrustList.pem", certificates.caPem());
    root.write("conn/serviceProviderDravikLocationDefinition.xml",
               vesktest::providerXml({vesktest::entryXml("US", "", "Update_Order", "127.0.0.1",
                                                         std::to_string(secure.port()), {"https"})},
                                     "Dravik", true));
    pathURL = secure.url("/");
    secure.route("/p.bin", bodyOf("secure package"));
  }

  std::optional<veskl::VeskException> runSecure() {
    packages.clear();
    add("/p.bin", 14).setDownloadURL(secure.url("/p.bin"));
    vesktest::TempDir fresh;
    return run(nullptr, fresh.path());
  }

  vesktest::TestCertificates certificates;
  vesktest::HttpPeer secure;
};

TEST_F(WorkerSettingsTest, ATrustListChangedBetweenDownloadsCountsFromTheNextDownload) {
  ASSERT_FALSE(runSecure());
  const std::string connect = root.readConnect();
  root.writeConnect(connect + "\n_Dravik." + veskl::Config::SP_SSL_TRUSTLIST_LOCATION + " = Missing.pem\n");
  const auto refused = runSecure();
  ASSERT_TRUE(refused);
  EXPECT_EQ(idOf(*refused), VeskMessage::CmnDownloadFileError);
  root.writeConnect(connect);
  EXPECT_FALSE(runSecure());
}

}  // namespace
