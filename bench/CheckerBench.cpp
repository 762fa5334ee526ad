// A connectivity check over 20 provider-file entries on loopback, half of them closed ports,
// beside the same 20 connects made by a plain C loop in this process, in the same order. Ten
// services each have a closed entry first and a listening one second, so the check makes all 20
// connects and passes. The preparation alone and the 20 probes alone show where the check's time
// goes. "bench_CheckerBench pairs N" times N alternated pairs (a batch of checks, a batch of plain
// loops) and prints the minimum and median of the per-pair ratios as one CHECKER_ROW line.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchStats.h"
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

// One TCP connect to 127.0.0.1:port as plain C does it: a non-blocking socket, connect, a poll
// for the outcome, close. 0 when connected.
int plainConnect(int port) {
  struct sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons((uint16_t)port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int result = connect(fd, (struct sockaddr*)&address, sizeof address);
  if (result != 0 && errno == EINPROGRESS) {
    struct pollfd entry = {fd, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    result =
        poll(&entry, 1, 5000) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0 ? 0 : -1;
  }
  close(fd);
  return result;
}

int plainLoop() {
  int connected = 0;
  for (const int port : setup().ports) connected += plainConnect(port) == 0;
  return connected;
}

void BM_PlainConnects(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(plainLoop());
}

// Seconds per check and per plain loop, batch against batch, the order swapped every pair.
int runPairs(int pairs) {
  constexpr int BATCH = 10;
  veskl::ServiceChecker checker("", setup().services, "");
  const auto checks = [&] {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < BATCH; ++i)
      if (!checker.testConnectivity()) return -1.0;
    return vbench::secondsSince(start) / BATCH;
  };
  const auto loops = [&] {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < BATCH; ++i)
      if (plainLoop() != SERVICES) return -1.0;
    return vbench::secondsSince(start) / BATCH;
  };
  std::vector<double> ratios, own, plain;
  for (int pair = 0; pair < pairs; ++pair) {
    double check, loop;
    if (pair % 2 == 0) {
      loop = loops();
      check = checks();
    } else {
      check = checks();
      loop = loops();
    }
    if (check < 0 || loop < 0) {
      std::fprintf(stderr, "a check or a plain loop failed\n");
      return 1;
    }
    own.push_back(check);
    plain.push_back(loop);
    ratios.push_back(check / loop);
  }
  std::printf("CHECKER_ROW|%.3f|%.3f|%.1f|%.1f\n", vbench::minimum(ratios), vbench::median(ratios),
              vbench::median(own) * 1e6, vbench::median(plain) * 1e6);
  return 0;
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
BENCHMARK(BM_PlainConnects)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ComputeStatistics("min", minimum);

int main(int argc, char** argv) {
  // Trace lines would measure the host's log sink, not the check.
  Holmrak::Log::SetMinLogLevel(0);
  if (argc == 3 && std::strcmp(argv[1], "pairs") == 0) return runPairs(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
