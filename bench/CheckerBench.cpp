// A connectivity check over 20 provider-file entries on loopback, half of them closed ports,
// beside one `nc -z` run probing the same 20 ports in the same order. Ten services each have a
// closed entry first and a listening one second, so the check makes all 20 connects and passes.
// The preparation alone and the 20 probes alone show where the check's time goes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Holmrak/Log.h"
#include "common/LocationTestData.h"
#include "common/PeerProcess.h"
#include "common/RootDataDir.h"
#include "common/ScriptedProxy.h"
#include "conn/ReachabilityProbe.h"
#include "conn/ServiceChecker.h"

namespace {

constexpr int SERVICES = 10;

struct Setup {
  Setup() {
    std::vector<std::string> entries;
    for (int i = 0; i < SERVICES; ++i) {
      listeners.push_back(std::make_unique<vesktest::ScriptedProxy>());
      const std::string service = "Svc_0" + std::to_string(i);
      services.push_back(service);
      const int closed = vesktest::freeLoopbackPort();
      const int open = listeners.back()->port();
      ports.push_back(closed);
      ports.push_back(open);
      entries.push_back(vesktest::entryXml("US", "", service + "_a", "127.0.0.1", std::to_string(closed), {"https"}));
      entries.push_back(vesktest::entryXml("US", "", service + "_b", "127.0.0.1", std::to_string(open), {"https"}));
    }
    root.write("conn/serviceProviderDravikLocationDefinition.xml", vesktest::providerXml(entries));
    root.settleProvider();
  }

  vesktest::RootDataDir root;
  std::vector<std::unique_ptr<vesktest::ScriptedProxy>> listeners;
  std::vector<std::string> services;
  std::vector<int> ports;
};

Setup& setup() {
  static Setup instance;
  return instance;
}

void BM_ServiceCheck(benchmark::State& state) {
  veskl::ServiceChecker checker("", setup().services, "");
  for (auto _ : state) {
    if (!checker.testConnectivity()) {
      state.SkipWithError("the check failed");
      break;
    }
  }
}

// The preparation alone: the provider file read, the candidates chosen.
void BM_PrepareOnly(benchmark::State& state) {
  veskl::ServiceChecker checker("", setup().services, "");
  for (auto _ : state) checker.prepareConnectivity();
}

// The 20 probes alone, in the same order.
void BM_ProbesOnly(benchmark::State& state) {
  const std::chrono::milliseconds limit = veskl::probeTimeLimit();
  for (auto _ : state)
    for (const int port : setup().ports) benchmark::DoNotOptimize(veskl::testSockConnect("127.0.0.1", port, "", limit));
}

void BM_NcZ(benchmark::State& state) {
  std::vector<std::string> argv = {"nc", "-z", "127.0.0.1"};
  for (const int port : setup().ports) argv.push_back(std::to_string(port));
  for (auto _ : state) {
    if (vesktest::runProgram(argv) < 0) {
      state.SkipWithError("nc is not available");
      break;
    }
  }
}

double minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

}  // namespace

BENCHMARK(BM_ServiceCheck)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ComputeStatistics("min", minimum);
BENCHMARK(BM_PrepareOnly)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ComputeStatistics("min", minimum);
BENCHMARK(BM_ProbesOnly)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ComputeStatistics("min", minimum);
BENCHMARK(BM_NcZ)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(10)->ComputeStatistics("min", minimum);

int main(int argc, char** argv) {
  // Trace lines would measure the host's log sink, not the check.
  Holmrak::Log::SetMinLogLevel(0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
