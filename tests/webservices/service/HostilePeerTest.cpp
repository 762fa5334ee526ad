// Servers that try to take a call elsewhere or to hold it: HTTP redirects of a SOAP call to
// plain HTTP or to an untrusted server, a certificate for another host name, and a profile
// service that is gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cmn/ProfileContext.h"
#include "cmn/Service.h"
#include "cmn/ServiceDestination.h"
#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "common/ChildProcess.h"
#include "common/HttpPeer.h"
#include "common/LogCapture.h"
#include "common/SoapTestService.h"
#include "common/VeskFailure.h"
#include "soapProfileSoapBindingProxy.h"
#include "webservices/service/ServiceFixture.h"

using veskl::Service;
using veskl::ServiceDestination;
using veskl::VeskMessage;

namespace {

const std::string SSL_FAILED =
    "Error preparing web service call: SSL error, please verify that your system has a valid time and date.";

void get(Service& service, ServiceDestination& destination) {
  ProfileSoapBindingProxy proxy;
  _protocolProfile__getRequest request;
  __protocolProfile__getResponse response;
  service.sendWebServiceRequest(&proxy, &ProfileSoapBindingProxy::get, &request, response, {}, &destination);
}

class HostilePeerTest : public vesktest::ServiceFixture {
 protected:
  HostilePeerTest() { setBase("RETRY_COUNT = 2\nRETRY_WAIT_INTERVAL = 0\n"); }
};

TEST_F(HostilePeerTest, HttpRedirectsOfACallAreNotFollowed) {
  vesktest::HttpPeer plain;
  vesktest::HttpPeer untrusted(certs.selfSigned());
  struct Case {
    int status;
    std::string location;
  } cases[] = {{307, plain.url("/profile")},
               {302, plain.url("/profile")},
               {307, untrusted.url("/profile")},
               {302, untrusted.url("/profile")}};
  for (const Case& c : cases) {
    vesktest::HttpPeer redirecting(certs.signedForLoopback());
    vesktest::PeerResponse moved;
    moved.status = c.status;
    moved.headers = {{"Location", c.location}};
    redirecting.route("*", moved);
    provide({entry("Profile", "127.0.0.1", redirecting.port())});
    Service service;
    ServiceDestination destination("", "Profile", nullptr);
    EXPECT_THROW(get(service, destination), veskl::VeskException) << c.status << " " << c.location;
    // Every attempt went to a place the call was prepared for, over verified TLS: the entry's
    // host and its address, each tried once and retried twice.
    EXPECT_EQ(6u, redirecting.requests().size()) << c.status << " " << c.location;
    EXPECT_TRUE(plain.requests().empty()) << c.status << " " << c.location;
    EXPECT_TRUE(untrusted.requests().empty()) << c.status << " " << c.location;
  }
}

TEST_F(HostilePeerTest, CertificateForAnotherHostNameIsRefused) {
  vesktest::SoapTestService other(certs.wrongHost());
  provide({entry("Profile", "127.0.0.1", other.port())});
  Service service;
  ServiceDestination destination("", "Profile", nullptr);
  EXPECT_VESK_FAILURE(get(service, destination), VeskMessage::GenOperationFailed, SSL_FAILED);
  EXPECT_TRUE(other.requests().empty());
}

// The failed attempts of one profile refresh, counted in a child that must end within 60 s;
// -1 when it did not. Servers of the child are made by setUp in the child, so that no thread
// of this process is forked.
int failedAttemptsOfARefresh(const std::function<std::shared_ptr<void>()>& setUp) {
  const pid_t child = vesktest::startChild([&] {
    const std::shared_ptr<void> servers = setUp();
    vesktest::LogCapture log;
    veskl::ProfileContext context;
    context.associateWithDefaultProfile();
    try {
      context.refresh();
      return 100;
    } catch (const veskl::VeskException&) {
    }
    const std::vector<std::string> lines = log.texts();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("Remote exception from web service call") != std::string::npos;
    }));
  });
  int attempts = -1;
  if (child > 0 && !vesktest::waitForChild(child, 60, &attempts)) {
    ::kill(child, SIGKILL);
    vesktest::waitForChild(child);
  }
  return attempts;
}

TEST_F(HostilePeerTest, ProfileCallsToAServiceThatIsGoneEndWithinTheRetryBounds) {
  // Each place is tried once and retried twice on the one candidate path there is: here the two
  // places of the entry (its host, then its address).
  EXPECT_EQ(6, failedAttemptsOfARefresh([this] {
              provide({entry("Profile_1", "127.0.0.1", vesktest::refusedPort())});
              return std::shared_ptr<void>();
            }));

  // The service refuses the credentials as expired, then is gone for their refresh. Without
  // profile addresses the refresh goes where the path points: tried once and retried twice,
  // then once more so, then no candidate path is left.
  EXPECT_EQ(6, failedAttemptsOfARefresh([this] {
              auto leaving = std::make_shared<vesktest::SoapTestService>(certs.signedForLoopback());
              vesktest::SoapAnswer gone;
              gone.dropConnection = true;
              leaving->script("get", {vesktest::SoapAnswer::faultOf(vesktest::owned<protocol__Fault>(
                                         new protocol__Client_x002eAuthentication_x002eCredentialsExpired()))});
              leaving->script("refreshCredentials", {gone});
              provide({entry("Profile_1", "127.0.0.1", leaving->port())});
              return std::static_pointer_cast<void>(leaving);
            }));
}

}  // namespace
