#!/usr/bin/env bash
# Sets up a fresh machine and runs every test: the normal build (warnings are errors), the same
# tests under AddressSanitizer + UndefinedBehaviorSanitizer, and the batch-mode tests under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# The corpus tests read ../shared/corpus (or $TESSARO_CORPUS) and would skip without it; here
# they fail instead, so a run cannot pass unnoticed without the corpus. A machine that has no
# corpus sets TESSARO_ALLOW_NO_CORPUS=1.
if [ "${TESSARO_ALLOW_NO_CORPUS:-}" != 1 ]; then
  export TESSARO_REQUIRE_CORPUS=1
fi
export TESSARO_CMAKE_ARGS="-DTESSARO_WERROR=ON ${TESSARO_CMAKE_ARGS:-}"
scripts/setup.sh

echo "== tests (build/)"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARO_WERROR=ON \
  -DTESSARO_SANITIZE=ON -DTESSARO_BENCH=OFF >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== batch-mode tests under ThreadSanitizer (build-tsan/)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_WERROR=ON \
  -DTESSARO_TSAN=ON -DTESSARO_BENCH=OFF >/dev/null
if cmake --build build-tsan --target help | grep -q '^tessaro_cli_tests:'; then
  cmake --build build-tsan --target tessaro tessaro_cli_tests
  TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/tessaro_cli_tests --gtest_brief=1 --gtest_filter='Batch*'
fi
