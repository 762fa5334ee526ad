#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <type_traits>

#include "cmn/VeskCopy.h"
#include "cmn/VeskSoapUtil.h"
#include "common/SoapTestService.h"
#include "common/TestCertificates.h"
#include "soapProfileSoapBindingProxy.h"

namespace {

using vesktest::owned;
using vesktest::SoapAnswer;
using vesktest::SoapTestService;

class SoapServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { certs_ = new vesktest::TestCertificates(); }
  static void TearDownTestSuite() {
    delete certs_;
    certs_ = nullptr;
  }

  std::unique_ptr<ProfileSoapBindingProxy> trustingProxy() {
    auto proxy = std::make_unique<ProfileSoapBindingProxy>();
    vesktest::trustOnly(proxy.get(), certs_->caFile());
    return proxy;
  }

  // A request header as the library sends one: a date, credentials and a version item.
  static protocol__Header* requestHeader(ProfileSoapBindingProxy& proxy) {
    auto* header = soap_new_protocol__Header(&proxy);
    header->dateTime = soap_new_std__string(&proxy);
    *header->dateTime = "2026-12-29T10:00:00.000Z";
    header->credentials.push_back(soap_new_protocol__Credentials(&proxy));
    header->credentials[0]->username = soap_new_std__string(&proxy);
    *header->credentials[0]->username = "user-1";
    header->version.push_back(soap_new_protocol__Version(&proxy));
    header->version[0]->item = soap_new_std__string(&proxy);
    *header->version[0]->item = "veskClientVersion";
    header->version[0]->value = soap_new_std__string(&proxy);
    *header->version[0]->value = "1.0501";
    return header;
  }

  static int get(ProfileSoapBindingProxy& proxy, const std::string& url, __protocolProfile__getResponse& response) {
    _protocolProfile__getRequest request;
    return proxy.get(url.c_str(), nullptr, &request, response);
  }

  static vesktest::TestCertificates* certs_;
};

vesktest::TestCertificates* SoapServiceTest::certs_ = nullptr;

TEST_F(SoapServiceTest, ProxyGetsTheScriptedAnswerOverTls) {
  SoapTestService service(certs_->signedForLoopback());
  SoapAnswer answer;
  answer.content = owned(new protocolProfile__ProfileContent());
  answer.content->thisURI = {"https://127.0.0.1:1/a", "https://127.0.0.1:1/b"};
  answer.content->contact.push_back(new protocol__Contact());
  answer.content->contact[0]->name = new std::string("Jo");
  answer.transactionId = "tx-1";
  service.script("get", {answer});

  auto proxy = trustingProxy();
  proxy->soap_header(requestHeader(*proxy));
  __protocolProfile__getResponse response;
  ASSERT_EQ(SOAP_OK, get(*proxy, service.url("/profile/get"), response));
  ASSERT_NE(nullptr, response.protocolProfile__getResponse);
  EXPECT_EQ(answer.content->thisURI, response.protocolProfile__getResponse->thisURI);
  ASSERT_EQ(1u, response.protocolProfile__getResponse->contact.size());
  EXPECT_EQ("Jo", *response.protocolProfile__getResponse->contact[0]->name);
  EXPECT_EQ("tx-1", veskl::getTransactionID(proxy.get()));

  const std::vector<vesktest::SoapRequest> seen = service.requests();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("get", seen[0].operation);
  EXPECT_EQ("/profile/get", seen[0].path);
  EXPECT_EQ(service.url("/profile/get"), seen[0].endpoint);
  EXPECT_EQ("urn:vesk:protocol:profile#get", seen[0].soapAction);
  EXPECT_EQ("user-1", seen[0].username());
  EXPECT_EQ("2026-12-29T10:00:00.000Z", seen[0].dateTime());
  EXPECT_EQ("1.0501", seen[0].version("veskClientVersion"));
  EXPECT_NE(std::string::npos, seen[0].body.find("getRequest")) << seen[0].body;
  EXPECT_NE(std::string::npos, seen[0].body.find("user-1"));
}

TEST(GeneratedProxy, IsTheSoapContextAndNamesTheProtocolVersion) {
  static_assert(std::is_base_of_v<soap, ProfileSoapBindingProxy>, "the proxy derives from the SOAP context");
  ProfileSoapBindingProxy proxy;
  EXPECT_STREQ("3.2", soap_protocol__ProtocolWsdlVersion2s(&proxy, static_cast<protocol__ProtocolWsdlVersion>(0)));
}

