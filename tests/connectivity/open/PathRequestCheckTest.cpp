#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cmn/Config.h"
#include "cmn/VeskMessage.h"
#include "common/LogCapture.h"
#include "common/VeskFailure.h"
#include "conn/ConnectivityService.h"
#include "conn/LocationDefinition.h"
#include "conn/SecurityType.h"
#include "connectivity/open/ServiceFixture.h"

using veskl::Config;
using veskl::ConnectionInfoEntry;
using veskl::ConnectivityService;
using veskl::LocationDefinition;
using veskl::SecurityType;
using veskl::URL;
using veskl::VeskException;
using veskl::VeskMessage;

namespace {

const SecurityType* const NONE = &SecurityType::SECURITY_NONE;
const SecurityType* const SSL = &SecurityType::SSL;
const SecurityType* const APPL = &SecurityType::APPL_SPECIFIC;

Config loadedConnect() {
  Config config;
  config.load(Config::CONNECT, false);
  return config;
}

class PathRequestCheckTest : public vesktest::ServiceTest {};

}  // namespace

TEST_F(PathRequestCheckTest, ParameterChecksAppendTheirDetailAndWriteOneSevereLine) {
  writeConnect("_Acme.SP_UPDATE_INTERVAL = 7\n");
  Config config = loadedConnect();
  const std::string notValid = "The following parameter is not valid: ";
  struct Case {
    const char* name;
    std::function<void()> check;
    int id;  // 0: passes
    std::string text;
  };
  const Case cases[] = {
      {"empty URL", [] { ConnectivityService::validateServiceDestinationURL(URL()); },
       VeskMessage::ConnNotValidParameter, notValid + "serviceDestinationURL:"},
      {"URL", [] { ConnectivityService::validateServiceDestinationURL(URL("http://h/")); }, 0, ""},
      {"timeout -5", [] { ConnectivityService::validateTimeout(-5); }, VeskMessage::ConnNotValidParameter,
       notValid + "timeout:-5"},
      {"timeout 0", [] { ConnectivityService::validateTimeout(0); }, 0, ""},
      {"estimate -2", [] { ConnectivityService::validateDataEstimate(-2); }, VeskMessage::ConnNotValidParameter,
       notValid + "dataEstimate:-2"},
      {"estimate -1", [] { ConnectivityService::validateDataEstimate(-1); }, 0, ""},
      {"estimate 0", [] { ConnectivityService::validateDataEstimate(0); }, 0, ""},
      {"null security type", [] { ConnectivityService::validateSecurityParm(nullptr); }, VeskMessage::ConnNullParameter,
       "The following parameter is NULL: security type"},
      {"security type", [] { ConnectivityService::validateSecurityParm(SSL); }, 0, ""},
      // The empty name never reaches the configuration.
      {"empty provider", [] { ConnectivityService::validateServiceProvider(nullptr, ""); }, 0, ""},
      {"configured provider", [&] { ConnectivityService::validateServiceProvider(&config, "Acme"); }, 0, ""},
      {"unknown provider", [&] { ConnectivityService::validateServiceProvider(&config, "acme"); },
       VeskMessage::ConnNotValidParameter, notValid + "service provider:acme"},
  };
  for (const Case& c : cases) {
    vesktest::LogCapture log;
    const std::optional<VeskMessage> failure = vesktest::veskFailureOf(c.check);
    if (!failure) {
      EXPECT_EQ(c.id, 0) << c.name;
      EXPECT_TRUE(log.texts().empty()) << c.name;
      continue;
    }
    EXPECT_EQ(failure->getIdAsInt(), c.id) << c.name;
    EXPECT_EQ(failure->getText(), c.text) << c.name;
    EXPECT_EQ(log.texts(), std::vector<std::string>{"vesk:[SEVERE] exception:" + failure->toString()}) << c.name;
  }
}

