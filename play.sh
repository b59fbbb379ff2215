#!/usr/bin/env bash
# Installs what is missing, builds the lessons and starts one of them.
#   ./play.sh        Level 8
#   ./play.sh 9      Level 9 (or 10)
set -euo pipefail
cd "$(dirname "$0")"
level="${1:-8}"
case "$level" in 8|9|10) ;; *) echo "usage: ./play.sh [8|9|10]" >&2; exit 2 ;; esac

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLESSONS_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target "lesson$level"
exec "build/lesson$level/lesson$level"
