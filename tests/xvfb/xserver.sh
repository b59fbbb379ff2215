# xserver.sh - a private X server for real-window runs: Xvfb on a display
# number the server picks itself (so parallel runs never clash), with xprobe's
# minimal window manager so that full-screen requests are answered as on a
# desktop. Sourced by tests/xvfb/xvfb_test.sh and bench/desktop.sh.
#
# start_xserver WIDTH HEIGHT needs WORK (a scratch folder) and XPROBE; it sets
# XVFB_PID and WM_PID and exports DISPLAY. It fails, printing the server's
# log, when Xvfb does not start. DISPLAY_NUMBER=N asks for display :N
# instead; XSERVER_PIN=CPUS runs the server and the manager under taskset.

start_xserver() {
    local pin=() where=(-displayfd 3)
    rm -f "$WORK/display" "$WORK/display.fd"
    [ -z "${XSERVER_PIN:-}" ] || pin=(taskset -c "$XSERVER_PIN")
    if [ -n "${DISPLAY_NUMBER:-}" ]; then
        where=(":$DISPLAY_NUMBER")
        echo "$DISPLAY_NUMBER" >"$WORK/display"
    fi
    "${pin[@]}" Xvfb "${where[@]}" -screen 0 "$1x$2x24" -br -nolisten tcp -noreset \
        3>"$WORK/display.fd" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display.fd" ] && cp "$WORK/display.fd" "$WORK/display"
        [ -s "$WORK/display" ] && [ -z "${DISPLAY_NUMBER:-}" ] && break
        [ -n "${DISPLAY_NUMBER:-}" ] && [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break
        sleep 0.05
    done
    if ! [ -s "$WORK/display" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "Xvfb did not start" >&2
        cat "$WORK/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$WORK/display")"

    "${pin[@]}" "$XPROBE" wm >"$WORK/wm.out" 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        grep -q ready "$WORK/wm.out" 2>/dev/null && break
        sleep 0.05
    done
}
