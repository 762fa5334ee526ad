#!/usr/bin/env bash
# Builds the benchmarks in a Release tree (build-rel) and prints the ratio table of
# bench/run_all.py: ours and each reference alternated in one run, the download row included
# (bench/run-http.sh prints that row alone). ROUNDS sets the rounds (7; the provider file
# update takes at least 30 pairs).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BENCH_BUILD_DIR:-build-rel}
mkdir -p "$dir"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "${BENCH_BUILD_JOBS:-6}" --target bench_HttpDownloadBench bench_TransferBench \
  bench_TransferDriver bench_LocationBench bench_LocationDriver bench_ConfigBench bench_Sha512Bench bench_Sha512Driver \
  bench_ProviderFileUpdateBench bench_CheckerBench >"$dir.build.log" 2>&1 ||
  { cat "$dir.build.log"; exit 1; }
exec python3 bench/run_all.py "$dir"
