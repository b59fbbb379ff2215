#!/usr/bin/env bash
# desktop.sh - the desktop program beside the floor, measured from outside in
# a real window under Xvfb. The floor is bench/minimal_sdl: a window, one
# palette picture converted and scaled onto its surface, sent once.
#
#   bench/desktop.sh [BUILD_DIR]      (RUNS=N runs of each program, default 21)
#
# BUILD_DIR is a built tree with lesson8, bench/ and tests/xvfb/xprobe
# (default: the first build*/ beside the sources that has them). Needs Xvfb.
#
# For each screen size (1024x768 and 1920x1080), with xprobe's minimal window
# manager and without one, lesson8 and the floor (asking for full screen, and
# a plain desktop-sized window) run in turn, RUNS rounds, in an order that
# changes every round:
#   first frame  from the start to the first damage report of the X server
#                whose area holds a pixel that is not black (bench/xdamage_first)
#   peak memory  VmHWM from /proc/PID/status, half a second after the first frame
# Then bench/pacing_bench (at 1024x768, with the manager): how late Pause
# ends against n hundredths (beside clock_nanosleep), the time of a wipe step,
# the CPU share of the program and the X server while wipes run, and how
# often the audio device's threads wake while the speaker is off.
# Prints every figure, its floor and their ratio as one table (medians).

set -u
RUNS=${RUNS:-21}
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")

find_build() {
    local d
    for d in "${1:-}" "$src"/build*; do
        [ -n "$d" ] && [ -x "$d/bench/minimal_sdl" ] && [ -x "$d/bench/xdamage_first" ] &&
            [ -x "$d/bench/pacing_bench" ] && [ -x "$d/tests/xvfb/xprobe" ] && [ -x "$d/lesson8/lesson8" ] &&
            { (cd "$d" && pwd); return 0; }
    done
    return 1
}
BUILD=$(find_build "${1:-}") || {
    echo "no build with lesson8, bench/{minimal_sdl,xdamage_first,pacing_bench} and tests/xvfb/xprobe;" >&2
    echo "  ./test.sh builds them (libxdamage-dev is needed for xdamage_first)" >&2
    exit 2
}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }

XPROBE=$BUILD/tests/xvfb/xprobe
DAMAGE=$BUILD/bench/xdamage_first
WORK=$(mktemp -d)
XVFB_PID="" WM_PID="" PID="" DPID=""
cleanup() {
    [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null
    [ -n "$DPID" ] && kill -9 "$DPID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
. "$src/tests/xvfb/xserver.sh"

stop_xserver() {
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    WM_PID="" XVFB_PID=""
    rm -f "$WORK/display"
}
stop_wm() {
    [ -n "$WM_PID" ] && { kill "$WM_PID"; wait "$WM_PID" 2>/dev/null; }
    WM_PID=""
}

hwm_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null; }

# measure KEY PROGRAM [ARGS...]: one run; appends "first_ms hwm_kib" to $WORK/KEY.
measure() {
    local key=$1
    shift
    "$XPROBE" wait-black 5000 >/dev/null
    "$DAMAGE" 10000 >"$WORK/damage.out" 2>/dev/null &
    DPID=$!
    for _ in $(seq 200); do grep -q ready "$WORK/damage.out" && break; sleep 0.01; done
    local t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 </dev/null &
    PID=$!
    wait "$DPID"
    DPID=""
    local t1
    t1=$(sed -n 2p "$WORK/damage.out")
    sleep 0.5
    local hwm
    hwm=$(hwm_kib "$PID")
    kill -TERM "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    PID=""
    awk -v a="$t0" -v b="${t1:-NaN}" -v h="${hwm:-0}" 'BEGIN { printf "%.1f %d\n", (b - a) * 1000, h }' >>"$WORK/$key"
}

# median KEY COLUMN
median() { sort -g -k"$2","$2" "$WORK/$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }

programs=(lesson8 full plain)
run_of() {
    case $1 in
        lesson8) echo "$BUILD/lesson8/lesson8" ;;
        full) echo "$BUILD/bench/minimal_sdl full" ;;
        plain) echo "$BUILD/bench/minimal_sdl plain" ;;
    esac
}

for size in 1024x768 1920x1080; do
    start_xserver "${size%x*}" "${size#*x}" || exit 1
    for wm in wm nowm; do
        [ "$wm" = nowm ] && stop_wm
        echo "$size, $wm: $RUNS rounds" >&2
        for round in $(seq "$RUNS"); do
            for i in 0 1 2; do
                # Every program follows every other equally often: the
                # order turns one place each round and runs backwards in
                # every other round.
                if ((round % 2)); then j=$(((round + i) % 3)); else j=$(((round + 2 - i) % 3)); fi
                p=${programs[$j]}
                # shellcheck disable=SC2046
                measure "$size.$wm.$p" $(run_of "$p")
            done
        done
    done
    if [ "$size" = 1024x768 ]; then
        "$XPROBE" wm >"$WORK/wm.out" 2>&1 &
        WM_PID=$!
        for _ in $(seq 100); do grep -q ready "$WORK/wm.out" 2>/dev/null && break; sleep 0.05; done
        echo "$size: pacing" >&2
        XVFB_PID=$XVFB_PID "$BUILD/bench/pacing_bench" >"$WORK/pacing" 2>/dev/null </dev/null
    fi
    stop_xserver
done

fig() { awk -v k="$1" '$1 == k { print $2 }' "$WORK/pacing"; }
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }
row() {  # LABEL VALUE FLOOR GOAL
    awk -v l="$1" -v v="$2" -v f="$3" -v g="$4" \
        'BEGIN { r = (f > 0 ? sprintf("%.2f", v / f) : "-"); printf "| %s | %s | %s | %s | %s |\n", l, v, f, r, g }'
}

echo
echo "lesson8 against the floor, $(date -u +%Y-%m-%d), medians of $RUNS runs, Xvfb:"
echo
echo "| figure | lesson8 | floor | ratio | goal |"
echo "|---|---|---|---|---|"
for size in 1024x768 1920x1080; do
    for wm in wm nowm; do
        l=$(median "$size.$wm.lesson8" 1)
        f=$(median "$size.$wm.full" 1)
        p=$(median "$size.$wm.plain" 1)
        label="first title frame, ms, $size, $([ $wm = wm ] && echo "window manager" || echo "no window manager")"
        row "$label" "$l" "$(min "$f" "$p")" "ratio under 1.1"
    done
done
for size in 1024x768 1920x1080; do
    l=$(median "$size.wm.lesson8" 2)
    f=$(median "$size.wm.full" 2)
    p=$(median "$size.wm.plain" 2)
    row "peak memory, MiB, $size" "$(awk -v k="$l" 'BEGIN { printf "%.1f", k / 1024 }')" \
        "$(awk -v k="$(min "$f" "$p")" 'BEGIN { printf "%.1f", k / 1024 }')" "ratio under 1.1"
done
row "Pause(n) ends late, median, ms" "$(fig pause_median)" "$(fig sleep_median)" "under 6"
row "Pause(n) ends late, worst, ms" "$(fig pause_worst)" "$(fig sleep_worst)" "under 12"
row "wipe style 0, ms a step" "$(fig wipe0_step)" 30 "30"
row "wipe style 1, ms a step" "$(fig wipe1_step)" 30 "30"
echo "| CPU while wipes run, % of a core: lesson / X server | $(fig wipe_cpu) / $(fig xserver_cpu) | - | - | under 5 |"
echo "| audio device's wake-ups a second, speaker off | $(fig audio_wakeups) | 0 | - | 0 |"
