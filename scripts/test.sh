#!/usr/bin/env bash
# Sets up a fresh machine and runs every test: the include-order check, the normal build (the
# program, the tests and the benchmarks, which are built but not run; warnings are errors), the
# tests, the hostile inputs, the same tests under AddressSanitizer + UndefinedBehaviorSanitizer,
# the batch-mode tests under ThreadSanitizer and a short fuzzing run. Prints the wall time of
# each stage and what the run left out.
#
# Compiles go through ccache (cache in $CCACHE_DIR, by default ~/.cache/tessaro-ccache), so a
# second run recompiles only what changed; each sanitizer tree builds only what it runs.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# The corpus tests read ../shared/corpus (or $TESSARO_CORPUS) and would skip without it; here
# they fail instead, so a run cannot pass unnoticed without the corpus. A machine that has no
# corpus sets TESSARO_ALLOW_NO_CORPUS=1. The hostile stage reads ../shared/hostile (or the
# folder beside $TESSARO_CORPUS) and fails without it, unless TESSARO_ALLOW_NO_HOSTILE=1.
# What a run leaves out is listed at the end.
left_out=()
corpus_dir=${TESSARO_CORPUS:-$PWD/../shared/corpus}
hostile_dir=$PWD/../shared/hostile
[ -z "${TESSARO_CORPUS:-}" ] || hostile_dir=$TESSARO_CORPUS/../hostile
if [ "${TESSARO_ALLOW_NO_CORPUS:-}" != 1 ]; then
  export TESSARO_REQUIRE_CORPUS=1
elif [ ! -d "$corpus_dir" ]; then
  left_out+=("the corpus tests (no $corpus_dir)")
fi

stage_names=()
stage_times=()
current=""
stage_start=0
report_times() {
  local i total=0
  if [ -n "$current" ]; then  # the stage that failed
    stage_names+=("$current (failed)")
    stage_times+=($((SECONDS - stage_start)))
  fi
  echo "== wall time per stage"
  for i in "${!stage_names[@]}"; do
    printf '   %-20s %3dm%02ds\n' "${stage_names[$i]}" $((stage_times[i] / 60)) \
      $((stage_times[i] % 60))
    total=$((total + stage_times[i]))
  done
  printf '   %-20s %3dm%02ds\n' total $((total / 60)) $((total % 60))
  for i in "${left_out[@]}"; do echo "   left out: $i"; done
}
trap report_times EXIT

# Runs "$@" as the stage named $1 and records its wall time.
stage() {
  current=$1
  stage_start=$SECONDS
  shift
  echo "== $current"
  "$@"
  stage_names+=("$current")
  stage_times+=($((SECONDS - stage_start)))
  current=""
}

# Debug information is line tables only (-g1): enough for sanitizer reports and backtraces, and
# at -O2 a quarter less compile time than full debug information.
configure() {  # tree, then extra CMake arguments
  local tree=$1
  shift
  cmake -S . -B "$tree" -G Ninja -DTESSARO_WERROR=ON "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    "$@" >/dev/null
}

stage setup env TESSARO_SKIP_BUILD=1 scripts/setup.sh

# The sub-folders of src/ include each other one way only (docs/ARCHITECTURE.md); the check
# first proves it still catches a planted cycle.
check_includes() {
  scripts/check-includes.py --self-test && scripts/check-includes.py
}
stage includes check_includes

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/tessaro-ccache}
  # Three trees of a growing code base; compressed objects fit well within this.
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
  # Paths below the checkout are hashed relative to it.
  export CCACHE_BASEDIR=$PWD
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  ccache --zero-stats >/dev/null
fi

build_normal() {
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build
}
stage build build_normal
stage tests ctest --test-dir build --output-on-failure -j "$jobs"

# Every hostile input converts or fails with a one-line error, under a 2 GiB address-space
# limit and a 10-second timeout (scripts/hostile.sh); files over 2 s or 300 MB are listed.
if [ -d "$hostile_dir" ] || [ "${TESSARO_ALLOW_NO_HOSTILE:-}" != 1 ]; then
  stage hostile scripts/hostile.sh build/tessaro "$hostile_dir"
else
  left_out+=("the hostile stage (no $hostile_dir)")
fi

# The larger hostile inputs, made here (scripts/hostile-large.py): each converts or fails with a
# one-line error within 10 seconds and 1 GB, or the stage fails. The slowest are tens of
# thousands of pages, with or without a header on each (about 3.5 and 5 s on two quiet cores):
# every page still goes through cairo and the finishing pass.
hostile_large() {
  local dir rc=0
  dir=$(mktemp -d)
  scripts/hostile-large.py "$dir" &&
    HOSTILE_SECONDS=10 HOSTILE_MB=1024 HOSTILE_STRICT=1 \
      scripts/hostile.sh build/tessaro "$dir" ||
    rc=$?
  rm -rf "$dir"
  return "$rc"
}
stage "hostile large" hostile_large

build_asan() {
  configure build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSARO_SANITIZE=ON -DTESSARO_BENCH=OFF
  cmake --build build-asan --target tessaro_all_tests
}
stage "asan build" build_asan
stage "asan tests" env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

build_tsan() {
  configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_TSAN=ON -DTESSARO_BENCH=OFF
  cmake --build build-tsan --target tessaro tessaro_cli_tests
}
stage "tsan build" build_tsan
stage "tsan tests" env TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
  build-tsan/tests/tessaro_cli_tests --gtest_brief=1 --gtest_filter='Batch*'

# A short run of every fuzz target over the seeds made from the corpus (clang, libFuzzer; two
# targets at a time, scripts/fuzz.sh with FUZZ_SMOKE=1): a crash, a sanitizer report, a
# timeout or an input past the memory limit fails the stage. TESSARO_FUZZ_SECONDS sets the
# time per target (0 leaves the stage out).
fuzz_seconds=${TESSARO_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" != 0 ]; then
  stage "fuzz build" env FUZZ_BUILD_ONLY=1 scripts/fuzz.sh
  stage "fuzz smoke" env FUZZ_JOBS=2 FUZZ_SMOKE=1 scripts/fuzz.sh "$fuzz_seconds"
else
  left_out+=("the fuzz stages (TESSARO_FUZZ_SECONDS=0)")
fi

if ((${#launcher[@]})); then
  echo "== ccache"
  ccache --show-stats | grep -iE 'hits|misses|cache size' || true
fi
