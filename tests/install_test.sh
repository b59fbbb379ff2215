#!/usr/bin/env bash
# install_test.sh BUILD_DIR - installs a built tree into a temporary prefix
# and checks that it installed like a desktop program: the three programs in
# bin/, a menu entry each that desktop-file-validate accepts and that starts
# an installed program with an installed icon and names the program's window
# class, each icon in every size a square PNG of that size and a scalable
# SVG, no two lessons' icons alike.
# Exit code: 0 passed, 1 a check failed, 77 skipped (no desktop-file-validate;
# under CI=true that fails instead).
set -u
BUILD=${1:?usage: install_test.sh BUILD_DIR}
. "$(dirname "$0")/need_tool.sh"
need_tool desktop-file-validate

PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# png_size FILE: "WIDTH HEIGHT" from the PNG header.
png_size() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || return 1
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

for n in 8 9 10; do
    program=$PREFIX/bin/lesson$n
    entry=$PREFIX/share/applications/fraction-lesson$n.desktop
    [ -x "$program" ] || fail "lesson$n is not installed in bin/"
    [ -f "$entry" ] || { fail "no menu entry for lesson$n"; continue; }
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate warns: $out"
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$PREFIX/bin/$exec_name" ] || fail "$entry starts '$exec_name', which is not installed"
    grep -q "^Name=.*Level $n\$" "$entry" || fail "$entry: its name does not say Level $n"
    grep -qx "StartupWMClass=fraction-lesson$n" "$entry" || fail "$entry: its StartupWMClass is not the window's class"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    svg=$PREFIX/share/icons/hicolor/scalable/apps/$icon.svg
    grep -q '^<svg xmlns="http://www.w3.org/2000/svg"' "$svg" 2>/dev/null || fail "no scalable icon $icon.svg"
    for size in 48 64 128 256; do
        file=$PREFIX/share/icons/hicolor/${size}x${size}/apps/$icon.png
        [ -f "$file" ] || { fail "no ${size}x${size} icon $icon"; continue; }
        got=$(png_size "$file") || { fail "$file is not a PNG"; continue; }
        [ "$got" = "$size $size" ] || fail "$file is $got, not $size $size"
    done
done
# Each lesson's icon has its own number and colour: no two alike.
for size in 48 256; do
    sums=$(md5sum "$PREFIX"/share/icons/hicolor/${size}x${size}/apps/*.png | awk '{ print $1 }' | sort -u | wc -l)
    [ "$sums" = 3 ] || fail "the ${size}x${size} icons are not three different pictures"
done
[ $failed = 0 ] && echo "PASS: three programs, entries and icons installed"
exit $failed
