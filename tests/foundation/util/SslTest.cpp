// TLS client set-up of a SOAP context with a trust list made at test time.
#include <cstdlib>
#include <string>

#include "cmn/VeskUtil.h"
#include "cmn/internal/SoapContext.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "common/VeskFailure.h"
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

}  // namespace
