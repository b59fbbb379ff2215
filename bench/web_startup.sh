#!/usr/bin/env bash
# web_startup.sh - the web build's gzip size and time to the first title frame
# in headless Chromium, beside a minimal Emscripten page that only fills a
# canvas (bench/minimal_web.cpp), built here with the same compiler.
#
#   bench/web_startup.sh [SITE_DIR]     (default: build-web/site, from web/build.sh)
#
# RUNS (default 5) cold starts per page; see web_startup.mjs for the figures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
site=${1:-$src/build-web/site}
[ -f "$site/index.html" ] || { echo "no site in $site: run web/build.sh first" >&2; exit 2; }
[ -d "$src/web/node_modules/playwright-core" ] || { echo "run: npm ci --prefix web" >&2; exit 2; }
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

minimal=$(mktemp -d)
trap 'rm -rf "$minimal"' EXIT
emcc -O2 -sENVIRONMENT=web "$here/minimal_web.cpp" -o "$minimal/minimal_web.js"
cp "$here/minimal_web.html" "$minimal/"
node "$here/web_startup.mjs" "$site" "$minimal"
