#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cmn/Config.h"
#include "cmn/HttpURLConnection.h"
#include "cmn/PlatformExtensionIfc.h"
#include "cmn/VeskMessage.h"
#include "cmn/internal/SoapContext.h"
#include "common/HttpPeer.h"
#include "common/LogCapture.h"
#include "common/SecretTrace.h"
#include "common/TestCertificates.h"
#include "common/TinyProxy.h"
#include "conn/ConnectivityService.h"
#include "conn/DestinationEntry.h"
#include "conn/HttpConnect.h"
#include "conn/LocationDefinition.h"
#include "conn/SecurityType.h"
#include "connectivity/open/ServiceFixture.h"
#include "soapH.h"

using veskl::Config;
using veskl::ConnectivityPath;
using veskl::ConnectivityService;
using veskl::HttpConnect;
using veskl::HttpURLConnection;
using veskl::SecurityType;
using veskl::URL;
using vesktest::entryXml;

namespace {

const std::string PASSWORD = "s3cret-Pw";
const std::string HANDLE = "proxyPasswordHandle";

// A gSOAP context; the proxy texts a preparation left in it are freed as arrays before it.
struct SoapContext {
  ~SoapContext() {
    delete[] holder.get()->proxy_host;
    delete[] holder.get()->proxy_userid;
    delete[] holder.get()->proxy_passwd;
  }
  soap* operator->() const { return holder.get(); }
  soap* get() const { return holder.get(); }

  veskl::SoapContext holder;
};

std::string text(const char* value) { return value == nullptr ? "(null)" : value; }

std::string body(HttpURLConnection& connection) {
  char buffer[64] = {};
  const int n = connection.read(buffer, sizeof buffer);
  return std::string(buffer, n < 0 ? 0 : n);
}

// What the context fetches from url over the transport prepared in it; "" when it fails.
std::string soapFetch(soap* context, const std::string& url) {
  size_t length = 0;
  const char* fetched = nullptr;
  if (soap_GET(context, url.c_str(), nullptr) == SOAP_OK && soap_begin_recv(context) == SOAP_OK)
    fetched = soap_http_get_body(context, &length);
  const std::string result = fetched == nullptr ? "" : std::string(fetched, length);
  soap_end_recv(context);
  soap_closesock(context);
  return result;
}

class TransportTest : public vesktest::ServiceTest {
 protected:
  TransportTest() {
    server.route("/page", page("through the path"));
    provide({entryXml("US", "", "Profile", "127.0.0.1", std::to_string(server.port()), {"http"}, "/page")});
    veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely(PASSWORD, HANDLE);
  }
  static vesktest::PeerResponse page(const std::string& content) {
    vesktest::PeerResponse answer;
    answer.body = content;
    return answer;
  }
  // Customer proxy 1 at host and port, before the direct path.
  void proxyAt(int port, const std::string& user, const std::string& host = "127.0.0.1") const {
    writeConnect(
        "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED = YES\nMAX_CONNECTIVITY_CFG_LIST_SIZE = 1\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1 = " +
        host + "\nCUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1 = " + std::to_string(port) +
        "\nCUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1 = " + user +
        "\nCUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_1 = " + HANDLE + "\n");
  }

  vesktest::HttpPeer server;
};

}  // namespace

