// TLS client set-up of a SOAP context with a trust list made at test time.
#include <cstdlib>
#include <string>

#include "cmn/VeskUtil.h"
#include "cmn/internal/SoapContext.h"
#include "common/HttpPeer.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "common/TestCertificates.h"
#include "common/VeskFailure.h"
#include "foundation/util/ScopedEnv.h"
#include "gtest/gtest.h"

namespace {

TEST(InitSsl, AcceptsATrustListRequiringServerAuthentication) {
  vesktest::TempDir dir;
  const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=vesk-test -keyout " +
                              dir.file("key.pem") + " -out " + dir.file("ca.pem") + " >/dev/null 2>&1";
  ASSERT_EQ(0, std::system(command.c_str()));
  const veskl::SoapContext context;
  EXPECT_EQ(0, veskl::initSSL(context.get(), dir.file("ca.pem")));
  EXPECT_NE(0, context.get()->ssl_flags & SOAP_SSL_REQUIRE_SERVER_AUTHENTICATION);
}

TEST(InitSsl, RefusedTrustListThrows) {
  vesktest::LogCapture log(1);
  vesktest::TempDir dir;
  dir.write("ca.pem", "not a certificate\n");
  for (const std::string& caFile : {dir.file("missing.pem"), dir.file("ca.pem")}) {
    const veskl::SoapContext context;
    EXPECT_VESK_FAILURE(veskl::initSSL(context.get(), caFile), veskl::VeskMessage::GenOperationFailed,
                        "soap_ssl_client_context fails:")
        << "accepted " << caFile;
  }
  EXPECT_EQ(2u, log.textsStartingWith("vesk:[SEVERE]").size());
}

// The TLS handshake of a SOAP connection to server, with the trust list of initSSL.
bool handshakeSucceeds(const std::string& trustList, const vesktest::HttpPeer& server) {
  const veskl::SoapContext context;
  veskl::initSSL(context.get(), trustList);
  const std::string endpoint = "https://localhost:" + std::to_string(server.port()) + "/";
  const bool connected = soap_connect(context.get(), endpoint.c_str(), "") == SOAP_OK;
  soap_closesock(context.get());
  return connected;
}

// Only the provider's trust list vouches for a provider server, whatever CAs the system trusts.
TEST(InitSsl, TheSystemCaStoreVouchesForNoServer) {
  const vesktest::TestCertificates system;
  const vesktest::TestCertificates provider;
  vesktest::TempDir emptyDirectory;
  const ScopedEnv systemFile("SSL_CERT_FILE", system.caFile().c_str());
  const ScopedEnv systemDirectory("SSL_CERT_DIR", emptyDirectory.path().c_str());
  vesktest::HttpPeer server(system.signedForLoopback());

  EXPECT_FALSE(handshakeSucceeds(provider.caFile(), server)) << "a CA of the system store was trusted";
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(handshakeSucceeds(system.caFile(), server)) << "the same CA in the trust list is trusted";
}

}  // namespace
