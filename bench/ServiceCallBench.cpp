// Per-call cost of a profile get through the service's call loop over TLS on loopback, beside
// a bare generated proxy calling the same server the same way: a new proxy per call, TLS set
// up with the same trust list, the same header. The two alternate round by round; each round's
// ratio is loop time over bare time. With the trace filtered out (host level 0) the loop must
// build no trace text. Then the failover time of a call that finds no place: against a refused
// port and against a silent listener, at a one-second time-out.
//
//   bench_ServiceCallBench [rounds (9)] [calls per round (40)]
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
#include "cmn/Service.h"
#include "cmn/ServiceDestination.h"
#include "cmn/VeskException.h"
#include "common/LocationTestData.h"
#include "common/RootDataDir.h"
#include "common/SoapTestService.h"
#include "common/TestCertificates.h"
#include "soapProfileSoapBindingProxy.h"
#include "webservices/service/ServiceFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void provide(const vesktest::RootDataDir& root, int port, int timeout, int retries) {
  root.writeBase("CONNECTIVITY_CONFIG_DIR = " + root.connectivityDir() +
                 "\nREQUEST_TIMEOUT = " + std::to_string(timeout) + "\nRETRY_COUNT = " + std::to_string(retries) +
                 "\nRETRY_WAIT_INTERVAL = 0\n");
  root.write("conn/serviceProviderDravikLocationDefinition.xml",
             vesktest::providerXml(
                 {vesktest::entryXml("US", "", "Profile", "127.0.0.1", std::to_string(port), {"https"}, "/profile")},
                 "Dravik", true));
  // Opening a path downloads no provider file.
  root.settleProvider();
}

void loopCall(veskl::Service& service, veskl::ServiceDestination& destination) {
  ProfileSoapBindingProxy proxy;
  _protocolProfile__getRequest request;
  __protocolProfile__getResponse response;
  service.sendWebServiceRequest(&proxy, &ProfileSoapBindingProxy::get, &request, response, {}, &destination);
}

using vbench::median;

void compareCalls(int rounds, int calls) {
  vesktest::TestCertificates certs;
  vesktest::SoapTestService server(certs.signedForLoopback());
  vesktest::RootDataDir root;
  root.write("TrustList.pem", certs.caPem());
  provide(root, server.port(), 300, 0);
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely(vesktest::USER + "//" + vesktest::PASSWORD, "YOQ");
  veskl::Service service;
  veskl::ServiceDestination destination("", "Profile", nullptr);
  loopCall(service, destination);
  const std::vector<vesktest::SoapRequest> sent = server.requests();
  protocol__Header* header = veskl::veskCreate(sent.back().header.get());
  const std::string endpoint = server.url("/profile");
  const std::string trustList = root.file("TrustList.pem");
  std::vector<double> ratios;
  double loopBest = 1e9, bareBest = 1e9;
  for (int round = 0; round < rounds; ++round) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < calls; ++i) vbench::bareCall(endpoint, trustList, header, &ProfileSoapBindingProxy::get);
    const double bare = seconds(start) / calls;
    start = Clock::now();
    for (int i = 0; i < calls; ++i) loopCall(service, destination);
    const double loop = seconds(start) / calls;
    ratios.push_back(loop / bare);
    loopBest = std::min(loopBest, loop);
    bareBest = std::min(bareBest, bare);
  }
  veskl::veskDestroy(header);
  std::printf("profile get over TLS on loopback, %d rounds of %d calls each\n", rounds, calls);
  std::printf("  call loop: best %.1f us/call; bare proxy: best %.1f us/call\n", loopBest * 1e6, bareBest * 1e6);
  std::printf("  ratio loop/bare: min %.3f, median %.3f (goal <= 1.2)\n",
              *std::min_element(ratios.begin(), ratios.end()), median(ratios));
}

// A call whose every place fails the same way, until the loop gives up.
double failover(int port, int timeout, int retries) {
  vesktest::RootDataDir root;
  vesktest::TestCertificates certs;
  root.write("TrustList.pem", certs.caPem());
  provide(root, port, timeout, retries);
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely("u//p", "YOQ");
  veskl::Service service;
  veskl::ServiceDestination destination("", "Profile", nullptr);
  const Clock::time_point start = Clock::now();
  try {
    loopCall(service, destination);
  } catch (const veskl::VeskException&) {
  }
  const double elapsed = seconds(start);
  std::printf("  %zu destinations, RETRY_COUNT %d, REQUEST_TIMEOUT %d s: %.3f s\n",
              destination.getDestinations().size(), retries, timeout, elapsed);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
  const int calls = argc > 2 ? std::atoi(argv[2]) : 40;
  Holmrak::Log::SetMinLogLevel(0);
  Holmrak::Log::SetSink([](const Holmrak::Log::Record&) { std::abort(); });
  compareCalls(rounds, calls);
  Holmrak::Log::SetSink([](const Holmrak::Log::Record&) {});
  std::printf("failover until no place is left (attempts x destinations x time-out):\n");
  std::printf(" refused port:\n");
  failover(vesktest::refusedPort(), 1, 1);
  std::printf(" silent listener:\n");
  vesktest::SilentListener silent;
  failover(silent.port(), 1, 0);
  failover(silent.port(), 1, 1);
  return 0;
}