TEST_F(PathRequestCheckTest, PolicyMatrix) {
  const ConnectionInfoEntry empty;
  ConnectionInfoEntry registered;
  registered.setXHostName("h");
  struct Case {
    const char* requireSecure;  // nullptr: key absent
    const char* httpsTransport;
    bool providerHttps;
    const SecurityType* requested;
    URL url;
    bool destRegRequired;
    const ConnectionInfoEntry* entry;
    const SecurityType* inForce;  // nullptr: fails with id
    int id;
  };
  const URL http("http://h/p");
  const URL https("https://h/p");
  const URL capitals("HTTPS://h/p");
  const Case cases[] = {
      {nullptr, nullptr, false, NONE, http, false, &empty, NONE, 0},
      {"NO", "YES", true, SSL, https, true, &registered, SSL, 0},
      // Secure connections required: no security only for an https URL, and then as SSL.
      {"YES", nullptr, true, NONE, capitals, false, &empty, SSL, 0},
      {"YES", nullptr, true, NONE, https, false, &empty, SSL, 0},
      {"YES", nullptr, true, NONE, http, false, &empty, nullptr, VeskMessage::ConnDestinationNotInPolicy},
      {"YES", nullptr, true, NONE, URL(), false, &empty, nullptr, VeskMessage::ConnDestinationNotInPolicy},
      {"YES", nullptr, true, APPL, http, false, &empty, APPL, 0},
      {"YES", nullptr, true, SSL, http, false, &empty, SSL, 0},
      {"yes", nullptr, true, NONE, http, false, &empty, NONE, 0},
      // No https at all.
      {nullptr, "NO", true, APPL, https, false, &empty, nullptr, VeskMessage::ConnDestinationNotInPolicy},
      {nullptr, "NO", true, APPL, capitals, false, &empty, nullptr, VeskMessage::ConnDestinationNotInPolicy},
      {nullptr, "NO", true, SSL, http, false, &empty, nullptr, VeskMessage::ConnDestinationNotInPolicy},
      {nullptr, "NO", true, NONE, http, false, &empty, NONE, 0},
      {"YES", "NO", true, NONE, https, false, &empty, nullptr, VeskMessage::ConnDestinationNotInPolicy},
      // Neither "YES" nor "NO": no https violation.
      {nullptr, "yes", true, SSL, https, false, &empty, SSL, 0},
      {nullptr, "", true, APPL, https, false, &empty, APPL, 0},
      // The provider's own policy.
      {nullptr, nullptr, false, SSL, https, false, &empty, nullptr,
       VeskMessage::ConnDestinationNotInServiceProviderPolicy},
      {"YES", nullptr, false, NONE, https, false, &empty, nullptr,
       VeskMessage::ConnDestinationNotInServiceProviderPolicy},
      {nullptr, nullptr, false, APPL, https, false, &empty, APPL, 0},
      // Registration and the URL itself, after the policy.
      {nullptr, nullptr, false, APPL, http, true, &empty, nullptr, VeskMessage::ConnDestinationNotFound},
      {"YES", nullptr, false, NONE, http, true, &empty, nullptr, VeskMessage::ConnDestinationNotInPolicy},
      {nullptr, nullptr, false, APPL, URL(), false, &registered, nullptr, VeskMessage::ConnDestinationNotFound},
      {nullptr, nullptr, false, APPL, URL("http", "", -1, "/p"), false, &empty, nullptr, VeskMessage::ConnInvalidURL},
      {nullptr, nullptr, false, APPL, URL("", "h", -1, "/p"), false, &empty, nullptr, VeskMessage::ConnInvalidURL},
  };
  int row = 0;
  for (const Case& c : cases) {
    ++row;
    std::string connect;
    if (c.requireSecure != nullptr) connect += "REQUIRE_SECURE_CONNECTION = " + std::string(c.requireSecure) + "\n";
    if (c.httpsTransport != nullptr) connect += "SUPT_TRANSPORT_HTTPS = " + std::string(c.httpsTransport) + "\n";
    writeConnect(connect);
    root.write("conn/p.xml", vesktest::providerXml({vesktest::entryXml("US", "", "D")}, "Dravik", c.providerHttps));
    LocationDefinition definition("", root.connectivityDir() + "/p.xml");
    definition.lazyParse(false);
    Config config = loadedConnect();
    const SecurityType* result = nullptr;
    const int id = vesktest::idThrownBy([&] {
      result =
          ConnectivityService::validateOpenPath(*c.entry, &definition, c.url, c.requested, c.destRegRequired, &config);
    });
    EXPECT_EQ(id, c.id) << "row " << row;
    EXPECT_EQ(result, c.inForce) << "row " << row;
  }
}

TEST_F(PathRequestCheckTest, TransportChoice) {
  struct Case {
    std::vector<std::string> transports;
    const SecurityType* type;
    const char* httpsTransport;  // nullptr: key absent, the file's default "YES"
    std::string chosen;
  };
  const Case cases[] = {
      {{"http", "https"}, APPL, nullptr, "http"},
      {{"http", "https"}, NONE, nullptr, "http"},
      {{"http", "https"}, SSL, nullptr, "https"},
      {{"http", "https"}, SSL, "YES", "https"},
      {{"http", "https"}, SSL, "NO", ""},
      {{"http", "https"}, SSL, "yes", ""},
      {{"https", "http"}, APPL, "YES", "https"},
      {{"https", "http"}, APPL, "NO", "http"},
      {{"https", "http"}, NONE, "yes", "http"},
      {{"HTTPS"}, SSL, "YES", "HTTPS"},
      {{"HTTPS"}, APPL, "NO", ""},
      {{"HTTP"}, SSL, "YES", ""},
      {{"HTTP"}, NONE, "NO", "HTTP"},
      {{"tcp"}, APPL, nullptr, "tcp"},
      {{"zup"}, NONE, nullptr, "zup"},
      {{"", "http"}, APPL, nullptr, "http"},
      {{""}, APPL, nullptr, ""},
      {{}, APPL, nullptr, ""},
  };
  for (const Case& c : cases) {
    writeConnect(c.httpsTransport == nullptr ? "" : "SUPT_TRANSPORT_HTTPS = " + std::string(c.httpsTransport) + "\n");
    Config config = loadedConnect();
    ConnectionInfoEntry entry;
    entry.setXSupportedTransports(c.transports);
    EXPECT_EQ(ConnectivityService::selectTransport(&entry, c.type, &config), c.chosen)
        << ::testing::PrintToString(c.transports) << " " << c.type->getValue() << " "
        << (c.httpsTransport == nullptr ? "(unset)" : c.httpsTransport);
  }
}
