#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it under .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
# The SOAP service definition files are gSOAP's input, not ours to reflow.
git ls-files -z '*.cpp' '*.h' ':!:platform/soap/' | xargs -0 clang-format --dry-run -Werror
