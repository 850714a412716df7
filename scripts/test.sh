#!/usr/bin/env bash
# Installs what is missing, builds a Debug configuration with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test (the fuzz corpus too, once per input); then,
# where clang is installed, fuzzes every reader for a few seconds (scripts/fuzz.sh --smoke).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/debug-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKONTAVO_SANITIZE=ON >/dev/null
cmake --build build/debug-asan -j "$(nproc)"
cd build/debug-asan
ctest --output-on-failure -j "$(nproc)"
cd ../..
bash scripts/fuzz.sh --smoke
