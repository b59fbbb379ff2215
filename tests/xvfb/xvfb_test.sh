#!/usr/bin/env bash
# xvfb_test.sh - the desktop backend in a real window: starts Xvfb (on a
# display number the server picks itself, so parallel runs never clash) with a
# minimal window manager, runs programs on the desktop backend, types at
# them with xdotool and reads the screen with xprobe.
#
# Environment (set by CMake): XPROBE, DEMO (tests/xvfb/xvfb_demo), LESSONS
# (the lessons of lessons.txt as "N=PROGRAM" words: "8=.../lesson8 9=..."),
# SNAPSHOTS (the snapshot tool, whose --list gives each lesson's pages) and
# DESKTOP_DIR (the lessons' menu entries and icons).
# Argument: the group of cases to run: "desktop" (the default: the backend and
# each lesson's start and end), "lessonN-run" (lesson N from its title to its
# score page, which takes a few minutes of real time), "lesson8-clicks"
# (Level 8 from its title to its score page by mouse clicks alone),
# "quiz-clicks-letterboxed" (the Level 8 quiz by clicks on a wide screen,
# the picture between bars at its sides), "faults"
# (key bursts and a held key at a question, display and sound servers that
# never answer, a killed display server), or "edges" (on a 320x200 screen:
# signals and a stop during a tone, the picture without a window manager, a
# closed output pipe).
# Exit code: 0 all passed, 1 a check failed, 77 skipped (no Xvfb or xdotool;
# under CI=true that fails instead).
#
# Adding a case: write a function of steps that uses the helpers below
# (wait_color, keys, expect_box, ...; it returns non-zero to fail), then
#   run_case NAME EXPECTED_EXIT STEPS_FUNCTION [VAR=VALUE ...] -- PROGRAM [ARGS ...]
# run_case starts PROGRAM with those variables, runs the steps, waits for the
# program to end (killing it after 15 s) and compares its exit code. The
# program's standard output is in "$OUT" for the steps and for expect_output.

set -u
GROUP=${1:-desktop}
ulimit -c 0   # a lesson ended by SIGQUIT leaves no core file behind

. "$(dirname "$0")/../need_tool.sh"
need_tool Xvfb xdotool
: "${XPROBE:?XPROBE must name the xprobe binary}"
: "${DEMO:?DEMO must name the xvfb_demo binary}"
: "${SNAPSHOTS:?SNAPSHOTS must name the lesson-snapshots binary}"
: "${SIGNAL_END:?SIGNAL_END must name the signal_end binary}"
LESSONS=${LESSONS:-}
if [ "$GROUP" = faults ]; then
    : "${QUIZ:?QUIZ must name the xvfb_quiz binary}"
    : "${SILENT_SERVER:?SILENT_SERVER must name the silent_server binary}"
fi

TITLE="Fraction lessons"           # the window's title where no lesson names it
SCREEN_W=1280 SCREEN_H=1024        # the Xvfb screen: a 5:4 monitor
[ "$GROUP" = edges ] && SCREEN_W=320 SCREEN_H=200   # or the smallest there is
# or a wide one, where the picture has bars at its sides
[ "$GROUP" = quiz-clicks-letterboxed ] && SCREEN_W=1600 SCREEN_H=960

WORK=$(mktemp -d)
XVFB_PID="" WM_PID="" PROG_PID=""

cleanup() {
    [ -n "$PROG_PID" ] && kill -9 "$PROG_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# ---- the X server and window manager ----

. "$(dirname "$0")/xserver.sh"
. "$(dirname "$0")/window_names.sh"
start_xserver "$SCREEN_W" "$SCREEN_H" || { echo "FAIL: no X server"; exit 1; }
echo "Xvfb on $DISPLAY"

# ---- helpers for the steps of a case ----

PASSED=0 FAILED=0
OUT=""   # the running case's standard output

say() { echo "    $*"; }

# wait_color RRGGBB [TIMEOUT_MS]: a pixel of that colour appears on the screen.
wait_color() {
    "$XPROBE" wait "$1" "${2:-10000}" >/dev/null || { say "colour $1 never appeared"; return 1; }
}

# wait_black [TIMEOUT_MS]: the whole screen becomes black.
wait_black() {
    "$XPROBE" wait-black "${1:-10000}" >/dev/null || { say "the screen did not turn black"; return 1; }
}

# focus: gives the program's window the keyboard (the window manager does it
# for a new window; after a switch it may need saying again).
focus() {
    local id
    id=$("$XPROBE" window "$TITLE" 5000) || { say "no window \"$TITLE\""; return 1; }
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
}

# keys KEY...: types the keys (xdotool key names) into the program's window.
keys() {
    focus || return 1
    xdotool key --delay 30 "$@"
}

# expect_geometry "X Y W H": the program's window lies there.
expect_geometry() {
    local geo=""
    for _ in $(seq 50); do
        geo=$("$XPROBE" geometry "$TITLE")
        [ "$geo" = "$1" ] && return 0
        sleep 0.05
    done
    say "window at \"$geo\", expected \"$1\""
    return 1
}

# expect_box RRGGBB "X0 Y0 X1 Y1": the pixels of that colour span exactly this
# bounding box (waits a little for the picture to settle).
expect_box() {
    local box=""
    for _ in $(seq 50); do
        box=$("$XPROBE" box "$1" | cut -d' ' -f1-4)
        [ "$box" = "$2" ] && return 0
        sleep 0.05
    done
    say "colour $1 spans \"$box\", expected \"$2\""
    return 1
}

# expect_output TEXT: the program printed this line.
expect_output() {
    grep -qxF -- "$1" "$OUT" || { say "output lacks \"$1\"; it was:"; sed 's/^/      /' "$OUT"; return 1; }
}

# run_case NAME EXPECTED_EXIT STEPS [VAR=VALUE ...] -- PROGRAM [ARGS ...]
run_case() {
    local name=$1 expected=$2 steps=$3
    shift 3
    local envs=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
    shift
    echo "case $name"
    OUT="$WORK/$name.out"
    env "${envs[@]}" "$@" >"$OUT" 2>"$WORK/$name.err" </dev/null &
    PROG_PID=$!
    local ok=1
    "$steps" || ok=0
    local code="" _
    [ "$ok" = 1 ] || { kill -9 "$PROG_PID" 2>/dev/null; wait "$PROG_PID" 2>/dev/null; }
    for _ in $(seq 300); do
        if ! kill -0 "$PROG_PID" 2>/dev/null; then break; fi
        sleep 0.05
    done
    if kill -0 "$PROG_PID" 2>/dev/null; then
        say "still running after the steps: killed"
        kill -9 "$PROG_PID" 2>/dev/null
        ok=0
    fi
    wait "$PROG_PID" 2>/dev/null
    code=$?
    PROG_PID=""
    if [ "$ok" = 1 ] && [ "$code" != "$expected" ]; then
        say "exit code $code, expected $expected"
        ok=0
    fi
    if [ "$ok" = 1 ] && [ -n "${AFTER:-}" ]; then "$AFTER" || ok=0; fi
    AFTER=""
    if [ "$ok" = 1 ]; then
        echo "  ok"
        PASSED=$((PASSED + 1))
    else
        echo "  FAILED"
        [ -s "$WORK/$name.err" ] && sed 's/^/      stderr: /' "$WORK/$name.err"
        FAILED=$((FAILED + 1))
    fi
}
AFTER=""   # a check run_case makes after the program ended (set just before it)

now_us() { echo "${EPOCHREALTIME/./}"; }

# term_within MS [SIGNAL [AGAIN_MS]]: sends SIGTERM (or SIGNAL; with AGAIN_MS
# a second time that long after the first) and fails unless the program has
# ended MS milliseconds after the first (run_case then checks its exit code).
# The time is taken by $SIGNAL_END from the signal to the program's end as
# the kernel reports it, so this script's own delays on a busy machine are
# not counted against the program.
term_within() {
    local limit=$1 sig=${2:-TERM} again=${3:-} ms
    ms=$("$SIGNAL_END" "$PROG_PID" "$sig" 2000 $again)
    case $? in
        0) say "ended $ms ms after SIG$sig${again:+ (twice, $again ms apart)}" ;;
        1) say "still running $ms ms after SIG$sig"; return 1 ;;
        *) say "SIG$sig could not be sent"; return 1 ;;
    esac
    [ "$ms" -le "$limit" ] || { say "more than $limit ms"; return 1; }
}

