#!/usr/bin/env bash
# Fails, naming each one, on an include in lessonkit that runs against its
# floors: a file of a floor including a header of a floor above it, or of one
# it does not link. What each floor may include (docs/architecture.md):
#   device/   device/
#   graph/    device/ graph/
#   console/  device/ graph/ console/
#   runtime/  graph/ console/ runtime/
#   scripts/check-floors.sh [LESSONKIT_DIR]   (default: lessonkit)
set -euo pipefail
root=${1:-$(dirname "$0")/../lessonkit}

declare -A allowed=(
  [device]="device"
  [graph]="device graph"
  [console]="device graph console"
  [runtime]="graph console runtime"
)
status=0
for floor in device graph console runtime; do
  [ -d "$root/$floor" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    header=$(sed -E 's/^[^"]*"([^"]*)".*/\1/' <<<"${rest#*:}")
    case $header in */*) ;; *) continue ;; esac   # a header beside the file
    target=${header%%/*}
    if ! grep -qw -- "$target" <<<"${allowed[$floor]}"; then
      echo "$file:$line: $floor/ includes $header"
      status=1
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$floor" || true)
done
exit $status
