#!/usr/bin/env bash
# Converts every package of a directory of hostile inputs (by default ../shared/hostile) under an
# address-space limit and a timeout, and prints one line per file: exit status, wall seconds,
# peak resident MB and the first line of what the converter said.
#
#   scripts/hostile.sh TESSARO [DIR]
#
# Fails when a conversion crashes (killed by a signal), times out, runs out of memory, prints a
# sanitizer report, or fails without a one-line message. A clear error is an ordinary outcome.
# Files over the budget (HOSTILE_SECONDS, HOSTILE_MB) are listed; HOSTILE_STRICT=1 fails on them.
set -uo pipefail

tessaro=$(realpath "${1:?usage: hostile.sh TESSARO [DIR]}")
# By default the hostile inputs beside the source tree, or beside the corpus named by
# $TESSARO_CORPUS.
default_dir=$(dirname "$0")/../../shared/hostile
if [ -n "${TESSARO_CORPUS:-}" ]; then default_dir=$TESSARO_CORPUS/../hostile; fi
dir=${2:-$default_dir}
limit_kb=${HOSTILE_VMEM_KB:-2097152}  # 2 GiB of address space
timeout_s=${HOSTILE_TIMEOUT:-10}
budget_s=${HOSTILE_SECONDS:-2}
budget_mb=${HOSTILE_MB:-300}

if [ ! -d "$dir" ]; then
  echo "hostile: no directory $dir" >&2
  exit 1
fi
# A sanitizer build reserves terabytes of shadow address space; there the memory limit is the
# sanitizer's own (ASAN_OPTIONS hard_rss_limit_mb), not ulimit -v.
if nm -C "$tessaro" 2>/dev/null | grep -q __asan_init; then
  limit_kb=unlimited
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:hard_rss_limit_mb=2048:abort_on_error=1}
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
over=0
printf '%-34s %6s %8s %8s  %s\n' file status seconds MB message
for f in "$dir"/*.docx; do
  name=$(basename "$f")
  (
    ulimit -v "$limit_kb"
    exec /usr/bin/time -f '%e %M' -o "$work/time" timeout -s KILL "$timeout_s" \
      "$tessaro" -in "$f" -out "$work/out.pdf"
  ) >"$work/stdout" 2>"$work/stderr"
  status=$?
  read -r seconds kb <"$work/time" 2>/dev/null || { seconds=?; kb=0; }
  # /usr/bin/time writes "Command terminated by signal N" or "exited with non-zero status" first.
  if [ "$(wc -l <"$work/time")" -gt 1 ]; then
    read -r seconds kb < <(tail -n 1 "$work/time")
  fi
  mb=$((kb / 1024))
  message=$(head -n 1 "$work/stderr")
  lines=$(grep -c . "$work/stderr")
  verdict=""
  if [ "$status" -eq 137 ] || [ "$status" -eq 124 ]; then
    verdict="timeout"
  elif [ "$status" -gt 128 ]; then
    verdict="crash (signal $((status - 128)))"
  # The XML parser reports a failed allocation as "could not allocate memory".
  elif grep -qE 'Sanitizer|runtime error:|std::bad_alloc|out of memory|could not allocate memory' \
      "$work/stderr"; then
    verdict="sanitizer report or out of memory"
  elif [ "$status" -ne 0 ] && [ "$lines" -ne 1 ]; then
    verdict="failed without a one-line message"
  fi
  printf '%-34s %6s %8s %8s  %s\n' "$name" "$status" "$seconds" "$mb" "${message:0:90}"
  if [ -n "$verdict" ]; then
    echo "  FAIL: $verdict" >&2
    sed -n '1,20p' "$work/stderr" | sed 's/^/    /' >&2
    failed=1
  elif [ "$seconds" != "?" ] && { awk -v s="$seconds" -v b="$budget_s" 'BEGIN{exit !(s>b)}' ||
       [ "$mb" -gt "$budget_mb" ]; }; then
    echo "  over budget (${budget_s} s, ${budget_mb} MB)" >&2
    over=1
  fi
done

if [ "$over" -eq 1 ] && [ "${HOSTILE_STRICT:-}" = 1 ]; then failed=1; fi
exit "$failed"
