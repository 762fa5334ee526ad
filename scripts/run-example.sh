#!/usr/bin/env bash
# Installs what is missing, builds the library and runs the example host against a fresh
# root data directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh example
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_BUILD_TESTS=OFF >build.configure.log 2>&1 || { cat build.configure.log; exit 1; }
cmake --build build -j "$(nproc)" --target vesk_example_host biosinfo
data=$(mktemp -d /tmp/vesk-example-XXXXXX)
trap 'rm -rf "$data"' EXIT
./build/examples/vesk_example_host "$data"
