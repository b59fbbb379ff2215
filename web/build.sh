#!/usr/bin/env bash
# Builds the lessons for a web browser into one static folder:
#
#   web/build.sh [SITE_DIR]        (default: build-web/site)
#
# The lesson programs are built with Emscripten in build-web/ (the web
# backend); the index's pictures of the title pages are drawn by the headless
# snapshot tool of a native build: $LESSONS_NATIVE_BUILD if set, else
# build-test/ where ./test.sh made one, else build-web-tools/, configured here
# without programs or tests (LESSONKIT_BACKEND=none), so that the web build
# needs neither SDL2 nor GoogleTest. The folder can be served by any static
# file server; web/serve.sh builds it and serves it on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}   # Debian's emcc runs its tools on node
native=${LESSONS_NATIVE_BUILD:-}
if [ -z "$native" ]; then
  native=build-test
  [ -f "$native/CMakeCache.txt" ] || native=build-web-tools
fi
site=${1:-build-web/site}
jobs=$(nproc)

if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DLESSONKIT_BACKEND=none -DLESSONS_TESTS=OFF >/dev/null
fi
cmake --build "$native" -j"$jobs" --target lesson-snapshots >/dev/null

emcmake cmake -S . -B build-web >/dev/null
cmake --build build-web -j"$jobs"

pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
rm -rf "$site"
mkdir -p "$site/img"
cp web/index.html web/style.css web/lesson.js "$site/"
for n in 8 9 10; do
  sed "s/@LEVEL@/$n/g" web/lesson.html >"$site/lesson$n.html"
  cp "build-web/lesson$n/lesson$n.js" "build-web/lesson$n/lesson$n.wasm" "$site/"
  "$native/tools/lesson-snapshots" --lesson "$n" --keys '' --out "$pictures/$n" >/dev/null 2>&1
  cp "$pictures/$n/page-01.png" "$site/img/lesson$n.png"
done
echo "web site: $site"
