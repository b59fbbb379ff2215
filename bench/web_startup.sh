#!/usr/bin/env bash
# web_startup.sh - the web build's size as sent, time to the title frame over
# the loopback and over a throttled connection, and wipe pace in headless
# Chromium, beside a minimal Emscripten page that only fills a canvas
# (bench/minimal_web.cpp), built here with the same compiler and served
# alike (compressed copies beside its files).
#
#   bench/web_startup.sh [SITE_DIR]     (default: build-web/site, from web/build.sh)
#
# RUNS (default 15) interleaved rounds of cold starts over the loopback,
# THROTTLED_RUNS (default 7) over the throttled connection, cold and at a
# second visit; the wipe pace from bench/web/web_pacing.cpp, built in
# build-web/. See web_startup.mjs for the figures. The servers listen on free
# ports of the loopback address, or from PORT=N on. PIN=CPUS runs every
# build step, the browser and the servers under taskset -c CPUS, e.g.
# PIN=2,3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
site=${1:-$src/build-web/site}
[ -f "$site/index.html" ] || { echo "no site in $site: run web/build.sh first" >&2; exit 2; }
[ -d "$src/web/node_modules/playwright-core" ] || { echo "run: npm ci --prefix web" >&2; exit 2; }
[ -f "$src/build-web/CMakeCache.txt" ] || { echo "no build-web/: run web/build.sh first" >&2; exit 2; }
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

pin=()
[ -z "${PIN:-}" ] || pin=(taskset -c "$PIN")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/minimal" "$work/pacing"
"${pin[@]}" emcc -O2 -sENVIRONMENT=web "$here/minimal_web.cpp" -o "$work/minimal/minimal_web.js"
cp "$here/minimal_web.html" "$work/minimal/"
"${pin[@]}" cmake --build "$src/build-web" --target web_pacing >/dev/null
cp "$src/build-web/bench/web/web_pacing.js" "$src/build-web/bench/web/web_pacing.wasm" "$here/web/web_pacing.html" \
    "$work/pacing/"
"${pin[@]}" node "$src/web/compress.mjs" "$work/minimal"
"${pin[@]}" node "$src/web/compress.mjs" "$work/pacing"
PIN=${PIN:-} PORT=${PORT:-} "${pin[@]}" node "$here/web_startup.mjs" "$site" "$work/minimal" "$work/pacing"
