#!/usr/bin/env bash
# web_startup.sh - the web build's gzip size, time to the title frame and wipe
# pace in headless Chromium, beside a minimal Emscripten page that only fills
# a canvas (bench/minimal_web.cpp), built here with the same compiler.
#
#   bench/web_startup.sh [SITE_DIR]     (default: build-web/site, from web/build.sh)
#
# RUNS (default 15) interleaved rounds of cold starts; the wipe pace from
# bench/web/web_pacing.cpp, built in build-web/. See web_startup.mjs for the
# figures. The servers listen on free ports of the loopback address. PIN=CPUS
# runs the browser (and the servers) under taskset -c CPUS, e.g. PIN=2,3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
site=${1:-$src/build-web/site}
[ -f "$site/index.html" ] || { echo "no site in $site: run web/build.sh first" >&2; exit 2; }
[ -d "$src/web/node_modules/playwright-core" ] || { echo "run: npm ci --prefix web" >&2; exit 2; }
[ -f "$src/build-web/CMakeCache.txt" ] || { echo "no build-web/: run web/build.sh first" >&2; exit 2; }
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/minimal" "$work/pacing"
emcc -O2 -sENVIRONMENT=web "$here/minimal_web.cpp" -o "$work/minimal/minimal_web.js"
cp "$here/minimal_web.html" "$work/minimal/"
cmake --build "$src/build-web" --target web_pacing >/dev/null
cp "$src/build-web/bench/web/web_pacing.js" "$src/build-web/bench/web/web_pacing.wasm" "$here/web/web_pacing.html" \
    "$work/pacing/"
pin=()
[ -z "${PIN:-}" ] || pin=(taskset -c "$PIN")
PIN=${PIN:-} "${pin[@]}" node "$here/web_startup.mjs" "$site" "$work/minimal" "$work/pacing"
