// SHA-512 throughput of our own digest beside OpenSSL's EVP_sha512 on the same inputs.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

#include "cmn/Sha512.h"

namespace {

// Each benchmark builds its buffer once through input, ahead of the timed loop, and hashes the
// whole of it per iteration, so the byte rates reflect digest work and not the filling.
std::vector<unsigned char> input(size_t size) {
  std::vector<unsigned char> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 131 + 7);
  return data;
}

void ownSha512(benchmark::State& state) {
  const auto data = input(static_cast<size_t>(state.range(0)));
  unsigned char digest[64];
  Sha512 sha;
  for (auto _ : state) {
    sha.getDigest(data.data(), static_cast<int>(data.size()), digest, 64);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void openSslSha512(benchmark::State& state) {
  const auto data = input(static_cast<size_t>(state.range(0)));
  unsigned char digest[64];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha512(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

// Both registrations list the same sizes, 64 bytes, 8 KiB and 64 MiB, so the results pair up;
// ownSha512 casts the size to int, which bounds what can be added here.
BENCHMARK(ownSha512)->Arg(64)->Arg(8 << 10)->Arg(64 << 20);
BENCHMARK(openSslSha512)->Arg(64)->Arg(8 << 10)->Arg(64 << 20);
BENCHMARK_MAIN();
