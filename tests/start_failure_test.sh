#!/usr/bin/env bash
# start_failure_test.sh PROGRAM - a lesson that cannot start, as from a
# desktop's menu: no terminal (a session of its own, standard input from
# /dev/null, its outputs in files) and no display. It must end with exit
# code 1 within a few seconds and say why on stderr as well as on stdout
# (once, where both go to one file); an adapter's name in any case is
# accepted, a typo is named as it was given.
# Exit code: 0 passed, 1 a check failed.
set -u
PROGRAM=${1:?usage: start_failure_test.sh PROGRAM}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# start ADAPTER: runs PROGRAM as from a menu, stdout to out, stderr to err.
start() {
    LESSONKIT_ADAPTER=$1 LC_ALL=C timeout 10 setsid env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" \
        </dev/null >"$WORK/out" 2>"$WORK/err"
}

# A typo, and a name in capitals (accepted, so the failure is the display's).
while IFS='|' read -r adapter said; do
    start "$adapter"
    code=$?
    [ "$code" = 1 ] || fail "LESSONKIT_ADAPTER='$adapter': exit code $code"
    for stream in out err; do
        grep -qF "Graphics error: $said" "$WORK/$stream" && grep -qxF "Program aborted..." "$WORK/$stream" ||
            fail "LESSONKIT_ADAPTER='$adapter': std$stream says \"$(cat "$WORK/$stream")\""
    done
done <<'CASES'
Vgaa|Unknown display adapter "Vgaa" in LESSONKIT_ADAPTER
EGA|Graphics hardware not detected (no display is available)
CASES

# Both outputs to one file: the lines once.
LESSONKIT_ADAPTER=Vgaa LC_ALL=C timeout 10 setsid env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" \
    </dev/null >"$WORK/both" 2>&1
[ "$(grep -c "^Graphics error: " "$WORK/both")" = 1 ] ||
    fail "stdout and stderr in one file: \"$(cat "$WORK/both")\""

[ $failed = 0 ] && echo "PASS: a start-up failure without a terminal is said on stderr too"
exit $failed