TEST_F(TransportTest, WebServiceTransportOfAProxyPathAndThenOfADirectPath) {
  for (const bool ipv6 : {false, true}) {
    const vesktest::TinyProxy proxy("alice", PASSWORD, {}, ipv6);
    proxyAt(proxy.port(), "alice", proxy.host());
    vesktest::LogCapture log;
    SoapContext context;
    ConnectivityPath proxied = ConnectivityService::openPath("", "Profile");
    ASSERT_TRUE(proxied.isUseProxy());
    proxied.prepareWebServiceTransport(context.get());
    EXPECT_EQ(text(context->proxy_host), proxy.host());
    EXPECT_EQ(context->proxy_port, proxy.port());
    EXPECT_EQ(text(context->proxy_userid), "alice");
    EXPECT_EQ(text(context->proxy_passwd), PASSWORD);
    EXPECT_EQ(text(context->http_version), "1.0");
    EXPECT_EQ(context->recv_timeout, 300);
    EXPECT_EQ(context->send_timeout, 300);
    EXPECT_EQ(context->connect_timeout, 300);
    EXPECT_EQ(soapFetch(context.get(), server.url("/page")), "through the path") << proxy.host();
    ASSERT_FALSE(server.requests().empty()) << proxy.host();
    EXPECT_NE(server.requests().back().header("Via").find("tinyproxy"), std::string::npos) << proxy.host();
    EXPECT_TRUE(vesktest::secretNotTraced(log, PASSWORD, "alice"));
  }

  SoapContext context;
  ConnectivityPath proxied = ConnectivityService::openPath("", "Profile");
  proxied.prepareWebServiceTransport(context.get());
  // The same context prepared again for a direct path: the earlier texts are freed.
  writeConnect("");
  ConnectivityPath direct = ConnectivityService::openPath("", "Profile");
  ASSERT_FALSE(direct.isUseProxy());
  direct.prepareWebServiceTransport(context.get());
  EXPECT_EQ(context->proxy_host, nullptr);
  EXPECT_EQ(context->proxy_userid, nullptr);
  EXPECT_EQ(context->proxy_passwd, nullptr);
  EXPECT_EQ(context->proxy_port, 8080);
  EXPECT_EQ(text(context->http_version), "1.0") << "left as it was";
  direct.prepareWebServiceTransport(nullptr);
}

TEST_F(TransportTest, WebServiceTransportOfAProxyWithoutHostPortOrUser) {
  // A path forced onto a proxy has no candidate: empty host, port 0, no user.
  Config config;
  config.load(Config::CONNECT, false);
  veskl::LocationDefinition definition("", true);
  const veskl::DestinationEntry destination(URL("http://127.0.0.1/"), nullptr);
  const ConnectivityPath path("Dravik", &SecurityType::APPL_SPECIFIC, -1, 50, 0, &destination, "", true, &config,
                              &definition, nullptr);
  SoapContext context;
  path.prepareWebServiceTransport(context.get());
  EXPECT_EQ(text(context->proxy_host), "");
  EXPECT_EQ(context->proxy_port, 8080);
  EXPECT_EQ(context->proxy_userid, nullptr);
  EXPECT_EQ(text(context->proxy_passwd), "");
  EXPECT_EQ(text(context->http_version), "1.0");
}

TEST_F(TransportTest, UnreadableBaseFileFailsAfterTheProxyFieldsAreSet) {
  proxyAt(3128, "");
  ConnectivityPath path = ConnectivityService::openPath("", "Profile");
  root.remove(Config::BASE);
  SoapContext context;
  EXPECT_EQ(vesktest::idThrownBy([&] { path.prepareWebServiceTransport(context.get()); }),
            veskl::VeskMessage::CmnConfigInterfaceError);
  EXPECT_EQ(text(context->proxy_host), "127.0.0.1");
  EXPECT_EQ(context->proxy_userid, nullptr) << "no user id configured";
  EXPECT_EQ(text(context->proxy_passwd), PASSWORD);
}

TEST_F(TransportTest, RequestTimeoutOfTheBaseFile) {
  struct Case {
    const char* line;
    int seconds;
  } cases[] = {{"", 300},
               {"REQUEST_TIMEOUT =\n", 300},
               {"REQUEST_TIMEOUT = -5\n", 300},
               {"REQUEST_TIMEOUT = 0\n", 0},
               {"REQUEST_TIMEOUT = 45\n", 45}};
  ConnectivityPath path = ConnectivityService::openPath("", "Profile");
  for (const Case& c : cases) {
    root.writeBase(Config::CONNECTIVITY_CONFIG_DIR + " = " + root.connectivityDir() + "\n" + c.line);
    SoapContext context;
    path.prepareWebServiceTransport(context.get());
    EXPECT_EQ(context->recv_timeout, c.seconds) << c.line;
    EXPECT_EQ(context->send_timeout, c.seconds) << c.line;
    EXPECT_EQ(context->connect_timeout, c.seconds) << c.line;
  }
}

