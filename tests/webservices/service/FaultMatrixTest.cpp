// What follows a failed attempt, through the call loop against the loopback SOAP test service:
// retries and moves after dropped connections, waits on service-unavailable within the budget,
// one credentials refresh a call, authentication refusals, redirections (https only, bounded),
// object-not-found and faults without detail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cmn/PlatformExtensionIfc.h"
#include "cmn/Service.h"
#include "cmn/ServiceDestination.h"
#include "cmn/TextUtil.h"
#include "cmn/VeskMessage.h"
#include "common/LogCapture.h"
#include "common/SecretTrace.h"
#include "common/SoapTestService.h"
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

const std::string NEW_PASSWORD = "pw-Renewed-88";

SoapAnswer dropped() {
  SoapAnswer answer;
  answer.dropConnection = true;
  return answer;
}

template <class F>
SoapAnswer faultWith(F* fault, const std::string& text = "fault") {
  return SoapAnswer::faultOf(vesktest::owned<protocol__Fault>(fault), text);
}

SoapAnswer unavailable(const std::string& retryAfter) {
  auto* fault = new protocol__Server_x002eServiceUnavailable();
  if (!retryAfter.empty()) fault->retryAfter = new std::string(retryAfter);
  return faultWith(fault, "busy");
}

SoapAnswer redirectTo(const std::string& uri) {
  auto* fault = new protocol__Server_x002eRedirection();
  fault->uri = uri;
  return faultWith(fault, "moved");
}

// A refresh answer: the same user with a new password.
SoapAnswer renewed(const std::string& password = NEW_PASSWORD) {
  SoapAnswer answer;
  answer.content = vesktest::owned(new protocolProfile__ProfileContent());
  auto* credentials = new protocol__Credentials();
  credentials->username = new std::string(USER);
  credentials->password = new std::string(password);
  answer.content->credentials.push_back(credentials);
  return answer;
}

std::string password(const vesktest::SoapRequest& request) {
  return request.header && !request.header->credentials.empty() && request.header->credentials.front()->password
             ? *request.header->credentials.front()->password
             : "";
}

std::vector<std::string> operations(const std::vector<vesktest::SoapRequest>& requests) {
  std::vector<std::string> names;
  for (const auto& request : requests) names.push_back(request.operation);
  return names;
}

class FaultMatrixTest : public vesktest::ServiceFixture {
 protected:
  FaultMatrixTest() : server(certs.signedForLoopback()) {}

  // The provider's profile service at server, with one stored profile address on it.
  void provideProfile(const std::string& extraBase = "") {
    setBase("RETRY_WAIT_INTERVAL = 0\n" + extraBase);
    provide({entry("Profile_1", "127.0.0.1", server.port())});
    veskl::PlatformExtensionIfc* store = veskl::PlatformExtensionIfc::getPlatformExtension();
    store->storeSecurely("1", "PROFILE_URIS_LENGTH");
    store->storeSecurely("https://old.invalid/profile?id=5", "PROFILE_URI_0");
  }

  template <class Proxy = ProfileSoapBindingProxy>
  static void get(Service& service, ServiceDestination& destination) {
    Proxy proxy;
    _protocolProfile__getRequest request;
    __protocolProfile__getResponse response;
    service.sendWebServiceRequest(&proxy, &Proxy::get, &request, response, {}, &destination);
  }
  void get(ServiceDestination& destination) { get(service, destination); }

  vesktest::SoapTestService server;
  Service service;
};

TEST_F(FaultMatrixTest, DroppedConnectionsAreRetriedThenTheCallMovesToTheSecondServer) {
  vesktest::SoapTestService second(certs.signedForLoopback());
  setBase("RETRY_COUNT = 1\nRETRY_WAIT_INTERVAL = 0\n");
  provide({entry("Profile", "127.0.0.1", server.port()), entry("Profile_1", "127.0.0.1", second.port())});
  server.script("get", {dropped()});
  ServiceDestination destination("", "Profile", nullptr);
  get(destination);
  // The first attempt and one retry at each of its two places (the host and its address).
  EXPECT_EQ(4u, server.requests().size());
  ASSERT_EQ(1u, second.requests().size());
  EXPECT_EQ(USER, second.requests().front().username());
}

TEST_F(FaultMatrixTest, ServiceUnavailableWaitsOnlyWithinTheBudget) {
  provideProfile("SERVICE_UNAVAILABLE_MAX_WAIT_TIME = 3\n");
  server.script("get", {unavailable("PT1S"), unavailable("PT1S"), unavailable("PT1S"), SoapAnswer()});
  ServiceDestination destination("", "Profile", nullptr);
  const auto start = std::chrono::steady_clock::now();
  // Two waits of a second (total 2); the third would reach the budget and moves on instead,
  // and with no place left the call ends with the provider's fault.
  EXPECT_VESK_FAILURE(get(destination), VeskMessage::CmnServiceProviderError, "busy");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(3u, server.requests().size());
  EXPECT_GE(seconds, 2.0);
  EXPECT_LT(seconds, 2.9);
}

