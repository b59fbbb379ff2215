#!/usr/bin/env bash
# startup.sh - start-up cost of the desktop program beside a minimal SDL2
# program, in a real window under Xvfb (with xprobe's minimal window manager,
# so that full-screen requests are answered as on a desktop).
#
#   bench/startup.sh [BUILD_DIR]
#
# BUILD_DIR is a configured and built tree (default: the first of ./, build*/
# beside the sources that holds the programs). The
# desktop program is lesson8, or tests/xvfb/xvfb_demo where lesson8 is not
# built. For each program, RUNS times (default 3):
#   first frame  time from the start to the first pixel that is not black,
#                polling the screen every millisecond
#   peak memory  VmHWM from /proc/PID/status
#   CPU waiting  utime + stime over 5 s while the program waits for a key
# then the median run is printed in a table. Needs Xvfb (not xdotool).
# Also prints the CPU share of the desktop backend's polling loops (the clock
# and KeyPressed), measured by xvfb_demo itself.

set -u
RUNS=${RUNS:-3}
WAIT_SECONDS=5

here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")

find_build() {
    local d
    for d in "${1:-}" . "$src"/build*; do
        [ -n "$d" ] && [ -f "$d/CMakeCache.txt" ] && [ -x "$d/bench/minimal_sdl" ] &&
            [ -x "$d/tests/xvfb/xprobe" ] && { (cd "$d" && pwd); return 0; }
    done
    return 1
}
BUILD=$(find_build "${1:-}") || {
    echo "no build with bench/minimal_sdl and tests/xvfb/xprobe found; build them:" >&2
    echo "  cmake --build BUILD_DIR --target minimal_sdl xprobe xvfb_demo lesson8" >&2
    exit 2
}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }

XPROBE=$BUILD/tests/xvfb/xprobe
MINIMAL=$BUILD/bench/minimal_sdl
DEMO=$BUILD/tests/xvfb/xvfb_demo
if [ -x "$BUILD/lesson8/lesson8" ]; then
    DESKTOP=("$BUILD/lesson8/lesson8") DESKTOP_NAME=lesson8
else
    DESKTOP=("$DEMO" keys) DESKTOP_NAME=xvfb_demo
fi
TICKS=$(getconf CLK_TCK)

WORK=$(mktemp -d)
XVFB_PID="" WM_PID="" PID=""
cleanup() {
    [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

. "$src/tests/xvfb/xserver.sh"
start_xserver 1280 1024 || exit 1

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
hwm_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null; }

# measure NAME [VAR=VALUE ...] -- PROGRAM [ARGS ...]: prints "first_ms hwm_kib cpu_pct"
# for each run into $WORK/NAME.runs.
measure() {
    local name=$1
    shift
    local envs=()
    while [ "$1" != "--" ]; do envs+=("$1"); shift; done
    shift
    : >"$WORK/$name.runs"
    local run first a b hwm
    for run in $(seq "$RUNS"); do
        "$XPROBE" wait-black 5000 >/dev/null
        local t0=$EPOCHREALTIME
        env "${envs[@]}" "$@" >/dev/null 2>&1 </dev/null &
        PID=$!
        first=$("$XPROBE" wait-nonblack 10000 "$t0" 1) || first=NaN
        sleep 0.5                                  # let start-up work settle
        a=$(cpu_ticks "$PID")
        sleep "$WAIT_SECONDS"
        b=$(cpu_ticks "$PID")
        hwm=$(hwm_kib "$PID")
        kill -TERM "$PID" 2>/dev/null
        wait "$PID" 2>/dev/null
        PID=""
        awk -v f="$first" -v a="${a:-0}" -v b="${b:-0}" -v t="$TICKS" -v s="$WAIT_SECONDS" -v h="${hwm:-0}" \
            'BEGIN { printf "%s %d %.2f\n", f, h, (b - a) * 100 / t / s }' >>"$WORK/$name.runs"
    done
}

# median COLUMN NAME: the median of one column of a program's runs.
median() {
    sort -g -k"$1","$1" "$WORK/$2.runs" | awk -v c="$1" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

echo "display $DISPLAY, 1280x1024, $RUNS runs each; desktop program: $DESKTOP_NAME" >&2
measure desktop -- "${DESKTOP[@]}"
measure minimal -- "$MINIMAL"
measure minimal_sw SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 -- "$MINIMAL"

row() {
    local label=$1 col=$2 fmt=$3
    printf "%-34s" "$label"
    local p v
    for p in desktop minimal minimal_sw; do
        v=$(median "$col" "$p")
        # shellcheck disable=SC2059
        printf "$fmt" "$v"
    done
    printf "\n"
}
echo
printf "%-34s%16s%16s%16s\n" "median of $RUNS runs" "$DESKTOP_NAME" "minimal SDL2" "minimal, sw"
printf "%-34s%16s%16s%16s\n" "" "" "(default)" "renderer"
row "first frame (ms)" 1 "%16.1f"
printf "%-34s" "peak memory VmHWM (MiB)"
for p in desktop minimal minimal_sw; do
    printf "%16.1f" "$(awk -v k="$(median 2 "$p")" 'BEGIN { print k / 1024 }')"
done
printf "\n"
row "CPU waiting for a key, ${WAIT_SECONDS} s (%)" 3 "%16.2f"

if [ -x "$DEMO" ]; then
    "$DEMO" clock >"$WORK/clock.out" 2>/dev/null </dev/null
    echo
    echo "xvfb_demo polling loops, CPU share of one core over 1 s each:"
    sed 's/^/  /' "$WORK/clock.out"
fi
