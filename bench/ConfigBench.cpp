// Load and store of a configuration file of 1,000 and 10,000 keys, next to a plain
// std::getline + hash-map read of the same file; the provider operations at 1,000, 10,000 and
// 100,000 keys, whose cost must grow with the number of keys and no faster.
#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>
#include <unordered_map>

#include "Holmrak/Log.h"
#include "cmn/Config.h"
#include "common/RootDataDir.h"

namespace {

std::string makeConnectFile(int keys) {
  std::string content;
  for (int i = 0; i < keys; ++i)
    content += "_Provider" + std::to_string(i % 50) + ".KEY_" + std::to_string(i) + " = value of key " +
               std::to_string(i) + " with some text\n";
  return content;
}

void BM_ConfigLoad(benchmark::State& state) {
  vesktest::RootDataDir root("", makeConnectFile(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    veskl::Config config(veskl::Config::CONNECT);
    benchmark::DoNotOptimize(config);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ConfigStore(benchmark::State& state) {
  vesktest::RootDataDir root("", makeConnectFile(static_cast<int>(state.range(0))));
  veskl::Config config;
  config.load(veskl::Config::CONNECT, true, true);
  int round = 0;
  for (auto _ : state) {
    config.setProperty("ROUND", std::to_string(++round));
    config.store(false);
  }
  config.unlock();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainGetlineRead(benchmark::State& state) {
  vesktest::RootDataDir root("", makeConnectFile(static_cast<int>(state.range(0))));
  const std::string path = root.file(veskl::Config::CONNECT);
  for (auto _ : state) {
    std::ifstream in(path);
    std::unordered_map<std::string, std::string> values;
    for (std::string line; std::getline(in, line);) {
      const std::size_t eq = line.find('=');
      if (eq != std::string::npos) values.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    benchmark::DoNotOptimize(values);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A loaded connectivity file of range(0) keys, one fiftieth of them the removed provider's.
class ProviderKeys {
 public:
  explicit ProviderKeys(const benchmark::State& state) : root("", makeConnectFile(static_cast<int>(state.range(0)))) {
    loaded.load(veskl::Config::CONNECT, false);
  }
  vesktest::RootDataDir root;
  veskl::Config loaded;
};

void BM_RemoveServiceProvider(benchmark::State& state) {
  ProviderKeys keys(state);
  // Copied and destroyed outside the timing: only the removal is measured.
  std::optional<veskl::Config> config;
  for (auto _ : state) {
    state.PauseTiming();
    config.reset();
    config.emplace(keys.loaded);
    state.ResumeTiming();
    config->removeServiceProvider("Provider7");
    benchmark::DoNotOptimize(*config);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ListServiceProviders(benchmark::State& state) {
  ProviderKeys keys(state);
  for (auto _ : state) benchmark::DoNotOptimize(keys.loaded.listServiceProviders());
}

void BM_ServiceProviderExists(benchmark::State& state) {
  ProviderKeys keys(state);
  for (auto _ : state) benchmark::DoNotOptimize(keys.loaded.serviceProviderExists("Provider49"));
}

}  // namespace

BENCHMARK(BM_RemoveServiceProvider)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListServiceProviders)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServiceProviderExists)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConfigLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConfigStore)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainGetlineRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Trace lines off but for SEVERE, as a host in production runs.
int main(int argc, char** argv) {
  Holmrak::Log::SetMinLogLevel(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
