#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs each of them, printing their figures. Runs the same way
# on a desktop and without a display: every benchmark but start-up runs on Qt's offscreen platform;
# start-up is measured on an X server, the desktop's when DISPLAY is set, else on Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --bench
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
status=0
for bench in "${benches[@]}"; do
  echo "== $bench"
  if [ "$bench" = bench_startup ]; then
    if [ -n "${DISPLAY:-}" ]; then
      "build/bench/bin/$bench" || status=1
    else
      xvfb-run -a -s '-screen 0 1280x1024x24' "build/bench/bin/$bench" || status=1
    fi
  else
    QT_QPA_PLATFORM=offscreen "build/bench/bin/$bench" || status=1
  fi
done
exit $status
