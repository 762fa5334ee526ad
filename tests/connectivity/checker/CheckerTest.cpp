/*
 * Tests ServiceChecker from the outside: each test writes a provider file and a connectivity file
 * into a root data directory, runs a check and compares its result with the connections that
 * loopback listeners saw and with the trace. The listeners show which entries and proxies were
 * tried, the trace shows why one failed. The fixture keeps the provider file settled, so a test
 * that wants an update or a preparation failure writes the connectivity file itself. The last two
 * tests use no fixture, since they need a missing root or name resolution of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "cmn/PlatformExtensionIfc.h"
#include "cmn/VeskException.h"
#include "common/HttpPeer.h"
#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/NamespaceRunner.h"
#include "common/PeerProcess.h"
#include "common/RootDataDir.h"
#include "common/ScriptedProxy.h"
#include "common/SecretTrace.h"
#include "common/TinyProxy.h"
#include "conn/ServiceChecker.h"

namespace {

using namespace std::chrono_literals;
using veskl::ServiceChecker;
using vesktest::LogCapture;
using vesktest::ProxyScript;
using vesktest::ScriptedProxy;

using Clock = std::chrono::steady_clock;

const std::string LOCAL_FILE = "conn/serviceProviderDravikLocationDefinition.xml";
const std::string GRANTED = "HTTP/1.0 200 Connection established\r\n\r\n";
// The proxy key handed to the checker is this prefix and the index, for example "1" for the proxy
// of customerProxy.
const std::string PROXY_KEY = "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_";

// host is what the checker tries first; address is the optional second way to the same entry.
std::string entry(const std::string& alias, const std::string& host, int port, const std::string& address = "") {
  return vesktest::entryXml("US", "", alias, host, std::to_string(port), {"https"}, "/services", address);
}

// The customer-supplied proxy of index 1 at 127.0.0.1 and port, enabled, beside direct LAN.
std::string customerProxy(int port, const std::string& more = "") {
  // more is appended as whole lines, so callers end each of their settings with a line feed.
  return "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=127.0.0.1\n"
         "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=" +
         std::to_string(port) + "\n" + more;
}

// Gives the messages of one level without their prefix, in trace order: "vesk:[INFO] msg:proxy ip:
// " becomes "proxy ip: ".
std::vector<std::string> messages(const LogCapture& log, const std::string& level) {
  const std::string prefix = "vesk:[" + level + "] msg:";
  std::vector<std::string> result;
  for (const std::string& text : log.textsStartingWith(prefix)) result.push_back(text.substr(prefix.size()));
  return result;
}

// Lines of the probe and of its request.
size_t probeLines(const LogCapture& log) {
  // Records are counted by source file and not by text, so a count of 0 shows that the probe was
  // not even entered.
  const std::vector<Holmrak::Log::Record> records = log.records();
  return std::count_if(records.begin(), records.end(),
                       [](const Holmrak::Log::Record& record) { return record.file == "conn/ReachabilityProbe.cpp"; });
}

// The provider file stays current, so that no check downloads it.
class CheckerTest : public ::testing::Test {
 protected:
  // Each test starts with a settled provider file and no setting but the time-out, which leaves
  // the direct LAN as the one candidate.
  CheckerTest() { connect(""); }
  void provide(const std::vector<std::string>& entries) const {
    root.write(LOCAL_FILE, vesktest::providerXml(entries));
  }
  void connect(const std::string& content, int timeout = 5) const {
    // settleProvider has to follow each writeConnect: PreparationFailuresGiveFalse leaves it out
    // and the check then fails for want of a configured file name. The time-out is in seconds.
    root.writeConnect("PATH_ESTABLISHMENT_TIMEOUT=" + std::to_string(timeout) + "\n" + content);
    root.settleProvider();
  }
  static bool check(const std::vector<std::string>& services, const std::string& proxyKey = "") {
    // A new checker for each call, so no state passes from one check to the next.
    return ServiceChecker("", services, proxyKey).testConnectivity();
  }

  vesktest::RootDataDir root;
};

TEST_F(CheckerTest, FirstGoodEntryOfEachServiceWins) {
  const ScriptedProxy second, third, status;
  const int closed = vesktest::freeLoopbackPort();
  // The service Profile takes in the aliases Profile_A to Profile_C, in this order. A is refused,
  // B accepts, and C must stay untouched.
  provide({entry("Profile_A", "127.0.0.1", closed), entry("Profile_B", "127.0.0.1", second.port()),
           entry("Profile_C", "127.0.0.1", third.port()), entry("Status_Report", "127.0.0.1", status.port())});
  LogCapture log;
  EXPECT_TRUE(check({"Profile", "Status_Report"}));
  EXPECT_EQ(1u, second.requests(1).size());
  EXPECT_EQ(1u, status.requests(1).size());
  EXPECT_TRUE(third.requests(0).empty()) << "entries after the first good one are not tried";
  // Only the refusal of Profile_A leaves a debug line; a successful entry adds none.
  EXPECT_EQ(std::vector<std::string>{"Error at connect(): Connection refused"}, messages(log, "DEBUGINFO"));
}

TEST_F(CheckerTest, ServicesAreTakenInNameOrderAndTheFirstFailureEndsTheCandidate) {
  const ScriptedProxy status;
  provide({entry("Profile", "127.0.0.1", vesktest::freeLoopbackPort()),
           entry("Status_Report", "127.0.0.1", status.port())});
  LogCapture log;
  // The services are given in reverse, so the result cannot come from the caller's order.
  EXPECT_FALSE(check({"Status_Report", "Profile"}));
  EXPECT_TRUE(status.requests(0).empty()) << "Profile sorts first and fails the candidate";
  // One line for the refused entry and one for the service that had no good entry; Status_Report
  // does not appear at all.
  EXPECT_EQ((std::vector<std::string>{"Error at connect(): Connection refused", "Can not connect service: Profile"}),
            messages(log, "DEBUGINFO"));
}

TEST_F(CheckerTest, ServicesWithoutEntriesAndCandidates) {
  provide({entry("Profile", "127.0.0.1", vesktest::freeLoopbackPort())});
  {
    LogCapture log;
    // The direct candidate exists and has no service that could fail, so the check passes without
    // a connection.
    EXPECT_TRUE(check({}));
    EXPECT_EQ(0u, probeLines(log)) << "nothing to probe";
  }
  {
    LogCapture log;
    // A service that matches no entry fails the candidate, without any connect error before it.
    EXPECT_FALSE(check({"Nope"}));
    EXPECT_EQ(std::vector<std::string>{"Can not connect service: Nope"}, messages(log, "DEBUGINFO"));
  }
  // With the direct LAN forbidden and no proxy configured, the list of candidates is empty. That
  // gives false even for an empty list of services, unlike the first block.
  connect("DIRECT_LAN_CONNECT_ALLOWED=NO\n");
  EXPECT_FALSE(check({})) << "no candidate at all";
}

TEST_F(CheckerTest, DirectEntryFallsBackToTheAddressOfTheFile) {
  const ScriptedProxy listener;
  // Nothing listens on ::1 at the port of the IPv4 listener.
  provide({entry("Profile", "::1", listener.port(), "127.0.0.1")});
  EXPECT_TRUE(check({"Profile"}));
  EXPECT_EQ(1u, listener.requests(1).size());

  // Host and address are now the same closed endpoint, so exactly one connect error may appear.
  provide({entry("Profile", "127.0.0.1", vesktest::freeLoopbackPort(), "127.0.0.1")});
  LogCapture log;
  EXPECT_FALSE(check({"Profile"}));
  EXPECT_EQ(1u, log.textsStartingWith("vesk:[DEBUGINFO] msg:Error at connect(): ").size())
      << "the same address is not tried twice";
}

TEST_F(CheckerTest, EachCheckReadsTheFilesAgain) {
  const ScriptedProxy listener;
  // Built before the provider file is written and used for both checks, so the change from false
  // to true must come from reading the file again.
  ServiceChecker checker("", {"Profile"}, "");
  provide({entry("Profile", "127.0.0.1", vesktest::freeLoopbackPort())});
  EXPECT_FALSE(checker.testConnectivity());
  provide({entry("Profile", "127.0.0.1", listener.port())});
  EXPECT_TRUE(checker.testConnectivity());
}

TEST_F(CheckerTest, SecondCandidatePassesAfterTheFirstFails) {
  const ScriptedProxy refusing(ProxyScript{{"HTTP/1.0 407 Proxy Authentication Required\r\n\r\n"}});
  const ScriptedProxy destination;
  provide({entry("Profile", "127.0.0.1", destination.port())});
  // The direct LAN stays allowed beside the proxy, which makes two candidates: the proxy,
  // answering 407, and then the direct way.
  connect(customerProxy(refusing.port()));
  LogCapture log;
  EXPECT_TRUE(check({"Profile"}));
  const std::vector<std::string> info = messages(log, "INFO");
  size_t candidates = 0;
  // Each candidate is announced by one INFO text that begins with this heading, so counting the
  // headings counts the candidates tried.
  for (const std::string& text : info)
    if (text.find("\n=== CandidatePath ===") == 0) ++candidates;
  EXPECT_EQ(2u, candidates);
  const std::vector<std::string> debug = messages(log, "DEBUGINFO");
  // Fatal on purpose, because back() on an empty vector is undefined.
  ASSERT_FALSE(debug.empty());
  EXPECT_EQ("Can not connect service: Profile", debug.back()) << "the proxy, tried first, failed";
  EXPECT_EQ(1u, refusing.requests(1).size());
  EXPECT_EQ(1u, destination.requests(1).size());
}

TEST_F(CheckerTest, NamedCustomerProxy) {
  const ScriptedProxy granting(ProxyScript{{GRANTED}});
  const ScriptedProxy destination;
  // Profile_2 could be reached directly. If a proxy candidate ever went around its proxy, the
  // destination would see the connection.
  provide({entry("Profile", "dest.test", 443, "127.0.0.1"), entry("Profile_2", "127.0.0.1", destination.port())});
  struct Case {
    const char* name;
    std::string connect;
    std::string key;
    bool reachable;
    size_t proxyConnections;
    // The text after the fixed start of the SEVERE line; empty means that no such line may appear.
    std::string severe;
  };
  const std::string location1 = "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=127.0.0.1\n";
  const std::string port1 = "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=" + std::to_string(granting.port()) + "\n";
  // Only the first case names a complete proxy, and it passes although both switches say NO. A key
  // whose index has no location is reported with its suffix under the PRIORITY name, so
  // ..._LOCATION_2 gives ..._PRIORITY_2. A missing port or a key of another form fails without a
  // SEVERE line.
  const Case cases[] = {
      {"disabled proxies are still tested",
       "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=NO\nHTTP_PROXY_CONNECT_ALLOWED=NO\n" + location1 + port1, PROXY_KEY + "1",
       true, 1, ""},
      {"no location", location1 + port1, PROXY_KEY + "2", false, 0,
       "Proxy Handle Not Found: CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_2"},
      {"no suffix", location1 + port1, PROXY_KEY, false, 0,
       "Proxy Handle Not Found: CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_"},
      {"no port", location1, PROXY_KEY + "1", false, 0, ""},
      {"a key of another form", location1 + port1, "SP_SCOPED_HTTP_PROXY_LOCATION_1", false, 0, ""},
  };
  // The proxy lives through all cases and its list of requests grows, so the expected number is a
  // running total: 1 after the first case and still 1 after the last.
  size_t expectedConnections = 0;
  for (const Case& c : cases) {
    connect(c.connect);
    LogCapture log;
    EXPECT_EQ(c.reachable, check({"Profile"}, c.key)) << c.name;
    expectedConnections += c.proxyConnections;
    EXPECT_EQ(expectedConnections, granting.requests(expectedConnections).size()) << c.name;
    const std::vector<std::string> severe = log.textsStartingWith("vesk:[SEVERE]");
    if (c.severe.empty()) {
      EXPECT_TRUE(severe.empty()) << c.name;
    } else {
      EXPECT_EQ(std::vector<std::string>{"vesk:[SEVERE] exception:Gen.OperationFailed: " + c.severe}, severe);
    }
  }
  EXPECT_TRUE(destination.requests(0).empty()) << "a proxy candidate is never probed directly";
  EXPECT_EQ("CONNECT dest.test:443 HTTP/1.0\r\nHost: dest.test:443\r\nUser-Agent: gSOAP/2.8\r\n\r\n",
            granting.requests(1).at(0));
}

TEST_F(CheckerTest, ProxyCandidatesWithoutAPortFailWithoutAProbe) {
  const ScriptedProxy destination;
  provide({entry("Profile", "127.0.0.1", destination.port())});
  // One configuration for each kind of proxy, customer-supplied and service provider; both name a
  // location and leave out the port.
  const char* const configurations[] = {
      "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=127.0.0.1\n",
      "_Dravik.SP_SCOPED_HTTP_PROXY_ENABLED=YES\n_Dravik.SP_SCOPED_HTTP_PROXY_LOCATION_1=127.0.0.1\n",
  };
  for (const char* configuration : configurations) {
    // The direct LAN is switched off, since it would reach the destination and hide the failure of
    // the proxy.
    connect(std::string("DIRECT_LAN_CONNECT_ALLOWED=NO\n") + configuration);
    LogCapture log;
    EXPECT_FALSE(check({"Profile"})) << configuration;
    EXPECT_EQ(std::vector<std::string>{"Proxy host or port not configured"}, messages(log, "DEBUGINFO"));
    EXPECT_EQ(0u, probeLines(log)) << configuration;
  }
  EXPECT_TRUE(destination.requests(0).empty());
}

TEST_F(CheckerTest, ProxyAtAnIPv6Literal) {
  const ScriptedProxy granting(ProxyScript{{GRANTED}}, true);
  provide({entry("Profile", "dest.test", 443)});
  // The location is written without brackets; the trace below shows them added. No ENABLED line is
  // needed, because the check names the proxy by its key.
  connect("CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=::1\nCUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=" +
          std::to_string(granting.port()) + "\n");
  LogCapture log;
  EXPECT_TRUE(check({"Profile"}, PROXY_KEY + "1"));
  const std::vector<std::string> info = messages(log, "INFO");
  EXPECT_NE(std::find(info.begin(), info.end(), "proxy host: [::1]"), info.end());
}

TEST_F(CheckerTest, SilentProxyEndsWithinTheConnectTimeOut) {
  // No reply chunks and true as the last value make a proxy that takes the connection and neither
  // answers nor closes it.
  const ScriptedProxy silent(ProxyScript{{}, 0, true});
  provide({entry("Profile", "dest.test", 443), entry("Profile_2", "dest.test", 444)});
  connect(customerProxy(silent.port()), 1);
  const auto start = Clock::now();
  EXPECT_FALSE(check({"Profile"}, PROXY_KEY + "1"));
  const auto took = Clock::now() - start;
  // The time-out is 1 s and counts for each entry anew, so two silent entries take at least 2 s.
  // The upper bound leaves room for a slow machine, yet fails if the time-out were ignored.
  EXPECT_GE(took, 2s) << "each of the two entries waits for its answer";
  EXPECT_LT(took, 4s);
}

TEST_F(CheckerTest, TinyproxyWithTheStoredPassword) {
  const ScriptedProxy destination;
  const vesktest::TinyProxy proxy("proxyuser", "Pa55word", {destination.port()});
  // The connectivity file names only a handle; the password itself comes from the secure store.
  // The second handle leads to a password the proxy refuses.
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely("Pa55word", "proxyHandle");
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely("wrong", "otherHandle");
  provide({entry("Profile", "127.0.0.1", destination.port())});
  for (const std::string handle : {"proxyHandle", "otherHandle"}) {
    // Without the direct LAN, a refused proxy login cannot be made good by a direct connection.
    connect(customerProxy(proxy.port(),
                          "CUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1=proxyuser\n"
                          "CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_1=" +
                              handle + "\nDIRECT_LAN_CONNECT_ALLOWED=NO\n"));
    LogCapture log;
    EXPECT_EQ(handle == "proxyHandle", check({"Profile"})) << handle;
    // Both passwords are looked for in both runs, the refused one as well as the right one.
    EXPECT_TRUE(vesktest::secretNotTraced(log, "Pa55word", "proxyuser"));
    EXPECT_TRUE(vesktest::secretNotTraced(log, "wrong", "proxyuser"));
  }
  // One connection in all: the run with the right password got its tunnel, the other never left
  // the proxy.
  EXPECT_EQ(1u, destination.requests(1).size());
}

TEST_F(CheckerTest, AHostThatIsNoHostNameNeverReachesTheProxy) {
  const ScriptedProxy granting(ProxyScript{{GRANTED}});
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely("Pa55word", "proxyHandle");
  connect(customerProxy(granting.port(),
                        "CUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1=proxyuser\n"
                        "CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_1=proxyHandle\nDIRECT_LAN_CONNECT_ALLOWED=NO\n"));
  // The one request the proxy may see, with the credentials in it. Any text from the bad host
  // entry would make the comparison fail.
  const std::string good =
      "CONNECT good.test:443 HTTP/1.0\r\nHost: good.test:443\r\nUser-Agent: gSOAP/2.8\r\n"
      "Proxy-Authorization: Basic " +
      vesktest::base64("proxyuser:Pa55word") + "\r\n\r\n";
  // Host texts as the provider file writes them (character references for CR and LF).
  const char* const hosts[] = {
      "dest.test:443 HTTP/1.0&#13;&#10;X-Injected: yes&#13;&#10;X-Rest: ",
      "dest.test&#13;X-Injected: yes",
      "dest.test&#10;X-Injected: yes",
      "x Proxy-Authorization: Basic eA==&#13;&#10;X-Rest: ",
      "dest.test/x",
      "user@dest.test",
  };
  // Each host adds one request, the one for good.test, so after the third host the proxy must have
  // seen exactly three.
  size_t seen = 0;
  for (const char* host : hosts) {
    // The bad host comes first and is skipped, not fatal: the second entry still makes the check
    // pass.
    provide({entry("Profile", host, 443), entry("Profile_2", "good.test", 443)});
    LogCapture log;
    EXPECT_TRUE(check({"Profile"})) << host;
    const std::vector<std::string> requests = granting.requests(++seen);
    // Fatal, so that back() is not called on an empty list and a surplus request does not shift
    // the later counts.
    ASSERT_EQ(seen, requests.size()) << host << ": only the entry with a host name was asked for";
    EXPECT_EQ(good, requests.back()) << host;
    EXPECT_TRUE(vesktest::secretNotTraced(log, "Pa55word", "proxyuser")) << host;
  }
}

TEST_F(CheckerTest, TheProviderFileIsBroughtUpToDateFirst) {
  const ScriptedProxy listener;
  vesktest::HttpPeer server;
  vesktest::PeerResponse answer;
  // The entry exists only in the server's answer. This test never calls provide, so a passing
  // check must have used the download.
  answer.body = vesktest::providerXml({entry("Profile", "127.0.0.1", listener.port())});
  answer.lastModified = 1700000000;
  server.route("/sp.xml", answer);
  // Written directly and not through connect, since a settled provider file would keep the checker
  // from downloading.
  root.writeConnect(
      "PATH_ESTABLISHMENT_TIMEOUT=5\n_Dravik.SP_LOCATION_DEFINITION_FILE = spDravik.xml\n"
      "_Dravik.SP_LOCATION_URL = " +
      server.url("/sp.xml") + "\n");
  EXPECT_TRUE(check({"Profile"})) << "the entry comes from the file just downloaded";
  EXPECT_FALSE(server.requests().empty()) << "the checker's own updater downloaded it";
  EXPECT_EQ(1u, listener.requests(1).size());
}

TEST_F(CheckerTest, PreparationFailuresGiveFalse) {
  const ScriptedProxy listener;
  provide({entry("Profile", "127.0.0.1", listener.port())});
  // Bypasses connect and thereby settleProvider, which leaves the provider's file name unset.
  root.writeConnect("PATH_ESTABLISHMENT_TIMEOUT=5\n");
  {
    LogCapture log;
    EXPECT_FALSE(check({"Profile"})) << "the provider file cannot be updated: no file name configured";
    EXPECT_EQ(0u, probeLines(log));
  }
  // Proves that the same entry passes once the settings are whole, so the failures after it come
  // from the removed files alone.
  connect("");
  EXPECT_TRUE(check({"Profile"}));
  root.remove(LOCAL_FILE);
  EXPECT_FALSE(check({"Profile"})) << "no local copy, and the provider file it is made from is empty";
  root.remove("veskConnect.properties");
  EXPECT_FALSE(check({"Profile"}, PROXY_KEY + "1")) << "no connectivity file";
  // prepareConnectivity lets the exception out that testConnectivity turns into false.
  EXPECT_THROW(ServiceChecker("", {"Profile"}, PROXY_KEY + "1").prepareConnectivity(), veskl::VeskException);
}

// Runs in a process of its own (one test case a process), where no root data directory was set.
TEST(CheckerWithoutRoot, GivesFalse) {
  EXPECT_FALSE(ServiceChecker("", {"Profile"}, "").testConnectivity());
  // An empty list of services would pass if there were a candidate; here the preparation fails
  // before any service is looked at.
  EXPECT_FALSE(ServiceChecker("", {}, PROXY_KEY + "1").testConnectivity());
  EXPECT_THROW(ServiceChecker("", {}, PROXY_KEY + "1").prepareConnectivity(), veskl::VeskException);
}

TEST(CheckerResolver, UnresolvableProxyEndsTheCandidateAtItsFirstService) {
  // The body runs with the host table TEST_HOSTS, where nowhere.test has no address.
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    const vesktest::RootDataDir root("",
                                     "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=nowhere.test\n"
                                     "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=3128\n");
    root.settleProvider();
    root.write(LOCAL_FILE,
               vesktest::providerXml({entry("Profile_A", "dest.test", 443), entry("Profile_B", "dest.test", 443)}));
    LogCapture log;
    EXPECT_FALSE(ServiceChecker("", {"Profile"}, PROXY_KEY + "1").testConnectivity());
    const std::vector<std::string> info = messages(log, "INFO");
    // Both entries belong to Profile and would need the same proxy. A single trace of its name
    // shows that the failed lookup ended the service at the first entry.
    EXPECT_EQ(1, std::count(info.begin(), info.end(), "proxy host: nowhere.test")) << "the second entry is not tried";
    // The address is traced as empty, which is how the failed lookup shows; no connect error
    // follows, as the debug lines below confirm.
    EXPECT_EQ(1, std::count(info.begin(), info.end(), "proxy ip: "));
    EXPECT_EQ(std::vector<std::string>{"Can not connect service: Profile"}, messages(log, "DEBUGINFO"));
  });
}

}  // namespace
