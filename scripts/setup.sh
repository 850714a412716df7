#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need, but only those that are missing,
# so a second run is quick. With --bench it also installs what the benchmarks need (the X client
# libraries with which the start-up benchmark watches the window's pixels); with --cups the print
# service with a PDF printer for scripts/check_printing.sh (neither is needed by the program or its
# tests).
set -euo pipefail
packages=(g++ cmake ninja-build qt6-base-dev qt6-translations-l10n fonts-liberation2
          fontconfig poppler-utils python3-xlrd xvfb xauth
          catdoc libgsf-bin unrtf imagemagick python3-pil clang libclang-rt-14-dev)
for option in "$@"; do
  case "$option" in
    --bench) packages+=(libx11-dev libxdamage-dev) ;;
    --cups) packages+=(cups printer-driver-cups-pdf) ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installiere: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
