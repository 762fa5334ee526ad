// Download throughput of a 256 MiB body from the loopback test server through
// HttpURLConnection::download, beside the curl command fetching the same URL.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "Holmrak/Log.h"
#include "cmn/HttpURLConnection.h"
#include "common/HttpPeer.h"
#include "common/PeerProcess.h"
#include "common/RootDataDir.h"

namespace {

constexpr long long BODY_SIZE = 256LL << 20;

struct Setup {
  vesktest::RootDataDir root;
  vesktest::HttpPeer server;
  Setup() {
    Holmrak::Log::SetMinLogLevel(0);
    vesktest::PeerResponse body;
    body.bodySize = BODY_SIZE;
    body.chunkSize = 1 << 20;
    server.route("/big", body);
  }
};

Setup& setup() {
  static Setup instance;
  return instance;
}

size_t count(char*, size_t size, size_t n, void* total) {
  *static_cast<long long*>(total) += static_cast<long long>(size * n);
  return size * n;
}

void libraryDownload(benchmark::State& state) {
  const std::string url = setup().server.url("/big");
  for (auto _ : state) {
    veskl::HttpURLConnection connection(url, false, "", false, "", 0, "", "");
    long long total = 0;
    if (connection.getResponseCode() != 200 || !connection.download(count, &total) || total != BODY_SIZE)
      state.SkipWithError("download failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BODY_SIZE);
}

void curlCommand(benchmark::State& state) {
  const std::string url = setup().server.url("/big");
  for (auto _ : state) {
    if (vesktest::runProgram({"curl", "-s", "-f", "-o", "/dev/null", url}) != 0) state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BODY_SIZE);
}

}  // namespace

BENCHMARK(libraryDownload)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(curlCommand)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
