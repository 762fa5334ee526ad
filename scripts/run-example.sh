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
# A folder of its own, so that a build/ of the user's own is left as it is.
tree=build-example
cmake -S . -B $tree -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_EXAMPLES=ON \
  >$tree.configure.log 2>&1 || { cat $tree.configure.log; exit 1; }
cmake --build $tree -j "${VESK_JOBS:-$(nproc)}" --target vesk_example_host >$tree.build.log 2>&1 ||
  { cat $tree.build.log; exit 1; }
./$tree/examples/vesk_example_host "${mode[@]}" --dir example-run
