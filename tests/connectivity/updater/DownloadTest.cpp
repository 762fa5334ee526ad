// The conditional download of an update due by age: what each answer of the server leaves in
// the marker, in the provider file and in its time; redirects; the path's candidates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmn/Config.h"
#include "cmn/VeskMessage.h"
#include "common/TestCertificates.h"
#include "common/TinyProxy.h"
#include "common/VeskFailure.h"
#include "connectivity/updater/UpdaterFixture.h"

using veskl::Config;
using veskl::ServiceProviderUpdater;
using veskl::VeskException;
using veskl::VeskMessage;
using vesktest::PeerResponse;

namespace {

const std::string RECORDED = std::to_string(vesktest::SERVER_TIME) + "000";
const std::string NEW_TIME = std::to_string(vesktest::SERVER_TIME + 100) + "000";

class DownloadTest : public vesktest::UpdaterTest {
 protected:
  // A body long enough that the first request sees only its start.
  static std::string longText(const std::string& tag) { return providerText(tag) + std::string(4096, ' ') + "\n"; }
  // An error answer whose page would pass as a provider file.
  static PeerResponse errorPage() {
    PeerResponse answer = file(longText("error page"));
    answer.status = 503;
    return answer;
  }
  static PeerResponse cutShort() {
    PeerResponse answer = file(longText("new"));
    answer.cutAfter = 2000;
    return answer;
  }
};

}  // namespace

TEST_F(DownloadTest, WhatEachAnswerLeavesOnDisk) {
  enum Outcome { INSTALLED, CURRENT, FAILED, ABSORBED };
  struct Scenario {
    const char* name;
    std::vector<PeerResponse> answers;
    Outcome outcome;
    std::string more = "";
  };
  const Scenario scenarios[] = {
      {"a new file", {file(longText("new"))}, INSTALLED},
      {"not modified", {file(longText("new"), vesktest::SERVER_TIME)}, CURRENT},
      {"server error", {status(500)}, FAILED},
      {"body cut short", {cutShort()}, FAILED},
      {"the second request fails", {file(longText("new")), errorPage()}, FAILED},
      {"five redirects", {status(302, {{"Location", "SELF"}})}, FAILED},
      {"proxy authentication", {status(407)}, FAILED},
      {"request time-out", {status(408)}, FAILED},
      {"a body that is no provider file", {file("<<< not a provider file")}, FAILED},
      {"no path to the server", {file(longText("new"))}, ABSORBED, "DIRECT_LAN_CONNECT_ENABLED = NO\n"},
  };
  for (const Scenario& s : scenarios) {
    std::vector<PeerResponse> answers = s.answers;
    for (PeerResponse& answer : answers)
      for (auto& header : answer.headers)
        if (header.second == "SELF") header.second = server.url("/sp.xml");
    server.routeSequence("/sp.xml", answers);
    server.clearRequests();
    configureDueByAge(server.url("/sp.xml"), s.more);
    const long saved = providerTime();
    const long before = vesktest::now();
    ServiceProviderUpdater updater("");
    if (s.outcome == FAILED) {
      EXPECT_VESK_FAILURE(updater.updateIfRequired(false), VeskMessage::ConnServiceProviderConfigTemporaryError,
                          "updateIfRequired()")
          << s.name;
    } else {
      updater.updateIfRequired(false);
    }
    EXPECT_EQ(marker(), s.outcome == INSTALLED ? NEW_TIME : RECORDED) << s.name;
    EXPECT_EQ(provider(), s.outcome == INSTALLED ? longText("new") : providerText("old")) << s.name;
    if (s.outcome == INSTALLED || s.outcome == CURRENT) {
      EXPECT_GE(providerTime(), before) << s.name;
    } else {
      EXPECT_EQ(providerTime(), saved) << s.name << ": the touch before the download is undone";
    }
    EXPECT_FALSE(exists(conn("spDravik.tmp"))) << s.name;
    if (s.outcome == INSTALLED) {
      EXPECT_EQ(vesktest::readFile(conn("spDravik.bak")), providerText("old")) << s.name;
    }
    const std::vector<vesktest::PeerRequest> seen = server.requests();
    if (s.outcome != ABSORBED) {
      ASSERT_FALSE(seen.empty()) << s.name;
      EXPECT_EQ(seen[0].header("If-Modified-Since"), "Tue, 14 Nov 2023 22:13:20 GMT") << s.name;
    }
    if (std::string(s.name) == "five redirects") {
      EXPECT_EQ(seen.size(), 5u) << "a sixth request is never sent";
    }
  }
}

TEST_F(DownloadTest, AFailedBodyDoesNotMakeTheNextRequestFindTheFileCurrent) {
  server.routeSequence("/sp.xml", {cutShort(), file(longText("new"))});
  configureDueByAge(server.url("/sp.xml"));
  ServiceProviderUpdater updater("");
  EXPECT_VESK_FAILURE(updater.updateIfRequired(false), VeskMessage::ConnServiceProviderConfigTemporaryError,
                      "updateIfRequired()");
  // The next check asks with the installed file's time, not with the failed body's.
  updater.updateIfRequired(false);
  EXPECT_EQ(provider(), longText("new"));
  EXPECT_EQ(marker(), NEW_TIME);
  const std::vector<vesktest::PeerRequest> seen = server.requests();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.back().header("If-Modified-Since"), "Tue, 14 Nov 2023 22:13:20 GMT");
}

