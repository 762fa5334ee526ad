// The profile context end to end against the loopback SOAP test service: registration of a
// client without credentials, the rebased profile address, a refresh of expired credentials, a
// redirection, and the context's profile data as deep copies; the checks that fail before any
// connection; and one destination for concurrent first requests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cmn/Config.h"
#include "cmn/PlatformExtensionIfc.h"
#include "cmn/ProfileContext.h"
#include "cmn/Service.h"
#include "cmn/ServiceDestination.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskSoapUtil.h"
#include "common/LogCapture.h"
#include "common/SecretTrace.h"
#include "common/SoapTestService.h"
#include "common/VeskFailure.h"
#include "webservices/service/ServiceFixture.h"

using veskl::ProfileContext;
using veskl::VeskMessage;
using vesktest::SoapAnswer;

namespace {

const std::string REG_USER = "reg-user";
const std::string REG_PASSWORD = "reg-Secret-31";
const std::string NEW_PASSWORD = "reg-Renewed-32";

protocol__Credentials* credentials(const std::string& user, const std::string& password) {
  auto* made = new protocol__Credentials();
  made->username = new std::string(user);
  made->password = new std::string(password);
  return made;
}

protocol__Contact* contact(const std::string& name) {
  auto* made = new protocol__Contact();
  made->name = new std::string(name);
  return made;
}

SoapAnswer answerWith(std::vector<std::string> uris, protocol__Credentials* given,
                      std::vector<std::string> contactNames = {}) {
  SoapAnswer answer;
  answer.content = vesktest::owned(new protocolProfile__ProfileContent());
  answer.content->thisURI = std::move(uris);
  if (given != nullptr) answer.content->credentials.push_back(given);
  for (const std::string& name : contactNames) answer.content->contact.push_back(contact(name));
  answer.transactionId = "tx-answer";
  return answer;
}

template <class F>
SoapAnswer faultWith(F* fault, const std::string& text = "fault") {
  return SoapAnswer::faultOf(vesktest::owned<protocol__Fault>(fault), text);
}

std::vector<std::string> operations(const std::vector<vesktest::SoapRequest>& requests) {
  std::vector<std::string> names;
  for (const auto& request : requests) names.push_back(request.operation);
  return names;
}

class ProfileScenarioTest : public vesktest::ServiceFixture {
 protected:
  ProfileScenarioTest() : server(certs.signedForLoopback()) {
    setBase("RETRY_WAIT_INTERVAL = 0\n");
    provide({entry("Profile_1", "127.0.0.1", server.port())});
    // No usable credentials item: the first request registers.
    store()->storeSecurely("unregistered", "YOQ");
  }
  static veskl::PlatformExtensionIfc* store() { return veskl::PlatformExtensionIfc::getPlatformExtension(); }