TEST_F(SoapServiceTest, RequestContentIsLoggedAndUnscriptedOperationsAnswerEmpty) {
  SoapTestService service;
  auto proxy = std::make_unique<ProfileSoapBindingProxy>();
  protocolProfile__ProfileContent content;
  auto* contact = new protocol__Contact();
  contact->email = {"jo@example.invalid"};
  content.contact.push_back(contact);
  __protocolProfile__addResponse response;
  ASSERT_EQ("http://127.0.0.1:" + std::to_string(service.port()) + "/p", service.url("/p"));
  ASSERT_EQ(SOAP_OK, proxy->add(service.url("/p").c_str(), nullptr, &content, response));
  EXPECT_EQ(nullptr, response.protocolProfile__addResponse);
  veskl::veskDestroy(contact);
  content.contact.clear();

  const std::vector<vesktest::SoapRequest> seen = service.requests();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("add", seen[0].operation);
  EXPECT_EQ(nullptr, seen[0].header);
  ASSERT_TRUE(seen[0].content);
  ASSERT_EQ(1u, seen[0].content->contact.size());
  EXPECT_EQ(std::vector<std::string>{"jo@example.invalid"}, seen[0].content->contact[0]->email);
}

TEST_F(SoapServiceTest, FaultCarriesItsTypedDetailMember) {
  SoapTestService service(certs_->signedForLoopback());
  auto* redirection = new protocol__Server_x002eRedirection();
  redirection->uri = "https://127.0.0.1:2/elsewhere";
  redirection->term = 3;
  redirection->description = new std::string("moved");
  SoapAnswer fault = SoapAnswer::faultOf(owned<protocol__Fault>(redirection), "go away");
  SoapAnswer client = fault;
  client.faultCode = "SOAP-ENV:Client";
  SoapAnswer other = fault;
  other.faultCode = "protocol:Fault";
  service.script("get", {client, other, fault, SoapAnswer()});

  auto proxy = trustingProxy();
  __protocolProfile__getResponse response;
  EXPECT_EQ(SOAP_CLI_FAULT, get(*proxy, service.url("/"), response));
  EXPECT_EQ(SOAP_FAULT, get(*proxy, service.url("/"), response));
  ASSERT_EQ(SOAP_SVR_FAULT, get(*proxy, service.url("/"), response));
  ASSERT_NE(nullptr, proxy->fault);
  EXPECT_STREQ("go away", proxy->fault->faultstring);
  const protocol__Fault* received = veskl::ExtractFault(proxy->fault);
  ASSERT_NE(nullptr, received);
  ASSERT_EQ(SOAP_TYPE_protocol__Server_x002eRedirection, received->soap_type());
  const auto& typed = static_cast<const protocol__Server_x002eRedirection&>(*received);
  EXPECT_EQ("https://127.0.0.1:2/elsewhere", typed.uri);
  EXPECT_EQ(3, typed.term);
  ASSERT_NE(nullptr, typed.description);
  EXPECT_EQ("moved", *typed.description);

  // The script's last answer holds for every later request.
  EXPECT_EQ(SOAP_OK, get(*proxy, service.url("/"), response));
  EXPECT_EQ(SOAP_OK, get(*proxy, service.url("/"), response));
  EXPECT_EQ(5u, service.requests().size());
}

TEST_F(SoapServiceTest, UntrustedServerCertificatesAreRefused) {
  for (const vesktest::TlsIdentity& identity : {certs_->selfSigned(), certs_->wrongHost()}) {
    SoapTestService service(identity);
    auto proxy = trustingProxy();
    __protocolProfile__getResponse response;
    EXPECT_EQ(SOAP_SSL_ERROR, get(*proxy, service.url("/"), response)) << identity.certificateFile;
    EXPECT_TRUE(service.requests().empty());
  }
}

// Connects to the service and ends the connection with a reset after sending some bytes.
void resetAfter(int port, const std::string& bytes) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
  if (!bytes.empty()) {
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()), send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL));
  }
  const linger reset{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  close(fd);
}

TEST_F(SoapServiceTest, ServiceSurvivesClientsThatResetMidRequest) {
  SoapTestService service(certs_->signedForLoopback());
  resetAfter(service.port(), "");
  resetAfter(service.port(), std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11));

  // A client that sends its whole request and resets while the answer is on its way.
  SoapAnswer late;
  late.delaySeconds = 0.3;
  late.content = owned(new protocolProfile__ProfileContent());
  late.content->thisURI.assign(2000, std::string(100, 'u'));
  service.script("get", {late, SoapAnswer()});
  {
    auto leaving = trustingProxy();
    _protocolProfile__getRequest request;
    ASSERT_EQ(SOAP_OK, leaving->send_get(service.url("/").c_str(), nullptr, &request));
    const linger reset{1, 0};
    setsockopt(leaving->socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    leaving->soap_force_close_socket();
  }

  auto proxy = trustingProxy();
  __protocolProfile__getResponse response;
  EXPECT_EQ(SOAP_OK, get(*proxy, service.url("/after"), response));
  const std::vector<vesktest::SoapRequest> seen = service.requests();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ("/after", seen.back().path);
}

}  // namespace