TEST_F(DownloadTest, NoNextCandidateEndsTheLocation) {
  server.route("/sp.xml", status(401));
  configureDueByAge(server.url("/sp.xml"));
  ServiceProviderUpdater updater("");
  vesktest::LogCapture log;
  EXPECT_VESK_FAILURE(updater.updateIfRequired(false), VeskMessage::ConnServiceProviderConfigTemporaryError,
                      "updateIfRequired()");
  const std::vector<std::string> lines = log.textsStartingWith("vesk:[SEVERE] msg:getNextAvailablePath Exception");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Conn.PathNotAvailable"), std::string::npos) << lines[0];
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(DownloadTest, TemporaryFailuresMoveToTheNextCandidatePathPermanentOnesDoNot) {
  const vesktest::TinyProxy proxy;
  server.routeSequence("/sp.xml", {status(408), file(longText("new"))});
  const std::string proxyLines =
      "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED = YES\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1 = 127.0.0.1\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1 = " +
      std::to_string(proxy.port()) + "\nCUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_1 = 20\n";
  configureDueByAge(server.url("/sp.xml"), proxyLines);
  ServiceProviderUpdater updater("");
  updater.updateIfRequired(false);
  EXPECT_EQ(provider(), longText("new"));
  const std::vector<vesktest::PeerRequest> seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].header("Via"), "") << "the direct path first";
  EXPECT_NE(seen[1].header("Via").find("tinyproxy"), std::string::npos);
  EXPECT_NE(seen[2].header("Via").find("tinyproxy"), std::string::npos);

  // A permanent error ends the location at once: the proxy is not tried.
  server.route("/sp.xml", status(500));
  server.clearRequests();
  configureDueByAge(server.url("/sp.xml"), proxyLines);
  EXPECT_VESK_FAILURE(updater.updateIfRequired(false), VeskMessage::ConnServiceProviderConfigTemporaryError,
                      "updateIfRequired()");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].header("Via"), "");
}

TEST_F(DownloadTest, Redirects) {
  struct Case {
    const char* name;
    int code;
    std::string location;
    bool installed;
    std::string storedAfter;  // SP_LOCATION_URL afterwards
  };
  const std::string moved = server.url("/moved");
  const std::string original = server.url("/sp.xml");
  const Case cases[] = {
      {"permanent", 301, moved, true, moved},
      {"temporary", 302, moved, true, original},
      {"path only", 301, "/moved", false, original},
      {"not http", 302, "ftp://127.0.0.1/moved", false, original},
  };
  server.route("/moved", file(longText("new")));
  for (const Case& c : cases) {
    server.route("/sp.xml", status(c.code, {{"Location", c.location}}));
    configureDueByAge(original);
    ServiceProviderUpdater updater("");
    if (c.installed) {
      updater.updateIfRequired(false);
    } else {
      EXPECT_VESK_FAILURE(updater.updateIfRequired(false), VeskMessage::ConnServiceProviderConfigTemporaryError,
                          "updateIfRequired()")
          << c.name;
    }
    EXPECT_EQ(provider(), c.installed ? longText("new") : providerText("old")) << c.name;
    EXPECT_EQ(property(Config::SP_LOCATION_URL), c.storedAfter) << c.name;
    EXPECT_FALSE(updater.isLocationUrlChanged()) << c.name << ": a stored move is not stored again";
  }
}

TEST_F(DownloadTest, AnHttpsLocationIsNeverMovedToHttp) {
  const vesktest::TestCertificates certs;
  root.write("TrustList.pem", certs.caPem());
  vesktest::HttpPeer secure(certs.signedForLoopback());
  server.route("/moved", file(longText("plain")));
  secure.route("/moved", file(longText("new")));
  struct Case {
    const char* name;
    std::string location;
    bool installed;
  };
  const Case cases[] = {
      {"to http", server.url("/moved"), false},
      {"to https", secure.url("/moved"), true},
  };
  for (const Case& c : cases) {
    secure.route("/sp.xml", status(301, {{"Location", c.location}}));
    configureDueByAge(secure.url("/sp.xml"));
    ServiceProviderUpdater updater("");
    if (c.installed) {
      updater.updateIfRequired(false);
    } else {
      EXPECT_VESK_FAILURE(updater.updateIfRequired(false), VeskMessage::ConnServiceProviderConfigTemporaryError,
                          "updateIfRequired()")
          << c.name;
    }
    EXPECT_EQ(provider(), c.installed ? longText("new") : providerText("old")) << c.name;
    EXPECT_EQ(property(Config::SP_LOCATION_URL), c.installed ? c.location : secure.url("/sp.xml")) << c.name;
  }
  EXPECT_TRUE(server.requests().empty()) << "the http location was never asked";
}
