#!/bin/bash
# Times whole conversions by tessaro against LibreOffice's headless converter on the same files,
# median of five runs each, and prints the ratios. LibreOffice is only a baseline here: install
# it for the measurement (apt-get install libreoffice-writer-nogui) and warm its profile first.
#
#   scripts/compare-office.sh build/tessaro file.docx...
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 TESSARO FILE.docx..." >&2
  exit 2
fi
tessaro=$1
shift
command -v soffice >/dev/null || { echo "soffice not found: install LibreOffice to compare" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
profile="file://$out/profile"

# Median wall time in milliseconds of five runs of the command.
median_ms() {
  local times=()
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

# Warm the LibreOffice profile once.
soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$out" "$1" >/dev/null 2>&1 || true

printf '%-50s %10s %10s %8s %10s\n' document tessaro_ms office_ms ratio pdf_bytes
for f in "$@"; do
  t=$(median_ms "$tessaro" -in "$f" -out "$out/t.pdf")
  o=$(median_ms soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$out" "$f")
  printf '%-50s %10s %10s %8s %10s\n' "$(basename "$f")" "$t" "$o" \
    "$(awk -v a="$o" -v b="$t" 'BEGIN { printf "%.0fx", (b > 0 ? a / b : 0) }')" \
    "$(stat -c %s "$out/t.pdf")"
done
