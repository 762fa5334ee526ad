#!/usr/bin/env bash
# Builds the download benchmark in a Release tree (build-rel) and prints its row of the ratio
# table: one 256 MiB download over loopback, the library's driver and the curl command against
# the same sendfile server, alternated round by round. ROUNDS sets the rounds (9).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BENCH_BUILD_DIR:-build-rel}
mkdir -p "$dir"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "${BENCH_BUILD_JOBS:-6}" --target bench_HttpDownloadBench >"$dir.build.log" 2>&1 ||
  { cat "$dir.build.log"; exit 1; }
out=$("$dir/bench/bench_HttpDownloadBench" "${ROUNDS:-9}")
grep -v '^HTTP_ROW|' <<<"$out"
IFS='|' read -r _ low median peak capacity <<<"$(grep '^HTTP_ROW|' <<<"$out")"
met=NO
if awk -v m="$median" -v p="$peak" 'BEGIN { exit !(m >= 0.95 && p < 32) }'; then met=yes; fi
echo
echo "path | reference | min | median | goal | met"
echo "256 MiB download over loopback, body to /dev/null (server ${capacity} MiB/s, peak ${peak} MiB)" \
  "| curl -s -o /dev/null | ${low} | ${median} | >= 0.95 of curl's throughput, peak < 32 MiB | ${met}"
