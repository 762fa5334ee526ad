// The SOAP call loop over real TLS round trips to the loopback SOAP test service: the first
// attempt, retries at the same place, failover to the next place and to the next candidate
// path, the midstream form, and what the header carries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "cmn/PlatformExtensionIfc.h"
#include "cmn/Service.h"
#include "cmn/ServiceDestination.h"
#include "cmn/VeskMessage.h"
#include "common/LogCapture.h"
#include "common/SecretTrace.h"
#include "common/SoapTestService.h"
#include "common/TinyProxy.h"
#include "common/VeskFailure.h"
#include "soapProfileSoapBindingProxy.h"
#include "webservices/service/ServiceFixture.h"

using testing::Contains;
using testing::HasSubstr;
using veskl::Service;
using veskl::ServiceDestination;
using veskl::VeskMessage;
using vesktest::PASSWORD;
using vesktest::SoapAnswer;
using vesktest::USER;

namespace {

// After a failed attempt it empties the endpoint buffer and drops the header pointer, as a
// runtime may.
class ForgetfulProxy : public ProfileSoapBindingProxy {
 public:
  using ProfileSoapBindingProxy::get;
  int get(_protocolProfile__getRequest* request, __protocolProfile__getResponse& response) override {
    const int status = ProfileSoapBindingProxy::get(request, response);
    if (status != SOAP_OK) {
      endpoint[0] = '\0';
      header = nullptr;
    }
    return status;
  }
};

SoapAnswer success(const std::string& transactionId = "") {
  SoapAnswer answer;
  answer.transactionId = transactionId;
  return answer;
}

SoapAnswer dropped() {
  SoapAnswer answer;
  answer.dropConnection = true;
  return answer;
}

class CallLoopTest : public vesktest::ServiceFixture {
 protected:
  CallLoopTest() : server(certs.signedForLoopback()) {}

  template <class Proxy = ProfileSoapBindingProxy>
  void get(ServiceDestination& destination) {
    Proxy proxy;
    _protocolProfile__getRequest request;
    __protocolProfile__getResponse response;
    service.sendWebServiceRequest(&proxy, &Proxy::get, &request, response, {}, &destination);
  }

