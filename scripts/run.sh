#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target kontavo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Kein Bildschirm gefunden (DISPLAY ist nicht gesetzt)."
  echo "Das Programm ist gebaut: build/release/bin/kontavo"
  echo "Starten Sie es auf einem Desktop oder ohne Bildschirm mit:"
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' build/release/bin/kontavo"
  exit 2
fi
exec build/release/bin/kontavo
