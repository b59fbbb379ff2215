#!/usr/bin/env bash
# Runs the parser fuzz targets of a fuzz build for a bounded time each, in
# parallel, from a seed corpus of the real images (the five drivers; the four
# fonts as the programs carry them: a header line, then the Hershey glyphs).
#   scripts/fuzz.sh BUILD_DIR [SECONDS]
# Exit code 0 when neither target found a fault; a fault's input is kept in
# BUILD_DIR/fuzz-findings.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS]}
seconds=${2:-40}
hershey=${HERSHEY_DIR:-/usr/share/hershey-fonts}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/driver" "$work/font" "$build/fuzz-findings"
cp lessonkit/graph/drivers/*.drv "$work/driver/"
for f in TRIP:rowmant LITT:futural SANS:rowmans GOTH:gothiceng; do
    { echo "lessonkit-font ${f%%:*}"; cat "$hershey/${f#*:}.jhf"; } >"$work/font/${f#*:}"
done

run() {  # run TARGET MAX_LEN
    "$build/fuzz/$1" -max_total_time="$seconds" -max_len="$2" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$1-" "$work/${1%_fuzz}" \
        >"$work/$1.log" 2>&1
}
status=0
run font_fuzz 16384 & font=$!
run driver_fuzz 4096 & driver=$!
for t in font_fuzz:$font driver_fuzz:$driver; do
    if wait "${t#*:}"; then
        echo "${t%%:*}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/${t%%:*}.log" | grep -o '[0-9]*$') inputs, no fault"
    else
        echo "${t%%:*}: FAULT"
        tail -n 40 "$work/${t%%:*}.log"
        status=1
    fi
done
exit $status
