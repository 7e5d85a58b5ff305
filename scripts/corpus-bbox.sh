#!/usr/bin/env bash
# Converts every .docx of ../shared/corpus with the given tessaro executable and writes, per
# document, the words of the PDF with their boxes (pdftotext -bbox) into OUTDIR. Two such folders,
# made before and after a change, are compared with `diff -r` to show that a change moved no word.
# The creation and modification dates are dropped, as the clock sets them.
# usage: scripts/corpus-bbox.sh TESSARO OUTDIR [JOBS]
set -euo pipefail
exe=$(realpath "$1")
out=$(realpath -m "$2")
jobs=${3:-$(nproc)}
corpus=$(realpath "$(dirname "$0")/../../shared/corpus")
mkdir -p "$out"
export exe out corpus
find "$corpus" -name '*.docx' -print0 | sort -z | xargs -0 -P "$jobs" -I{} bash -c '
  f="{}"; rel=${f#"$corpus"/}; name=${rel//\//__}
  tmp=$(mktemp -d)
  if timeout 60 "$exe" -in "$f" -out "$tmp/out.pdf" 2>"$tmp/err"; then
    pdftotext -q -bbox "$tmp/out.pdf" - 2>/dev/null | grep -v -e "<meta name=\"CreationDate\"" -e "<meta name=\"ModDate\"" >"$out/$name.html" || true
  else
    echo "failed: $(head -c 300 "$tmp/err")" >"$out/$name.html"
  fi
  rm -rf "$tmp"'