TEST_F(FaultMatrixTest, AskedWaitsBeyondTheBudgetOrOfZeroAreNotWaited) {
  struct Case {
    std::vector<std::string> retryAfter;
    double seconds;
  } cases[] = {
      {{"PT1S", "PT2147483647S"}, 1},  // the total would pass the largest int
      {{"P300000000Y"}, 0},            // beyond an int on its own
      {{"PT0S"}, 0},
      {{""}, 0},
  };
  for (const Case& c : cases) {
    provideProfile("SERVICE_UNAVAILABLE_MAX_WAIT_TIME = 2147483647\n");
    server.clearRequests();
    std::vector<SoapAnswer> answers;
    for (const std::string& asked : c.retryAfter) answers.push_back(unavailable(asked));
    server.script("get", answers);
    ServiceDestination destination("", "Profile", nullptr);
    Service fresh;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_VESK_FAILURE(get(fresh, destination), VeskMessage::CmnServiceProviderError, "busy");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, c.seconds) << c.retryAfter.back();
    EXPECT_LT(seconds, c.seconds + 0.9) << c.retryAfter.back();
    EXPECT_EQ(c.retryAfter.size(), server.requests().size()) << c.retryAfter.back();
  }
}

TEST_F(FaultMatrixTest, ExpiredCredentialsAreRefreshedOnceAndTheNextRequestCarriesTheNewOnes) {
  provideProfile();
  server.script("get", {faultWith(new protocol__Client_x002eAuthentication_x002eCredentialsExpired()), SoapAnswer()});
  server.script("refreshCredentials", {renewed()});
  vesktest::LogCapture log;
  ServiceDestination destination("", "Profile", nullptr);
  get(destination);

  const std::vector<vesktest::SoapRequest> requests = server.requests();
  ASSERT_EQ((std::vector<std::string>{"get", "refreshCredentials", "get"}), operations(requests));
  EXPECT_EQ(PASSWORD, password(requests[1]));  // the refused credentials ask for new ones
  EXPECT_EQ(NEW_PASSWORD, password(requests[2]));
  EXPECT_EQ(USER, requests[2].username());
  const std::string item = veskl::PlatformExtensionIfc::getPlatformExtension()->retrieveSecurely("YOQ");
  EXPECT_EQ(0u, item.find(USER + "//" + NEW_PASSWORD));
  EXPECT_TRUE(vesktest::secretNotTraced(log, PASSWORD, USER));
  EXPECT_TRUE(vesktest::secretNotTraced(log, NEW_PASSWORD, USER));
}

TEST_F(FaultMatrixTest, RefreshWaitingAsAskedHoldsUpNoOtherCall) {
  provideProfile("SERVICE_UNAVAILABLE_MAX_WAIT_TIME = 100\n");
  server.script("get", {faultWith(new protocol__Client_x002eAuthentication_x002eCredentialsExpired()), SoapAnswer()});
  server.script("refreshCredentials", {unavailable("PT4S"), renewed()});
  std::thread refreshing([this] {
    ServiceDestination destination("", "Profile", nullptr);
    get(destination);
  });
  // The refresh was asked to wait: another service's call goes through meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (server.requests().size() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Service other;
  ServiceDestination destination("", "Profile", nullptr);
  get(other, destination);
  refreshing.join();

  const std::vector<vesktest::SoapRequest> requests = server.requests();
  ASSERT_EQ((std::vector<std::string>{"get", "refreshCredentials", "get", "refreshCredentials", "get"}),
            operations(requests));
  EXPECT_EQ(PASSWORD, password(requests[2]));
  EXPECT_EQ(NEW_PASSWORD, password(requests[4]));
}

TEST_F(FaultMatrixTest, ExpiredAgainOnRefreshedCredentialsIsTheAuthorityFailure) {
  provideProfile();
  server.script("get", {faultWith(new protocol__Client_x002eAuthentication_x002eCredentialsExpired())});
  server.script("refreshCredentials", {renewed()});
  ServiceDestination destination("", "Profile", nullptr);
  EXPECT_VESK_FAILURE(get(destination), VeskMessage::CmnServiceProviderAuthorityError,
                      "Client authentication exception");
  EXPECT_EQ((std::vector<std::string>{"get", "refreshCredentials", "get"}), operations(server.requests()));
}

TEST_F(FaultMatrixTest, RefreshRefusedAsExpiredWithTheStoreUnchangedIsTheAuthorityFailure) {
  provideProfile();
  auto expired = faultWith(new protocol__Client_x002eAuthentication_x002eCredentialsExpired());
  server.script("get", {expired});
  server.script("refreshCredentials", {expired});
  ServiceDestination destination("", "Profile", nullptr);
  EXPECT_VESK_FAILURE(get(destination), VeskMessage::CmnServiceProviderAuthorityError,
                      "Client authentication exception:");
  EXPECT_EQ((std::vector<std::string>{"get", "refreshCredentials"}), operations(server.requests()));
  EXPECT_EQ(USER + "//" + PASSWORD, veskl::PlatformExtensionIfc::getPlatformExtension()->retrieveSecurely("YOQ").substr(
                                        0, USER.size() + 2 + PASSWORD.size()));
}

