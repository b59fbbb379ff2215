#!/usr/bin/env bash
# desktop.sh - the desktop program beside the floor, measured from outside in
# a real window under Xvfb. The floor is bench/minimal_sdl: a window, one
# palette picture converted and scaled onto its surface, sent once.
#
#   bench/desktop.sh [BUILD_DIR]      (RUNS=N runs of each program, default 21;
#                                      PIN=CPUS runs every program, the X
#                                      server and the window managers under
#                                      taskset -c CPUS, e.g. PIN=2,3;
#                                      DISPLAY_NUMBER=N runs the X server
#                                      on :N instead of a number it picks;
#                                      WAKE_S=S wake-up windows, default 20)
#
# BUILD_DIR is a built tree with lesson8, bench/ and tests/xvfb/xprobe
# (default: the first build*/ beside the sources that has them). Needs Xvfb;
# the window manager is openbox where it is installed, else xprobe's minimal
# one.
#
# For each screen size (1024x768 and 1920x1080), with the window manager and
# without one, lesson8 and the floor (asking for full screen, a plain
# desktop-sized window, and a borderless one) run in turn, RUNS rounds, in
# an order that changes every round:
#   title frame  from the start to the X server's damage report after which
#                the title line's box shows what it settles on
#                (bench/xdamage_first): not the first picture that is not
#                black, which under a window manager can be an empty frame
#   peak memory  VmHWM from /proc/PID/status, half a second after that
#   wake-ups     (lesson8, the first round) how often a second its threads
#                woke while it waited at the title's prompt: the time slices
#                of /proc/PID/task/*/schedstat over WAKE_S seconds
# Then bench/pacing_bench (at 1024x768, with the manager): how late Pause
# ends against n hundredths (beside clock_nanosleep), the time of a wipe step,
# the CPU share of the program and the X server while wipes run, the
# program's wake-ups in a pause, and how often the audio device's threads
# wake while the speaker is off. Prints every figure, its floor and their
# ratio as one table (medians), with the machine's load.

set -u
RUNS=${RUNS:-21}
WAKE_S=${WAKE_S:-20}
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
PIN=${PIN:-}
export XSERVER_PIN=$PIN  # the X server and xprobe's manager (tests/xvfb/xserver.sh)
pin=()
[ -z "$PIN" ] || pin=(taskset -c "$PIN")
# Runs a program in place of the (sub)shell that calls it, pinned if asked.
run_pinned() { exec "${pin[@]}" "$@"; }
WM_NAME="xprobe's window manager"
command -v openbox >/dev/null && WM_NAME=openbox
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
    rm -f "$WORK/display" "$WORK/display.fd"
}
stop_wm() {
    [ -n "$WM_PID" ] && { kill "$WM_PID"; wait "$WM_PID" 2>/dev/null; }
    WM_PID=""
}

hwm_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null; }

# The time slices all threads of PID have run so far.
slices() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $3 } END { print n + 0 }'; }

