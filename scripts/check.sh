#!/usr/bin/env bash
# The checked build, run by CI after ./test.sh: everything built by clang with
# AddressSanitizer and UndefinedBehaviorSanitizer (any finding ends the
# program), the whole test suite on it (the soak of random key streams
# included), the parser fuzz targets for a bounded time, and clang-tidy.
#   scripts/check.sh            FUZZ_SECONDS (default 40) bounds each fuzz target
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --tests
build=build-check
CXX=clang++ cmake -S . -B "$build" -DLESSONS_SANITIZE=ON -DLESSONS_FUZZ=ON \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

# A sanitizer finding exits with 66, which no test expects of a program.
export ASAN_OPTIONS=exitcode=66:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1
export UBSAN_OPTIONS=exitcode=66:print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=exitcode=66:suppressions=$PWD/tests/lsan.supp:print_suppressions=0
# The real-window tests mostly wait on the clock (a lesson's pauses): they run
# side by side, all at once, while the rest shares the cores.
ctest --test-dir "$build" --output-on-failure -L xvfb -j8 >"$build/xvfb-tests.log" 2>&1 &
xvfb=$!
status=0
ctest --test-dir "$build" --output-on-failure -LE xvfb -j"$(nproc)" || status=1
wait "$xvfb" || status=1
cat "$build/xvfb-tests.log"
[ "$status" = 0 ]

scripts/fuzz.sh "$build" "${FUZZ_SECONDS:-40}"
scripts/lint.sh "$build"
