// The trace dumps of protocol objects as golden texts, the header trace, and the service's
// small helpers: the splitter, the product string, the credentials item and the entity id.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cmn/PlatformExtensionIfc.h"
#include "cmn/Service.h"
#include "common/FakeExtension.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"
#include "common/SecretTrace.h"

using testing::ElementsAre;
using veskl::Service;

namespace {

std::string* text(const std::string& value) { return new std::string(value); }

TEST(TraceDump, NullObjectsGiveTheHeadAlone) {
  EXPECT_EQ("\n\tL: ", Service::traceAddress("L", nullptr));
  EXPECT_EQ("\n\tL: ", Service::traceCredentials("L", nullptr));
  EXPECT_EQ("\n\tL: ", Service::traceIdentity("L", nullptr));
  EXPECT_EQ("\n\tFault received: ", Service::traceFault("Fault received", nullptr));
  EXPECT_EQ("\n\tProfile contacts: \n\tContacts number: 0", Service::traceContacts("Profile contacts", {}));
  EXPECT_EQ("\n\tProfile contacts: \n\tContacts number: 1\n\tContacts[0]: ",
            Service::traceContacts("Profile contacts", {nullptr}));
  EXPECT_EQ("\n\tT: \n\tTelephones number: 1\n\tTelephones[0]: ", Service::traceTelephones("T", {nullptr}));
}

TEST(TraceDump, CredentialsShowTheTokenLengthAndNeverThePassword) {
  protocol__Credentials credentials;
  credentials.username = text("user");
  credentials.password = text("pw-Secret");
  credentials.token = text("tok-12-chars");
  credentials.customerNumber = {"c1", "c2"};
  EXPECT_EQ(
      "\n\tC: \n\tCredentials name: \n\tCredentials id: \n\tCustomer numbers number: 2\n\tCustomer number[0]: c1"
      "\n\tCustomer number[1]: c2\n\tCredentials country: \n\tCredentials username: user\n\tCredentials token: 12"
      "\n\tCredentials authority: \n\tCredentials expiration: ",
      Service::traceCredentials("C", &credentials));
  delete credentials.username;
  delete credentials.password;
  delete credentials.token;
  credentials.username = credentials.password = credentials.token = nullptr;
}

TEST(TraceDump, FaultsWithTheirOwnSpellings) {
  protocol__Fault plain;
  plain.subcode = text("sub");
  plain.description = text("desc");
  EXPECT_EQ("\n\tF: \n\tFault subcode: sub\n\tFault description: desc\n\tFault detail: ",
            Service::traceFault("F", &plain));
  veskl::veskDestroy(plain.subcode);
  veskl::veskDestroy(plain.description);
  plain.subcode = plain.description = nullptr;

  protocol__Client_x002eDataPortIncompatibility ports;
  ports.direction = {static_cast<protocol__Direction>(2)};
  protocol__FaultDetail detail;
  ports.detail = &detail;
  EXPECT_EQ(
      "\n\tF: \n\tFault subcode: \n\tFault description: \n\tFault detail: \n\tFaultDetail originator:"
      "\n\tFaultDetail transaction id:\n\tFaultDetail date time\n\tFaultDetail extended data: "
      "\n\tFaultDetail extended data number: 0\n\tFaultDetail nested fault: "
      "\n\tClientDataPortIncompatibility directions: \n\tClientDataPortIncompatibility directions number: 1"
      "\n\tDirection[0]: 2\n\tClientDataPortIncompatibility transports: "
      "\n\tClientDataPortIncompatibility authentications: ",
      Service::traceFault("F", &ports));
  ports.detail = nullptr;

  protocol__Server_x002eRedirection redirection;
  redirection.uri = "https://next/";
  redirection.term = 5;
  protocol__Client_x002eObjectNotFound notFound;
  notFound.uri = {"a", "b"};
  protocol__FaultDetail outer;
  outer.fault = &redirection;
  notFound.detail = &outer;
  EXPECT_EQ(
      "\n\tF: \n\tFault subcode: \n\tFault description: \n\tFault detail: \n\tFaultDetail originator:"
      "\n\tFaultDetail transaction id:\n\tFaultDetail date time\n\tFaultDetail extended data: "
      "\n\tFaultDetail extended data number: 0\n\tFaultDetail nested fault: \n\tFault subcode: "
      "\n\tFault description: \n\tFault detail: \n\tServerRedirection URI: https://next/"
      "\n\tServerRedirection term: 5\n\tClientObjectNotFound URIs: \n\tClientObjectNotFound URIs number: 2"
      "\n\tClientObjectNotFound URI[0]: a\n\tClientObjectNotFound URI[1]: b",
      Service::traceFault("F", &notFound));
  outer.fault = nullptr;
  notFound.detail = nullptr;
}

TEST(TraceDump, AddressAndIdentity) {
  protocol__Address address;
  EXPECT_EQ(
      "\n\tA: \n\tAddress locale dependent lines: \n\tAddress city: \n\tAddress town: \n\tAddress locality: "
      "\n\tAddress municipality: \n\tAddress state: \n\tAddress provice: \n\tAddress territory: "
      "\n\tAddress district: \n\tAddress region: \n\tAddress country: \n\tAddress postal code: "
      "\n\tAddress time zone: ",
      Service::traceAddress("A", &address));
  protocol__Identity identity;
  identity.member = {nullptr, nullptr, nullptr};
  EXPECT_EQ(
      "\n\tI: \n\tIdentity product: \n\tIdentity version: \n\tIdentity level: \n\tIdentity platform: "
      "\n\tIdentity platform version: \n\tIdentity serial number: \n\tIdentity component: "
      "\n\tIdentity system name: \n\tIdentity host name: \n\tIdentity host address: "
      "\n\tIdentity partition id: \n\tIdentity name: \n\tIdentity id: \n\tCustomer numbers number: 0"
      "\n\tIdentity country: \n\tIdentity members number: 3\n\tIdentity reference: ",
      Service::traceIdentity("I", &identity));
  identity.member.clear();
}

TEST(TraceDump, ContactWithEmptyMembers) {
  protocol__Contact contact;
  contact.email = {"a@b"};
  EXPECT_EQ(
      "\n\tP: \n\tContacts number: 1\n\tContacts[0]: \n\tContacts[0] name: \n\tContacts[0] organization: "
      "\n\tContacts[0] role: \n\tContacts[0] address: \n\tAddresses number: 0"
      "\n\tContacts[0] voice: \n\tTelephones number: 0\n\tContacts[0] pager: \n\tTelephones number: 0"
      "\n\tContacts[0] fax: \n\tTelephones number: 0\n\tContacts[0] email: \n\tEmails number: 1\n\tEmails[0]: a@b"
      "\n\tContacts[0] instant message: \n\tInstant messages number: 0\n\tContacts[0] language preference: "
      "\n\tLanguage preferences number: 0\n\tContacts[0] contact preference: \n\tContact preference number: 0",
      Service::traceContacts("P", {&contact}));
}

TEST(TraceDump, ProfileContentAndHeaderAreOneInfoLineEach) {
  vesktest::LogCapture log;
  Service::traceProfileContent("Profile get response", nullptr);
  protocolProfile__ProfileContent content;
  Service::traceProfileContent("Profile add request", &content);
  protocol__Header header;
  header.reciprocity = {protocol__Reciprocity__both, protocol__Reciprocity__response};
  Service::traceHeader("Sent", &header);
  Service::traceHeader("Sent", nullptr);
  EXPECT_THAT(log.texts(),
              ElementsAre("vesk:[INFO] msg:Profile get response: ",
                          "vesk:[INFO] msg:Profile add request: \n\tProfile authority: \n\tProfile identity: "
                          "\n\tProfile contacts: \n\tContacts number: 0\n\tAssociations number: 0",
                          "vesk:[INFO] msg:Sent: \n\tHeader target URI: \n\tHeader transaction id: "
                          "\n\tHeader sequence id: \n\tHeader date time: \n\tHeader priority: "
                          "\n\tHeader reciprocity: \n\tReciprocity number: 2\n\tReciprocity[0]: 2"
                          "\n\tReciprocity[1]: 1\n\tHeader version: \n\tVersions number: 0"
                          "\n\tHeader connection information: \n\tHeader notes: \n\tNotes number: 0"));
}

TEST(ServiceHelpers, SplitStringTable) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {{"a//b", {"a", "b"}}, {"a//b//", {"a", "b"}}, {"a////b", {"a", "", "b"}},
               {"//a", {"", "a"}},   {"abc", {"abc"}},       {"", {}}};
  for (const Case& c : cases) EXPECT_EQ(c.pieces, Service::splitString("//", c.text)) << c.text;
  // No separator to split at: the text is one piece.
  EXPECT_EQ(std::vector<std::string>{"a//b"}, Service::splitString("", "a//b"));
  EXPECT_EQ(std::vector<std::string>{}, Service::splitString("", ""));
}

