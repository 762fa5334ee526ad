#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cmn/VeskMessage.h"
#include "common/LogCapture.h"
#include "common/VeskFailure.h"
#include "conn/ConnectivityService.h"
#include "conn/PathType.h"
#include "conn/SecurityType.h"
#include "connectivity/open/ServiceFixture.h"

using veskl::ConnectivityPath;
using veskl::ConnectivityService;
using veskl::PathType;
using veskl::SecurityType;
using veskl::URL;
using veskl::VeskException;
using veskl::VeskMessage;
using vesktest::entryXml;

namespace {

std::string openPathInput(const std::string& provider, const std::string& security, const std::string& estimate,
                          const std::string& priority, const std::string& registered, const std::string& timeout,
                          const std::string& url, const std::string& alias) {
  return "vesk:[INFO] msg:OpenPath input:  \nserviceProvider..........: " + provider +
         "\nsecurityParm.............: " + security + "\ndataEstimate.............: " + estimate +
         "\npriority.................: " + priority + "\ndestRegRequired..........: " + registered +
         "\ntimeout..................: " + timeout + "\nserviceDestinationURL....: " + url +
         "\nserviceDestinationAlias..: " + alias;
}

// The security type the path chose its candidates for, as the choice traces it.
std::string chosenSecurity(const vesktest::LogCapture& log) {
  const std::string label = "\nSecurity type............: ";
  for (const std::string& text : log.texts()) {
    const std::size_t at = text.find(label);
    if (at != std::string::npos) return text.substr(at + label.size(), text.find('\n', at + 1) - at - label.size());
  }
  return "(no choice traced)";
}

class OpenPathTest : public vesktest::ServiceTest {
 protected:
  OpenPathTest() {
    provide({entryXml("US", "", "Profile", "127.0.0.1", "8080", {"http"}),
             entryXml("US", "", "Secure", "127.0.0.1", "8443", {"http", "https"}, "/s"),
             entryXml("US", "", "OnlyHttps", "127.0.0.1", "", {"https"})},
            true);
  }
};

}  // namespace

TEST(OpenPathRequest, EmptyUrlIsRefusedBeforeAnyFileIsRead) {
  // No root data directory: any file access would fail with CmnNoRootDataDirectory.
  const vesktest::RootDataDir root("", "", false);
  const std::function<void()> opens[] = {
      [] { ConnectivityService::openPath("", URL()); },
      [] { ConnectivityService::openPath("Dravik", URL(), false); },
      [] { ConnectivityService::openPath("", &SecurityType::SSL, -1, 50, true, 0, URL()); },
  };
  for (const auto& open : opens) {
    vesktest::LogCapture log;
    EXPECT_VESK_FAILURE(open(), VeskMessage::ConnNotValidParameter,
                        "The following parameter is not valid: serviceDestinationURL:");
    EXPECT_TRUE(log.textsStartingWith("vesk:[INFO] msg:OpenPath input:").empty());
    EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE]").size(), 1u) << ::testing::PrintToString(log.texts());
  }
}

TEST_F(OpenPathTest, OverloadsFillInTheirDefaults) {
  struct Case {
    const char* name;
    std::function<ConnectivityPath()> open;
    std::string input;
    std::string url;
    std::string security;
  };
  const Case cases[] = {
      {"alias", [] { return ConnectivityService::openPath("", "Profile"); },
       openPathInput("", "ApplSpecific", "-1", "50", "0", "0", "", "Profile"), "http://127.0.0.1:8080/",
       "ApplSpecific"},
      {"URL", [] { return ConnectivityService::openPath("Dravik", URL("http://127.0.0.1:8080/x?q")); },
       openPathInput("Dravik", "ApplSpecific", "-1", "50", "0", "0", "http://127.0.0.1:8080/x?q", ""),
       "http://127.0.0.1:8080/x?q", "ApplSpecific"},
      {"URL without update", [] { return ConnectivityService::openPath("", URL("http://localhost:9/y"), false); },
       openPathInput("", "ApplSpecific", "-1", "50", "0", "0", "http://localhost:9/y", ""), "http://localhost:9/y",
       "ApplSpecific"},
      {"alias and request", [] { return ConnectivityService::openPath("", &SecurityType::SSL, 1234, 7, 30, "Secure"); },
       openPathInput("", "SSL", "1234", "7", "0", "30", "", "Secure"), "https://127.0.0.1:8443/s", "SSL"},
      {"URL and request",
       [] {
         return ConnectivityService::openPath("", &SecurityType::SECURITY_NONE, 0, 99, true, 5,
                                              URL("http://127.0.0.1:8080/"));
       },
       openPathInput("", "SecurityNone", "0", "99", "1", "5", "http://127.0.0.1:8080/", ""), "http://127.0.0.1:8080/",
       "SecurityNone"},
  };
  for (const Case& c : cases) {
    vesktest::LogCapture log;
    const ConnectivityPath path = c.open();
    EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:OpenPath input:"), std::vector<std::string>{c.input}) << c.name;
    EXPECT_EQ(path.getServiceProviderName(), "Dravik") << c.name;
    EXPECT_EQ(path.getURL().toString(), c.url) << c.name;
    EXPECT_EQ(path.getCurrentPathType(), PathType::DirectLANConnect_) << c.name;
    EXPECT_EQ(chosenSecurity(log), c.security) << c.name;
  }
}

