#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments go to the program
# (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target solitaire
exec build/app/solitaire "$@"
