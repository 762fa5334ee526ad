// Opening a path on a warm machine, beside the bare work an open cannot avoid: one load of the
// connectivity file, one lookup in the provider's location definition file and one resolution
// from the hosts file. Runs inside the namespace runner, so names resolve from its hosts file
// only. With the trace filtered out, the open must not build the text of its choice.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Holmrak/Log.h"
#include "cmn/Config.h"
#include "cmn/VeskUtil.h"
#include "common/LocationTestData.h"
#include "common/NamespaceRunner.h"
#include "common/RootDataDir.h"
#include "conn/ConnectivityService.h"
#include "conn/LocationDefinition.h"

namespace {

constexpr int ENTRIES = 60;

// A provider file of ENTRIES destinations, "Profile" the last of them.
std::string providerFile() {
  std::vector<std::string> entries;
  for (int i = 1; i < ENTRIES; ++i)
    entries.push_back(vesktest::entryXml("US", "", "Service_" + std::to_string(i), "host" + std::to_string(i) + ".test",
                                         "443", {"https", "http"}, "/services/S"));
  entries.push_back(vesktest::entryXml("US", "", "Profile", "single.test", "8080", {"http"}, "/services/Profile"));
  return vesktest::providerXml(entries, "Dravik", true);
}

struct Machine {
  Machine() {
    root.write("conn/serviceProviderDravikLocationDefinition.xml", providerFile());
    // Opening a path downloads no provider file.
    root.settleProvider();
  }
  vesktest::RootDataDir root;
};

void BM_OpenPath(benchmark::State& state) {
  const Machine machine;
  Holmrak::Log::SetMinLogLevel(static_cast<unsigned int>(state.range(0)));
  for (auto _ : state) {
    veskl::ConnectivityPath path = veskl::ConnectivityService::openPath("", veskl::ConnectivityService::Profile);
    benchmark::DoNotOptimize(path);
  }
  Holmrak::Log::SetMinLogLevel(0);
}

void BM_BareWork(benchmark::State& state) {
  const Machine machine;
  for (auto _ : state) {
    veskl::Config config;
    config.load(veskl::Config::CONNECT, false);
    veskl::LocationDefinition definition("", true);
    const veskl::ConnectionInfoEntry entry = definition.getServiceDestination(veskl::ConnectivityService::Profile);
    std::string address = veskl::getIPByHostName(entry.getXHostName());
    benchmark::DoNotOptimize(address);
  }
}

}  // namespace

// Host level 0 writes nothing; 4 writes every line, into a sink that drops it.
BENCHMARK(BM_OpenPath)->ArgName("hostLevel")->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWork)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  Holmrak::Log::SetMinLogLevel(0);
  Holmrak::Log::SetSink([](const Holmrak::Log::Record&) {});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::string reason;
  const int status = vesktest::runInNamespace(
      vesktest::TEST_HOSTS, [] { benchmark::RunSpecifiedBenchmarks(); }, &reason);
  if (status == vesktest::NAMESPACE_UNAVAILABLE)
    std::fprintf(stderr, "namespace runner unavailable: %s\n", reason.c_str());
  return status;
}
