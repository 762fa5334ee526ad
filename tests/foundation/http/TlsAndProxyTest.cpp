#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "cmn/HttpURLConnection.h"
#include "cmn/VeskException.h"
#include "common/CurlOptionRefusal.h"
#include "common/HttpPeer.h"
#include "common/RootDataDir.h"
#include "common/TestCertificates.h"
#include "common/TinyProxy.h"
#include "common/VeskFailure.h"
#include "foundation/util/ScopedEnv.h"

namespace {

using veskl::HttpURLConnection;
using vesktest::HttpPeer;
using vesktest::PeerResponse;

PeerResponse hello() {
  PeerResponse r;
  r.body = "hello";
  return r;
}

// The libcurl code of a failed first request, 0 when it succeeded.
int curlCodeOf(HttpURLConnection& connection) {
  const std::optional<veskl::VeskMessage> failure = vesktest::veskFailureOf([&] { connection.send(); });
  if (!failure) return 0;
  const std::string text = failure->getText();
  const std::string prefix = "libcurl error. code = ";
  EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
  return std::atoi(text.c_str() + prefix.size());
}

HttpURLConnection secureTo(const HttpPeer& server, const std::string& provider = "Dravik") {
  return HttpURLConnection(server.url("/"), true, provider, false, "", 0, "", "");
}

TEST(HttpsConnection, VerifiesTheServerAgainstTheTrustList) {
  const vesktest::TestCertificates certs;
  vesktest::RootDataDir root;
  root.write("TrustList.pem", certs.caPem());
  struct Case {
    const char* name;
    vesktest::TlsIdentity identity;
    bool passes;
  };
  const Case cases[] = {
      {"signed by the CA", certs.signedForLoopback(), true},
      {"self-signed", certs.selfSigned(), false},
      {"wrong host name", certs.wrongHost(), false},
  };
  for (const Case& c : cases) {
    HttpPeer server(c.identity);
    server.route("/", hello());
    HttpURLConnection connection = secureTo(server);
    const int code = curlCodeOf(connection);
    if (c.passes) {
      EXPECT_EQ(code, 0) << c.name;
      EXPECT_EQ(connection.getResponseCode(), 200) << c.name;
    } else {
      EXPECT_EQ(code, CURLE_PEER_FAILED_VERIFICATION) << c.name;
      EXPECT_TRUE(server.requests().empty()) << c.name << ": no request may reach an unverified server";
    }
  }
}

TEST(HttpsConnection, ProviderTrustListAndNoFallbackWithoutOne) {
  const vesktest::TestCertificates certs;
  vesktest::RootDataDir root("", "_Dravik.SP_SSL_TRUSTLIST_LOCATION=dravik.pem\n");
  root.write("dravik.pem", certs.caPem());
  HttpPeer server(certs.signedForLoopback());
  server.route("/", hello());

  HttpURLConnection provider = secureTo(server);
  EXPECT_EQ(curlCodeOf(provider), 0);

  // Another provider has no trust list configured: the default name, which does not exist here.
  HttpURLConnection other = secureTo(server, "Other");
  EXPECT_EQ(curlCodeOf(other), CURLE_SSL_CACERT_BADFILE);
  root.write("TrustList.pem", certs.caPem());
  HttpURLConnection withDefault = secureTo(server, "Other");
  EXPECT_EQ(curlCodeOf(withDefault), 0);
}

// An option that keeps a request safe and that libcurl does not take fails the request before
// anything is sent: libcurl's defaults would allow more protocols or other CAs.
TEST(GuardingOptions, ARefusedOptionFailsTheRequestBeforeItIsSent) {
  const vesktest::TestCertificates certs;
  vesktest::RootDataDir root;
  root.write("TrustList.pem", certs.caPem());
  HttpPeer plainServer;
  plainServer.route("/", hello());
  HttpPeer tlsServer(certs.signedForLoopback());
  tlsServer.route("/", hello());
  struct Case {
    const char* name;
    CURLoption option;
    bool secure;
  };
  const Case cases[] = {
      {"protocols", CURLOPT_PROTOCOLS_STR, false},         {"redirect protocols", CURLOPT_REDIR_PROTOCOLS_STR, false},
      {"redirect limit", CURLOPT_MAXREDIRS, false},        {"CA file", CURLOPT_CAINFO, true},
      {"peer verification", CURLOPT_SSL_VERIFYPEER, true}, {"host verification", CURLOPT_SSL_VERIFYHOST, true},
  };
  for (const Case& c : cases) {
    HttpPeer& server = c.secure ? tlsServer : plainServer;
    server.clearRequests();
    HttpURLConnection connection(server.url("/"), c.secure, "Dravik", false, "", 0, "", "");
    {
      const vesktest::CurlOptionRefusal refusal(c.option, CURLE_UNKNOWN_OPTION);
      EXPECT_EQ(curlCodeOf(connection), CURLE_UNKNOWN_OPTION) << c.name;
    }
    EXPECT_TRUE(server.requests().empty()) << c.name;
  }

  // Without CA directories in the TLS library there is nothing to switch off.
  HttpURLConnection connection = secureTo(tlsServer);
  const vesktest::CurlOptionRefusal refusal(CURLOPT_CAPATH, CURLE_NOT_BUILT_IN);
  EXPECT_EQ(curlCodeOf(connection), 0);
}

TEST(HttpsConnection, TheSystemCaStoreVouchesForNoServer) {
  const vesktest::TestCertificates system;
  const vesktest::TestCertificates provider;
  vesktest::RootDataDir root;
  root.write("TrustList.pem", provider.caPem());
  const ScopedEnv systemFile("SSL_CERT_FILE", system.caFile().c_str());
  const ScopedEnv systemDirectory("SSL_CERT_DIR", root.connectivityDir().c_str());
  HttpPeer server(system.signedForLoopback());
  server.route("/", hello());
  HttpURLConnection connection = secureTo(server);
  EXPECT_EQ(curlCodeOf(connection), CURLE_PEER_FAILED_VERIFICATION);
  EXPECT_TRUE(server.requests().empty());
}

HttpURLConnection viaProxy(const HttpPeer& server, const vesktest::TinyProxy& proxy, const std::string& host,
                           const std::string& user, const std::string& password) {
  return HttpURLConnection(server.url("/"), false, "", true, host, proxy.port(), user, password);
}

TEST(ProxyConnection, RequestsAndCredentialsGoThroughARealProxy) {
  vesktest::RootDataDir root;
  HttpPeer server;
  server.route("/", hello());
  const vesktest::TinyProxy proxy("alice", "s3cret");

  HttpURLConnection good = viaProxy(server, proxy, proxy.host(), "alice", "s3cret");
  EXPECT_EQ(good.getResponseCode(), 200);
  HttpURLConnection wrong = viaProxy(server, proxy, proxy.host(), "alice", "wrong");
  // tinyproxy up to 1.11 answers rejected credentials with 401 whatever its configuration
  // (later releases answer 407); missing credentials get 407 from every release.
  const long refused = wrong.getResponseCode();
  EXPECT_TRUE(refused == 407 || refused == 401) << refused;
  HttpURLConnection none = viaProxy(server, proxy, proxy.host(), "", "");
  EXPECT_EQ(none.getResponseCode(), 407);

  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u) << "only the authenticated request may reach the server";
  EXPECT_NE(seen[0].header("Via").find("tinyproxy"), std::string::npos);
  EXPECT_EQ(seen[0].headerCount("Proxy-Authorization"), 0);
}

