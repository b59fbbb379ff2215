#!/usr/bin/env bash
# package_test.sh BUILD_DIR - the Debian package as a distribution would take
# it: makes it once with CPack from the built tree, runs lintian on it (no
# error, no warning) and reads its contents with dpkg-deb: each lesson of the
# build's list (BUILD_DIR/lessons.tsv) with its program, menu entry, icons,
# manual page and metainfo, the copyright file and the changelog.
#
# With LESSONS_TEST_INSTALL=1 (./test.sh sets it under CI=true) it then
# installs the package into this machine with dpkg -i, runs each installed
# lessonN with --version and --help (without a display: they must answer
# before graphics starts), starts the installed first lesson of the list
# under Xvfb and checks its first frame and what its window tells the desktop
# (its title line, the class of the installed menu entry, the installed
# icon), then purges the package and checks that none of its files is left.
# That changes the machine's package database, so it needs root (or sudo
# without a password), and it holds a lock while it does, so two runs never
# meet. A fraction-lessons package already installed is left alone: the test
# fails instead of removing it. Without it nothing is installed anywhere (a
# build chroot runs the suite too).
# Environment (set by CMake): XPROBE, SNAPSHOTS (lesson-snapshots, for the
# lessons' title lines).
# Exit code: 0 passed, 1 a check failed, 77 skipped (a tool or root missing;
# under CI=true that fails instead).
set -u
BUILD=${1:?usage: package_test.sh BUILD_DIR}
HERE=$(dirname "$0")
. "$HERE/need_tool.sh"
need_tool cpack lintian dpkg-deb dpkg-shlibdeps readelf tar
INSTALL=${LESSONS_TEST_INSTALL:-0}
[ "$INSTALL" = 1 ] && need_tool dpkg Xvfb flock
: "${XPROBE:?XPROBE must name the xprobe binary}"
: "${SNAPSHOTS:?SNAPSHOTS must name the lesson-snapshots binary}"
numbers=$(cut -f1 "$BUILD/lessons.tsv") && [ -n "$numbers" ] || { echo "FAIL: no lessons in $BUILD/lessons.tsv"; exit 1; }
first=$(echo "$numbers" | head -n1)
first_title=$("$SNAPSHOTS" --list | awk -F'\t' -v n="$first" '$1 == n { print $3 }')
[ -n "$first_title" ] || { echo "FAIL: no title line for lesson $first"; exit 1; }
PACKAGE=fraction-lessons
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")

SUDO=""
if [ "$INSTALL" = 1 ] && [ "$(id -u)" != 0 ]; then
    if sudo -n true 2>/dev/null; then
        SUDO="sudo -n"
    elif [ "${CI:-}" = true ]; then
        echo "FAIL: installing the package needs root or sudo without a password"; exit 1
    else
        echo "SKIP: installing the package needs root or sudo without a password"; exit 77
    fi
fi