TEST(ServiceHelpers, IdentityProductAndCredentialsItem) {
  vesktest::RootDataDir root;
  vesktest::FakeExtension extension;
  extension.identity = veskl::SystemIdentity("Maker", "", "", "S1", "P1", "host", "127.0.0.1");
  vesktest::ScopedExtension installed(&extension);
  vesktest::LogCapture log;
  Service service;
  EXPECT_EQ("Maker/Unkn/Unk", service.assembleProductString());
  service.storeCredentials(std::vector<std::string>{"u", "pw-Secret"});
  EXPECT_EQ("u//pw-Secret//S1", extension.retrieveSecurely("YOQ"));
  EXPECT_EQ("u", Service::retrieveEntityId());
  extension.storeSecurely("//p", "YOQ");
  EXPECT_EQ("", Service::retrieveEntityId());
  const std::vector<std::string> lines = log.texts();
  EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "vesk:[INFO] msg:Retrieved manufacturer'Maker'"));
  EXPECT_THAT(lines, testing::Contains("vesk:[INFO] msg:Serial number: 'S1'"));
  EXPECT_TRUE(vesktest::secretNotTraced(log, "pw-Secret", "u"));
  EXPECT_EQ(root.path() + "/TrustList.pem", service.getTrustListFile(""));
}

}  // namespace
