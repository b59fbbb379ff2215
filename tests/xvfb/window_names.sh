# window_names.sh - sourced by the real-window tests: what a lesson's window
# tells the desktop about itself.
#
# expect_window_names TITLE ENTRY ICON.png: the window whose _NET_WM_NAME is
# TITLE has the menu entry ENTRY's StartupWMClass as its WM_CLASS (instance
# and class) and the picture of ICON.png among its _NET_WM_ICON's. Needs
# XPROBE, WORK and say.
expect_window_names() {
    local names class
    "$XPROBE" window "$1" 5000 >/dev/null || { say "no window \"$1\""; return 1; }
    names=$("$XPROBE" names "$1") || { say "no names of window \"$1\""; return 1; }
    grep -qxF "name: $1" <<<"$names" || { say "_NET_WM_NAME is not \"$1\": $names"; return 1; }
    class=$(sed -n 's/^StartupWMClass=//p' "$2")
    [ -n "$class" ] || { say "$2 names no StartupWMClass"; return 1; }
    grep -qxF "class: $class $class" <<<"$names" || { say "WM_CLASS is not \"$class\": $names"; return 1; }
    "$XPROBE" icon "$1" "$3" >"$WORK/icon.out" ||
        { say "the window's icon is not $3: $(cat "$WORK/icon.out") ($(grep '^icon:' <<<"$names"))"; return 1; }
}
