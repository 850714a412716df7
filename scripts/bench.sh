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
  if [ "$bench" = bench_startup ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    # Start-up is measured on an X server, as a user meets it; without a display on Xvfb.
    QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24' "build/bench/bin/$bench" || status=1
  else
    "build/bench/bin/$bench" || status=1
  fi
done
exit $status