TEST_F(OpenPathTest, RequestFailures) {
  struct Case {
    const char* name;
    const char* connect;
    std::function<void()> open;
    int id;
  };
  const Case cases[] = {
      {"alias not listed", "", [] { ConnectivityService::openPath("", "Nowhere"); },
       VeskMessage::ConnDestinationNotFound},
      {"empty alias", "", [] { ConnectivityService::openPath("", ""); }, VeskMessage::ConnDestinationNotFound},
      // No usable transport is the transport choice's failure, not the policy's.
      {"https only, https off", "SUPT_TRANSPORT_HTTPS = NO\n", [] { ConnectivityService::openPath("", "OnlyHttps"); },
       VeskMessage::ConnInvalidURL},
      {"http URL, secure required", "REQUIRE_SECURE_CONNECTION = YES\n",
       [] {
         ConnectivityService::openPath("", &SecurityType::SECURITY_NONE, -1, 50, false, 0, URL("http://127.0.0.1/"));
       },
       VeskMessage::ConnDestinationNotInPolicy},
      {"provider not configured", "", [] { ConnectivityService::openPath("Nope", "Profile"); },
       VeskMessage::ConnNotValidParameter},
      {"null security type", "", [] { ConnectivityService::openPath("", nullptr, -1, 50, 0, "Profile"); },
       VeskMessage::ConnNullParameter},
      {"negative time-out", "", [] { ConnectivityService::openPath("", &SecurityType::SSL, -1, 50, -1, "Profile"); },
       VeskMessage::ConnNotValidParameter},
      {"data estimate below -1", "",
       [] { ConnectivityService::openPath("", &SecurityType::SSL, -2, 50, 0, "Profile"); },
       VeskMessage::ConnNotValidParameter},
      {"no candidate", "DIRECT_LAN_CONNECT_ENABLED = NO\n", [] { ConnectivityService::openPath("", "Profile"); },
       VeskMessage::ConnPathNotAvailable},
  };
  for (const Case& c : cases) {
    writeConnect(c.connect);
    EXPECT_EQ(vesktest::idThrownBy(c.open), c.id) << c.name;
  }
}

TEST_F(OpenPathTest, SecureConnectionsRequiredTurnAnHttpsRequestIntoSsl) {
  writeConnect("REQUIRE_SECURE_CONNECTION = YES\n");
  vesktest::LogCapture log;
  const ConnectivityPath path = ConnectivityService::openPath("", &SecurityType::SECURITY_NONE, -1, 50, false, 0,
                                                              URL("HTTPS://127.0.0.1:8443/s"));
  EXPECT_EQ(chosenSecurity(log), "SSL");
  EXPECT_EQ(path.getURL().toString(), "HTTPS://127.0.0.1:8443/s");
}

TEST_F(OpenPathTest, ParameterFailureTextsReachTheCaller) {
  EXPECT_VESK_FAILURE(ConnectivityService::openPath("", &SecurityType::SSL, -1, 50, -7, "Profile"),
                      VeskMessage::ConnNotValidParameter, "The following parameter is not valid: timeout:-7");
  EXPECT_VESK_FAILURE(ConnectivityService::openPath("Nope", URL("http://127.0.0.1/")),
                      VeskMessage::ConnNotValidParameter,
                      "The following parameter is not valid: service provider:Nope");
}

TEST_F(OpenPathTest, ClosingDoesNothing) {
  ConnectivityPath path = ConnectivityService::openPath("", "Profile");
  ConnectivityService::closePath(nullptr);
  ConnectivityService::closePath(&path);
  EXPECT_EQ(path.getURL().toString(), "http://127.0.0.1:8080/");
  path.addDestination(URL("http://localhost:9/z"));
  EXPECT_EQ(path.getURL().toString(), "http://localhost:9/z");
}

TEST_F(OpenPathTest, ParallelOpensAreIndependent) {
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&failures, t] {
      for (int i = 0; i < 10; ++i) {
        try {
          ConnectivityPath path = t % 2 == 0 ? ConnectivityService::openPath("", "Profile")
                                             : ConnectivityService::openPath("", URL("http://localhost:9/t"));
          path.addDestination(URL("http://127.0.0.1:" + std::to_string(1000 + t) + "/"));
          ConnectivityPath copy = path;
          if (copy.getURL().toString() != "http://127.0.0.1:" + std::to_string(1000 + t) + "/") ++failures;
          if (ConnectivityService::getServiceDestinationAliasList("", "Secure").size() != 1) ++failures;
        } catch (...) {
          ++failures;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
}
