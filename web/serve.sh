#!/usr/bin/env bash
# Builds the lessons for a web browser and serves them on this machine:
#
#   web/serve.sh [PORT]            (default: 8080)
#
# then open the address it prints. Installs what the build needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
web/build.sh
echo "Serving the lessons (Ctrl+C stops):"
exec node web/server.mjs build-web/site "${1:-8080}"
