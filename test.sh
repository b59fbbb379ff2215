#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh --tests
cmake -S . -B build-test -DLESSONS_TESTS=ON >/dev/null
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"

# The web build, and every lesson played through in headless Chromium.
web/build.sh >/dev/null
node --test web/test/
