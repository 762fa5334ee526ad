// Packages over HTTPS: the provider's trust list vouches for the server, and a redirect may
// not leave https.
#include <string>

#include "common/TestCertificates.h"
#include "transfers/download/DownloadFixture.h"

namespace {

using veskl::DownloadPackage;
using veskl::VeskMessage;

class SecureDownloadTest : public vesktest::DownloadTest {
 protected:
  SecureDownloadTest() : DownloadTest("DOWNLOAD_CONCURRENT_TASKS_NUM = 0\n"), secure(certificates.signedForLoopback()) {
    root.write("TrustList.pem", certificates.caPem());
    root.write("conn/serviceProviderDravikLocationDefinition.xml",
               vesktest::providerXml({vesktest::entryXml("US", "", "Update_Order", "127.0.0.1",
                                                         std::to_string(secure.port()), {"https"})},
                                     "Dravik", true));
    pathURL = secure.url("/");
  }
  // A package on the secure server.
  DownloadPackage& addSecure(const std::string& serverPath, long size) {
    DownloadPackage& package = add(serverPath, size);
    package.setDownloadURL(secure.url(serverPath));
    return package;
  }

  vesktest::TestCertificates certificates;
  vesktest::HttpPeer secure;
};

TEST_F(SecureDownloadTest, RedirectsStayOnHttps) {
  secure.route("/a.bin", vesktest::answer(302, {{"Location", "/b.bin"}}));
  secure.route("/b.bin", vesktest::bodyOf("secret package"));
  addSecure("/a.bin", 14);
  EXPECT_FALSE(run());
  EXPECT_EQ(target.read("a.bin"), "secret package");

  secure.route("/down.bin", vesktest::answer(302, {{"Location", server.url("/plain.bin")}}));
  server.route("/plain.bin", vesktest::bodyOf("replaced package"));
  packages.clear();
  addSecure("/down.bin", 16);
  const auto failure = run();
  ASSERT_TRUE(failure);
  EXPECT_EQ(vesktest::idOf(*failure), VeskMessage::CmnDownloadServerError);
  EXPECT_EQ(vesktest::textOf(*failure),
            "A redirect from https to another scheme is refused: " + server.url("/plain.bin"));
  EXPECT_TRUE(server.requests().empty()) << "the plain server is never asked";
  EXPECT_EQ(packages[0].getState(), DownloadPackage::DOWNLOAD_ERROR);
  EXPECT_EQ(vesktest::namesIn(target.path()), std::vector<std::string>{"a.bin"});
}

}  // namespace
