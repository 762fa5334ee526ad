// Downloads over a path through a real HTTP proxy (tinyproxy) with and without credentials.
#include <string>

#include "cmn/PlatformExtensionIfc.h"
#include "common/LogCapture.h"
#include "common/SecretTrace.h"
#include "common/TinyProxy.h"
#include "transfers/download/DownloadFixture.h"

namespace {

using veskl::DownloadPackage;
using veskl::VeskMessage;

// Only the customer-supplied proxy is configured: no direct path.
std::string proxyOnly(const vesktest::TinyProxy& proxy, const std::string& user) {
  std::string connect =
      "DIRECT_LAN_CONNECT_ENABLED = NO\nCUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED = YES\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1 = " +
      proxy.host() + "\nCUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1 = " + std::to_string(proxy.port()) + "\n";
  if (!user.empty())
    connect += "CUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1 = " + user +
               "\nCUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_1 = downloadProxy\n";
  return connect;
}

class ProxyDownloadTest : public vesktest::DownloadTest {
 protected:
  ProxyDownloadTest() { server.route("/p.bin", vesktest::generatedBody(300000)); }
};

TEST_F(ProxyDownloadTest, PackagesTravelThroughTheProxy) {
  const vesktest::TinyProxy proxy;
  root.writeConnect(proxyOnly(proxy, ""));
  root.settleProvider();
  add("/p.bin", 300000);
  EXPECT_FALSE(run());
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);
  EXPECT_EQ(target.read("p.bin"), vesktest::patternBody(300000));
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& request : seen) EXPECT_NE(request.header("Via").find("tinyproxy"), std::string::npos);
}

TEST_F(ProxyDownloadTest, ProxyCredentialsComeFromTheSecureStore) {
  const vesktest::TinyProxy proxy("alice", "s3cret");
  root.writeConnect(proxyOnly(proxy, "alice"));
  root.settleProvider();
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely("s3cret", "downloadProxy");
  add("/p.bin", 300000);
  vesktest::LogCapture log;
  EXPECT_FALSE(run());
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOADED);
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_TRUE(vesktest::secretNotTraced(log, "s3cret", "alice"));

  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely("wrong", "downloadProxy");
  server.clearRequests();
  vesktest::TempDir fresh;
  const auto failure = run(nullptr, fresh.path());
  EXPECT_TRUE(vesktest::secretNotTraced(log, "wrong", "alice"));
  EXPECT_TRUE(vesktest::secretNotTraced(log, "s3cret", "alice"));
  ASSERT_TRUE(failure);
  // tinyproxy up to 1.11 answers rejected credentials with 401, later releases with 407,
  // which is retried.
  const int id = vesktest::idOf(*failure);
  EXPECT_TRUE(id == VeskMessage::CmnDownloadAuthenticationError || id == VeskMessage::CmnDownloadFailed) << id;
  EXPECT_TRUE(server.requests().empty()) << "nothing passes the proxy";
  EXPECT_TRUE(vesktest::namesIn(fresh.path()).empty());
}

}  // namespace
