#!/usr/bin/env bash
# Installs what is missing, builds the lessons and starts one of them.
#   ./play.sh        the first lesson of lessons.txt (Level 8)
#   ./play.sh 9      Level 9 (any listed lesson's number)
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLESSONS_TESTS=OFF >/dev/null
# The configured lessons, "N<TAB>program<TAB>about" a line.
numbers=$(cut -f1 build/lessons.tsv)
level="${1:-$(echo "$numbers" | head -n1)}"
if ! grep -qx -- "$level" <<<"$numbers"; then
  echo "usage: ./play.sh [$(echo $numbers | tr ' ' '|')]" >&2
  exit 2
fi
cmake --build build -j"$(nproc)" --target "lesson$level"
exec "build/lesson$level/lesson$level"
