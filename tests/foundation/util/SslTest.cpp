// TLS client set-up of a SOAP context with a trust list made at test time.
#include <cstdlib>
#include <memory>
#include <string>

#include "cmn/VeskUtil.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "gtest/gtest.h"
#include "stdsoap2.h"

namespace {

struct SoapFree {
  void operator()(soap* context) const {
    soap_destroy(context);
    soap_end(context);
    soap_free(context);
  }
};

std::unique_ptr<soap, SoapFree> newContext() { return std::unique_ptr<soap, SoapFree>(soap_new()); }

TEST(InitSsl, AcceptsATrustListRequiringServerAuthentication) {
  vesktest::TempDir dir;
  const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=vesk-test -keyout " +
                              dir.file("key.pem") + " -out " + dir.file("ca.pem") + " >/dev/null 2>&1";
  ASSERT_EQ(0, std::system(command.c_str()));
  const auto context = newContext();
  EXPECT_EQ(0, veskl::initSSL(context.get(), dir.file("ca.pem")));
  EXPECT_NE(0, context->ssl_flags & SOAP_SSL_REQUIRE_SERVER_AUTHENTICATION);
}

TEST(InitSsl, RefusedTrustListThrows) {
  vesktest::LogCapture log(1);
  vesktest::TempDir dir;
  dir.write("ca.pem", "not a certificate\n");
  for (const std::string& caFile : {dir.file("missing.pem"), dir.file("ca.pem")}) {
    const auto context = newContext();
    try {
      veskl::initSSL(context.get(), caFile);
      ADD_FAILURE() << "accepted " << caFile;
    } catch (const veskl::VeskException& e) {
      EXPECT_EQ("Gen.OperationFailed: soap_ssl_client_context fails:", e.toString());
    }
  }
  EXPECT_EQ(2u, log.textsStartingWith("vesk:[SEVERE]").size());
}

}  // namespace
