#!/usr/bin/env bash
# Prints on a real print queue and reads the result back: installs CUPS with its PDF printer when
# missing (setup.sh --cups), starts the print service when it is not running, adds the queue
# "KontavoPDF", prints the invoice page, the line items and a job of upright and landscape pages
# from the program's code and compares
# the printed PDFs with the program's own PDF export of the same pages (page count, paper size and
# the rendered pages). Needs root for CUPS; CI does not run it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --cups
queue=KontavoPDF

started_cupsd=""
running() { lpstat -r 2>/dev/null | grep -q "is running"; }
if ! running; then
  cupsd -f >/dev/null 2>&1 &
  started_cupsd=$!
  for _ in $(seq 1 50); do running && break; sleep 0.2; done
fi
stop_cupsd() {
  if [ -n "$started_cupsd" ]; then kill "$started_cupsd" 2>/dev/null || true; fi
}
trap stop_cupsd EXIT
running || { echo "Der Druckdienst startet nicht"; exit 1; }

if ! lpstat -p "$queue" >/dev/null 2>&1; then
  lpadmin -p "$queue" -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E
fi
cupsenable "$queue"
cupsaccept "$queue"

# Where the PDF printer puts its files ("Out" in cups-pdf.conf, ${HOME} standing for the user's home).
outdir=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf | tail -1)
outdir=${outdir:-'${HOME}/PDF'}
outdir=${outdir//'${HOME}'/$(getent passwd "$(id -un)" | cut -d: -f6)}
mkdir -p "$outdir"
before=$(mktemp)
ls -1 "$outdir" > "$before" 2>/dev/null || true

cmake -S . -B build/debug-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKONTAVO_SANITIZE=ON >/dev/null
cmake --build build/debug-asan --target tst_cupsprint -j 3 >/dev/null
ref=$(mktemp -d)
log=$(QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 KONTAVO_CUPS_PRINTER=$queue KONTAVO_CUPS_OUT=$ref \
      build/debug-asan/bin/tst_cupsprint)
echo "$log" | grep -E "PASS|FAIL|SKIP" || true
echo "$log" | grep -q "^PASS   : TestCupsPrint::printInvoiceAndLineItems" || { echo "Druckprogramm fehlgeschlagen"; exit 1; }
lvpages=$(echo "$log" | sed -n 's/^lv-pages \([0-9]\+\)$/\1/p')

# Wait for the two jobs to leave the queue and their files to appear.
for _ in $(seq 1 150); do
  [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] && [ "$(ls -1 "$outdir" | grep -cvxFf "$before" || true)" -ge 3 ] && break
  sleep 0.2
done
mapfile -t printed < <(ls -1tr "$outdir" | grep -vxFf "$before" | grep -i '\.pdf$' || true)
sleep 2 # a cancelled job that reached the queue after all would show up now
mapfile -t printed < <(ls -1tr "$outdir" | grep -vxFf "$before" | grep -i '\.pdf$' || true)
if [ ${#printed[@]} -ne 3 ]; then
  echo "Erwartet: drei PDF-Dateien in $outdir (der abgebrochene Auftrag keine), gefunden: ${#printed[@]}"
  exit 1
fi

status=0
check() { # printed-file reference-file expected-pages
  local file="$outdir/$1" pages size
  pages=$(pdfinfo "$file" 2>/dev/null | sed -n 's/^Pages:[[:space:]]*//p')
  size=$(pdfinfo "$file" 2>/dev/null | sed -n 's/^Page size:[[:space:]]*//p')
  echo "$1: $pages Seite(n), $size"
  [ "$pages" = "$3" ] || { echo "  erwartet: $3 Seite(n)"; status=1; }
  echo "$size" | grep -q "(A4)" || { echo "  erwartet: A4"; status=1; }
  # A landscape page comes out of the printer turned onto upright paper, as real paper runs.
  local lie_own
  lie_own=($(pdfinfo -f 1 -l "$3" "$ref/$2" 2>/dev/null | awk '/^Page +[0-9]+ size:/ { print ($4 > $6) ? "quer" : "hoch" }'))
  for p in $(seq 1 "$3"); do
    pdftoppm -q -r 40 -gray -f "$p" -l "$p" -singlefile "$file" "$ref/printed"
    pdftoppm -q -r 40 -gray -f "$p" -l "$p" -singlefile "$ref/$2" "$ref/own"
    # The printed file draws its text as outlines and may lose light fills: compare the black and
    # white of both, and where the ink lies on the page (within 2 pixels, about 1.3 mm).
    convert "$ref/printed.pgm" -threshold 50% "$ref/printed.pgm"
    convert "$ref/own.pgm" -threshold 50% "$ref/own.pgm"
    convert "$ref/own.pgm" -blur 0x1.5 "$ref/own_soft.pgm"
    local turns="0" diff="" box_printed="" box_own turn d
    [ "${lie_own[$((p - 1))]}" = "quer" ] && turns="0 90 270"
    for turn in $turns; do
      convert "$ref/printed.pgm" -rotate "$turn" "$ref/turned.pgm"
      convert "$ref/turned.pgm" -blur 0x1.5 "$ref/printed_soft.pgm"
      [ "$(identify -format %wx%h "$ref/turned.pgm")" = "$(identify -format %wx%h "$ref/own.pgm")" ] || continue
      d=$( (compare -metric RMSE "$ref/printed_soft.pgm" "$ref/own_soft.pgm" null: 2>&1 || true) | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
      if [ -z "$diff" ] || awk -v a="$d" -v b="$diff" 'BEGIN { exit !(a < b) }'; then
        diff=$d
        box_printed=$(convert "$ref/turned.pgm" -format "%@" info:)
      fi
    done
    box_own=$(convert "$ref/own.pgm" -format "%@" info:)
    echo "  Seite $p (${lie_own[$((p - 1))]}): Abweichung zur eigenen PDF-Datei ${diff:-?}, Druckbereich $box_printed / $box_own"
    [ -n "$diff" ] && awk -v d="$diff" 'BEGIN { exit !(d < 0.03) }' || { echo "  zu verschieden"; status=1; }
    awk -v a="$box_printed" -v b="$box_own" 'BEGIN {
      split(a, x, /[x+]/); split(b, y, /[x+]/)
      for (i = 1; i <= 4; i++) if (x[i] - y[i] > 2 || y[i] - x[i] > 2) exit 1 }' \
      || { echo "  der Druckbereich liegt anders"; status=1; }
  done
}
check "${printed[0]}" rechnung.pdf 1
check "${printed[1]}" lv.pdf "$lvpages"
check "${printed[2]}" gemischt.pdf 2
rm -rf "$ref" "$before"
if [ $status -eq 0 ]; then echo "Druckprüfung bestanden"; else echo "Druckprüfung fehlgeschlagen"; fi
exit $status
