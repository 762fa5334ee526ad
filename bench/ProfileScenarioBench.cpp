// Per-scenario cost of the profile context end to end over TLS on loopback: a client without
// credentials registers, gets its profile through the stored address, has its expired
// credentials refreshed, and sets contacts through a redirection (six exchanges), beside the
// same six exchanges made by a bare generated proxy (new proxy and TLS set-up each, a fixed
// header, the same server). The two alternate round by round; each round's ratio is scenario
// time over bare time. Trace filtered out.
//
//   bench_ProfileScenarioBench [rounds (9)] [scenarios per round (10)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BareProxyCall.h"
#include "BenchStats.h"
#include "Holmrak/Log.h"
#include "cmn/PlatformExtensionIfc.h"
#include "cmn/ProfileContext.h"
#include "common/LocationTestData.h"
#include "common/RootDataDir.h"
#include "common/SoapTestService.h"
#include "common/TestCertificates.h"
#include "soapProfileSoapBindingProxy.h"

namespace {

using Clock = std::chrono::steady_clock;
// Must match what script() queues: one create, two get, one refreshCredentials and two set
// answers. The bare side makes this many calls for each scenario.
const int EXCHANGES = 6;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

using vbench::median;

// An empty password leaves the credentials list empty, so that answer hands out no credentials; an
// empty uris list likewise leaves thisURI empty.
vesktest::SoapAnswer answer(std::vector<std::string> uris, const std::string& password) {
  vesktest::SoapAnswer made;
  made.content = vesktest::owned(new protocolProfile__ProfileContent());
  made.content->thisURI = std::move(uris);
  if (!password.empty()) {
    auto* credentials = new protocol__Credentials();
    credentials->username = new std::string("bench-user");
    credentials->password = new std::string(password);
    made.content->credentials.push_back(credentials);
  }
  auto* contact = new protocol__Contact();
  contact->name = new std::string("bench");
  made.content->contact.push_back(contact);
  return made;
}

// Two operations answer in two steps: get first fails with expired credentials and then succeeds,
// and set is first redirected and then accepted. The order inside each list is therefore part of
// the scenario.
void script(vesktest::SoapTestService& server) {
  auto* redirection = new protocol__Server_x002eRedirection();
  // The redirection leads back to this same server under another path, so the repeated set needs
  // no second listener.
  redirection->uri = server.url("/moved");
  server.script("create", {answer({"https://old.invalid/profile?id=7"}, "bench-pw-1")});
  server.script("get", {vesktest::SoapAnswer::faultOf(vesktest::owned<protocol__Fault>(
                            new protocol__Client_x002eAuthentication_x002eCredentialsExpired())),
                        answer({}, "")});
  server.script("refreshCredentials", {answer({}, "bench-pw-2")});
  server.script("set", {vesktest::SoapAnswer::faultOf(vesktest::owned<protocol__Fault>(redirection)), answer({}, "")});
}

// Scripts the server and writes the "unregistered" entry before the context is made, so each
// scenario starts alike whatever the one before it stored. The contact stays the caller's.
void scenario(vesktest::SoapTestService& server, protocol__Contact* mine) {
  script(server);
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely("unregistered", "YOQ");
  veskl::ProfileContext context;
  context.associateWithDefaultProfile();
  context.refresh();
  context.setContacts({mine});
}

}  // namespace

int main(int argc, char** argv) {
  // With the defaults each side makes 9 * 10 * 6 = 540 timed exchanges.
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
  const int scenarios = argc > 2 ? std::atoi(argv[2]) : 10;
  Holmrak::Log::SetMinLogLevel(0);
  Holmrak::Log::SetSink([](const Holmrak::Log::Record&) {});
  vesktest::TestCertificates certs;
  vesktest::SoapTestService server(certs.signedForLoopback());
  vesktest::RootDataDir root;
  // The server's certificate and this trust list come from the same test authority; the bare calls
  // read the same file.
  root.write("TrustList.pem", certs.caPem());
  // Retries and their waits are set to zero, to keep them out of the measured time.
  root.writeBase("CONNECTIVITY_CONFIG_DIR = " + root.connectivityDir() +
                 "\nREQUEST_TIMEOUT = 300\nRETRY_COUNT = 0\nRETRY_WAIT_INTERVAL = 0\n");
  // Written only after the server exists, because the entry carries the server's port.
  root.write("conn/serviceProviderDravikLocationDefinition.xml",
             vesktest::providerXml({vesktest::entryXml("US", "", "Profile_1", "127.0.0.1",
                                                       std::to_string(server.port()), {"https"}, "/profile")},
                                   "Dravik", true));
  // Opening a path downloads no provider file.
  root.settleProvider();
  // This contact and its name live on main's stack and are lent to every scenario, so nothing may
  // delete them.
  protocol__Contact mine;
  std::string name = "mine";
  mine.name = &name;
  // An untimed first run, which also leaves the recorded requests that the next line needs.
  scenario(server, &mine);
  // Takes a deep copy of the last request's header, because clearRequests() then drops the
  // recorded one. All bare calls share this copy until veskDestroy() below.
  protocol__Header* header = veskl::veskCreate(server.requests().back().header.get());
  server.clearRequests();
  const std::string endpoint = server.url("/profile");
  const std::string trustList = root.file("TrustList.pem");
  std::vector<double> ratios;
  // Start values in seconds, far above any real time, so the first round replaces them.
  double scenarioBest = 1e9, bareBest = 1e9;
  for (int round = 0; round < rounds; ++round) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < scenarios * EXCHANGES; ++i)
      vbench::bareCall(endpoint, trustList, header, &ProfileSoapBindingProxy::add);
    // Divides by scenarios, not by calls: 10 scenarios mean 60 calls, and 0.12 s for them gives
    // 0.012 s for six exchanges, the same unit as the scenario time.
    const double bare = seconds(start) / scenarios;
    start = Clock::now();
    // The time taken here includes scripting the server and storing the entry, not just the
    // exchanges.
    for (int i = 0; i < scenarios; ++i) scenario(server, &mine);
    const double whole = seconds(start) / scenarios;
    // Done outside both timed stretches, so that recorded requests do not pile up over the rounds.
    server.clearRequests();
    ratios.push_back(whole / bare);
    scenarioBest = std::min(scenarioBest, whole);
    bareBest = std::min(bareBest, bare);
  }
  veskl::veskDestroy(header);
  std::printf("profile scenario (register, get, refresh, get, set redirected, set) over TLS on loopback,\n");
  std::printf("%d rounds of %d scenarios, beside %d bare proxy exchanges a scenario\n", rounds, scenarios, EXCHANGES);
  std::printf("  scenario: best %.1f us; bare: best %.1f us\n", scenarioBest * 1e6, bareBest * 1e6);
  // These ratios pair times of the same round, while the best times above may come from different
  // rounds; dividing those need not give the minimum shown here.
  std::printf("  ratio scenario/bare: min %.3f, median %.3f\n", *std::min_element(ratios.begin(), ratios.end()),
              median(ratios));
  return 0;
}
