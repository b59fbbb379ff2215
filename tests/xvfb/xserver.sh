# xserver.sh - a private X server for real-window runs: Xvfb on a display
# number the server picks itself (so parallel runs never clash), with xprobe's
# minimal window manager so that full-screen requests are answered as on a
# desktop. Sourced by tests/xvfb/xvfb_test.sh and bench/desktop.sh.
#
# start_xserver WIDTH HEIGHT needs WORK (a scratch folder) and XPROBE; it sets
# XVFB_PID and WM_PID and exports DISPLAY. It fails, printing the server's
# log, when Xvfb does not start.

start_xserver() {
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -br -nolisten tcp -noreset \
        3>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.05
    done
    if ! [ -s "$WORK/display" ]; then
        echo "Xvfb did not start" >&2
        cat "$WORK/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$WORK/display")"

    "$XPROBE" wm >"$WORK/wm.out" 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        grep -q ready "$WORK/wm.out" 2>/dev/null && break
        sleep 0.05
    done
}
