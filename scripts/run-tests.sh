#!/usr/bin/env bash
# Installs what is missing, builds the library and runs every test twice: under
# AddressSanitizer with UndefinedBehaviorSanitizer, and under ThreadSanitizer. Then runs the
# example host in both modes (under AddressSanitizer, and as the README runs it), checks the
# installed package with two small hosts, the formatting once it is enforced, and runs the
# fuzz targets briefly. An optimised tree with the tests is built too (not run): -O2 warns where
# -O0 does not, and warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs=${VESK_JOBS:-$(nproc)}  # VESK_JOBS caps the parallel builds and tests

build() {  # dir, cmake options...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug "$@" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j "$jobs"
}

mkdir -p build-asan build-tsan build-opt
build build-asan -DVESK_ASAN=ON
build build-tsan -DVESK_TSAN=ON
build build-opt -DCMAKE_BUILD_TYPE=RelWithDebInfo

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
(cd build-asan && ctest --output-on-failure -j "$jobs" --timeout 300)
(cd build-tsan && ctest --output-on-failure -j "$jobs" --timeout 300)

# The example host against its local provider, directly and through the proxy.
for mode in "" --proxy; do
  ./build-asan/examples/vesk_example_host $mode --dir build-asan/example-run >build-asan/example${mode}.log 2>&1 ||
    { cat build-asan/example${mode}.log; exit 1; }
  bash scripts/run-example.sh $mode
done

bash scripts/check-package.sh build-asan "-fsanitize=address,undefined"

# Switched on once the tree has been formatted.
if [ -e .ci/format-enforced ]; then
  bash scripts/check-format.sh
fi

# Every fuzz target for half a minute from its seeds, all at once.
FUZZ_BUILD_JOBS=$jobs bash scripts/run-fuzz.sh 30
