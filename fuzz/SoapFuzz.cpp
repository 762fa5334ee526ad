// Profile calls against a TLS server (verified against the test CA) that answers with the
// input: its first byte picks the call (refresh, set, add, or a registration first), the rest
// are the answers (see AnswerServer; "@PLAIN@" and "@TLS@" name a plain server and the TLS one,
// for redirects and faults that point elsewhere). Whatever the answers and faults, the call
// ends in time with the library's exception or none, the plain server never receives the
// client's user name or password, and no trace line holds the password.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AnswerServer.h"
#include "FuzzSupport.h"
#include "NetworkFuzz.h"
#include "cmn/PlatformExtensionIfc.h"
#include "cmn/ProfileContext.h"
#include "cmn/ServiceDestination.h"
#include "cmn/VeskCopy.h"
#include "cmn/VeskException.h"
#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"
#include "common/TestCertificates.h"
#include "soapH.h"

namespace {

const std::string USER = "client-user";
const std::string PASSWORD = "pw-Secret-77";
const std::string CREDENTIALS_ITEM = "YOQ";

struct Peer {
  Peer() {
    root.write("TrustList.pem", certs.caPem());
    root.settleProvider();
    root.write("conn/serviceProviderDravikLocationDefinition.xml",
               vesktest::providerXml({vesktest::entryXml("US", "", "Profile_1", "127.0.0.1", std::to_string(tls.port()),
                                                         {"https"}, "/profile")},
                                     "Dravik", true));
  }
  vesktest::TestCertificates certs;
  vesktest::RootDataDir root{
      "REQUEST_TIMEOUT = 2\nRETRY_COUNT = 1\nRETRY_WAIT_INTERVAL = 0\nPR_GET_MAX_TRIED = 2\n"
      "SERVICE_UNAVAILABLE_MAX_WAIT_TIME = 1\n",
      "PATH_ESTABLISHMENT_TIMEOUT = 2\n"};
  vesktest::AnswerServer plain;
  vesktest::AnswerServer tls{certs.signedForLoopback()};
  vesktest::LogCapture log;
};

Peer& peer() {
  static Peer made;
  return made;
}

struct ContactRelease {
  void operator()(protocol__Contact* contact) const { veskl::veskDestroy(contact); }
};

void call(uint8_t choice) {
  veskl::ProfileContext context;
  context.associateWithDefaultProfile();
  const std::unique_ptr<protocol__Contact, ContactRelease> contact(new protocol__Contact());
  contact->name = new std::string("fuzz contact");
  const std::vector<protocol__Contact*> contacts = {contact.get()};
  switch (choice % 3) {
    case 0:
      context.refresh();
      break;
    case 1:
      context.setContacts(contacts);
      break;
    default:
      context.addContacts(contacts);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::loopbackOnly();
  peer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (vesktest::holdsSecret(data, size, PASSWORD, USER)) return -1;
  // Each input starts as the first: credentials stored (or none, to register), no host failed.
  const bool registers = (data[0] & 0x80) != 0;
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely(
      registers ? "unregistered" : USER + "//" + PASSWORD, CREDENTIALS_ITEM);
  veskl::ServiceDestination::removeSuccessfulHostname("127.0.0.1");
  const std::vector<std::string> answers = vesktest::splitAnswers(
      data + 1, size - 1, {{"@PLAIN@", peer().plain.address()}, {"@TLS@", peer().tls.address()}});
  peer().log.clear();
  peer().plain.begin(answers);
  peer().tls.begin(answers);
  {
    const vesktest::CallBound bound(20, "the profile call");
    try {
      call(data[0]);
    } catch (const veskl::VeskException&) {
    }
  }
  const std::string plainReceived = peer().plain.end();
  peer().tls.end();
  vesktest::expectNoSecret("in what the plain server received:\n" + plainReceived.substr(0, 4000), plainReceived,
                           PASSWORD, USER);
  if (!registers && plainReceived.find(USER) != std::string::npos)
    vesktest::finding("the user name went to the plain server:\n" + plainReceived.substr(0, 4000));
  vesktest::expectNoSecretTraced(peer().log, PASSWORD, USER);
  return 0;
}
