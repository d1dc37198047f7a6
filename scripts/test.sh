#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# KV_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/.
# KV_RELEASE=1 builds the Release configuration (-O3, warnings still errors) into build-release/.
# KV_CLANG=1 builds and tests everything with clang into build-clang/.
# In the plain run, when clang is installed, the libFuzzer targets of tests/fuzz are built into
# build-fuzz/ and each runs KV_FUZZ_RUNS inputs (default 20000) from a fixed seed, so a run is the
# same every time, for at most KV_FUZZ_SECONDS (default 60); KV_FUZZ=0 leaves them out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build
flags=()
if [ "${KV_SANITIZE:-0}" = "1" ]; then build=build-asan; flags+=(-DKV_SANITIZE=ON); fi
if [ "${KV_TSAN:-0}" = "1" ]; then build=build-tsan; flags+=(-DKV_TSAN=ON); fi
if [ "${KV_RELEASE:-0}" = "1" ]; then build=build-release; flags+=(-DCMAKE_BUILD_TYPE=Release); fi
if [ "${KV_CLANG:-0}" = "1" ]; then build=build-clang; export CC=clang CXX=clang++; fi

jobs=$(nproc)
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)

if [ "$build" = "build" ] && [ "${KV_FUZZ:-1}" != "0" ] && command -v clang++ >/dev/null 2>&1; then
  seconds="${KV_FUZZ_SECONDS:-60}"
  runs="${KV_FUZZ_RUNS:-20000}"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKV_FUZZ=ON -DKV_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz_targets
  for target in build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name="$(basename "$target")"
    corpus="build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    seeds="tests/fuzz/seeds/${name#fuzz_}"
    echo "fuzz: $name, $runs inputs"
    "$target" -seed=1 -runs="$runs" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=0 "$corpus" \
      $( [ -d "$seeds" ] && echo "$seeds" ) >"build-fuzz/$name.log" 2>&1 ||
      { tail -n 60 "build-fuzz/$name.log"; echo "fuzz: $name failed (log in build-fuzz/$name.log)"; exit 1; }
  done
fi