  vesktest::SoapTestService server;
};

TEST_F(ProfileScenarioTest, RegisterGetRefreshRedirectAndSet) {
  const std::string moved = server.url("/moved");
  auto redirection = new protocol__Server_x002eRedirection();
  redirection->uri = moved;
  server.script("create", {answerWith({"https://old.invalid/profile?id=7"}, credentials(REG_USER, REG_PASSWORD))});
  server.script("get", {faultWith(new protocol__Client_x002eAuthentication_x002eCredentialsExpired()),
                        answerWith({}, nullptr, {"first"})});
  server.script("refreshCredentials", {answerWith({}, credentials(REG_USER, NEW_PASSWORD))});
  server.script("set", {faultWith(redirection, "moved"), answerWith({}, nullptr, {"second", "third"})});
  vesktest::LogCapture log;
  ProfileContext context;
  context.associateWithDefaultProfile();
  context.refresh();

  const std::vector<vesktest::SoapRequest> requests = server.requests();
  ASSERT_EQ((std::vector<std::string>{"create", "get", "refreshCredentials", "get"}), operations(requests));
  const vesktest::SoapRequest& create = requests[0];
  EXPECT_TRUE(create.validationKeyValid);
  ASSERT_TRUE(create.content && create.content->identity && create.content->identity->product);
  ASSERT_EQ(1u, create.content->contact.size());
  EXPECT_EQ("Not Provided", *create.content->contact.front()->name);
  EXPECT_EQ(server.url("/profile") + "?id=7", requests[1].targetURI());
  EXPECT_EQ(REG_USER, requests[1].username());
  EXPECT_EQ(REG_USER, requests[3].username());

  // Exactly the registration's items: credentials, product flag, the addresses and their count.
  EXPECT_EQ(0u, store()->retrieveSecurely("YOQ").find(REG_USER + "//" + NEW_PASSWORD));
  EXPECT_EQ("1", store()->retrieveSecurely("PROFILE_URIS_LENGTH"));
  EXPECT_EQ("https://old.invalid/profile?id=7", store()->retrieveSecurely("PROFILE_URI_0"));
  EXPECT_EQ("", store()->retrieveSecurely("PROFILE_URI_1"));
  EXPECT_EQ("YES", veskl::Config(veskl::Config::BASE).getProperty("PROFILE_PRODUCT_UPDATED"));

  // The answer's proxy is gone: the context holds copies of its own.
  ASSERT_EQ(1u, context.getContacts().size());
  EXPECT_EQ("first", *context.getContacts().front()->name);

  std::vector<protocol__Contact*> mine{contact("mine")};
  context.setContacts(mine);
  veskl::veskDestroy(mine.front());
  const std::vector<vesktest::SoapRequest> all = server.requests();
  ASSERT_EQ(6u, all.size());
  EXPECT_EQ("set", all[4].operation);
  EXPECT_EQ(moved, all[5].endpoint);
  EXPECT_EQ(NEW_PASSWORD, *all[5].header->credentials.front()->password);
  const std::vector<protocol__Contact*> now = context.getContacts();
  ASSERT_EQ(2u, now.size());
  EXPECT_EQ("second", *now[0]->name);
  EXPECT_EQ("third", *now[1]->name);
  EXPECT_EQ("tx-answer", context.getLastTransactionId());
  EXPECT_EQ(REG_USER, context.getEntityId());
  EXPECT_TRUE(vesktest::secretNotTraced(log, REG_PASSWORD, REG_USER));
  EXPECT_TRUE(vesktest::secretNotTraced(log, NEW_PASSWORD, REG_USER));
}

TEST_F(ProfileScenarioTest, RegistrationAnswerWithAnEmptyAddressStoresNothing) {
  server.script("create", {answerWith({"https://a.invalid/p?id=1", ""}, credentials(REG_USER, REG_PASSWORD))});
  ProfileContext context;
  context.associateWithDefaultProfile();
  EXPECT_VESK_FAILURE(context.refresh(), VeskMessage::GenParameterError, "thisURI[1] (\"\")");
  EXPECT_EQ("unregistered", store()->retrieveSecurely("YOQ"));
  EXPECT_EQ("", store()->retrieveSecurely("PROFILE_URIS_LENGTH"));
  EXPECT_EQ("", store()->retrieveSecurely("PROFILE_URI_0"));
}

TEST_F(ProfileScenarioTest, StoredItemsNotOfThisMachineRegisterAgain) {
  // The stand-in platform knows no serial number, machine type or partition id.
  struct Case {
    std::string item;
    bool registers;
    std::string user;
  } cases[] = {{"unregistered", true, REG_USER}, {"u//p", false, "u"},       {"u//p//", false, "u"},
               {"u//p//S1", true, REG_USER},     {"u////p", true, REG_USER}, {"//p", false, ""}};
  server.script("create", {answerWith({}, credentials(REG_USER, REG_PASSWORD))});
  for (const Case& c : cases) {
    server.clearRequests();
    store()->storeSecurely(c.item, "YOQ");
    veskl::Service service;
    veskl::ServiceDestination destination("", "Profile", nullptr);
    veskl::VeskOwned<protocol__Credentials> got(service.retrieveCredentials({}, &destination));
    ASSERT_NE(nullptr, got) << c.item;
    EXPECT_EQ(c.user, veskl::getStringFromPointer(got->username)) << c.item;
    EXPECT_EQ(c.registers ? "" : "dravik/qiv", veskl::getStringFromPointer(got->authority)) << c.item;
    EXPECT_EQ(c.registers ? 1u : 0u, server.requests().size()) << c.item;
  }
  veskl::VeskOwned<protocol__Credentials> key(veskl::Service::generateKey(nullptr, "2026-12-29T00:00:00.000Z"));
  ASSERT_NE(nullptr, key);
  EXPECT_EQ(64, key->validationKey->__size);
  EXPECT_EQ(nullptr, key->username);
}

TEST_F(ProfileScenarioTest, ChecksFailBeforeAnyConnection) {
  ProfileContext context;
  EXPECT_VESK_FAILURE(context.refresh(), VeskMessage::CmnIllegalState, "");
  EXPECT_VESK_FAILURE(context.getEntityId(), VeskMessage::CmnIllegalState, "");
  EXPECT_VESK_FAILURE(context.addContacts({}), VeskMessage::GenParameterError, "contacts (NULL)");
  EXPECT_VESK_FAILURE(context.addAssociations({}), VeskMessage::GenParameterError, "associations (NULL)");
  context.associateWithDefaultProfile();
  EXPECT_VESK_FAILURE(context.setContacts({}), VeskMessage::GenParameterError, "contacts (NULL)");
  EXPECT_EQ("", context.getEntityId());
  context.setServiceProviderName("");
  EXPECT_EQ("Dravik", context.getServiceProviderName());
  EXPECT_EQ(nullptr, context.getConnectivityPath());
  context.close();
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ProfileScenarioTest, LastTransactionIdIsReadWhileRequestsRun) {
  store()->storeSecurely(vesktest::USER + "//" + vesktest::PASSWORD, "YOQ");
  server.script("get", {answerWith({}, nullptr, {"c"})});
  ProfileContext context;
  context.associateWithDefaultProfile();
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) {
      const std::string id = context.getLastTransactionId();
      EXPECT_TRUE(id.empty() || id == "tx-answer") << id;
    }
  });
  for (int i = 0; i < 4; ++i) context.refresh();
  done = true;
  reader.join();
  EXPECT_EQ("tx-answer", context.getLastTransactionId());
}

