#!/usr/bin/env bash
# Static analysis: clang-tidy with the checks of .clang-tidy on every source
# of the runtime, the lessons, the tools and the fuzz targets, in parallel.
#   scripts/lint.sh BUILD_DIR   (a build configured with compile commands)
# Exit code 0 when nothing was found.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/lint.sh BUILD_DIR}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json"; exit 2; }
# Only sources the build compiles (a backend it does not build has no entry).
# The lessons are the folders of lessons.txt and the template in examples/.
lessons=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' -e 's|$|/*.cpp|' lessons.txt)
# shellcheck disable=SC2086  # one pattern per folder
files=$(git ls-files 'lessonkit/*.cpp' $lessons 'examples/*.cpp' 'tools/*.cpp' 'fuzz/*.cpp' |
    while read -r f; do grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"; done)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
echo "$files" | xargs -P"$(nproc)" -n1 clang-tidy -p "$build" --quiet >"$log" 2>/dev/null || status=1
if [ "$status" != 0 ] || grep -q "warning:\|error:" "$log"; then
    cat "$log"
    echo "clang-tidy: findings above"
    exit 1
fi
echo "clang-tidy: $(echo "$files" | wc -l) files clean"
