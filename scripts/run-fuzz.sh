#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs them all at once, each for SECONDS
# (default 30) from its committed seeds, on a working corpus of its own that is kept between
# runs, with fuzz/dict/NAME.dict as its dictionary where there is one. Fails when a target finds
# anything; its log and the input stay in the working directory.
#   scripts/run-fuzz.sh [SECONDS [NAME...]]     e.g. scripts/run-fuzz.sh 3600 Properties Url
# FUZZ_BUILD_DIR (build-fuzz), FUZZ_WORK_DIR (<build>/work), FUZZ_BUILD_JOBS (6) change the defaults.
# FUZZ_KEEP_GOING=1 runs each target in libFuzzer's fork mode past its findings, for long runs:
# every crash, leak and time-out is kept as an input file in <work>/NAME/findings-<time>/ and counted.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-30}
shift $(($# > 0 ? 1 : 0))
dir=${FUZZ_BUILD_DIR:-build-fuzz}
work=${FUZZ_WORK_DIR:-$dir/work}

mkdir -p "$dir"
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_FUZZ=ON -DVESK_BUILD_TESTS=OFF \
  >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "${FUZZ_BUILD_JOBS:-6}" >"$dir.build.log" 2>&1 || { cat "$dir.build.log"; exit 1; }

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for target in "$dir"/fuzz/fuzz_*; do names+=("${target##*/fuzz_}"); done
fi
findings=findings-$(date +%Y%m%d-%H%M%S)
pids=()
for name in "${names[@]}"; do
  mkdir -p "$work/$name/corpus"
  options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1)
  [ -f "fuzz/dict/$name.dict" ] && options+=(-dict="$root/fuzz/dict/$name.dict")
  if [ "${FUZZ_KEEP_GOING:-0}" = 1 ]; then
    mkdir -p "$work/$name/$findings"
    options+=(-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 -artifact_prefix="$findings/")
  fi
  (cd "$work/$name" && exec "$root/$dir/fuzz/fuzz_$name" "${options[@]}" corpus "$root/fuzz/corpus/$name" >log 2>&1) &
  pids+=($!)
done
status=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  result="no finding"
  wait "${pids[$i]}" || { result="FOUND something: see $work/$name/log"; status=1; }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log" 2>/dev/null || true)
  # Fork mode reports its runs and findings in its status lines instead.
  if [ -z "$runs" ]; then runs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' "$work/$name/log" 2>/dev/null | tail -1); fi
  found=$( (ls "$work/$name/$findings" 2>/dev/null || true) | wc -l)
  if [ "$found" != 0 ]; then result="FOUND $found input(s): see $work/$name"; status=1; fi
  echo "fuzz $name: ${runs:-?} runs in ${seconds} s, $result"
done
exit $status
