#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh --tests
cmake -S . -B build-test -DLESSONS_TESTS=ON >/dev/null
cmake --build build-test -j"$(nproc)"
# Under CI the package test installs the package into this machine too (CI's
# machine is a fresh one); elsewhere it reads the package's contents only.
if [ "${CI:-}" = true ]; then
  export LESSONS_TEST_INSTALL=${LESSONS_TEST_INSTALL:-1}
fi

# The real-window tests spend most of their time waiting on the lessons'
# pauses, so they run side by side, in the background, while the rest of the
# suite and the web build share the cores.
ctest --test-dir build-test --output-on-failure -L xvfb -j8 >build-test/xvfb-tests.log 2>&1 &
xvfb=$!
status=0
ctest --test-dir build-test --output-on-failure -LE xvfb -j"$(nproc)" || status=1

# The web build, and every lesson played through in headless Chromium.
{ web/build.sh >/dev/null && node --test web/test/; } || status=1

wait "$xvfb" || status=1
cat build-test/xvfb-tests.log
exit $status