TEST_F(TransportTest, HttpConnectOfAProxyPathFetchesThroughTheProxyWithTheStoredPassword) {
  const vesktest::TinyProxy proxy("alice", PASSWORD);
  proxyAt(proxy.port(), "alice");
  vesktest::LogCapture log;
  ConnectivityPath path = ConnectivityService::openPath("", "Profile");
  const HttpConnect connect = path.prepareHttpTransport(path.getURL().toString());
  EXPECT_FALSE(connect.isSslEnabled());
  HttpURLConnection connection = connect.getHttpURLConnection();
  EXPECT_EQ(connection.getResponseCode(), 200);
  EXPECT_EQ(body(connection), "through the path");
  const std::vector<vesktest::PeerRequest> seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].header("Via").find("tinyproxy"), std::string::npos);
  EXPECT_TRUE(vesktest::secretNotTraced(log, PASSWORD, "alice"));

  // The password is fetched by its handle for every preparation.
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely("not-it", HANDLE);
  HttpURLConnection refused = path.prepareHttpTransport(path.getURL().toString()).getHttpURLConnection();
  const long status = refused.getResponseCode();
  // tinyproxy up to 1.11 answers rejected credentials with 401, later releases with 407.
  EXPECT_TRUE(status == 407 || status == 401) << status;
  EXPECT_EQ(server.requests().size(), 1u) << "a refused request reached the server";
}

TEST_F(TransportTest, HttpsUrlsUseTheProviderTrustListWhateverTheCaseOfTheScheme) {
  const vesktest::TestCertificates certs;
  root.write("TrustList.pem", certs.caPem());
  vesktest::HttpPeer secure(certs.signedForLoopback());
  secure.route("/", page("secure"));
  ConnectivityPath path = ConnectivityService::openPath("", "Profile");
  const std::string address = "://127.0.0.1:" + std::to_string(secure.port()) + "/";
  for (const std::string scheme : {"https", "HTTPS", "Https"}) {
    const HttpConnect connect = path.prepareHttpTransport(scheme + address);
    EXPECT_TRUE(connect.isSslEnabled()) << scheme;
    HttpURLConnection connection = connect.getHttpURLConnection();
    EXPECT_EQ(connection.getResponseCode(), 200) << scheme;
  }
  EXPECT_FALSE(path.prepareHttpTransport(server.url("/page")).isSslEnabled());
  EXPECT_EQ(path.getURL().toString(), server.url("/page")) << "the path's destination stays";
}

TEST_F(TransportTest, HttpConnectWithoutUrlUsesTheCurrentDestination) {
  ConnectivityPath path = ConnectivityService::openPath("", "Profile");
  HttpURLConnection connection = path.prepareHttpTransport("").getHttpURLConnection();
  EXPECT_EQ(connection.getResponseCode(), 200);
  EXPECT_EQ(body(connection), "through the path");
}

TEST(HttpConnectValue, DefaultCopiesAndNullConnection) {
  vesktest::RootDataDir root;
  vesktest::HttpPeer server;
  vesktest::PeerResponse answer;
  answer.body = "chosen";
  server.route("/chosen", answer);
  HttpConnect connect;
  EXPECT_FALSE(connect.isSslEnabled());
  connect.setSslEnabled(true);
  const HttpURLConnection chosen(server.url("/chosen"), false, "", false, "", 0, "", "");
  connect.setHttpURLConnection(&chosen);
  connect.setHttpURLConnection(nullptr);
  const HttpConnect copy = connect;
  EXPECT_TRUE(copy.isSslEnabled());
  // Each copy of the connection makes its own request.
  HttpURLConnection first = copy.getHttpURLConnection();
  HttpURLConnection second = copy.getHttpURLConnection();
  EXPECT_EQ(first.getResponseCode(), 200);
  EXPECT_EQ(second.getResponseCode(), 200);
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(HttpConnect::CLASSNAME, "HttpConnect");
}
