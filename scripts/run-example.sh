#!/usr/bin/env bash
# Installs what is missing, builds the library and the example host, and runs the host against
# a local service provider on 127.0.0.1. With --proxy everything goes through tinyproxy with
# Basic authentication. The run's files are kept in example-run/ (made anew each run). Exits
# non-zero when a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=()
case "${1:-}" in
  "") ;;
  --proxy) mode=(--proxy) ;;
  *) echo "usage: $0 [--proxy]" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh example
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_BUILD_TESTS=OFF >build.configure.log 2>&1 || { cat build.configure.log; exit 1; }
cmake --build build -j "${VESK_JOBS:-$(nproc)}" --target vesk_example_host >build.build.log 2>&1 || { cat build.build.log; exit 1; }
./build/examples/vesk_example_host "${mode[@]}" --dir example-run