// Our own server in the proxy's place shows the exact credentials that reach a proxy.
TEST(ProxyConnection, CredentialsAreSentAsGivenAndNeverInvented) {
  vesktest::RootDataDir root;
  HttpPeer proxy;
  proxy.route("*", hello());
  struct Case {
    std::string user;
    std::string password;
    std::string authorization;  // "" for none
  };
  const Case cases[] = {
      {"alice", "s3cret", "Basic YWxpY2U6czNjcmV0"},
      {"alice", "", "Basic YWxpY2U6"},  // an empty password stays empty
      {"", "s3cret", ""},               // no user, no credentials
  };
  const std::string target = "http://127.0.0.1:9/x";  // never contacted: the proxy answers
  for (const Case& c : cases) {
    proxy.clearRequests();
    HttpURLConnection connection(target, false, "", true, "127.0.0.1", proxy.port(), c.user, c.password);
    EXPECT_EQ(connection.getResponseCode(), 200) << c.user << ":" << c.password;
    const auto seen = proxy.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, target);
    EXPECT_EQ(seen[0].header("Proxy-Authorization"), c.authorization) << c.user << ":" << c.password;
    EXPECT_EQ(seen[0].headerCount("Proxy-Authorization"), c.authorization.empty() ? 0 : 1);
  }
}

TEST(ProxyConnection, MixedIpv6ProxyAddressIsConverted) {
  vesktest::RootDataDir root;
  HttpPeer server;
  server.route("/", hello());
  const vesktest::TinyProxy proxy;
  // The IPv4-mapped form of 127.0.0.1 reaches the proxy's IPv4 socket.
  HttpURLConnection mapped = viaProxy(server, proxy, "[::ffff:127.0.0.1]", "", "");
  if (curlCodeOf(mapped) == CURLE_COULDNT_CONNECT) GTEST_SKIP() << "no IPv6 on this machine";
  EXPECT_EQ(mapped.getResponseCode(), 200);
  EXPECT_NE(server.requests().at(0).header("Via").find("tinyproxy"), std::string::npos);
}

TEST(ProxyConnection, ProxyEnvironmentIsIgnoredWithoutAProxy) {
  vesktest::RootDataDir root;
  HttpPeer server;
  server.route("/", hello());
  const vesktest::TinyProxy proxy;
  setenv("http_proxy", proxy.url().c_str(), 1);
  setenv("HTTP_PROXY", proxy.url().c_str(), 1);
  setenv("ALL_PROXY", proxy.url().c_str(), 1);
  HttpURLConnection direct(server.url("/"), false, "", false, "", 0, "", "");
  EXPECT_EQ(direct.getResponseCode(), 200);
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].headerCount("Via"), 0) << "the request went through the proxy of the environment";
}

}  // namespace