  vesktest::SoapTestService server;
  Service service;
};

TEST_F(CallLoopTest, FirstAttemptMakesOneRequestWithTheHeaderAndKeepsTheTransactionId) {
  provide({entry("Profile", "127.0.0.1", server.port())});
  server.script("get", {success("tx-17")});
  vesktest::LogCapture log;
  ServiceDestination::addFailedHostname("127.0.0.1");
  ServiceDestination destination("", "Profile", nullptr);
  get(destination);

  const std::vector<vesktest::SoapRequest> requests = server.requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("tx-17", service.getLastTransactionId());
  EXPECT_TRUE(ServiceDestination::getFailedHostnames().empty());
  const vesktest::SoapRequest& sent = requests.front();
  EXPECT_EQ(server.url("/profile"), sent.endpoint);
  EXPECT_EQ(server.url("/profile"), sent.targetURI());
  EXPECT_EQ(USER, sent.username());
  ASSERT_TRUE(sent.header);
  EXPECT_EQ(PASSWORD, *sent.header->credentials.front()->password);
  EXPECT_EQ("dravik/qiv", *sent.header->credentials.front()->authority);
  EXPECT_TRUE(std::regex_match(sent.dateTime(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.000Z)")))
      << sent.dateTime();
  EXPECT_EQ("1.0501", sent.version("veskClientVersion"));
  EXPECT_EQ("3.2", sent.version("veskProtocolVersion"));
  EXPECT_EQ("C++", sent.version("veskClientType"));
  EXPECT_FALSE(sent.version("OSVersion").empty());
  ASSERT_NE(nullptr, sent.header->connectionInformation);
  EXPECT_EQ("DirectLANConnect", *sent.header->connectionInformation->type);
  EXPECT_EQ(nullptr, sent.header->transactionId);
  EXPECT_TRUE(vesktest::secretNotTraced(log, PASSWORD, USER));
}

TEST_F(CallLoopTest, RetryGoesToTheSameEndpointWithTheHeaderAgain) {
  setBase("RETRY_COUNT = 1\nRETRY_WAIT_INTERVAL = 0\n");
  provide({entry("Profile", "127.0.0.1", server.port())});
  server.script("get", {dropped(), success("tx-2")});
  ServiceDestination destination("", "Profile", nullptr);
  get<ForgetfulProxy>(destination);

  const std::vector<vesktest::SoapRequest> requests = server.requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(server.url("/profile"), requests[1].endpoint);
  EXPECT_EQ(USER, requests[1].username());
  EXPECT_EQ(0u, destination.getCurrentDestination());
  EXPECT_EQ("tx-2", service.getLastTransactionId());
}

TEST_F(CallLoopTest, TransportErrorMovesOnToTheNextPlace) {
  const int refused = vesktest::refusedPort();
  provide({entry("Profile", "127.0.0.1", refused), entry("Profile_1", "127.0.0.1", server.port())});
  vesktest::LogCapture log;
  ServiceDestination destination("", "Profile", nullptr);
  get(destination);
  ASSERT_EQ(1u, server.requests().size());
  EXPECT_EQ(2u, destination.getCurrentDestination());
  EXPECT_THAT(log.texts(),
              Contains(HasSubstr("vesk:[SEVERE] msg:Remote exception from web service call, the soap->error is:")));
  EXPECT_THAT(log.texts(), Contains(HasSubstr("msg:Adding failed hostname: 127.0.0.1")));
  EXPECT_TRUE(ServiceDestination::getFailedHostnames().empty());
}

TEST_F(CallLoopTest, AllPlacesFaultedMovesFromTheDirectPathToTheProxy) {
  const std::string proxyPassword = "proxy-Secret-9";
  vesktest::TinyProxy proxy("proxyuser", proxyPassword);
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely(proxyPassword, "proxyHandle");
  writeConnect(
      "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\nCUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=127.0.0.1\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=" +
      std::to_string(proxy.port()) +
      "\nCUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_1=20\nCUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1=proxyuser\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_1=proxyHandle\n");
  provide({entry("Profile", "127.0.0.1", server.port())});
  server.script("get", {dropped(), dropped(), success("tx-3")});
  vesktest::LogCapture log;
  ServiceDestination destination("", "Profile", nullptr);
  get(destination);

  const std::vector<vesktest::SoapRequest> requests = server.requests();
  ASSERT_EQ(3u, requests.size());
  EXPECT_EQ("DirectLANConnect", *requests[1].header->connectionInformation->type);
  EXPECT_EQ("CustomerSuppliedHTTPProxy", *requests[2].header->connectionInformation->type);
  EXPECT_EQ(1u, destination.getDestinations().size());
  EXPECT_THAT(proxy.log(), HasSubstr("CONNECT"));
  EXPECT_THAT(log.texts(), Contains(HasSubstr("Current path type: CustomerSuppliedHTTPProxy")));
  EXPECT_TRUE(vesktest::secretNotTraced(log, proxyPassword, "proxyuser"));
  EXPECT_TRUE(vesktest::secretNotTraced(log, PASSWORD, USER));
}

TEST_F(CallLoopTest, CallThroughAProxyAtAnIpv4OrIpv6AddressReachesTheService) {
  const std::string proxyPassword = "proxy-Secret-6";
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely(proxyPassword, "proxyHandle");
  provide({entry("Profile", "127.0.0.1", server.port())});
  for (const bool ipv6 : {false, true}) {
    server.clearRequests();
    vesktest::TinyProxy proxy("proxyuser", proxyPassword, {}, ipv6);
    writeConnect(
        "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\nMAX_CONNECTIVITY_CFG_LIST_SIZE=1\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=" +
        proxy.host() + "\nCUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=" + std::to_string(proxy.port()) +
        "\nCUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1=proxyuser\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_1=proxyHandle\n");
    ServiceDestination destination("", "Profile", nullptr);
    get(destination);
    const std::vector<vesktest::SoapRequest> requests = server.requests();
    ASSERT_EQ(1u, requests.size()) << proxy.host();
    EXPECT_EQ("CustomerSuppliedHTTPProxy", *requests[0].header->connectionInformation->type) << proxy.host();
    EXPECT_THAT(proxy.log(), HasSubstr("CONNECT")) << proxy.host();
  }
}

TEST_F(CallLoopTest, StoredProfileUrisAreRebasedAndCalledMidstream) {
  provide({entry("Profile_1", "127.0.0.1", server.port())});
  veskl::PlatformExtensionIfc* store = veskl::PlatformExtensionIfc::getPlatformExtension();
  store->storeSecurely("1", "PROFILE_URIS_LENGTH");
  store->storeSecurely("https://stale.invalid:1/old?id=42", "PROFILE_URI_0");
  ServiceDestination destination("", "Profile", nullptr);
  get(destination);

  ASSERT_EQ(1u, server.requests().size());
  EXPECT_EQ(server.url("/profile") + "?id=42", server.requests().front().targetURI());
  EXPECT_TRUE(destination.getDestinations().empty());
  EXPECT_EQ(std::vector<std::string>{server.url("/profile") + "?id=42"}, destination.getTargetUris());
}

TEST_F(CallLoopTest, StoredProfileUrisAreRebasedOnTheFirstHttpsTransport) {
  provide({entry("Profile_1", "127.0.0.1", server.port(), {"http", "https"})});
  veskl::PlatformExtensionIfc* store = veskl::PlatformExtensionIfc::getPlatformExtension();
  store->storeSecurely("1", "PROFILE_URIS_LENGTH");
  store->storeSecurely("https://stale.invalid:1/old?id=42", "PROFILE_URI_0");
  ServiceDestination destination("", "Profile", nullptr);
  get(destination);
  ASSERT_EQ(1u, server.requests().size());
  EXPECT_EQ(server.url("/profile") + "?id=42", server.requests().front().targetURI());
}

TEST_F(CallLoopTest, StoredProfileUrisThatCannotBeRebasedAreTriedAgainAtTheNextCall) {
  provide({entry("Profile_1", "127.0.0.1", server.port())});
  veskl::PlatformExtensionIfc* store = veskl::PlatformExtensionIfc::getPlatformExtension();
  const std::string invalid = veskl::VeskMessage::getString(VeskMessage::ConnInvalidURL);
  struct Case {
    std::string length, second;
  } cases[] = {{"4000000000000", ""}, {"2", ""}, {"2", "not a url"}};  // the store cannot empty an item
  for (const Case& c : cases) {
    Service fresh;
    store->storeSecurely(c.length, "PROFILE_URIS_LENGTH");
    store->storeSecurely("https://stale.invalid:1/old?id=42", "PROFILE_URI_0");
    if (!c.second.empty()) store->storeSecurely(c.second, "PROFILE_URI_1");
    ServiceDestination destination("", "Profile", nullptr);
    EXPECT_VESK_FAILURE(fresh.retrieveProfileUris(&destination), VeskMessage::ConnInvalidURL, invalid) << c.length;
    store->storeSecurely("1", "PROFILE_URIS_LENGTH");
    EXPECT_EQ(std::vector<std::string>{server.url("/profile") + "?id=42"}, fresh.retrieveProfileUris(&destination));
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CallLoopTest, UntrustedServerFailsWithTheTimeAndDateText) {
  vesktest::SoapTestService untrusted(certs.selfSigned());
  provide({entry("Profile", "127.0.0.1", untrusted.port())});
  ServiceDestination destination("", "Profile", nullptr);
  EXPECT_VESK_FAILURE(get(destination), VeskMessage::GenOperationFailed,
                      "Error preparing web service call: SSL error, please verify that your system has a valid time "
                      "and date.");
  EXPECT_TRUE(untrusted.requests().empty());
}

TEST_F(CallLoopTest, RedirectionSendsTheNextAttemptToTheNewTargetMidstream) {
  provide({entry("Profile", "127.0.0.1", server.port())});
  const std::string target = server.url("/moved");
  auto redirection = vesktest::owned(new protocol__Server_x002eRedirection());
  redirection->uri = target;
  SoapAnswer moved = SoapAnswer::faultOf(redirection, "moved");
  moved.faultCode = "protocol:Fault";
  server.script("get", {moved, success("tx-9")});
  vesktest::LogCapture log;
  ServiceDestination destination("", "Profile", nullptr);
  get(destination);

  const std::vector<vesktest::SoapRequest> requests = server.requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(target, requests[1].endpoint);
  EXPECT_EQ(target, requests[1].targetURI());
  EXPECT_EQ(std::vector<std::string>{target}, destination.getTargetUris());
  EXPECT_EQ("tx-9", service.getLastTransactionId());
  EXPECT_THAT(log.texts(), Contains("vesk:[WARNING] msg:New target URI: " + target));
}

TEST_F(CallLoopTest, ProviderFaultEndsTheCallWithItsTextAndTransactionId) {
  provide({entry("Profile", "127.0.0.1", server.port())});
  auto invalid = vesktest::owned(new protocol__Client_x002eInvalidRequest());
  invalid->description = new std::string("no such field");
  invalid->detail = new protocol__FaultDetail();
  invalid->detail->transactionId = new std::string("tx-fault");
  SoapAnswer refused = SoapAnswer::faultOf(invalid, "invalid request");
  refused.faultCode = "protocol:Fault";
  server.script("get", {refused});
  vesktest::LogCapture log;
  ServiceDestination destination("", "Profile", nullptr);
  EXPECT_VESK_FAILURE(get(destination), VeskMessage::CmnServiceProviderError, "invalid request: no such field");
  EXPECT_EQ(1u, server.requests().size());
  EXPECT_EQ("tx-fault", service.getLastTransactionId());
  EXPECT_THAT(log.texts(), Contains(testing::StartsWith("vesk:[SEVERE] msg:\n\tFault received: ")));
  EXPECT_TRUE(ServiceDestination::getFailedHostnames().empty());
}

class ProtocolErrorService : public Service {
 public:
  int getProtocolError() override { return 5; }
};

TEST_F(CallLoopTest, ProtocolErrorIsHandledAsASyntheticFaultThatDoesNotOutliveTheHandling) {
  provide({entry("Profile", "127.0.0.1", vesktest::refusedPort())});
  ServiceDestination destination("", "Profile", nullptr);
  ProfileSoapBindingProxy proxy;
  veskl::ProxyInfoHolder settings(&proxy);
  ProtocolErrorService failing;
  std::unique_ptr<protocol__Header, void (*)(protocol__Header*)> header(
      failing.preSendWebServiceRequest(true, {}, &destination, &proxy, {}),
      [](protocol__Header* h) { veskl::veskDestroy(h); });
  EXPECT_EQ(7, service.postSendWebServiceRequest(7, &proxy, header.get(), true, {}, &destination));
  EXPECT_EQ(0u, destination.getCurrentDestination());
  proxy.error = SOAP_TCP_ERROR;
  EXPECT_EQ(0, failing.postSendWebServiceRequest(0, &proxy, header.get(), true, {}, &destination));
  EXPECT_EQ(1u, destination.getCurrentDestination());
  EXPECT_EQ(nullptr, proxy.fault);
  EXPECT_VESK_FAILURE(failing.postSendWebServiceRequest(0, &proxy, header.get(), true, {}, &destination),
                      VeskMessage::GenOperationFailed, "Error preparing web service call:");
  EXPECT_EQ(nullptr, proxy.fault);
}

TEST_F(CallLoopTest, RetrySettingsAreReadAgainAtEveryCall) {
  struct Case {
    std::string value;
    int expected;
  } cases[] = {{"", 0}, {"3", 3}, {"3abc", 3}, {"-5", -5}, {"abc", 0}, {"+7", 7}, {"  12  ", 12}};
  for (const Case& c : cases) {
    setBase("RETRY_COUNT=" + c.value + "\nRETRY_WAIT_INTERVAL=" + c.value +
            "\nSERVICE_UNAVAILABLE_MAX_WAIT_TIME=" + c.value + "\n");
    EXPECT_EQ(c.expected, service.retrieveRetryCount()) << c.value;
    EXPECT_EQ(c.expected, service.retrieveRetryWaitInterval()) << c.value;
    EXPECT_EQ(c.expected, service.retrieveServiceUnavailableMaxWaitTime()) << c.value;
  }
  setBase("");
  EXPECT_EQ(0, service.retrieveRetryCount());
  root.remove("veskBase.properties");
  vesktest::LogCapture log;
  EXPECT_EQ(0, service.retrieveRetryCount());
  EXPECT_EQ(0, service.retrieveRetryWaitInterval());
  EXPECT_EQ(0, service.retrieveServiceUnavailableMaxWaitTime());
  EXPECT_THAT(log.texts(),
              testing::ElementsAre("vesk:[SEVERE] msg:Error retrieving retry count.",
                                   "vesk:[SEVERE] msg:Error retrieving retry wait interval.",
                                   "vesk:[SEVERE] msg:Error retrieving service unavailable max wait time."));
}

}  // namespace
