#!/bin/bash
# Times whole conversions by tessaro against LibreOffice's headless converter on the same
# files, median of five runs each after one warm-up run, and prints the ratios with tessaro's
# peak memory and PDF size. LibreOffice is only a baseline here: install it for the measurement
# (apt-get install libreoffice-writer-nogui).
#
#   scripts/compare-office.sh build/tessaro [FILE.docx...]
#
# Without files it times the standard set: samples/hello.docx (one page); the GPL as a 16-page
# text document (made by scripts/text-docx.py); a one-page document holding a 1 MB JPEG; and a
# batch of the 50 one-to-three-page corpus documents listed in compare-office-batch.txt,
# converted by one tessaro call with -workers 8 against one soffice call for all 50. The corpus
# is $TESSARO_CORPUS, else ../shared/corpus beside the checkout.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 TESSARO [FILE.docx...]" >&2
  exit 2
fi
tessaro=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
command -v soffice >/dev/null || { echo "soffice not found: install LibreOffice to compare" >&2; exit 2; }
corpus=${TESSARO_CORPUS:-$here/../../shared/corpus}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
profile="file://$out/profile"

# Median wall time in milliseconds of five runs of the command, after one run not counted.
median_ms() {
  local times=()
  "$@" >/dev/null 2>&1 || true
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

# Peak resident memory in MB of one run of the command.
peak_mb() {
  /usr/bin/time -f %M -o "$out/rss" "$@" >/dev/null 2>&1 || true
  awk '{ printf "%.1f", $1 / 1024 }' "$out/rss"
}

office() {
  soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$out/office" "$@"
}

row() {  # name, tessaro ms, office ms, peak MB, PDF bytes
  printf '%-60s %10s %10s %8s %9s %10s\n' "$1" "$2" "$3" \
    "$(awk -v a="$3" -v b="$2" 'BEGIN { printf "%.0fx", (b > 0 ? a / b : 0) }')" "$4" "$5"
}

compare() {  # one document
  local f=$1
  local t o
  t=$(median_ms "$tessaro" -in "$f" -out "$out/t.pdf")
  o=$(median_ms office "$f")
  row "$(basename "$f")" "$t" "$o" "$(peak_mb "$tessaro" -in "$f" -out "$out/t.pdf")" \
    "$(stat -c %s "$out/t.pdf")"
}

printf '%-60s %10s %10s %8s %9s %10s\n' document tessaro_ms office_ms ratio peak_MB pdf_bytes
if [ $# -gt 0 ]; then
  for f in "$@"; do compare "$f"; done
  exit 0
fi

"$here/text-docx.py" /usr/share/common-licenses/GPL-3 "$out/gpl.docx"
compare "$here/../samples/hello.docx"
compare "$out/gpl.docx"
compare "$corpus/docx4j/docx4j-core-tests__src__test__resources__jaxb-binder-issue.docx"

# The batch: one folder of links to the listed documents.
mkdir -p "$out/batch"
files=()
while read -r rel; do
  link="$out/batch/$(echo "$rel" | tr / _)"
  ln -s "$corpus/$rel" "$link"
  files+=("$link")
done <"$here/compare-office-batch.txt"
t=$(median_ms "$tessaro" -in "$out/batch" -out "$out/batch-pdf" -workers 8 -keep-going)
o=$(median_ms office "${files[@]}")
row "batch of ${#files[@]} (-workers 8)" "$t" "$o" \
  "$(peak_mb "$tessaro" -in "$out/batch" -out "$out/batch-pdf" -workers 8 -keep-going)" \
  "$(cat "$out"/batch-pdf/*.pdf | wc -c)"