if [ "$GROUP" = desktop ]; then

# ---- the demo: picture, keys, full-screen switch ----

# The demo draws a white frame round its 640x480 picture and a yellow bar over
# its middle half. Full-screen on 1280x1024 the picture is the largest 4:3
# rectangle, 1280x960, centred with 32 black rows above and below: each
# picture pixel is a 2x2 block. The bar covers picture columns 159..479 and
# rows 119..359.
FULL_FRAME="0 32 1279 991"
FULL_BAR="318 270 959 751"
WHITE=FFFFFF YELLOW=FFFF55

keys_steps() {
    wait_color $YELLOW || return 1
    expect_geometry "0 0 $SCREEN_W $SCREEN_H" || return 1
    expect_box $WHITE "$FULL_FRAME" || return 1
    expect_box $YELLOW "$FULL_BAR" || return 1
    # Printable keys as text (Shift and layout respected, non-ASCII ignored),
    # Backspace, Tab, Escape, and keys without a character as 0 + scan code.
    keys a shift+z 7 eacute BackSpace Tab Escape \
        Up Down Left Right Home End Prior Next Insert Delete F1 F10 F12 || return 1
    # Alt+Enter: a window of 960x720, the picture filling it; F11: back.
    keys alt+Return || return 1
    local x=$(((SCREEN_W - 960) / 2)) y=$(((SCREEN_H - 720) / 2))
    expect_geometry "$x $y 960 720" || return 1
    expect_box $WHITE "$x $y $((x + 959)) $((y + 719))" || return 1
    keys F11 || return 1
    expect_geometry "0 0 $SCREEN_W $SCREEN_H" || return 1
    expect_box $WHITE "$FULL_FRAME" || return 1
    keys b KP_Enter
}
keys_output() {
    expect_output "keys: 97 90 55 8 9 27 0 72 0 80 0 75 0 77 0 71 0 79 0 73 0 81 0 82 0 83 0 59 0 68 0 134 98 13"
}
AFTER=keys_output
run_case keys 0 keys_steps -- "$DEMO" keys

# ---- ending: the window's close, signals, no display ----

close_steps() {
    wait_color $YELLOW || return 1
    "$XPROBE" close "$TITLE"          # what a window manager's close button sends
}
run_case close-button 0 close_steps -- "$DEMO" keys

destroy_steps() {
    wait_color $YELLOW || return 1
    xdotool search --name "$TITLE" windowclose   # the window destroyed from outside
}
run_case window-destroyed 0 destroy_steps -- "$DEMO" keys

term_steps() {
    wait_color $YELLOW || return 1
    kill -TERM "$PROG_PID"
}
run_case sigterm 143 term_steps -- "$DEMO" keys

int_steps() {
    wait_color $YELLOW || return 1
    kill -INT "$PROG_PID"
}
# A background job of a script starts with SIGINT and SIGQUIT ignored; the
# cases that send them give them the default.
run_case sigint 130 int_steps --default-signal=INT -- "$DEMO" keys

no_display_steps() { :; }
no_display_output() {
    grep -q "^Graphics error: " "$OUT" || { say "no graphics error was printed"; return 1; }
    "$XPROBE" black >/dev/null || { say "something was drawn on the screen"; return 1; }
}
AFTER=no_display_output
run_case no-display 1 no_display_steps -u DISPLAY -u WAYLAND_DISPLAY -- "$DEMO" keys

# ---- frames and type-ahead: the wipe ----

# The demo blacks its picture out in 64 frames after Enter. The screen shows
# the frames one by one: a picture partly wiped is seen on the way. The second
# Enter is typed at once; it waits in the key buffer through the wipe and ends
# the demo's second wait.
wipe_steps() {
    wait_color $YELLOW || return 1
    local top
    top=$("$XPROBE" box $YELLOW | cut -d' ' -f2)
    keys Return Return || return 1
    local seen=0 box
    for _ in $(seq 400); do
        box=$("$XPROBE" box $YELLOW) || break
        [ "$(echo "$box" | cut -d' ' -f2)" -gt "$top" ] && seen=1
        [ "$seen" = 1 ] && break
    done
    [ "$seen" = 1 ] || { say "no partly wiped picture was seen"; return 1; }
    wait_black
}
wipe_output() {
    local centis
    centis=$(sed -n 's/^wipe: 64 steps \([0-9]*\) centis$/\1/p' "$OUT")
    [ -n "$centis" ] || { say "no wipe report in the output"; return 1; }
    # Each frame is a display frame of its own (about 16 ms), so 64 of them
    # cannot take less than 64 x 16 ms.
    [ "$centis" -ge 100 ] || { say "64 frames were shown in $centis hundredths"; return 1; }
}
AFTER=wipe_output
run_case wipe 0 wipe_steps -- "$DEMO" wipe

# ---- sound ----

# No audio device (Xvfb has none): the tones are silent and the pauses between
# them still run on the clock.
sound_steps() { :; }
sound_output() {
    local centis
    centis=$(sed -n 's/^sound: \([0-9]*\) centis$/\1/p' "$OUT")
    [ -n "$centis" ] && [ "$centis" -ge 43 ] || { say "the tones' pauses did not run: \"$(cat "$OUT")\""; return 1; }
}
AFTER=sound_output
run_case sound-no-device 0 sound_steps -u SDL_AUDIODRIVER -- "$DEMO" sound

