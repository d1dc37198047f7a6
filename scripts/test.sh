#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# KV_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build
flags=()
if [ "${KV_SANITIZE:-0}" = "1" ]; then build=build-asan; flags+=(-DKV_SANITIZE=ON); fi
if [ "${KV_TSAN:-0}" = "1" ]; then build=build-tsan; flags+=(-DKV_TSAN=ON); fi

jobs=$(nproc)
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600