TEST_F(FaultMatrixTest, RefusedCredentialsStillStoredEndTheCall) {
  provideProfile();
  server.script("get", {faultWith(new protocol__Client_x002eAuthentication_x002eNotAuthorized())});
  ServiceDestination destination("", "Profile", nullptr);
  EXPECT_VESK_FAILURE(get(destination), VeskMessage::CmnServiceProviderAuthorityError,
                      "Client authentication exception");
  EXPECT_EQ(1u, server.requests().size());
}

TEST_F(FaultMatrixTest, RedirectionsFollowOnlyHttpsAndAreBounded) {
  provideProfile();
  const std::string moved = server.url("/moved");
  struct Case {
    std::vector<SoapAnswer> answers;
    std::size_t requests;
    bool succeeds;
  } cases[] = {
      {{redirectTo(moved), SoapAnswer()}, 2, true},
      {{redirectTo("http://127.0.0.1:" + std::to_string(server.port()) + "/plain")}, 1, false},
      {{redirectTo(moved)}, 6, false},                                   // five followed, the sixth refused
      {{redirectTo("HTTPS" + moved.substr(5)), SoapAnswer()}, 2, true},  // the scheme in any case
  };
  for (const Case& c : cases) {
    server.clearRequests();
    server.script("get", c.answers);
    ServiceDestination destination("", "Profile", nullptr);
    Service fresh;
    if (c.succeeds) {
      get(fresh, destination);
      EXPECT_EQ(moved, veskl::toLowerAscii(server.requests().back().endpoint));
      EXPECT_EQ(moved, veskl::toLowerAscii(server.requests().back().targetURI()));
    } else {
      EXPECT_VESK_FAILURE(get(fresh, destination), VeskMessage::CmnServiceProviderError, "moved");
    }
    EXPECT_EQ(c.requests, server.requests().size());
  }
}

TEST_F(FaultMatrixTest, ObjectNotFoundAndFaultsWithoutDetailEndTheCallAtOnce) {
  provideProfile("RETRY_COUNT = 3\n");
  auto* missing = new protocol__Client_x002eObjectNotFound();
  missing->uri = {"a", "b"};
  SoapAnswer bare;
  bare.fault = true;
  bare.faultString = "bare";
  struct Case {
    SoapAnswer answer;
    int id;
    std::string text;
  } cases[] = {{faultWith(missing), VeskMessage::UpdUpdateNotFound, "a,b"},
               {bare, VeskMessage::GenOperationFailed, "bare"}};
  for (Case& c : cases) {
    for (const std::string code : {"SOAP-ENV:Server", "SOAP-ENV:Client", "protocol:Fault"}) {
      server.clearRequests();
      c.answer.faultCode = code;
      server.script("get", {c.answer});
      ServiceDestination destination("", "Profile", nullptr);
      EXPECT_VESK_FAILURE(get(destination), c.id, c.text);
      EXPECT_EQ(1u, server.requests().size()) << code;
      EXPECT_TRUE(ServiceDestination::getFailedHostnames().empty()) << code;
    }
  }
}

// Both first attempts come back before either thread handles its fault.
class MeetingProxy : public ProfileSoapBindingProxy {
 public:
  using ProfileSoapBindingProxy::get;
  int get(_protocolProfile__getRequest* request, __protocolProfile__getResponse& response) override {
    const int status = ProfileSoapBindingProxy::get(request, response);
    if (first_) {
      first_ = false;
      std::unique_lock<std::mutex> hold(mutex);
      ++arrived;
      ready.notify_all();
      ready.wait_for(hold, std::chrono::seconds(10), [] { return arrived >= 2; });
    }
    return status;
  }
  static std::mutex mutex;
  static std::condition_variable ready;
  static int arrived;

 private:
  bool first_ = true;
};
std::mutex MeetingProxy::mutex;
std::condition_variable MeetingProxy::ready;
int MeetingProxy::arrived = 0;

TEST_F(FaultMatrixTest, TwoThreadsWithExpiredCredentialsCauseOneRefresh) {
  provideProfile();
  auto expired = faultWith(new protocol__Client_x002eAuthentication_x002eCredentialsExpired());
  server.script("get", {expired, expired, SoapAnswer()});
  server.script("refreshCredentials", {renewed()});
  auto run = [this] {
    Service own;
    ServiceDestination destination("", "Profile", nullptr);
    get<MeetingProxy>(own, destination);
  };
  std::thread a(run), b(run);
  a.join();
  b.join();
  const std::vector<vesktest::SoapRequest> requests = server.requests();
  const std::vector<std::string> names = operations(requests);
  EXPECT_EQ(1, std::count(names.begin(), names.end(), "refreshCredentials"));
  EXPECT_EQ(NEW_PASSWORD, password(requests.back()));
  EXPECT_EQ(NEW_PASSWORD, password(requests[requests.size() - 2]));
}

}  // namespace