# SDL's file audio driver records what the callback produces (16-bit mono):
# a square wave at moderate volume that fades in and out. The device opens at
# the first tone, so that tone may be heard only in part (its first part is
# silent while the device opens); the 880 Hz tone alone has about 190 edges.
tone_check() {
    sound_output || return 1
    RECORDED_CENTIS=$(sed -n 's/^sound: \([0-9]*\) centis$/\1/p' "$OUT")
    [ -s "$WORK/tone.raw" ] || { say "no audio was written"; return 1; }
    od -An -t d2 -v -w2 "$WORK/tone.raw" | awk '
        { v = $1; n++; a = v < 0 ? -v : v
          if (a > peak) peak = a
          if (v != 0) { if (!first) first = a; lastv = a; nz++ }
          if ((v > 0 && prev < 0) || (v < 0 && prev > 0)) cross++
          if (v != 0) prev = v }
        END {
          printf "    %d samples, %d sounding, peak %d, edges %d, first %d, last %d\n", n, nz, peak, cross, first, lastv
          ok = peak > 2000 && peak < 12000 && first < peak / 4 && lastv < peak / 4 && cross > 150
          exit ok ? 0 : 1 }' || { say "the recorded tone is not a clean square wave"; return 1; }
}
AFTER=tone_check
run_case sound-recorded 0 sound_steps SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/tone.raw" -- "$DEMO" sound

# LESSONKIT_SOUND=off (in any case): nothing is written to the file driver,
# no device is opened at all, and the tones' pauses take the hundredths they
# took with sound.
silent_check() {
    sound_output || return 1
    [ ! -e "$WORK/silent.raw" ] || { say "the audio device was opened"; return 1; }
    local centis
    centis=$(sed -n 's/^sound: \([0-9]*\) centis$/\1/p' "$OUT")
    [ -z "${RECORDED_CENTIS:-}" ] || [ "$centis" -le $((RECORDED_CENTIS + 2)) ] && [ "$centis" -ge $((RECORDED_CENTIS - 2)) ] ||
        { say "$centis hundredths without sound, $RECORDED_CENTIS with"; return 1; }
}
AFTER=silent_check
run_case sound-switched-off 0 sound_steps LESSONKIT_SOUND=Off SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/silent.raw" -- "$DEMO" sound

fi  # desktop

# ---- the lessons ----
#
# A lesson's title page in 16 colours: the title in colour 1 (0000AA) centred
# on the screen's middle column, the credit in colour 3 (00AAAA), the footer
# in colour 4 (AA0000). Enter leaves it through a wipe to the next page. More
# steps through a lesson's pages can follow the same pattern.

# wait_change RRGGBB BOX [TIMEOUT_MS]: the bounding box of that colour is no
# longer BOX (it moved, or the colour is gone).
wait_change() {
    local box="" _
    for _ in $(seq $((${3:-10000} / 20))); do
        box=$("$XPROBE" box "$1" | cut -d' ' -f1-4)
        [ "$box" != "$2" ] && return 0
        sleep 0.02
    done
    say "colour $1 still spans \"$2\""
    return 1
}

# lesson_window N: the window of lesson N is called by its title line, and
# its menu entry and 64-pixel icon are those the build made.
lesson_window() {
    TITLE=$("$SNAPSHOTS" --list | awk -F'\t' -v n="$1" '$1 == n { print $3 }')
    ENTRY=${DESKTOP_DIR:-}/lesson$1/fraction-lesson$1.desktop
    ICON=${DESKTOP_DIR:-}/lesson$1/fraction-lesson$1-64.png
}
ENTRY="" ICON=""

lesson_title_steps() {
    wait_color 0000AA || return 1
    if [ -n "${DESKTOP_DIR:-}" ]; then expect_window_names "$TITLE" "$ENTRY" "$ICON" || return 1; fi
    wait_color 00AAAA 2000 || return 1
    wait_color AA0000 2000 || return 1
    local title x0 x1
    title=$("$XPROBE" box 0000AA | cut -d' ' -f1-4)
    read -r x0 _ x1 _ <<<"$title"
    # Centred on the middle column (320 of 640, so 640 of 1280 on the screen).
    local mid=$(((x0 + x1 + 1) / 2))
    [ "$mid" -ge 638 ] && [ "$mid" -le 642 ] || { say "the title is centred on x $mid"; return 1; }
    # Nothing is drawn above the title; the next page begins at the top.
    local top
    read -r _ top _ _ <<<"$title"
    "$XPROBE" wait-drawn 0 0 $((SCREEN_W - 1)) $((top - 10)) 300 >/dev/null &&
        { say "something is drawn above the title"; return 1; }
    keys Return || return 1
    wait_change 0000AA "$title" || return 1   # the wipe takes the title away
    "$XPROBE" wait-drawn 0 0 $((SCREEN_W - 1)) $((top - 10)) >/dev/null ||
        { say "no page followed the title"; return 1; }
    "$XPROBE" close "$TITLE"
}
# Without a display the lesson says so on the console and, its standard input
# being closed, ends at once with exit code 1 instead of waiting for Enter.
lesson_no_display_output() {
    grep -q "^Graphics error: " "$OUT" && grep -qxF "Program aborted..." "$OUT" ||
        { say "the failure was not reported:"; sed 's/^/      /' "$OUT"; return 1; }
}

# The lessons as a table: program_of N gives lesson N's program.
program_of() {
    local word
    for word in $LESSONS; do
        [ "${word%%=*}" = "$1" ] && { echo "${word#*=}"; return 0; }
    done
    return 1
}
first_lesson=${LESSONS%%=*}