TEST_F(ProfileScenarioTest, TwoThreadsMakingFirstRequestsShareOneDestination) {
  store()->storeSecurely(vesktest::USER + "//" + vesktest::PASSWORD, "YOQ");
  server.script("get", {answerWith({}, nullptr, {"c"})});
  vesktest::LogCapture log;
  // The last line of a destination's construction marks every construction.
  { veskl::ServiceDestination probe("", "Profile", nullptr); }
  std::vector<Holmrak::Log::Record> records = log.records();
  auto exit = std::find_if(records.rbegin(), records.rend(), [](const Holmrak::Log::Record& r) {
    return r.text == "vesk:[EXIT]" && r.file.find("ServiceDestination.cpp") != std::string::npos;
  });
  ASSERT_NE(records.rend(), exit);
  const Holmrak::Log::Record marker = *exit;
  log.clear();
  ProfileContext context;
  context.associateWithDefaultProfile();
  std::thread a([&] { context.refresh(); });
  std::thread b([&] { context.refresh(); });
  a.join();
  b.join();
  EXPECT_EQ(2u, server.requests().size());
  records = log.records();
  EXPECT_EQ(1, std::count_if(records.begin(), records.end(), [&](const Holmrak::Log::Record& r) {
              return r.file == marker.file && r.line == marker.line;
            }));
}

}  // namespace
