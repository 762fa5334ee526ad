/*
 * Exercises the life of a connectivity path: opening it, moving on to another candidate, and
 * copying it. A fixture writes the connectivity file, and opening a path chooses the candidates
 * and tries them in order of priority until one can be set up. Each attempt, failed or not, is
 * added to the path's tried list, and most tests read the outcome from that list as text such as
 * "C1 proxy1:0, L10". Later calls choose again from the file as it then stands and use the tried
 * list and the current candidate to decide what to skip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "common/FakeExtension.h"
#include "common/LogCapture.h"
#include "common/NamespaceRunner.h"
#include "common/SecretTrace.h"
#include "conn/CandidatePathList.h"
#include "conn/ConnectivitySecurityManager.h"
#include "conn/Messages.h"
#include "conn/SecurityType.h"
#include "connectivity/path/PathFixture.h"

using veskl::CandidatePath;
using veskl::ConnectivityPath;
using veskl::DestinationEntry;
using veskl::PathType;
using veskl::URL;
using veskl::VeskException;
using veskl::VeskMessage;
using vesktest::describeTried;
using vesktest::PathFixture;

namespace {

// Without a port key the port is 0, which set-up rejects, and without a priority key the candidate
// gets 1. This proxy is therefore tried before the direct path and fails.
const std::string PROXY1_PORT0 =
    "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=proxy1\n";

// Direct LAN of priority 10 and one customer proxy of priority 20.
const std::string LAN_THEN_PROXY =
    "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=proxy1\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=3128\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_1=20\n";

// Takes the entry by value, so the fixture's own destination keeps its address form.
DestinationEntry withoutAddressForm(DestinationEntry entry) {
  entry.setXIPAddrURL(URL());
  return entry;
}

// Builds the text from the message table in the same way as the exception itself, so a reworded
// message does not break the trace comparison.
std::string exceptionText(int id) { return VeskException(id, veskl::Messages::getString(id)).toString(); }

// Passes only if the action throws a VeskException with this id and its standard text. An
// exception of another type is not caught here and fails the test through gtest.
void expectPathNotAvailable(const std::function<void()>& action) {
  try {
    action();
    ADD_FAILURE() << "no exception";
  } catch (VeskException& e) {
    EXPECT_TRUE(e.containsErrorId(VeskMessage::ConnPathNotAvailable)) << e.toString();
    EXPECT_EQ(e.getVeskMessage().getText(), veskl::Messages::getString(VeskMessage::ConnPathNotAvailable));
  }
}

}  // namespace

TEST(ConnectivityPath, DirectLanByDefault) {
  PathFixture fixture("");
  const ConnectivityPath path = fixture.open();
  // Opening already sets up a path, so the list holds one entry before any further call.
  EXPECT_EQ(describeTried(path), "L10");
  EXPECT_TRUE(path.getCurrentPathType() == PathType::DirectLANConnect_);
  EXPECT_FALSE(path.isUseProxy());
  EXPECT_EQ(path.getDestinationCount(), 1u);
  EXPECT_EQ(path.getURL().toString(), "http://127.0.0.1:8080/services/Profile");
  EXPECT_EQ(path.getServiceProviderName(), "Dravik");
  EXPECT_EQ(path.getProxyHostName(), "");
  EXPECT_EQ(path.getProxyPortNumber(), 0);
}

// The proxy has priority 1 and goes first, but its port is 0. Opening records the failed attempt,
// logs it as a warning and goes on to the direct path, so the caller sees no exception.
TEST(ConnectivityPath, FailingProxyIsRecordedBeforeTheGoodOne) {
  PathFixture fixture(PROXY1_PORT0);
  vesktest::LogCapture log(4);
  const ConnectivityPath path = fixture.open();
  EXPECT_EQ(describeTried(path), "C1 proxy1:0, L10");
  EXPECT_TRUE(path.getCurrentPathType() == PathType::DirectLANConnect_);
  EXPECT_FALSE(path.isUseProxy());
  EXPECT_EQ(path.getDestinationCount(), 1u);
  EXPECT_EQ(log.textsStartingWith("vesk:[WARNING]"),
            (std::vector<std::string>{
                "vesk:[WARNING]", "vesk:[WARNING] exception:" + exceptionText(VeskMessage::ConnPathPermanentError)}));
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:*********** SetupPath was successful *********").size(), 1u);
}

TEST(ConnectivityPath, SetupChecksProxyHostAndPort) {
  PathFixture fixture("");
  ConnectivityPath path = fixture.open();

  // A port without a host is not enough; set-up needs both.
  CandidatePath noHost(PathType::SPScopedHTTPProxy_, 30);
  noHost.setProxyPort(8080);
  try {
    path.setupPath(&noHost, nullptr);
    ADD_FAILURE();
  } catch (VeskException& e) {
    EXPECT_TRUE(e.containsErrorId(VeskMessage::ConnPathPermanentError));
    EXPECT_EQ(e.getVeskMessage().getText(), veskl::Messages::getString(VeskMessage::ConnPathPermanentError));
  }
  // Recorded and current although it failed.
  EXPECT_TRUE(path.getCurrentPathType() == PathType::SPScopedHTTPProxy_);
  // After a failed set-up the path type already names the proxy while isUseProxy still says no, so
  // the type alone does not tell whether a proxy is in use.
  EXPECT_FALSE(path.isUseProxy());

  CandidatePath proxy(PathType::CustomerSuppliedHTTPProxy_, 1);
  proxy.setProxyHost("proxy1");
  proxy.setProxyPort(3128);
  proxy.setProxyUserid("proxyuser");
  proxy.setProxyPasswordHandle("handle-1");
  path.setupPath(&proxy, nullptr);
  EXPECT_TRUE(path.isUseProxy());
  EXPECT_EQ(path.getProxyHostName(), "proxy1");
  EXPECT_EQ(path.getProxyPortNumber(), 3128);
  EXPECT_EQ(path.getProxyUserid(), "proxyuser");
  // What is called the password here is the configured handle, passed on unchanged.
  EXPECT_EQ(path.getProxyPassword(), "handle-1");

  const CandidatePath lan(PathType::DirectLANConnect_, 10);
  path.setupPath(&lan, nullptr);
  EXPECT_FALSE(path.isUseProxy());
  // The list keeps failures and repetitions: L10 from opening, the proxy without a host, the good
  // proxy, and the direct path a second time.
  EXPECT_EQ(describeTried(path), "L10, S30 :8080, C1 proxy1:3128, L10");
}

TEST(ConnectivityPath, DestinationWithoutAddressFormGetsNoDirectCandidate) {
  {
    PathFixture fixture("");
    vesktest::LogCapture log(4);
    // The direct path is the only candidate in this configuration, so leaving it out leaves
    // nothing and opening itself throws.
    expectPathNotAvailable([&] { fixture.open(withoutAddressForm(fixture.destination)); });
    EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE]").size(), 1u);
  }
  PathFixture fixture(LAN_THEN_PROXY);
  // The direct path at 10 would come before the proxy at 20; that the proxy is the first entry
  // shows the direct one was never a candidate.
  ConnectivityPath path = fixture.open(withoutAddressForm(fixture.destination));
  EXPECT_EQ(describeTried(path), "C20 proxy1:3128");
  EXPECT_TRUE(path.isUseProxy());
  // Nor in the list chosen again.
  expectPathNotAvailable([&] { path.getNextAvailablePath(false, 0); });
  // The call above was free to repeat tried candidates, but the only one is the current path,
  // which is passed over. The failure adds nothing to the list.
  EXPECT_EQ(describeTried(path), "C20 proxy1:3128");
}

// Destinations named in the test's own hosts file; a name it does not hold has no address.
TEST(ConnectivityPath, NamesResolveThroughTheHostsFile) {
  const std::string hosts = std::string(vesktest::TEST_HOSTS) + "127.0.0.8 dest.test\n";
  // The lambda captures nothing, so the fixture and the destinations are all made inside it, where
  // the hosts text applies.
  VESK_IN_NAMESPACE(hosts, [] {
    PathFixture fixture(LAN_THEN_PROXY);
    const DestinationEntry known(URL("http://dest.test:8080/x"), nullptr);
    // The name is resolved when the entry is built, before any path is opened.
    EXPECT_EQ(known.getXIPAddrURL().toString(), "http://127.0.0.8:8080/x");
    EXPECT_EQ(describeTried(fixture.open(known)), "L10");
    const DestinationEntry unknown(URL("http://nowhere.test/x"), nullptr);
    EXPECT_EQ(unknown.getXIPAddrURL(), URL());
    const ConnectivityPath path = fixture.open(unknown);
    // An unknown name leaves the address form empty, which rules out the direct path. The proxy
    // path still works and keeps the URL with the name in it.
    EXPECT_EQ(describeTried(path), "C20 proxy1:3128");
    EXPECT_EQ(path.getURL().toString(), "http://nowhere.test/x");
  });
}

TEST(ConnectivityPath, ForcedProxyUsageChoosesNothing) {
  PathFixture fixture("");
  // Forcing the proxy skips the choice altogether: no candidate is tried and no destination is
  // added. isUseProxy is then true although host and port are unset and the type still reads
  // direct LAN.
  const ConnectivityPath path(veskl::Config::SP_DRAVIK, &veskl::SecurityType::SSL, 10, 1, 2, &fixture.destination, "",
                              true, fixture.config.get(), fixture.location.get(), nullptr);
  EXPECT_TRUE(path.isUseProxy());
  EXPECT_TRUE(path.getCurrentPathType() == PathType::DirectLANConnect_);
  EXPECT_EQ(path.getProxyHostName(), "");
  EXPECT_EQ(path.getProxyPortNumber(), 0);
  EXPECT_TRUE(path.getTriedPaths().empty());
  EXPECT_EQ(path.getDestinationCount(), 0u);
}

// getURL gives the named URL if there is one, then the address form, and an empty URL when both
// are missing.
TEST(ConnectivityPath, UrlFallsBackToTheAddressForm) {
  PathFixture fixture("");
  DestinationEntry addressOnly = fixture.destination;
  addressOnly.setXURL(URL());
  addressOnly.setXIPAddrURL(URL("http://127.0.0.2:81/a"));
  EXPECT_EQ(fixture.open(addressOnly).getURL().toString(), "http://127.0.0.2:81/a");

  // The entry below has no address form, so no direct path is possible; a proxy with a valid port
  // is needed for it to open at all.
  fixture.rewriteConnect(PROXY1_PORT0 + "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=3128\n");
  DestinationEntry nothing = fixture.destination;
  nothing.setXURL(URL());
  nothing.setXIPAddrURL(URL());
  EXPECT_EQ(fixture.open(nothing).getURL(), URL());
}

TEST(ConnectivityPath, PasswordIsFetchedByHandleAndNeverTraced) {
  const std::string password = "Tr1cky-proxy-pass";
  vesktest::FakeExtension extension;
  vesktest::ScopedExtension installed(&extension);
  extension.storeSecurely(password, "proxy-handle-1");
  // Capturing begins before the fixture exists, so the reading of the configuration is covered
  // along with opening, moving on, copying and fetching the password.
  vesktest::LogCapture log(4);
  PathFixture fixture(LAN_THEN_PROXY +
                      "CUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1=proxyuser\n"
                      "CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_1=proxy-handle-1\n");
  ConnectivityPath path = fixture.open();
  // Opening takes the direct path at 10, so one step on is needed before the proxy and its
  // credentials are in use.
  path.getNextAvailablePath(true, 0, true);
  const ConnectivityPath copy = path;
  EXPECT_EQ(copy.getProxyPassword(), "proxy-handle-1");
  // The path carries just the handle; the password itself comes out only in this call, looked up
  // by that handle in the extension.
  const veskl::ProxyCredentials credentials =
      veskl::ConnectivitySecurityManager::getClientProxyCredentials(copy.getProxyUserid(), copy.getProxyPassword());
  EXPECT_EQ(credentials.getUserID(), "proxyuser");
  EXPECT_EQ(credentials.getPassword(), password);
  EXPECT_TRUE(vesktest::secretNotTraced(log, password, "proxyuser"));
}

// With true, only candidates that are not yet in the tried list qualify; with false, tried ones
// may be used again once no new one is left. The second argument is 0, -7 and 123456 in turn, and
// the outcome follows from the first each time.
TEST(NextAvailablePath, NewCandidatesOnlyThenTriedOnesAgain) {
  PathFixture fixture(LAN_THEN_PROXY);
  ConnectivityPath path = fixture.open();
  EXPECT_EQ(describeTried(path), "L10");

  vesktest::LogCapture log(4);
  path.getNextAvailablePath(true, 0);
  EXPECT_TRUE(path.isUseProxy());
  EXPECT_EQ(describeTried(path), "L10, C20 proxy1:3128");
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:*************  GetNextAvailablePath Success : *********").size(),
            1u);

  expectPathNotAvailable([&] { path.getNextAvailablePath(true, -7); });
  // A failed call leaves the working path as it was, so the caller can go on using the proxy.
  EXPECT_TRUE(path.isUseProxy());
  EXPECT_EQ(path.getProxyHostName(), "proxy1");
  EXPECT_EQ(describeTried(path), "L10, C20 proxy1:3128");

  // Nothing new is left, and the proxy is current and passed over, so the choice falls on the
  // direct path, which is recorded again.
  path.getNextAvailablePath(false, 123456);
  EXPECT_TRUE(path.getCurrentPathType() == PathType::DirectLANConnect_);
  EXPECT_FALSE(path.isUseProxy());
  EXPECT_EQ(describeTried(path), "L10, C20 proxy1:3128, L10");
  EXPECT_EQ(path.getDestinationCount(), 1u);
}

// A candidate that fails still becomes the current one. What is passed over is therefore the last
// candidate attempted, not the last that worked, and that is how the direct path becomes eligible
// again in the second repetition.
TEST(NextAvailablePath, SecondPassSkipsTheCurrentPath) {
  PathFixture fixture(PROXY1_PORT0 + "CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_1=20\n");
  ConnectivityPath path = fixture.open();
  // Let the broken proxy count as tried, then put the direct LAN path back in use.
  expectPathNotAvailable([&] { path.getNextAvailablePath(true, 0); });
  path.getNextAvailablePath(false, 0);
  ASSERT_EQ(describeTried(path), "L10, C20 proxy1:0, L10");
  // First repetition: the direct path is current and passed over, the proxy fails and becomes
  // current; second repetition: the direct path again.
  path.getNextAvailablePath(false, 0);
  EXPECT_EQ(describeTried(path), "L10, C20 proxy1:0, L10, C20 proxy1:0, L10");
  EXPECT_FALSE(path.isUseProxy());
}

TEST(NextAvailablePath, SameHostAndPortIsTheSamePath) {
  PathFixture fixture(
      "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=proxy1\nCUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=3128\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_1=20\nCUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1=u1\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_2=proxy1\nCUSTOMER_SUPPLIED_HTTP_PROXY_PORT_2=3128\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_2=30\nCUSTOMER_SUPPLIED_HTTP_PROXY_USERID_2=u2\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_2=h2\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_3=Proxy1\nCUSTOMER_SUPPLIED_HTTP_PROXY_PORT_3=3128\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_3=40\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_4=proxy1\nCUSTOMER_SUPPLIED_HTTP_PROXY_PORT_4=3129\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_4=50\n");
  // Entry 2 repeats host and port of entry 1, so its own user, handle and priority do not make it
  // a new path and it is never tried. Entry 3 differs only in the case of a letter and counts as
  // another host; entry 4 differs in its port.
  ConnectivityPath path = fixture.open();
  path.getNextAvailablePath(true, 0);
  path.getNextAvailablePath(true, 0);
  path.getNextAvailablePath(true, 0);
  expectPathNotAvailable([&] { path.getNextAvailablePath(true, 0); });
  EXPECT_EQ(describeTried(path), "L10, C20 proxy1:3128, C40 Proxy1:3128, C50 proxy1:3129");

  CandidatePath a(PathType::CustomerSuppliedHTTPProxy_, 1);
  CandidatePath b(PathType::SPScopedHTTPProxy_, 1);
  a.setProxyHost("proxy1");
  b.setProxyHost("proxy1");
  // The same host and port under another path type is a different path.
  EXPECT_FALSE(ConnectivityPath::comparePath(&a, &b));
  const CandidatePath lan1(PathType::DirectLANConnect_, 1);
  CandidatePath lan2(PathType::DirectLANConnect_, 99);
  lan2.setProxyHost("ignored");
  // For two direct paths the type settles it: neither the priority nor a proxy host set by
  // accident matters.
  EXPECT_TRUE(ConnectivityPath::comparePath(&lan1, &lan2));
}

// Two broken proxies take turns in the second pass, two set-ups per repetition, so the
// number of repetitions shows in the tried list.
TEST(NextAvailablePath, RetryLimit) {
  // A positive setting n allows n + 1 repetitions, and an absent key acts like 3. Empty, zero,
  // negative and non-numeric values give 5, as a setting of 4 would.
  struct Case {
    // Null leaves the key out of the file, which is a different case from a key with an empty
    // value.
    const char* setting;
    int repetitions;
  } cases[] = {{nullptr, 4}, {"3", 4}, {"", 5}, {"0", 5}, {"-2", 5}, {"many", 5}, {"1", 2}, {"7", 8}};
  for (const Case& c : cases) {
    PathFixture fixture(c.setting == nullptr ? "" : std::string("PATH_ESTABLISHMENT_RETRIES=") + c.setting + "\n");
    ConnectivityPath path = fixture.open();
    // Replaces the direct path by two proxies without a port, so that every set-up from here on
    // fails. The new text does not name the retry setting, yet the counts below still follow the
    // value the path was opened with.
    fixture.rewriteConnect(
        "DIRECT_LAN_CONNECT_ENABLED=NO\nCUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=h1\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_2=h2\n");
    // Puts both proxies in the tried list first, so the next call has nothing new to try and adds
    // only its repetitions: a setting of 3 gives 4 repetitions of 2 set-ups, or 8 entries.
    expectPathNotAvailable([&] { path.getNextAvailablePath(true, 0); });
    const std::size_t before = path.getTriedPaths().size();
    expectPathNotAvailable([&] { path.getNextAvailablePath(false, 0); });
    EXPECT_EQ(path.getTriedPaths().size() - before, 2u * c.repetitions) << (c.setting ? c.setting : "(absent)");
    // The last candidate that failed stays in use.
    EXPECT_EQ(path.getProxyHostName(), "h2");
    // The host name of the failed proxy can be read although no proxy is in use, so check
    // isUseProxy before relying on it.
    EXPECT_FALSE(path.isUseProxy());
  }
}

TEST(NextAvailablePath, ResetKeepsOnlyTheCurrentDestination) {
  PathFixture fixture(LAN_THEN_PROXY);
  ConnectivityPath path = fixture.open();
  path.getNextAvailablePath(true, 0, true);
  EXPECT_EQ(path.getDestinationCount(), 1u);
  // Also when the re-choice then fails.
  expectPathNotAvailable([&] { path.getNextAvailablePath(true, 0, true); });
  ASSERT_EQ(path.getDestinationCount(), 1u);
  // The destination that is kept is the one whose URL the path reports.
  EXPECT_EQ(path.getDestinations()[0]->getXURL(), path.getURL());
}

TEST(NextAvailablePath, UnloadableConfigurationIsPathNotAvailable) {
  PathFixture fixture(LAN_THEN_PROXY);
  ConnectivityPath path = fixture.open();
  // The file goes only after the path is open, so the failure comes from choosing again. The
  // caller gets the same error as when no candidate is left, and the tried list stays as it was.
  fixture.root.remove(veskl::Config::CONNECT);
  vesktest::LogCapture log(4);
  expectPathNotAvailable([&] { path.getNextAvailablePath(false, 0); });
  EXPECT_EQ(describeTried(path), "L10");
}

TEST(PathCopies, CopiesAreIndependent) {
  PathFixture fixture(LAN_THEN_PROXY);
  // Both orders of destruction are run, because entries shared between the two would show up as a
  // use after free in one order or the other.
  for (bool sourceFirst : {true, false}) {
    auto source = std::make_unique<ConnectivityPath>(fixture.open());
    auto copy = std::make_unique<ConnectivityPath>(*source);
    EXPECT_EQ(describeTried(*copy), "L10");
    copy->getNextAvailablePath(true, 0, true);
    // Changes the copy in each respect that is checked on the source: tried list, proxy use and
    // proxy address.
    copy->setProxyIPAddress("192.0.2.1");
    EXPECT_EQ(describeTried(*copy), "L10, C20 proxy1:3128");
    EXPECT_EQ(describeTried(*source), "L10");
    EXPECT_FALSE(source->isUseProxy());
    EXPECT_EQ(source->getProxyIPAddress(), "");
    EXPECT_EQ(source->getURL(), copy->getURL());
    if (sourceFirst) source.reset();
    ASSERT_EQ(copy->getDestinationCount(), 1u);
    EXPECT_EQ(copy->getDestinations()[0]->getXURL().toString(), "http://127.0.0.1:8080/services/Profile");
    copy.reset();
    // In the second round the copy has gone first, and the source must still be able to read its
    // own destination.
    if (source) {
      EXPECT_EQ(source->getDestinations()[0]->getXURL().toString(), "http://127.0.0.1:8080/services/Profile");
    }
  }
}

TEST(PathCopies, AssignmentAndSelfAssignment) {
  PathFixture fixture(LAN_THEN_PROXY);
  ConnectivityPath a = fixture.open();
  {
    ConnectivityPath b = fixture.open();
    b.getNextAvailablePath(true, 0);
    b.setServiceDestinationAlias("Other");
    a = b;
    EXPECT_EQ(describeTried(a), "L10, C20 proxy1:3128");
    EXPECT_TRUE(a.isUseProxy());
    // Moves b on after the assignment, and b is then destroyed at the end of the block; neither
    // may show in a.
    b.getNextAvailablePath(false, 0);
  }
  EXPECT_EQ(describeTried(a), "L10, C20 proxy1:3128");
  EXPECT_EQ(a.getDestinationCount(), 1u);

  ConnectivityPath& alias = a;
  // An assignment that gave up the target's entries before copying would here be reading from what
  // it had just released.
  a = alias;
  EXPECT_EQ(describeTried(a), "L10, C20 proxy1:3128");
  EXPECT_EQ(a.getDestinationCount(), 1u);
  EXPECT_EQ(a.getURL().toString(), "http://127.0.0.1:8080/services/Profile");

  ConnectivityPath moved = std::move(a);
  EXPECT_EQ(describeTried(moved), "L10, C20 proxy1:3128");
  // After the move nothing is read from a until it has been assigned again, and a moved-from path
  // must accept that assignment.
  a = moved;
  EXPECT_EQ(describeTried(a), "L10, C20 proxy1:3128");
}

// The copy builds its location definition from the local file, made from the downloaded
// provider file when it is missing.
TEST(PathCopies, CopyMakesAMissingLocalFile) {
  PathFixture fixture("_Dravik.SP_LOCATION_DEFINITION_FILE=provider.xml\n");
  const ConnectivityPath path = fixture.open();
  fixture.root.write("conn/provider.xml", vesktest::LOCAL_LOCATION_FILE);
  // The path is already open at this point, so only the copy below can bring the local file back.
  fixture.root.remove("conn/serviceProviderDravikLocationDefinition.xml");
  const ConnectivityPath copy = path;
  EXPECT_TRUE(veskl::isFileExist(fixture.localFile()));
}