if [ "$GROUP" = desktop ]; then
    for word in $LESSONS; do
        program=${word#*=}
        name=lesson${word%%=*}
        lesson_window "${word%%=*}"
        AFTER=lesson_no_display_output
        run_case "$name-no-display" 1 no_display_steps -u DISPLAY -u WAYLAND_DISPLAY -- "$program"
        AFTER=lesson_no_display_output
        run_case "$name-no-adapter" 1 no_display_steps LESSONKIT_ADAPTER=none -- "$program"
        run_case "$name" 0 lesson_title_steps -- "$program"
    done
fi

# The mouse pointer stays hidden over the full-screen lesson, though the
# window appeared under it, until the mouse moves; then it shows.
pointer_steps() {
    wait_color 0000AA || return 1
    local _
    for _ in $(seq 40); do "$XPROBE" cursor >/dev/null && break; sleep 0.05; done
    for _ in $(seq 10); do
        "$XPROBE" cursor >/dev/null || { say "the pointer shows before the mouse moved"; return 1; }
        sleep 0.05
    done
    xdotool mousemove_relative -- 15 10
    for _ in $(seq 40); do "$XPROBE" cursor >/dev/null || break; sleep 0.05; done
    "$XPROBE" cursor >/dev/null && { say "the pointer stays hidden after the mouse moved"; return 1; }
    "$XPROBE" close "$TITLE"
}
if [ "$GROUP" = desktop ] && [ -n "$first_lesson" ]; then
    lesson_window "$first_lesson"
    run_case "lesson$first_lesson-pointer" 0 pointer_steps -- "$(program_of "$first_lesson")"
fi

# The click that gives the window the keyboard focus back (the pupil returns
# from another program, or clicks just as the window appears) counts like
# any other: here it turns the title page.
focus_click_steps() {
    wait_color AA0000 || return 1
    local title id
    title=$("$XPROBE" box 0000AA | cut -d' ' -f1-4)
    id=$("$XPROBE" window "$TITLE" 5000) || { say "no window \"$TITLE\""; return 1; }
    xdotool mousemove 640 500
    "$XPROBE" unfocus
    sleep 0.3
    xdotool windowfocus "$id" click 1   # the focus and the click together
    wait_change 0000AA "$title" 5000 || { say "the click that brought the focus back was lost"; return 1; }
    "$XPROBE" close "$TITLE"
}
if [ "$GROUP" = desktop ] && [ -n "$first_lesson" ]; then
    lesson_window "$first_lesson"
    run_case "lesson$first_lesson-focusing-click" 0 focus_click_steps -- "$(program_of "$first_lesson")"
fi

# The lesson's words spoken through speech-dispatcher (LESSONKIT_SPEECH=on):
# a private service on a socket of its own whose one voice writes each
# message with its language to a file. The title's line arrives, then the
# first page's words once Enter turns to it, in the lesson's language; with
# no service at all (nothing listens, and it cannot be started) the lesson
# runs as ever.
speech_service() {   # speech_service DIR: starts one, its words in DIR/said.txt
    local dir=$1 _
    mkdir -p "$dir/conf/modules"
    cat >"$dir/conf/speechd.conf" <<CONF
AddModule "words" "sd_generic" "words.conf"
DefaultModule words
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
    cat >"$dir/conf/modules/words.conf" <<CONF
GenericExecuteSynth "printf '%s|%s\\n' \"\$LANGUAGE\" \\'\$DATA\\' >> $dir/said.txt"
AddVoice "en" "male1" "en"
AddVoice "fr" "male1" "fr"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "fr" "fr" "utf-8"
CONF
    : >"$dir/said.txt"
    speech-dispatcher -s -t 0 -C "$dir/conf" -c unix_socket -S "$dir/sock" -P "$dir/pid" -L "$dir" -l 2 \
        >"$dir/daemon.out" 2>&1 &
    SPEECH_PIDS="$SPEECH_PIDS $!"
    for _ in $(seq 100); do [ -S "$dir/sock" ] && return 0; sleep 0.05; done
    say "speech-dispatcher did not start:"; sed 's/^/      /' "$dir/daemon.out"
    return 1
}
SPEECH_PIDS=""
# said_within FILE TEXT MS: TEXT is a line of what the service was given.
said_within() {
    local _
    for _ in $(seq $(($3 / 50))); do grep -qF -- "$2" "$1" && return 0; sleep 0.05; done
    say "\"$2\" was not said; what was:"; sed 's/^/      /' "$1"
    return 1
}
speech_steps() {
    wait_color AA0000 || return 1
    said_within "$SAID" "$SAID_LANGUAGE|$TITLE" 5000 || return 1
    keys Return || return 1
    # The first page's words, whatever they are: a line that is not the title's.
    local _
    for _ in $(seq 100); do [ "$(grep -cv "|$TITLE\$" "$SAID")" -gt 0 ] && break; sleep 0.05; done
    grep -v "|$TITLE\$" "$SAID" | grep -q "^$SAID_LANGUAGE|." || { say "the first page was not said:"; sed 's/^/      /' "$SAID"; return 1; }
    "$XPROBE" close "$TITLE"
}
if [ "$GROUP" = desktop ] && [ -n "$first_lesson" ]; then
    if ! command -v speech-dispatcher >/dev/null; then
        if [ "${CI:-}" = true ]; then say "speech-dispatcher is not installed"; FAILED=$((FAILED + 1)); fi
        echo "case lesson$first_lesson-speech: skipped (no speech-dispatcher)"
    elif speech_service "$WORK/speech"; then
        trap 'for p in $SPEECH_PIDS; do kill "$p" 2>/dev/null; done; cleanup' EXIT
        lesson_window "$first_lesson"
        SAID="$WORK/speech/said.txt" SAID_LANGUAGE=en
        run_case "lesson$first_lesson-speech" 0 speech_steps LESSONKIT_SPEECH=on \
            SPEECHD_ADDRESS="unix_socket:$WORK/speech/sock" -- "$(program_of "$first_lesson")"
        : >"$SAID"
        SAID_LANGUAGE=fr
        TITLE_EN=$TITLE
        TITLE=$(LC_ALL= LANGUAGE=fr LANG=fr_FR.UTF-8 "$SNAPSHOTS" --list | awk -F'\t' -v n="$first_lesson" '$1 == n { print $3 }')
        run_case "lesson$first_lesson-speech-in-french" 0 speech_steps LESSONKIT_SPEECH=on LC_ALL= LANGUAGE=fr \
            LANG=fr_FR.UTF-8 SPEECHD_ADDRESS="unix_socket:$WORK/speech/sock" -- "$(program_of "$first_lesson")"
        TITLE=$TITLE_EN
    else
        FAILED=$((FAILED + 1))
    fi
    # No service: nothing listens on the address, and the command that would
    # start one fails. The speech library keeps a message of its failed
    # connection that it never frees; in the checked build the leak check
    # walks the stack the slow way here, so that the suppression for the
    # library's connect (tests/lsan.supp) can see its frames.
    run_case "lesson$first_lesson-speech-without-service" 0 lesson_title_steps LESSONKIT_SPEECH=on \
        LSAN_OPTIONS="${LSAN_OPTIONS:-}:fast_unwind_on_malloc=0" \
        SPEECHD_ADDRESS="unix_socket:$WORK/no-speech.sock" SPEECHD_CMD=/bin/false -- "$(program_of "$first_lesson")"
fi

# Without a window manager nobody answers the full-screen request: the
# window is made at the screen's size by the program itself, so the title
# still stands centred on the screen.
if [ "$GROUP" = desktop ] && [ -n "$first_lesson" ]; then
    kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
    WM_PID=""
    lesson_window "$first_lesson"
    run_case "lesson$first_lesson-no-window-manager" 0 lesson_title_steps -- "$(program_of "$first_lesson")"
fi

# ---- a whole lesson ----
#
# A lesson from title to score page. Enter for the title and each of its
# pages is typed at once: each waits in the key buffer until its page's
# prompt.
# Then the letters a, b, c, d in turn, one every three seconds or so, until
# the score page shows: each question takes letters until its own. A wrong
# letter costs two and a half seconds, so the letters are typed a little
# slower than the quiz takes them: typed faster, the buffer (16 codes) would
# fill and drop the later letters of every round, and a question whose
# answer is C or D would never see its letter. The quiz page is drawn in
# light magenta (FF55FF), the score page in light red (FF5555) alone; its
# Enter ends the lesson. The whole run takes two or three minutes.

# lesson_run_steps: the steps for the lesson of $RUN_PAGES pages after its
# title.
lesson_run_steps() {
    local pages=$RUN_PAGES
    wait_color 0000AA || return 1
    keys $(for _ in $(seq $((pages + 1))); do echo Return; done) || return 1
    # The run takes two or three minutes of real time; on a busy machine
    # (the sanitizer build, two cores shared with other tests) it may take
    # longer, so the wait is bounded by the clock, generously, not by a
    # count of probes.
    local seen=0 n=0 deadline=$((SECONDS + 480)) letters=(a b c d)
    while [ "$SECONDS" -lt "$deadline" ]; do
        n=$((n + 1))
        [ $((n % 30)) = 0 ] && { keys "${letters[$(((n / 30) % 4))]}" || return 1; }
        kill -0 "$PROG_PID" 2>/dev/null || { say "the lesson ended before its score page"; return 1; }
        # The score page: no magenta, and red from its centred lines down to
        # its footer at the left edge (a page's wipe may leave red alone for
        # a moment, but never there: no lesson page draws red that far left).
        local red x0 y0
        if [ "$("$XPROBE" count FF55FF)" = 0 ] && red=$("$XPROBE" box FF5555); then
            read -r x0 y0 _ <<<"$red"
            if [ "$x0" -le 20 ] && [ "$y0" -ge 250 ]; then
                seen=1
                break
            fi
        fi
        sleep 0.1
    done
    [ "$seen" = 1 ] || { say "the score page never appeared"; return 1; }
    keys Return
}
if [[ "$GROUP" =~ ^lesson([0-9]+)-run$ ]]; then
    n=${BASH_REMATCH[1]}
    program=$(program_of "$n") || { echo "FAIL: lesson $n is not among LESSONS"; exit 1; }
    RUN_PAGES=$("$SNAPSHOTS" --list | awk -F'\t' -v n="$n" '$1 == n { print $2 }')
    [ -n "$RUN_PAGES" ] || { echo "FAIL: lesson-snapshots --list does not know lesson $n"; exit 1; }
    lesson_window "$n"
    if [ "$n" = "$first_lesson" ]; then
        # The first lesson whole with the sound switched off, on the file
        # driver: not one tone is written, and the run is the same.
        silent_run_check() {
            [ ! -e "$WORK/silent-run.raw" ] || { say "the lesson opened the audio device"; return 1; }
        }
        AFTER=silent_run_check
        run_case "lesson$n-whole-without-sound" 0 lesson_run_steps LESSONKIT_SOUND=off SDL_AUDIODRIVER=disk \
            SDL_DISKAUDIOFILE="$WORK/silent-run.raw" -- "$program"
    else
        run_case "lesson$n-whole" 0 lesson_run_steps -- "$program"
    fi
fi

if [ "$GROUP" = edges ]; then

# ---- signals and stops during a tone ----
#
# The demo sounds a wrong try's buzz (0.5 s) or a right answer's double beep
# (0.2 s, a gap, 0.2 s) over and over, recorded by SDL's file audio driver.
# A signal in the middle of a tone ends the program within 100 ms, and the
# recording ends as a window's close would leave it: the tone ramped down,
# then silence.

# wait_line TEXT N: the program has printed the line TEXT N times.
wait_line() {
    local _
    for _ in $(seq 200); do
        [ "$(grep -cxF -- "$1" "$OUT")" -ge "$2" ] && return 0
        sleep 0.02
    done
    say "\"$1\" was not printed $2 times"
    return 1
}

# audio_check FILE MAX_TONE_MS: the recording has sound, its last tone ramps
# down into at least 5 ms of silence, and no tone lasts longer than
# MAX_TONE_MS.
audio_check() {
    [ -s "$1" ] || { say "no audio was written"; return 1; }
    od -An -t d2 -v -w2 "$1" | awk -v max="$(($2 * 48))" '
        { v = $1 < 0 ? -$1 : $1
          if (v > peak) peak = v
          if (v != 0) { run++; last = v; zeros = 0; if (run > longest) longest = run }
          else { run = 0; zeros++ } }
        END {
          printf "    peak %d, longest tone %d ms, last sound %d, then %d ms of silence\n", peak, longest / 48, last, zeros / 48
          exit (peak > 2000 && last < peak / 4 && zeros >= 240 && longest <= max) ? 0 : 1 }' ||
        { say "the recording does not end in silence after a ramp, or a tone lasts too long"; return 1; }
}

# Every ending signal takes that path (SIGHUP: the terminal that started the
# lesson closed), and a second signal 5 ms after the first (Ctrl+C pressed
# twice) does not cut the ramp short.
tone_signal_case() {
    local mode=$1 sig=$2 delay=$3 code=$4 again=${5:-}
    local id="${mode}_${sig}${again:+_twice}"
    eval "tone_${id}_steps() { wait_line $mode 2 && sleep $delay && term_within 100 $sig $again; }"
    eval "tone_${id}_audio() { audio_check \"\$WORK/$id.raw\" 600; }"
    AFTER=tone_${id}_audio
    run_case "$mode-sig$sig${again:+-twice}" "$code" "tone_${id}_steps" --default-signal=INT,QUIT SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$WORK/$id.raw" -- "$DEMO" "$mode"
}
#               mode  signal  into the tone  exit code  again after (ms)
tone_signal_case buzz TERM    0.2            143
tone_signal_case buzz INT     0.2            130
tone_signal_case buzz HUP     0.2            129
tone_signal_case buzz QUIT    0.2            131
tone_signal_case buzz INT     0.2            130        5
tone_signal_case buzz TERM    0.2            143        5
tone_signal_case beep TERM    0.1            143                 # the first beep
tone_signal_case beep INT     0.33           130                 # the second beep
tone_signal_case beep HUP     0.33           129

# Stopped for 5 s, 0.1 s into a buzz: the buzz sounds at most its own length
# (0.51 s; 0.6 s leaves room for a late wake-up on a busy machine).
stop_steps() {
    wait_line buzz 2 || return 1
    sleep 0.1
    kill -STOP "$PROG_PID"
    sleep 5
    kill -CONT "$PROG_PID"
    sleep 0.8
    term_within 100
}
stop_audio() { audio_check "$WORK/stop.raw" 600; }
AFTER=stop_audio
run_case buzz-stopped 143 stop_steps SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/stop.raw" -- "$DEMO" buzz

# A closed output pipe: the lesson cannot start (no such adapter) and its
# failure lines find no reader. That is a failure like any other: exit code
# 1, said on stderr.
pipe_steps() {
    local err="$WORK/pipe.err" code
    # The reader (true) has gone by the time the lesson writes.
    { sleep 0.2; LESSONKIT_ADAPTER=none "$(program_of "$first_lesson")" </dev/null 2>"$err"
      echo $? >"$WORK/pipe.code"; } | true
    code=$(cat "$WORK/pipe.code")
    [ "$code" = 1 ] || { say "exit code $code with stdout a closed pipe"; return 1; }
    grep -q "^lessonkit: console output failed: " "$err" || { say "nothing was said on stderr"; return 1; }
}
[ -n "$first_lesson" ] && run_case closed-pipe 0 pipe_steps -- true

# A screen of 320x200 without a window manager: the window is the screen,
# and the whole picture on it, its footer included. VGA's text would not be
# legible shrunk to 266x200, so the lesson is on the four-colour CGA, whose
# first colour (55FFFF) writes the title and the footer: no VGA blue
# (0000AA, its first colour) anywhere, and the footer's row of text near the
# screen's bottom.
if [ -n "$first_lesson" ]; then
    kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
    WM_PID=""
    small_screen_steps() {
        wait_color 55FFFF || return 1
        expect_geometry "0 0 $SCREEN_W $SCREEN_H" || return 1
        local box="" _
        for _ in $(seq 50); do
            box=$("$XPROBE" box 55FFFF)
            [ "$(echo "$box 0 0 0 0" | cut -d' ' -f4)" -ge $((SCREEN_H - 16)) ] && break
            sleep 0.05
        done
        [ "$(echo "$box 0 0 0 0" | cut -d' ' -f4)" -ge $((SCREEN_H - 16)) ] ||
            { say "the footer is not on the screen (the title's colour spans $box)"; return 1; }
        [ "$("$XPROBE" count 0000AA)" = 0 ] || { say "VGA's blue on the screen: the lesson is not on cga4"; return 1; }
        "$XPROBE" close "$TITLE"
    }
    lesson_window "$first_lesson"
    run_case small-screen-no-window-manager 0 small_screen_steps -- "$(program_of "$first_lesson")"
fi

fi  # edges

# ---- a whole lesson by clicks ----
#
# Level 8 from title to score page with the mouse alone (xdotool click), no
# key typed: a click anywhere turns a page once its footer waits, and a click
# on a choice answers. The picture is 640x480 doubled, its top left corner at
# (PIC_X, PIC_Y) on the screen: 32 rows down on the 1280x1024 screen (bars
# above and below it), 160 columns in on the 1600x960 one of the letterboxed
# case (bars at its sides, so that a click mapped without the picture's x
# offset lands 80 picture pixels off, on another choice or none). Its answer
# row (picture rows 177 to 229) lies on screen rows PIC_Y + 354 to 458,
# "Great Job!!!" or "Sorry...try again" on PIC_Y + 498 to 563 (the first is
# about 280 screen pixels wide, the second about 390), the footer on
# PIC_Y + 908 to 958. Each question's four choices are found on the screen
# and clicked in turn until one is right; a click beside them first must be
# no try.

click_at() { xdotool mousemove "$1" "$2" click 1; }

# band_clear X0 Y0 X1 Y1: nothing is drawn in that rectangle.
band_clear() { ! "$XPROBE" wait-drawn "$@" 30 >/dev/null; }

# until_clear X0 Y0 X1 Y1 TIMEOUT_S: waits until band_clear holds.
until_clear() {
    local deadline=$((SECONDS + $5))
    while ! band_clear "$1" "$2" "$3" "$4"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# no_try_report X Y: what the lesson was doing when a click at (X, Y) showed
# no feedback, to tell a lost click from a lesson held up: each of its
# threads' state and the kernel call it waits in (with their stacks where gdb
# is installed), then whether a second click there is answered.
no_try_report() {
    local task
    for task in /proc/"$PROG_PID"/task/*; do
        say "  thread $(cat "$task/comm" 2>/dev/null):" \
            "state $(sed 's/.*) //' "$task/stat" 2>/dev/null | cut -d' ' -f1)," \
            "in $(cat "$task/wchan" 2>/dev/null), call $(cut -d' ' -f1 "$task/syscall" 2>/dev/null)"
    done
    if command -v gdb >/dev/null; then
        timeout 20 gdb -p "$PROG_PID" -batch -ex "thread apply all bt 12" 2>/dev/null |
            grep -E '^(Thread|#)' | sed 's/^/      /'
    fi
    click_at "$1" "$2"
    if "$XPROBE" wait-drawn $FEEDBACK_ROW 10000 >/dev/null; then
        say "  a second click there was answered: the first was lost"
    else
        say "  a second click there was not answered either"
    fi
}

PIC_X=$(((SCREEN_W - 1280) / 2)) PIC_Y=$(((SCREEN_H - 960) / 2))
ANSWER_ROW="0 $((PIC_Y + 354)) $((SCREEN_W - 1)) $((PIC_Y + 458))"
FEEDBACK_ROW="0 $((PIC_Y + 498)) $((SCREEN_W - 1)) $((PIC_Y + 563))"
FOOTER_ROW="$PIC_X $((PIC_Y + 908)) $((PIC_X + 600)) $((PIC_Y + 958))"

lesson8_click_steps() {
    wait_color 0000AA || return 1
    local page
    for page in $(seq $((RUN_PAGES + 1))); do  # the title page and Level 8's pages
        "$XPROBE" wait-drawn $FOOTER_ROW 60000 >/dev/null || { say "page $page never waited at its footer"; return 1; }
        click_at $((PIC_X + 640)) $((PIC_Y + 468))
        until_clear $FOOTER_ROW 5 || { say "a click did not turn page $page"; return 1; }
    done
    quiz_click_steps
}

# The quiz's five questions answered by clicks, then the score page ended by
# one.
quiz_click_steps() {
    local question choice choices=() xa xb fa fb
    for question in $(seq 5); do
        # The question waits at its four choices, its feedback row empty.
        # The page before it is wiped away from the middle out, and what is
        # left of it at the sides can make four clusters in the answer row
        # too: the choices begin at the picture's left margin (the first
        # label 20 pixels in, so 40 on the screen past PIC_X, where a page's
        # text begins at 10), and they stand still while the question waits.
        local deadline=$((SECONDS + 20)) last="" left
        while :; do
            mapfile -t choices < <("$XPROBE" clusters $ANSWER_ROW 50)
            left=$(echo "${choices[0]:-0}" | cut -d' ' -f1)
            if [ "${#choices[@]}" = 4 ] && [ "$left" -ge $((PIC_X + 30)) ] && band_clear $FEEDBACK_ROW; then
                [ "${choices[*]}" = "$last" ] && break
                last="${choices[*]}"
            else
                last=""
            fi
            [ "$SECONDS" -lt "$deadline" ] || { say "question $question: ${#choices[@]} choices seen"; return 1; }
            sleep 0.2
        done
        if [ "$question" = 1 ]; then
            # Beside the choices and above them: no try, so no feedback.
            read -r _ xa _ <<<"${choices[0]}"
            read -r xb _ <<<"${choices[1]}"
            click_at $(((xa + xb) / 2)) $((PIC_Y + 408))
            click_at $((PIC_X + 640)) $((PIC_Y + 28))
            "$XPROBE" wait-drawn $FEEDBACK_ROW 1500 >/dev/null &&
                { say "a click beside the choices was taken as a try"; return 1; }
        fi
        local right=0
        for choice in 0 1 2 3; do
            read -r xa xb <<<"${choices[$choice]}"
            click_at $(((xa + xb) / 2)) $((PIC_Y + 408))
            # A try shows its feedback at once; on a busy machine (two cores
            # shared with the other real-window tests and the sanitizer build)
            # the picture may take a few seconds to come.
            local t0
            t0=$(now_us)
            "$XPROBE" wait-drawn $FEEDBACK_ROW 10000 >/dev/null ||
                { say "question $question: a click on choice $choice was no try" \
                      "(nothing in the feedback row $((($(now_us) - t0) / 1000)) ms after it)"
                  no_try_report $(((xa + xb) / 2)) $((PIC_Y + 408)); return 1; }
            read -r fa fb <<<"$("$XPROBE" clusters $FEEDBACK_ROW 2000)"
            if [ $((fb - fa)) -lt 330 ]; then right=1; break; fi
            until_clear $FEEDBACK_ROW 6 || { say "question $question: the feedback stayed"; return 1; }
        done
        [ "$right" = 1 ] || { say "question $question: no choice was right"; return 1; }
        # The next question follows the praise (the score page's lines reach
        # the feedback row).
        [ "$question" = 5 ] || until_clear $FEEDBACK_ROW 6 || { say "question $question: the praise stayed"; return 1; }
    done
    # The score page, in light red alone; a click ends the lesson.
    wait_color FF5555 10000 || { say "the score page never appeared"; return 1; }
    [ "$("$XPROBE" count FF55FF)" = 0 ] || { say "the quiz is still on the screen"; return 1; }
    "$XPROBE" wait-drawn $FOOTER_ROW 5000 >/dev/null || { say "the score page has no footer"; return 1; }
    click_at $((PIC_X + 640)) $((PIC_Y + 468))
}
if [ "$GROUP" = lesson8-clicks ]; then
    program=$(program_of 8) || { echo "FAIL: lesson 8 is not among LESSONS"; exit 1; }
    RUN_PAGES=$("$SNAPSHOTS" --list | awk -F'\t' '$1 == 8 { print $2 }')
    [ -n "$RUN_PAGES" ] || { echo "FAIL: lesson-snapshots --list does not know lesson 8"; exit 1; }
    lesson_window 8
    # The tones go to SDL's file driver, as in the other real-window cases
    # that sound: what this case checks is the clicks, and a machine's own
    # sound set-up (a sound library that is slow to answer under load) must
    # not decide whether it passes.
    run_case lesson8-clicks 0 lesson8_click_steps SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/clicks.raw" -- "$program"
fi

# The Level 8 quiz alone ($QUIZ) by clicks on the wide screen, its picture
# between bars at the sides: the whole lesson is not run again there, as the
# pages are turned by a click anywhere on the picture and only the choices
# ask for the click's place.
if [ "$GROUP" = quiz-clicks-letterboxed ]; then
    : "${QUIZ:?QUIZ must name the xvfb_quiz binary}"
    letterboxed_quiz_steps() {
        # The quiz's first picture is its header, in the lesson's colours.
        "$XPROBE" wait-drawn $ANSWER_ROW 10000 >/dev/null || { say "the quiz never showed its choices"; return 1; }
        quiz_click_steps
    }
    run_case quiz-clicks-letterboxed 0 letterboxed_quiz_steps SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/clicks.raw" -- "$QUIZ"
fi

# ---- keys and faults at a question ----
#
# The Level 8 quiz on its own ($QUIZ), drawn in light magenta. While it waits
# for a key at an empty answer cell and feedback row, the number of magenta
# pixels holds still; each try adds its echo and "Sorry...try again" for two
# and a half seconds.

if [ "$GROUP" = faults ]; then

MAGENTA=FF55FF

# stable_count: prints the magenta count once it has held for a second.
stable_count() {
    local last="" c _
    for _ in $(seq 100); do
        c=$("$XPROBE" count $MAGENTA)
        [ "$c" = "$last" ] && [ "$c" != 0 ] && { echo "$c"; return 0; }
        last=$c
        sleep 1
    done
    return 1
}

# wait_waiting BASE LIMIT_S: waits until the count is BASE again and holds
# for 3 s (the quiz waits for a key); prints the milliseconds from the call to
# the start of that stretch; fails if it does not start within LIMIT_S.
wait_waiting() {
    local base=$1 limit=$2 start since="" c t
    start=$(now_us)
    while :; do
        t=$(now_us)
        [ -z "$since" ] && [ $((t - start)) -gt $((limit * 1000000)) ] && return 1
        c=$("$XPROBE" count $MAGENTA)
        if [ "$c" = "$base" ]; then
            [ -z "$since" ] && since=$t
            [ $((t - since)) -ge 3000000 ] && { echo $(((since - start) / 1000)); return 0; }
        else
            since=""
        fi
        sleep 0.05
    done
}

# wait_count_change BASE TIMEOUT_MS: the magenta count leaves BASE (something
# is drawn or cleared) within TIMEOUT_MS.
wait_count_change() {
    local t0
    t0=$(now_us)
    while [ "$("$XPROBE" count $MAGENTA)" = "$1" ]; do
        [ $(($(now_us) - t0)) -gt $(($2 * 1000)) ] && return 1
        sleep 0.02
    done
}

# silent_server PATH [SAYS]: a server on that socket that accepts and never
# answers (or says SAYS first: see silent_server.cpp).
silent_server() {
    local log="$WORK/silent-${2:-none}.out"
    "$SILENT_SERVER" "$@" >"$log" 2>&1 &
    local pid=$! _
    for _ in $(seq 100); do
        grep -qx ready "$log" 2>/dev/null && { SILENT_PIDS="$SILENT_PIDS $pid"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.02
    done
    return 1
}
SILENT_PIDS=""
trap 'for p in $SILENT_PIDS; do kill "$p" 2>/dev/null; done; cleanup' EXIT

# A pupil leaning on the keyboard: 200 digits in a burst cost at most 17
# tries, the digit read at once and the 16 the keyboard buffer holds behind
# it (2.5 s each: about 43 s); a key held for 3 s is one
# press, its auto-repeats none.
burst_steps() {
    wait_color $MAGENTA || return 1
    local base took
    base=$(stable_count) || { say "the quiz page did not settle"; return 1; }
    focus || return 1
    xdotool type --delay 1 "$(for _ in $(seq 20); do printf 1234567890; done)"
    took=$(wait_waiting "$base" 45) || { say "no key awaited within 45 s of the burst"; return 1; }
    say "waiting for a key again $took ms after the burst"
    term_within 100
}
run_case key-burst 143 burst_steps -- "$QUIZ"

held_steps() {
    wait_color $MAGENTA || return 1
    local base took
    base=$(stable_count) || { say "the quiz page did not settle"; return 1; }
    focus || return 1
    xdotool keydown 7
    sleep 3
    xdotool keyup 7
    # One try (2.5 s) at most: its repeats would have made 16.
    took=$(wait_waiting "$base" 6) || { say "the held key made more than one try"; return 1; }
    say "waiting for a key again $took ms after the key was let go"
    term_within 100
}
run_case key-held 143 held_steps -- "$QUIZ"

# A display server that accepts and then says nothing, one byte, 64 bytes of
# garbage or half a reply, and no more, or one that gives its whole set-up
# reply (relayed from this group's Xvfb) and then stalls: at start-up the
# program says so with the usual failure lines and exit code 1 within 5 s,
# and a signal meanwhile ends it at once.
hung_display_output() {
    grep -q "^Graphics error: " "$OUT" && grep -qxF "Program aborted..." "$OUT" ||
        { say "the failure was not reported:"; sed 's/^/      /' "$OUT"; return 1; }
}
# ends_within MS: the program ends by itself within MS of its start.
ends_within() {
    local t0 _
    t0=$(now_us)
    while kill -0 "$PROG_PID" 2>/dev/null; do
        [ $(($(now_us) - t0)) -gt $(($1 * 1000)) ] && { say "still running after $1 ms"; return 1; }
        sleep 0.05
    done
    say "ended $((($(now_us) - t0) / 1000)) ms after its start"
}
hung_steps() { ends_within 5000; }
# The same with standard output a pipe whose reader has gone: exit code 1
# all the same, not a death by SIGPIPE.
hung_pipe_steps() {
    local code
    { sleep 0.2; DISPLAY="$hung_display" "$QUIZ" </dev/null 2>/dev/null; echo $? >"$WORK/hung-pipe.code"; } | true
    code=$(cat "$WORK/hung-pipe.code")
    [ "$code" = 1 ] || { say "exit code $code with stdout a closed pipe"; return 1; }
}
hung_term_steps() { sleep 0.5; term_within 100; }
for says in "" byte garbage half relay; do
    hung_display=""
    upstream=""
    [ "$says" = relay ] && upstream="/tmp/.X11-unix/X${DISPLAY#:}"
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] && continue
        silent_server "@/tmp/.X11-unix/X$n" $says $upstream && { hung_display=":$n"; break; }
    done
    if [ -z "$hung_display" ]; then
        say "no free display number for a server that stalls"
        FAILED=$((FAILED + 1))
        continue
    fi
    AFTER=hung_display_output
    run_case "display-stalls${says:+-after-$says}" 1 hung_steps DISPLAY="$hung_display" -- "$QUIZ"
    case $says in
        "") run_case display-stalls-sigterm 143 hung_term_steps DISPLAY="$hung_display" -- "$QUIZ" ;;
        relay) run_case display-stalls-after-relay-sigterm 143 hung_term_steps DISPLAY="$hung_display" -- "$QUIZ"
               run_case display-stalls-after-relay-closed-pipe 0 hung_pipe_steps -- true ;;
    esac
done

# A sound server that accepts and never answers: the first tone's device is
# opened aside, so the quiz goes on (silently) and a signal ends it at once.
if silent_server "$WORK/pulse.sock"; then
    hung_sound_steps() {
        wait_color $MAGENTA || return 1
        local base
        base=$(stable_count) || { say "the quiz page did not settle"; return 1; }
        keys 5 || return 1
        # The try's feedback is drawn (a lesson held up by the first tone
        # would leave the count as it was), and the try then ends.
        wait_count_change "$base" 5000 || { say "the wrong try was not shown while the sound server hung"; return 1; }
        wait_waiting "$base" 6 >/dev/null || { say "the wrong try did not end while the sound server hung"; return 1; }
        term_within 100
    }
    run_case sound-never-answers-sigterm 143 hung_sound_steps SDL_AUDIODRIVER=pulseaudio \
        PULSE_SERVER="unix:$WORK/pulse.sock" -- "$QUIZ"
fi

# A display server that freezes mid-lesson (stopped) while the quiz draws a
# wrong try and its buzz sounds: the program, held in a call to it, still
# ends on SIGTERM, the buzz faded out by the watchdog on the way.
frozen_steps() {
    wait_color $MAGENTA || return 1
    stable_count >/dev/null || return 1
    keys 5 || return 1
    sleep 0.1
    kill -STOP "$XVFB_PID"
    sleep 0.3
    local ok=0
    term_within 100 || ok=1
    kill -CONT "$XVFB_PID"
    return $ok
}
run_case display-frozen-sigterm 143 frozen_steps SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/frozen.raw" -- "$QUIZ"

# The X server killed 0.2 s into a buzz: our own message, exit code 1, and
# the recorded buzz cut short then, not played to its end (0.51 s).
# (Last: it takes this group's server away.)
lost_steps() {
    wait_color $MAGENTA || return 1
    stable_count >/dev/null || return 1
    keys 5 || return 1
    sleep 0.2
    kill -9 "$XVFB_PID"
}
lost_output() {
    expect_output "Graphics error: The connection to the display was lost" || return 1
    [ -s "$WORK/lost.raw" ] || { say "no sound was recorded"; return 1; }
    local last
    last=$(od -An -t d2 -v -w2 "$WORK/lost.raw" |
        awk '{ if ($1 != 0) { run++ } else if (run) { last = run; run = 0 } } END { print run ? run : last }')
    say "the buzz sounded for $((last / 48)) ms"
    [ "$last" -gt 0 ] && [ "$last" -lt $((48000 * 45 / 100)) ] ||
        { say "the buzz was not cut short when the display went"; return 1; }
}
AFTER=lost_output
run_case display-lost 1 lost_steps SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/lost.raw" -- "$QUIZ"

fi  # faults

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" = 0 ]
