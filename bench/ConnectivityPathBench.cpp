// Building a connectivity path on a warm machine (the provider file parsed once, the
// destination at a literal address) and copying it, beside the reference of one
// configuration load plus one lookup in a parsed location definition. A further pair shows
// what taking over the parsed entries saves a new location definition of the same file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Holmrak/Log.h"
#include "cmn/Config.h"
#include "common/RootDataDir.h"
#include "conn/ConnectivityPath.h"
#include "conn/DestinationEntry.h"
#include "conn/LocationDefinition.h"
#include "conn/SecurityType.h"

namespace {

// A customer proxy behind the direct LAN path, as many sites configure it.
const char* const CONNECT =
    "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=127.0.0.1\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=3128\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_1=20\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1=proxyuser\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_1=proxy-handle\n";

// A local copy the size of one region's share of a provider file.
std::string localFile() {
  std::string text =
      "<Service-Provider>Dravik</Service-Provider>\n<HTTPS-Supported>true</HTTPS-Supported>\n"
      "<Service-Provider-Connection-Information>\n<Configuration-Date>2024-05-01</Configuration-Date>\n";
  for (int i = 0; i < 24; ++i)
    text +=
        "<Service-Provider-Connection-Information-Entry><Country-Region>US</Country-Region>"
        "<State-Province>MN</State-Province><Service-Destination>Service_" +
        std::to_string(i) + "</Service-Destination><Host-Name>127.0.0." + std::to_string(1 + i % 200) +
        "</Host-Name><Port>443</Port><Supported-Transports>https</Supported-Transports>"
        "<Supported-Transports>http</Supported-Transports><URI>/services/Service_" +
        std::to_string(i) + "</URI></Service-Provider-Connection-Information-Entry>\n";
  return text + "</Service-Provider-Connection-Information>\n";
}

// What openPath holds when it builds a path: the loaded configuration, the parsed location
// definition and the resolved destination.
struct WarmMachine {
  WarmMachine() : root("", CONNECT), destination(veskl::URL("https://127.0.0.1:443/services/Service_7"), nullptr) {
    root.write("conn/serviceProviderDravikLocationDefinition.xml", localFile());
    config = std::make_unique<veskl::Config>(veskl::Config::CONNECT);
    location = std::make_unique<veskl::LocationDefinition>("", true);
    location->getServiceDestination("Service_7");
  }

  veskl::ConnectivityPath open() const {
    return veskl::ConnectivityPath(veskl::Config::SP_DRAVIK, &veskl::SecurityType::APPL_SPECIFIC, -1, 50, 0,
                                   &destination, "Service_7", false, config.get(), location.get(), nullptr);
  }

  vesktest::RootDataDir root;
  std::unique_ptr<veskl::Config> config;
  std::unique_ptr<veskl::LocationDefinition> location;
  veskl::DestinationEntry destination;
};

WarmMachine& machine() {
  static WarmMachine warm;
  return warm;
}

void BM_ReferenceConfigLoadAndLookup(benchmark::State& state) {
  WarmMachine& warm = machine();
  for (auto _ : state) {
    veskl::Config config(veskl::Config::CONNECT);
    benchmark::DoNotOptimize(config);
    benchmark::DoNotOptimize(warm.location->getServiceDestination("Service_7"));
  }
}

void BM_BuildPath(benchmark::State& state) {
  WarmMachine& warm = machine();
  for (auto _ : state) benchmark::DoNotOptimize(warm.open());
}

void BM_CopyPath(benchmark::State& state) {
  const veskl::ConnectivityPath path = machine().open();
  for (auto _ : state) {
    veskl::ConnectivityPath copy(path);
    benchmark::DoNotOptimize(copy);
  }
}

void BM_NewDefinitionLookupTakingOverTheParse(benchmark::State& state) {
  WarmMachine& warm = machine();
  for (auto _ : state) {
    veskl::LocationDefinition fresh("", true);
    fresh.adoptParse(*warm.location);
    benchmark::DoNotOptimize(fresh.getServiceDestination("Service_7"));
  }
}

void BM_NewDefinitionLookupParsingAgain(benchmark::State& state) {
  machine();
  for (auto _ : state) {
    veskl::LocationDefinition fresh("", true);
    benchmark::DoNotOptimize(fresh.getServiceDestination("Service_7"));
  }
}

}  // namespace

BENCHMARK(BM_ReferenceConfigLoadAndLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewDefinitionLookupTakingOverTheParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewDefinitionLookupParsingAgain)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  // Benchmarks measure the work, not the host's log.
  Holmrak::Log::SetMinLogLevel(0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
