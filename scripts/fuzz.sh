#!/usr/bin/env bash
# Fuzzes the program's readers with libFuzzer (clang), each harness of fuzz/ on its corpus.
#
#   scripts/fuzz.sh [minutes] [harness ...]   run each harness for minutes (default 10); new inputs
#                                              go to build/fuzz/corpus/<reader>, findings to
#                                              build/fuzz/findings/
#   scripts/fuzz.sh --smoke                    a few seconds each on the committed corpus (CI)
#
# A finding stops the run with a non-zero exit; reproduce it with build/fuzz/bin/fuzz_<reader>
# <finding file>, then add the file to fuzz/corpus/<reader> once the reader is mended.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipped (the corpus still runs as CTest smoke tests)."
  exit 0
fi

seconds=600
smoke=0
if [[ "${1:-}" == "--smoke" ]]; then
  smoke=1
  seconds=3
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$(( $1 * 60 ))
  shift
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
mkdir -p build/fuzz
if ! { cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
         -DKONTAVO_FUZZ=ON "${launcher[@]}" &&
       cmake --build build/fuzz -j "${FUZZ_JOBS:-$(nproc)}" --target fuzz_all; } >build/fuzz/build.log 2>&1; then
  tail -n 40 build/fuzz/build.log
  echo "fuzz: the clang build failed, see build/fuzz/build.log"
  exit 1
fi

harnesses=("$@")
if [[ ${#harnesses[@]} -eq 0 ]]; then
  for source in fuzz/fuzz_*.cpp; do
    harnesses+=("$(basename "$source" .cpp)")
  done
fi

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
mkdir -p build/fuzz/findings
status=0
for harness in "${harnesses[@]}"; do
  reader=${harness#fuzz_}
  work=build/fuzz/corpus/$reader
  [[ $smoke -eq 1 ]] && work=$(mktemp -d)
  mkdir -p "$work"
  echo "fuzz: $harness for ${seconds}s"
  if ! build/fuzz/bin/"$harness" "$work" "fuzz/corpus/$reader" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=2048 -artifact_prefix="build/fuzz/findings/$reader-" -print_final_stats=0 \
      >"build/fuzz/$harness.log" 2>&1; then
    echo "fuzz: $harness found a fault, see build/fuzz/$harness.log and build/fuzz/findings/"
    tail -n 30 "build/fuzz/$harness.log"
    status=1
  fi
  [[ $smoke -eq 1 ]] && rm -rf "$work"
done
exit $status