# Replaces xprobe's manager with openbox, where it is installed; waits until
# openbox has named itself on the root window (the name xprobe's manager left
# there points at a window that is gone).
start_openbox() {
    [ "$WM_NAME" = openbox ] || return 0
    stop_wm
    "${pin[@]}" openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    local id
    for _ in $(seq 100); do
        id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ { print $NF }')
        [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -q Openbox && return 0
        sleep 0.05
    done
    echo "openbox did not start" >&2
    cat "$WORK/openbox.log" >&2
    return 1
}

# measure KEY WAKE PROGRAM [ARGS...]: one run; appends "title_ms hwm_kib" to
# $WORK/KEY, and with WAKE=1 the wake-ups a second at the prompt to
# $WORK/KEY.wake.
measure() {
    local key=$1 wake=$2
    shift 2
    "$XPROBE" wait-black 5000 >/dev/null
    "${pin[@]}" "$DAMAGE" 10000 300 >"$WORK/damage.out" 2>/dev/null &
    DPID=$!
    for _ in $(seq 200); do grep -q ready "$WORK/damage.out" && break; sleep 0.01; done
    local t0=$EPOCHREALTIME
    run_pinned "$@" >/dev/null 2>&1 </dev/null &
    PID=$!
    wait "$DPID"
    DPID=""
    local t1
    t1=$(sed -n 2p "$WORK/damage.out")
    # The damage watch has seen 300 ms of quiet after the title.
    sleep 0.2
    local hwm
    hwm=$(hwm_kib "$PID")
    if [ "$wake" = 1 ]; then
        local s0 s1 w0 w1
        s0=$(slices "$PID") w0=$EPOCHREALTIME
        sleep "$WAKE_S"
        s1=$(slices "$PID") w1=$EPOCHREALTIME
        awk -v a="$s0" -v b="$s1" -v t0="$w0" -v t1="$w1" 'BEGIN { printf "%.2f\n", (b - a) / (t1 - t0) }' \
            >>"$WORK/$key.wake"
    fi
    kill -TERM "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    PID=""
    awk -v a="$t0" -v b="${t1:-NaN}" -v h="${hwm:-0}" 'BEGIN { printf "%.1f %d\n", (b - a) * 1000, h }' >>"$WORK/$key"
}

# prompt_wakeups KEY [VAR=VALUE...]: pacing_bench at a prompt after a tone,
# with those variables set; appends "DRIVER WAKEUPS_A_SECOND" to $WORK/KEY.
prompt_wakeups() {
    local key=$1
    shift
    (export "$@" && run_pinned "$BUILD/bench/pacing_bench" prompt) >"$WORK/prompt.out" 2>/dev/null </dev/null &
    PID=$!
    for _ in $(seq 200); do grep -q ready "$WORK/prompt.out" && break; sleep 0.05; done
    sleep 1
    local s0 s1 w0 w1
    s0=$(slices "$PID") w0=$EPOCHREALTIME
    sleep "$WAKE_S"
    s1=$(slices "$PID") w1=$EPOCHREALTIME
    awk -v d="$(awk '$1 == "audio_driver" { print $2 }' "$WORK/prompt.out")" -v a="$s0" -v b="$s1" \
        -v t0="$w0" -v t1="$w1" 'BEGIN { printf "%s %.2f\n", (d == "" ? "none" : d), (b - a) / (t1 - t0) }' >>"$WORK/$key"
    kill -TERM "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    PID=""
}

# median KEY COLUMN
median() { sort -g -k"$2","$2" "$WORK/$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }

programs=(lesson8 full plain borderless)
run_of() {
    case $1 in
        lesson8) echo "$BUILD/lesson8/lesson8" ;;
        *) echo "$BUILD/bench/minimal_sdl $1" ;;
    esac
}

load_start=$(cut -d' ' -f1-3 /proc/loadavg)
n=${#programs[@]}
for size in 1024x768 1920x1080; do
    start_xserver "${size%x*}" "${size#*x}" || exit 1
    start_openbox || exit 1
    for wm in wm nowm; do
        [ "$wm" = nowm ] && stop_wm
        echo "$size, $wm: $RUNS rounds" >&2
        for round in $(seq "$RUNS"); do
            for i in $(seq 0 $((n - 1))); do
                # Every program follows every other equally often: the
                # order turns one place each round and runs backwards in
                # every other round.
                if ((round % 2)); then j=$(((round + i) % n)); else j=$(((round + n - 1 - i) % n)); fi
                p=${programs[$j]}
                wake=0
                [ "$p" = lesson8 ] && ((round == 1)) && wake=1
                # shellcheck disable=SC2046
                measure "$size.$wm.$p" "$wake" $(run_of "$p")
            done
        done
    done
    if [ "$size" = 1024x768 ]; then
        "${pin[@]}" "$XPROBE" wm >"$WORK/wm.out" 2>&1 &
        WM_PID=$!
        for _ in $(seq 100); do grep -q ready "$WORK/wm.out" 2>/dev/null && break; sleep 0.05; done
        start_openbox || exit 1
        echo "$size: pacing" >&2
        (export XVFB_PID && run_pinned "$BUILD/bench/pacing_bench") >"$WORK/pacing" 2>/dev/null </dev/null
        # The audio side on the driver SDL picks itself: here, without a
        # sound server, and with pulseaudio (a private one) where installed.
        (run_pinned "$BUILD/bench/pacing_bench" audio) >"$WORK/audio.none" 2>/dev/null </dev/null
        echo "$size: the prompt after a tone" >&2
        prompt_wakeups prompt.disk SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
        if command -v pulseaudio >/dev/null && command -v pactl >/dev/null; then
            mkdir -m 700 "$WORK/run"
            XDG_RUNTIME_DIR=$WORK/run "${pin[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
                -L "module-null-sink sink_name=bench" -L module-native-protocol-unix >"$WORK/pulse.log" 2>&1 &
            PULSE_PID=$!
            for _ in $(seq 50); do [ -S "$WORK/run/pulse/native" ] && break; sleep 0.05; done
            (export XDG_RUNTIME_DIR=$WORK/run && run_pinned "$BUILD/bench/pacing_bench" audio) \
                >"$WORK/audio.pulse" 2>/dev/null </dev/null
            prompt_wakeups prompt.pulse XDG_RUNTIME_DIR="$WORK/run"
            XDG_RUNTIME_DIR=$WORK/run pactl suspend-sink bench 1
            prompt_wakeups prompt.suspended XDG_RUNTIME_DIR="$WORK/run"
            kill "$PULSE_PID" 2>/dev/null
            wait "$PULSE_PID" 2>/dev/null
        fi
    fi
    stop_xserver
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

fig() { awk -v k="$1" '$1 == k { print $2 }' "${2:-$WORK/pacing}"; }
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }
row() {  # LABEL VALUE FLOOR GOAL
    awk -v l="$1" -v v="$2" -v f="$3" -v g="$4" \
        'BEGIN { r = (f > 0 ? sprintf("%.2f", v / f) : "-"); printf "| %s | %s | %s | %s | %s |\n", l, v, f, r, g }'
}

