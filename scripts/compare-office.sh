#!/bin/bash
# Times whole conversions by tessaro against LibreOffice's headless converter on the same
# files and prints the ratios with tessaro's peak memory and PDF size. LibreOffice is only a
# baseline here: install it for the measurement (apt-get install libreoffice-writer-nogui).
#
#   scripts/compare-office.sh build/tessaro [FILE.docx...]
#
# The two programs run in turn, tessaro then LibreOffice, RUNS pairs (default 15) after one
# pair not counted, so that a machine whose speed drifts slows both alike; the ratio printed is
# the median of the pairs' ratios, the times the medians of each. Every run writes into a new
# empty directory, as a first conversion of a folder does (on some file systems replacing
# existing files costs more than the conversion of a short document).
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
runs=${RUNS:-15}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
profile="file://$out/profile"

# A new empty directory for one run's output.
fresh_dir() {
  mktemp -d "$out/run.XXXXXX"
}

# Wall time in microseconds of one call of the command, its output going into a new directory
# given as its last argument; the directory is removed afterwards, outside the time.
time_us() {
  local dir start end
  dir=$(fresh_dir)
  # bash's own clock: no process started to read it.
  start=${EPOCHREALTIME/./}
  "$@" "$dir" >/dev/null 2>&1 || true
  end=${EPOCHREALTIME/./}
  rm -rf "$dir"
  echo $((end - start))
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# "tessaro_ms office_ms ratio" for two commands timed in turn (see the top of this file).
pair() {
  local t o ts=() os=() rs=()
  time_us "$@" >/dev/null
  time_us office_run >/dev/null
  for _ in $(seq "$runs"); do
    t=$(time_us "$@")
    o=$(time_us office_run)
    ts+=("$t")
    os+=("$o")
    rs+=("$(awk -v a="$o" -v b="$t" 'BEGIN { printf "%.2f", a / b }')")
  done
  printf '%s %s %s\n' \
    "$(printf '%s\n' "${ts[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }')" \
    "$(printf '%s\n' "${os[@]}" | median | awk '{ printf "%.0f", $1 / 1000 }')" \
    "$(printf '%s\n' "${rs[@]}" | median | awk '{ printf "%.0fx", $1 }')"
}

# Peak resident memory in MB of one run of the command.
peak_mb() {
  /usr/bin/time -f %M -o "$out/rss" "$@" >/dev/null 2>&1 || true
  awk 'END { printf "%.1f", $1 / 1024 }' "$out/rss"  # the last line: a failure is said first
}

# The files LibreOffice converts in the current comparison, into the directory given last.
office_files=()
office_run() {
  soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$1" "${office_files[@]}"
}

tessaro_one() {  # input, output directory
  "$tessaro" -in "$1" -out "$2/t.pdf"
}

tessaro_batch() {  # input directory, output directory
  "$tessaro" -in "$1" -out "$2" -workers 8 -keep-going
}

row() {  # name, "tessaro_ms office_ms ratio", peak MB, PDF bytes
  local times=($2)
  printf '%-60s %10s %10s %8s %9s %10s\n' "$1" "${times[0]}" "${times[1]}" "${times[2]}" "$3" "$4"
}

compare() {  # one document
  local f=$1 dir
  office_files=("$f")
  dir=$(fresh_dir)
  row "$(basename "$f")" "$(pair tessaro_one "$f")" "$(peak_mb "$tessaro" -in "$f" -out "$dir/t.pdf")" \
    "$(stat -c %s "$dir/t.pdf")"
  rm -rf "$dir"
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
office_files=("${files[@]}")
dir=$(fresh_dir)
row "batch of ${#files[@]} (-workers 8)" "$(pair tessaro_batch "$out/batch")" \
  "$(peak_mb "$tessaro" -in "$out/batch" -out "$dir" -workers 8 -keep-going)" \
  "$(cat "$dir"/*.pdf | wc -c)"
rm -rf "$dir"
