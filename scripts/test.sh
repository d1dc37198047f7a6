#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# KV_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/.
# KV_RELEASE=1 builds the Release configuration (-O3, warnings still errors) into build-release/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build
flags=()
if [ "${KV_SANITIZE:-0}" = "1" ]; then build=build-asan; flags+=(-DKV_SANITIZE=ON); fi
if [ "${KV_TSAN:-0}" = "1" ]; then build=build-tsan; flags+=(-DKV_TSAN=ON); fi
if [ "${KV_RELEASE:-0}" = "1" ]; then build=build-release; flags+=(-DCMAKE_BUILD_TYPE=Release); fi

jobs=$(nproc)
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600
