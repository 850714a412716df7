#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs each of them, printing their figures.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKONTAVO_BENCH=ON >/dev/null
benches=()
for source in bench/bench_*.cpp; do
  [ -e "$source" ] || continue
  benches+=("$(basename "$source" .cpp)")
done
if [ ${#benches[@]} -eq 0 ]; then
  echo "Keine Benchmarks gefunden."
  exit 0
fi
cmake --build build/bench --target "${benches[@]}" -j "$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
status=0
for bench in "${benches[@]}"; do
  echo "== $bench"
  "build/bench/bin/$bench" || status=1
done
exit $status