best() {  # SIZE.WM COLUMN: the best floor's median
    local b="" v k
    for k in full plain borderless; do
        v=$(median "$1.$k" "$2")
        if [ -z "$b" ]; then b=$v; else b=$(min "$b" "$v"); fi
    done
    echo "$b"
}
wakes() { sort -g "$WORK/$1.wake" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo
echo "lesson8 against the floor, $(date -u '+%Y-%m-%d %H:%M UTC'), medians of $RUNS interleaved rounds, Xvfb,"
echo "window manager $WM_NAME, $(nproc) cores$([ -n "$PIN" ] && echo ", programs pinned to CPUs $PIN"),"
echo "load average (1, 5, 15 min) $load_start at the start, $load_end at the end:"
echo
echo "| figure | lesson8 | floor | ratio | goal |"
echo "|---|---|---|---|---|"
for size in 1024x768 1920x1080; do
    for wm in wm nowm; do
        label="title frame, ms, $size, $([ $wm = wm ] && echo "$WM_NAME" || echo "no window manager")"
        row "$label" "$(median "$size.$wm.lesson8" 1)" "$(best "$size.$wm" 1)" "ratio under 1.1"
    done
done
for size in 1024x768 1920x1080; do
    l=$(median "$size.wm.lesson8" 2)
    row "peak memory, MiB, $size" "$(awk -v k="$l" 'BEGIN { printf "%.1f", k / 1024 }')" \
        "$(awk -v k="$(best "$size.wm" 2)" 'BEGIN { printf "%.1f", k / 1024 }')" "ratio under 1.1"
done
for size in 1024x768 1920x1080; do
    for wm in wm nowm; do
        echo "| wake-ups a second waiting at the title's prompt, $size, $([ $wm = wm ] && echo "$WM_NAME" || echo "no window manager") | $(wakes "$size.$wm.lesson8") | 0 | - | 0 |"
    done
done
echo "| wake-ups a second in a Pause(300), besides its end: before a tone / after one | $(fig pause_wakeups) / $(fig pause_wakeups_after_tone) | 0 | - | 0 |"
for n in 1 10 200; do
    row "Pause($n) ends late against its end by the lessons' clock, median / worst, ms" \
        "$(fig pause${n}_median) / $(fig pause${n}_worst)" "$(fig sleep${n}_median) / $(fig sleep${n}_worst)" "under 0.5"
done
row "wipe style 0, ms a step" "$(fig wipe0_step)" 40 "40 ± 2"
row "wipe style 1, ms a step" "$(fig wipe1_step)" 40 "40 ± 2"
echo "| CPU while wipes run (the scheduler's run time), % of a core: lesson / X server | $(fig wipe_cpu) / $(fig xserver_cpu) | - | - | under 5 |"
echo "| audio device's wake-ups a second, speaker off (SDL's file audio driver) | $(fig audio_wakeups) | 0 | - | 0 |"
echo "| wake-ups a second in a Pause(300) after a tone, no sound server (SDL's audio driver: $(fig audio_driver "$WORK/audio.none")) | $(fig pause_wakeups_after_tone "$WORK/audio.none") | 0 | - | 0 |"
if [ -s "$WORK/audio.pulse" ]; then
    echo "| the same with a sound server (driver: $(fig audio_driver "$WORK/audio.pulse")) | $(fig pause_wakeups_after_tone "$WORK/audio.pulse") | 0 | - | 0 |"
fi
prompt_row() {  # KEY LABEL
    [ -s "$WORK/$1" ] || return 0
    echo "| wake-ups a second at the prompt after a tone, ${WAKE_S} s, $2 (driver $(cut -d' ' -f1 "$WORK/$1")) | $(cut -d' ' -f2 "$WORK/$1") | 0 | - | 0 |"
}
prompt_row prompt.disk "SDL's file audio driver"
prompt_row prompt.pulse "pulseaudio's null sink"
prompt_row prompt.suspended "pulseaudio's null sink suspended"
if ! command -v pulseaudio >/dev/null; then
    echo "(no pulseaudio: the prompt after a tone on a sound server was not measured)"
fi
