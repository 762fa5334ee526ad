/*
 * Tests the pieces below the service checker: building the CONNECT request, judging host texts,
 * the socket probe and its time limit. The probe runs against real loopback listeners, scripted
 * proxies and tinyproxy, and each case compares the result with the debug lines, so a failure must
 * also come from the expected step. With an empty request the probe only connects; with a request
 * it also sends it and judges the proxy's status line. The tests on limits measure the elapsed
 * time as well.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "cmn/VeskException.h"
#include "common/ChildProcess.h"
#include "common/LogCapture.h"
#include "common/PeerProcess.h"
#include "common/RootDataDir.h"
#include "common/ScriptedProxy.h"
#include "common/SecretTrace.h"
#include "common/TinyProxy.h"
#include "conn/ReachabilityProbe.h"

namespace {

using namespace std::chrono_literals;
using veskl::assembleProxyRequest;
using veskl::testSockConnect;
using vesktest::LogCapture;
using vesktest::ProxyScript;
using vesktest::ScriptedProxy;

using Clock = std::chrono::steady_clock;

// For probes that should be decided by an answer or a refusal; the tests of the limit itself pass
// shorter ones.
constexpr std::chrono::milliseconds LIMIT = 5s;
const std::string GRANTED = "HTTP/1.0 200 Connection established\r\n\r\n";

// Joins the debug messages, each closed by "|", so one comparison covers their texts, number and
// order. An empty string means that nothing was traced.
std::string debugLines(const LogCapture& log) {
  std::string all;
  for (const std::string& text : log.textsStartingWith("vesk:[DEBUGINFO] msg:"))
    all += text.substr(std::string("vesk:[DEBUGINFO] msg:").size()) + "|";
  return all;
}

TEST(ProxyRequest, BytesWithAndWithoutCredentials) {
  const std::string head = "CONNECT dest.test:443 HTTP/1.0\r\nHost: dest.test:443\r\nUser-Agent: gSOAP/2.8\r\n";
  struct Case {
    std::string host;
    int port;
    std::string user;
    std::string password;
    std::string expected;
  };
  // The user alone decides whether there is a credentials header: a password without a user gives
  // none. Host and port go in as they are, so an empty host, a port of -1 and an IPv6 address
  // without brackets appear unchanged.
  const Case cases[] = {
      {"dest.test", 443, "", "", head + "\r\n"},
      {"dest.test", 443, "user", "secret", head + "Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n\r\n"},
      // A user without a password still gives "user:".
      {"dest.test", 443, "user", "", head + "Proxy-Authorization: Basic dXNlcjo=\r\n\r\n"},
      {"dest.test", 443, "", "secret", head + "\r\n"},
      {"", 8080, "", "", "CONNECT :8080 HTTP/1.0\r\nHost: :8080\r\nUser-Agent: gSOAP/2.8\r\n\r\n"},
      {"2001:db8::1", -1, "", "",
       "CONNECT 2001:db8::1:-1 HTTP/1.0\r\nHost: 2001:db8::1:-1\r\nUser-Agent: gSOAP/2.8\r\n\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, assembleProxyRequest(c.host, c.port, c.user, c.password)) << c.host << " " << c.user;
}

TEST(ProxyRequest, TraceMasksTheCredentials) {
  LogCapture log;
  assembleProxyRequest("dest.test", 443, "proxyuser", "Pa55word");
  const std::vector<std::string> info = log.textsStartingWith("vesk:[INFO] msg:");
  // Fatal, because the next lines read info[0].
  ASSERT_EQ(1u, info.size());
  EXPECT_EQ(0u, info[0].find("vesk:[INFO] msg:CONNECT dest.test:443 HTTP/1.0\r\n"));
  // The trace keeps the header's name and shows stars in place of its value.
  EXPECT_NE(std::string::npos, info[0].find("\r\nProxy-Authorization: Basic ****"));
  EXPECT_EQ(1u, log.textsStartingWith("vesk:[ENTRY]").size());
  EXPECT_EQ(1u, log.textsStartingWith("vesk:[EXIT]").size());
  EXPECT_TRUE(vesktest::secretNotTraced(log, "Pa55word", "proxyuser"));
}

TEST(ProxyRequest, TheMaskedHeaderIsTheRealOne) {
  LogCapture log;
  // The host carries text that looks like the credentials header. A mask set at the first
  // occurrence would cover the host and leave the real credentials in the trace.
  const std::string host = "x Proxy-Authorization: Basic eA==";
  const std::string request = assembleProxyRequest(host, 443, "proxyuser", "Pa55word");
  EXPECT_NE(std::string::npos, request.find(vesktest::base64("proxyuser:Pa55word")));
  EXPECT_TRUE(vesktest::secretNotTraced(log, "Pa55word", "proxyuser"));
  const std::vector<std::string> info = log.textsStartingWith("vesk:[INFO] msg:");
  ASSERT_EQ(1u, info.size());
  EXPECT_NE(std::string::npos, info[0].find("CONNECT " + host + ":443 HTTP/1.0\r\n")) << "the host is left as it is";
}

TEST(ProxyRequest, HostTexts) {
  // Accepted are the characters of names and address literals, including "_", "%" and brackets,
  // and the empty text. Refused are blanks, control characters and the URL delimiters "/", "@",
  // "?" and "#". A valid host text need not be connectable: the probe below refuses addresses with
  // a zone.
  const std::pair<const char*, bool> cases[] = {
      {"", true},          {"dest.test", true}, {"Dest-1.example_x.test", true},
      {"127.0.0.1", true}, {"::1", true},       {"[fe80::1%eth0]", true},
      {"a b", false},      {"a\rb", false},     {"a\nb", false},
      {"a\tb", false},     {"a/b", false},      {"u@h", false},
      {"h?q", false},      {"h#f", false},
  };
  for (const auto& [host, valid] : cases) EXPECT_EQ(valid, veskl::isHostText(host)) << host;
}

TEST(Probe, DirectConnectionsAndAddressForms) {
  const ScriptedProxy v4;
  const ScriptedProxy v6({}, true);
  const int closed4 = vesktest::freeLoopbackPort();
  const int closed6 = vesktest::freeLoopbackPort(true);
  // Enough blanks to cut the padded address to exactly 255 characters, the longest that is
  // accepted, and to 256, the first that is not.
  const std::string pad(300, ' ');
  struct Case {
    std::string address;
    int port;
    bool reachable;
    std::string debug;
  };
  // A colon in the address selects the IPv6 conversion, with or without a pair of brackets; all
  // else must be a numeric IPv4 form, so "localhost" is not looked up. Only the low 16 bits of the
  // port count: port + 65536 reaches the same listener. The last case gives its length of 10 so
  // that the zero character stays in the string and is refused.
  const Case cases[] = {
      {"127.0.0.1", v4.port(), true, ""},
      {"127.1", v4.port(), true, ""},       // the short forms of the classic conversion
      {"2130706433", v4.port(), true, ""},  // 127.0.0.1 as one number
      {"127.0.0.1", v4.port() + 65536, true, ""},
      {("127.0.0.1" + pad).substr(0, 255), v4.port(), true, ""},  // trailing blanks are accepted
      {("127.0.0.1" + pad).substr(0, 256), v4.port(), false, "Can't convert IPv4|"},
      {"::1", v6.port(), true, ""},
      {"[::1]", v6.port(), true, ""},
      {"0:0:0:0:0:0:0:1", v6.port(), true, ""},
      {"127.0.0.1", closed4, false, "Error at connect(): Connection refused|"},
      {"[::1]", closed6, false, "Error at connect(): Connection refused|"},
      {"localhost", v4.port(), false, "Can't convert IPv4|"},
      {"", v4.port(), false, "Can't convert IPv4|"},
      {"::1%lo", v6.port(), false, "Can't convert IPv6|"},
      {"[::1%1]", v6.port(), false, "Can't convert IPv6|"},
      {"[::1", v6.port(), false, "Can't convert IPv6|"},
      {"[:]", v6.port(), false, "Can't convert IPv6|"},
      {std::string("127.0.0.1\0", 10), v4.port(), false, "Can't convert IPv4|"},
  };
  // Counts the connections each listener should have seen, raised only for reachable cases.
  size_t accepted4 = 0;
  size_t accepted6 = 0;
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(c.reachable, testSockConnect(c.address, c.port, "", LIMIT)) << "[" << c.address << "]";
    EXPECT_EQ(c.debug, debugLines(log)) << "[" << c.address << "]";
    EXPECT_EQ(1u, log.textsStartingWith("vesk:[ENTRY]").size());
    EXPECT_EQ(1u, log.textsStartingWith("vesk:[EXIT]").size());
    // The same colon rule tells which of the two listeners was reached.
    if (c.reachable) ++(c.address.find(':') == std::string::npos ? accepted4 : accepted6);
  }
  // A plain test sends nothing; only the reachable cases reached a listener.
  EXPECT_EQ(std::vector<std::string>(accepted4, ""), v4.requests(accepted4));
  // One empty string for each connection: the count shows that no failed case got through, the
  // empty texts that nothing was sent.
  EXPECT_EQ(std::vector<std::string>(accepted6, ""), v6.requests(accepted6));
}

TEST(Probe, DroppedHandshakeEndsAtTheLimit) {
  const vesktest::StuckListener stuck;
  LogCapture log;
  const auto start = Clock::now();
  // The listener never completes the handshake, so only the probe's own limit of 300 ms can end
  // the wait.
  EXPECT_FALSE(testSockConnect("127.0.0.1", stuck.port(), "", 300ms));
  const auto took = Clock::now() - start;
  // A little under the 300 ms, to allow for coarse timers; the upper bound is wide for loaded
  // machines.
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 3s);
  EXPECT_EQ("Error at connect(): Connection timed out|", debugLines(log));
}

TEST(Probe, SocketThatCannotBeMade) {
  // A child process, because the lowered descriptor limit would stay in force for the tests after
  // this one. It returns 0 when all is as expected, 1 for a wrong result and 2 when the limit
  // cannot be set.
  const int status = vesktest::runInChild([] {
    LogCapture log;
    // A first trace line while descriptors are still free, so that the sanitizers' run-time
    // has done its checks of the trace path before none is left.
    testSockConnect("no address", 9, "", LIMIT);
    // Drops the conversion error of the first probe, which would otherwise stand before the
    // expected line.
    log.clear();
    // Descriptors already open keep working under a limit of 0; only new ones, such as the probe's
    // socket, are refused.
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NOFILE, &none) != 0) return 2;
    // The probe fails before it would connect anywhere.
    const bool reachable = testSockConnect("127.0.0.1", 9, "", LIMIT);
    return !reachable && debugLines(log) == "Error at socket(): Too many open files|" ? 0 : 1;
  });
  EXPECT_EQ(0, status);
}

TEST(Probe, RequestNotSentWhole) {
  ScriptedProxy proxy(ProxyScript{{GRANTED}});
  LogCapture log;
  // More than the connection's buffers take at once.
  EXPECT_FALSE(testSockConnect(proxy.address(), proxy.port(), std::string(64 << 20, 'x'), LIMIT));
  // The request is 64 MiB long. A partial send already decides the result, so the proxy's granting
  // reply does not count and no line about it appears.
  EXPECT_EQ("SEND Failed!|", debugLines(log));
}

// One scripted reply of a proxy: the chunks are sent one after the other, and debug is the
// expected text in the form debugLines gives.
struct ReplyCase {
  const char* name;
  std::vector<std::string> chunks;
  bool granted;
  std::string debug;
};

TEST(Probe, JudgesTheStatusLineOfTheProxy) {
  const std::string refusal = "HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 200\r\n\r\n";
  // Longer than the 1023 characters that the probe keeps of a reply.
  const std::string longLine(1100, 'x');
  // Granted means HTTP/1.x and a three-digit code beginning with 2, whatever the later headers or
  // the reason say. The line may arrive in pieces and end in a bare LF. If the proxy closes before
  // the line is complete, there is no "CONNECT Failed!", even when the part received reads 200; a
  // line without end is judged, and refused, once 1023 characters are there.
  const ReplyCase cases[] = {
      {"200", {GRANTED}, true, ""},
      {"204 over HTTP/1.1", {"HTTP/1.1 204 No Content\r\n\r\n"}, true, ""},
      {"bare LF, no reason", {"HTTP/1.0 200\n\n"}, true, ""},
      {"status split in two", {"HTTP/1.0 2", "00 Connection established\r\n\r\n"}, true, ""},
      {"status split in three", {"HTTP/1.", "1 200 OK", "\r\n\r\n"}, true, ""},
      {"407",
       {"HTTP/1.0 407 Proxy Authentication Required\r\n\r\n"},
       false,
       "CONNECT Failed! HTTP/1.0 407 Proxy Authentication Required\r\n\r\n|Proxy Failed!|"},
      {"407 with 200 in a header", {refusal}, false, "CONNECT Failed! " + refusal + "|Proxy Failed!|"},
      {"200 in the reason only",
       {"HTTP/1.0 403 Forbidden 200\r\n"},
       false,
       "CONNECT Failed! HTTP/1.0 403 Forbidden 200\r\n|Proxy Failed!|"},
      {"not HTTP/1.x", {"HTTP/2 200\r\n"}, false, "CONNECT Failed! HTTP/2 200\r\n|Proxy Failed!|"},
      {"four-digit code", {"HTTP/1.1 2000 OK\r\n"}, false, "CONNECT Failed! HTTP/1.1 2000 OK\r\n|Proxy Failed!|"},
      {"closed without a word", {}, false, "Proxy Failed!|"},
      {"closed inside the status line", {"HTTP/1.0 200 Connection"}, false, "Proxy Failed!|"},
      {"a line without end", {longLine}, false, "CONNECT Failed! " + longLine.substr(0, 1023) + "|Proxy Failed!|"},
  };
  const std::string request = assembleProxyRequest("dest.test", 443, "user", "secret");
  for (const ReplyCase& c : cases) {
    ScriptedProxy proxy(ProxyScript{c.chunks});
    LogCapture log;
    EXPECT_EQ(c.granted, testSockConnect(proxy.address(), proxy.port(), request, LIMIT)) << c.name;
    EXPECT_EQ(c.debug, debugLines(log)) << c.name;
    // Exactly one connection with exactly these bytes, so the probe neither repeats nor changes
    // the request after a refusal.
    EXPECT_EQ((std::vector<std::string>{request}), proxy.requests()) << c.name << ": the request as sent";
    EXPECT_TRUE(vesktest::secretNotTraced(log, "secret", "user")) << c.name;
  }
}

TEST(Probe, ProxyOverIPv6) {
  ScriptedProxy proxy(ProxyScript{{"HTTP/1.1 200 OK\r\n\r\n"}}, true);
  EXPECT_TRUE(testSockConnect("[::1]", proxy.port(), assembleProxyRequest("dest.test", 443, "", ""), LIMIT));
}

TEST(Probe, SilentProxyEndsAtTheLimit) {
  ScriptedProxy proxy(ProxyScript{{}, 0, true});
  LogCapture log;
  const auto start = Clock::now();
  // The connection succeeds at once here, so the 400 ms are spent waiting for the reply: the limit
  // covers this step too.
  EXPECT_FALSE(testSockConnect(proxy.address(), proxy.port(), assembleProxyRequest("dest.test", 443, "", ""), 400ms));
  const auto took = Clock::now() - start;
  EXPECT_GE(took, 350ms);
  EXPECT_LT(took, 3s);
  // No status line came, hence no "CONNECT Failed!" before it, just as when the proxy closes
  // without a word.
  EXPECT_EQ("Proxy Failed!|", debugLines(log));
}

TEST(Probe, TinyproxyWithBasicAuthentication) {
  const ScriptedProxy destination;
  // Nothing listens here, but the proxy's list of allowed ports refuses it before that could
  // matter.
  const int otherPort = vesktest::freeLoopbackPort();
  const vesktest::TinyProxy proxy("proxyuser", "Pa55word", {destination.port()});
  struct Case {
    const char* name;
    int port;
    std::string user;
    std::string password;
    bool granted;
  };
  const Case cases[] = {
      {"right credentials", destination.port(), "proxyuser", "Pa55word", true},
      {"wrong password", destination.port(), "proxyuser", "wrong", false},
      {"no credentials", destination.port(), "", "", false},
      {"port not allowed", otherPort, "proxyuser", "Pa55word", false},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const std::string request = assembleProxyRequest("127.0.0.1", c.port, c.user, c.password);
    EXPECT_EQ(c.granted, testSockConnect(proxy.host(), proxy.port(), request, LIMIT)) << c.name;
    if (!c.granted) {
      // Credentials are refused with 407 and the port with 403, so the common start is compared
      // only up to the 4.
      EXPECT_EQ(0u, debugLines(log).find("CONNECT Failed! HTTP/1.0 4")) << debugLines(log);
    }
    EXPECT_TRUE(vesktest::secretNotTraced(log, "Pa55word", "proxyuser")) << c.name;
  }
  EXPECT_EQ(1u, destination.requests(1).size()) << "only the granted tunnel reached the destination";
}

TEST(ProbeTimeLimit, FollowsTheConnectTimeOutSetting) {
  struct Case {
    const char* connect;
    std::chrono::milliseconds expected;
  };
  // A missing, empty or negative value gives the default of 60 s, while 0 and a text without
  // digits both give 300 s. A number too large to hold ends at 1000000000 s.
  const Case cases[] = {
      {"", 60s},
      {"PATH_ESTABLISHMENT_TIMEOUT=\n", 60s},
      {"PATH_ESTABLISHMENT_TIMEOUT=-5\n", 60s},
      {"PATH_ESTABLISHMENT_TIMEOUT=7\n", 7s},
      {"PATH_ESTABLISHMENT_TIMEOUT=0\n", 300s},
      {"PATH_ESTABLISHMENT_TIMEOUT=abc\n", 300s},
      {"PATH_ESTABLISHMENT_TIMEOUT=99999999999999999999\n", 1000000000s},
  };
  for (const Case& c : cases) {
    const vesktest::RootDataDir root("", c.connect);
    // Compared as plain counts of milliseconds, so 7 s is 7000 on both sides.
    EXPECT_EQ(c.expected.count(), veskl::probeTimeLimit().count()) << c.connect;
  }
}

TEST(ProbeTimeLimit, UnreadableSettingsThrow) {
  // A missing file is an error, unlike a file without the setting, which gives the default.
  const vesktest::RootDataDir root;
  root.remove("veskConnect.properties");
  EXPECT_THROW(veskl::probeTimeLimit(), veskl::VeskException);
}

}  // namespace
