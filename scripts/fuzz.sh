#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (tree build-fuzz, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a given time over its seeds.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default: 60 seconds, every target
#
# Seeds come from the corpus and the hostile inputs (../shared, or beside $TESSARO_CORPUS)
# through fuzz_seeds, once, into $FUZZ_WORK (default build-fuzz/work); each target's corpus
# directory there keeps what the runs find, so later runs start from it. The regression inputs
# of tests/fuzz/regressions are run first. Crashes land in $FUZZ_WORK/crashes/TARGET.
# FUZZ_JOBS sets the number of targets run at once (default 1).
#
# FUZZ_SMOKE=1 makes the run a repeatable gate (scripts/test.sh): seeds from the corpus
# packages up to 64 kB only, a corpus directory emptied first, a fixed random seed. The
# hostile inputs are left out: each converts natively within its budget (scripts/hostile.sh
# checks that, 2 s and 300 MB), but they are built to cost about a second, which the
# sanitizers at -O1 make tens of seconds, so a few of them would fill a short run without
# fuzzing anything. Under the sanitizers the corpus packages up to 64 kB run in about 40 s of
# one core, all of them in over a minute.
# FUZZ_BUILD_ONLY=1 builds the targets and runs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then targets=(fuzz_docx fuzz_docx_parts fuzz_picture fuzz_font); fi

corpus=${TESSARO_CORPUS:-$PWD/../shared/corpus}
hostile=$corpus/../hostile
work=${FUZZ_WORK:-$PWD/build-fuzz/work}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DTESSARO_FUZZ=ON -DTESSARO_TESTS=OFF \
  -DTESSARO_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target fuzz_seeds "${targets[@]}"
# FUZZ_BUILD_ONLY=1: the targets are built, nothing is run (so a caller can time the two apart).
if [ "${FUZZ_BUILD_ONLY:-0}" = 1 ]; then exit 0; fi

smoke=${FUZZ_SMOKE:-0}
seed_roots=("$corpus" "$hostile")
seed_options=()
seeds=$work/seeds
corpora=$work/corpus
extra=()
if [ "$smoke" = 1 ]; then
  seed_roots=("$corpus")
  seed_options=(--max-bytes 65536)
  seeds=$work/smoke/seeds
  corpora=$work/smoke/corpus
  extra=(-seed=1)
  rm -rf "$corpora"
fi

existing() { for r in "$@"; do if [ -e "$r" ]; then echo "$r"; fi; done; }
if [ ! -f "$seeds/done" ]; then
  mkdir -p "$seeds"
  mapfile -t roots < <(existing "${seed_roots[@]}")
  ((${#roots[@]})) || echo "fuzz: no corpus at $corpus, seeds from the fonts only" >&2
  fonts=()
  for f in /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf \
           /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; do
    [ -f "$f" ] && fonts+=("$f")
  done
  build-fuzz/tests/fuzz/fuzz_seeds "${seed_options[@]}" "$seeds" "${roots[@]}" "${fonts[@]}"
  touch "$seeds/done"
fi
mapfile -t roots < <(existing "$corpus" "$hostile")
if [ ! -f "$work/docx.dict" ] && ((${#roots[@]})); then
  build-fuzz/tests/fuzz/fuzz_seeds --dict "$work/docx.dict" "${roots[@]}"
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run() {
  local target=$1 dict=()
  # A target may have no seeds (no corpus here): libFuzzer refuses a missing folder.
  mkdir -p "$corpora/$target" "$work/crashes/$target" "$seeds/$target"
  if [[ $target == fuzz_docx* && -f $work/docx.dict ]]; then dict=(-dict="$work/docx.dict"); fi
  # The regression inputs: each must run through without a report.
  if [ -d "tests/fuzz/regressions/$target" ]; then
    build-fuzz/tests/fuzz/"$target" "${dict[@]}" tests/fuzz/regressions/"$target"/* >/dev/null 2>&1 ||
      { echo "$target: a regression input fails" >&2; return 1; }
  fi
  # rss_limit_mb: an input that makes a conversion take gigabytes is a finding too.
  build-fuzz/tests/fuzz/"$target" "${dict[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -timeout=20 -max_len=1048576 -print_final_stats=1 "${extra[@]}" \
    -artifact_prefix="$work/crashes/$target/" "$corpora/$target" \
    "$seeds/$target" >"$work/$target.log" 2>&1 ||
    { echo "$target: finding, see $work/$target.log and $work/crashes/$target" >&2
      tail -n 40 "$work/$target.log" >&2; return 1; }
  echo "$target: $(grep -E '^stat::number_of_executed_units' "$work/$target.log" | awk '{print $2}') executions in ${seconds} s"
}

failed=0
jobs=${FUZZ_JOBS:-1}
pids=()
for t in "${targets[@]}"; do
  run "$t" &
  pids+=($!)
  if ((${#pids[@]} >= jobs)); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit "$failed"