WORK=$(mktemp -d)
XVFB_PID="" WM_PID="" PROG_PID="" INSTALLED=0
cleanup() {
    [ -n "$PROG_PID" ] && kill -9 "$PROG_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    [ "$INSTALLED" = 1 ] && $SUDO dpkg -P "$PACKAGE" >/dev/null 2>&1
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

failed=0
fail() { echo "FAIL: $*"; failed=1; }
say() { echo "    $*"; }

# ---- the package, once ----
echo "making the package"
cpack -G DEB -B "$WORK/pkg" --config "$BUILD/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }
DEB=$(ls "$WORK"/pkg/${PACKAGE}_"$VERSION"_*.deb 2>/dev/null | head -n1)
[ -f "$DEB" ] || { ls "$WORK/pkg"; echo "FAIL: no ${PACKAGE}_${VERSION} package made"; exit 1; }
echo "  $(basename "$DEB"): $(dpkg-deb -f "$DEB" Depends)"
[ "$(dpkg-deb -f "$DEB" Section)" = education ] || fail "the package's section is not education"
[ -n "$(dpkg-deb -f "$DEB" Depends)" ] || fail "the package depends on no shared library"

# lintian: no error and no warning (information and pedantic notes may stay).
lintian --no-tag-display-limit "$DEB" >"$WORK/lintian.log" 2>&1
if grep -q "^[EW]: " "$WORK/lintian.log"; then
    fail "lintian:"
    grep "^[EW]: " "$WORK/lintian.log" | sed 's/^/      /'
fi

# ---- what it holds, read with dpkg-deb ----
dpkg-deb -c "$DEB" | awk '{ print $NF }' | sed 's|^\./|/|' | grep -v '/$' >"$WORK/files"
holds() { grep -qx "$1" "$WORK/files" || fail "the package does not hold $1"; }
for n in $numbers; do
    holds /usr/bin/lesson$n
    holds /usr/share/applications/fraction-lesson$n.desktop
    for size in 16 22 32 48 64 128 256; do
        holds /usr/share/icons/hicolor/${size}x${size}/apps/fraction-lesson$n.png
    done
    holds /usr/share/icons/hicolor/scalable/apps/fraction-lesson$n.svg
    holds /usr/share/man/man1/lesson$n.1.gz
    holds /usr/share/metainfo/org.fraction_lessons.lesson$n.metainfo.xml
done
holds /usr/share/doc/$PACKAGE/copyright
holds /usr/share/doc/$PACKAGE/changelog.gz
bad_modes=$(dpkg-deb -c "$DEB" | awk '$1 != "drwxr-xr-x" && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" || $2 != "root/root"')
[ -z "$bad_modes" ] || fail "entries not 0755/0644 of root: $bad_modes"
# Made again by someone else's umask, it is the same package bit for bit;
# every file's time is SOURCE_DATE_EPOCH's, here the last commit's; the
# programs do not name the compiler that built them (.comment).
(umask 002 && cpack -G DEB -B "$WORK/again" --config "$BUILD/CPackConfig.cmake" >"$WORK/cpack-again.log" 2>&1) ||
    { cat "$WORK/cpack-again.log"; fail "cpack -G DEB under umask 002"; }
cmp -s "$DEB" "$WORK/again/$(basename "$DEB")" || fail "made again under umask 002, the package differs"
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")
if epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ] && [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    want=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
    other_times=$(dpkg-deb --fsys-tarfile "$DEB" | TZ=UTC tar -tv --full-time -f - | awk -v want="$want" '$4 " " $5 != want')
    [ -z "$other_times" ] || fail "files not of the last commit's time ($want): $(head -n 3 <<<"$other_times")"
fi
mkdir -p "$WORK/root" && dpkg-deb -x "$DEB" "$WORK/root"
for n in $numbers; do
    readelf -S "$WORK/root/usr/bin/lesson$n" 2>/dev/null | grep -q '\.comment' && fail "lesson$n keeps its .comment section"
done
if [ "$INSTALL" != 1 ]; then
    [ $failed = 0 ] && echo "PASS: the package is lintian-clean and holds every lesson's files (LESSONS_TEST_INSTALL=1 also installs it)"
    exit $failed
fi

# ---- install, use, remove ----
exec 9>/tmp/fraction-lessons-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q "ok installed"; then
    echo "FAIL: $PACKAGE is already installed on this machine; the test leaves it alone"
    exit 1
fi
while read -r f; do
    [ -e "$f" ] && fail "$f exists before the package is installed"
done <"$WORK/files"

echo "installing"
if ! $SUDO dpkg -i "$DEB" >"$WORK/dpkg.log" 2>&1; then
    cat "$WORK/dpkg.log"
    INSTALLED=1
    echo "FAIL: dpkg -i"
    exit 1
fi
INSTALLED=1
listed=$(dpkg -L "$PACKAGE" 2>&1)
for n in $numbers; do
    program=/usr/bin/lesson$n
    grep -qx "$program" <<<"$listed" || { fail "dpkg -L does not list $program"; continue; }
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version </dev/null 2>&1)
    [ "$?" = 0 ] && [ "$got" = "lesson$n (fraction lessons) $VERSION" ] ||
        fail "lesson$n --version: \"$got\""
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help </dev/null 2>&1)
    code=$?
    [ "$code" = 0 ] && [ "$(wc -l <<<"$got")" -ge 3 ] && [ "$(wc -l <<<"$got")" -le 6 ] &&
        grep -q "Level $n" <<<"$got" && grep -q LESSONKIT_ADAPTER <<<"$got" && grep -q LESSONKIT_SOUND=off <<<"$got" ||
        fail "lesson$n --help (exit code $code): \"$got\""
done

# The installed first lesson under Xvfb: its title page (the title in colour
# 1, 0000AA), and its window's names and icon from the installed files.
echo "starting the installed lesson$first"
. "$HERE/xvfb/xserver.sh"
. "$HERE/xvfb/window_names.sh"
if start_xserver 1024 768; then
    /usr/bin/lesson$first >"$WORK/first.out" 2>&1 </dev/null &
    PROG_PID=$!
    if "$XPROBE" wait 0000AA 10000 >/dev/null; then
        "$XPROBE" wait 00AAAA 2000 >/dev/null && "$XPROBE" wait AA0000 2000 >/dev/null ||
            fail "the first frame lacks the credit or the footer"
        expect_window_names "$first_title" /usr/share/applications/fraction-lesson$first.desktop \
            /usr/share/icons/hicolor/64x64/apps/fraction-lesson$first.png || fail "the installed lesson$first's window"
        "$XPROBE" close "$first_title"
    else
        fail "the installed lesson$first showed no title page: $(cat "$WORK/first.out")"
    fi
    for _ in $(seq 100); do kill -0 "$PROG_PID" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$PROG_PID" 2>/dev/null; then
        fail "lesson$first did not end when its window was closed"
    else
        wait "$PROG_PID"
        code=$?
        [ "$code" = 0 ] || fail "lesson$first ended with exit code $code after its window was closed"
    fi
    PROG_PID=""
else
    fail "no X server"
fi

echo "removing"
$SUDO dpkg -P "$PACKAGE" >"$WORK/dpkg.log" 2>&1 || { cat "$WORK/dpkg.log"; fail "dpkg -P"; }
INSTALLED=0
dpkg -L "$PACKAGE" >/dev/null 2>&1 && fail "dpkg -L still lists $PACKAGE after it was purged"
while read -r f; do
    [ -e "$f" ] && fail "$f is left behind"
done <"$WORK/files"

[ $failed = 0 ] && echo "PASS: the package is lintian-clean, installs, runs and leaves nothing behind"
exit $failed
