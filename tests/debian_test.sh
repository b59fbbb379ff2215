#!/usr/bin/env bash
# debian_test.sh SOURCE_DIR - the source package (debian/) built as Debian
# builds it: a copy of the files git tracks, built with
# `dpkg-buildpackage -us -uc -b` in a network namespace with no network (so
# nothing may be fetched; the headless tests run in it), lintian --pedantic on
# the .changes with no error and no warning, and lintian on the source package
# likewise. Then the same sources built again in another folder, under
# another umask, time zone and time, without the tests (nocheck, which builds
# them not at all): the .deb files must be alike bit for bit. And the package
# must hold the same files as the one `cpack -G DEB` makes from the first
# build's tree.
#
# It builds the whole project twice, so CI runs it on its own (.ci/run), not
# in the suite. unshare -n needs root; elsewhere it runs in a user namespace
# of its own (unshare -r -n).
# Exit code: 0 passed, 1 a check failed, 77 skipped (a tool missing; under
# CI=true that fails instead).
set -u
SOURCE=$(cd "${1:?usage: debian_test.sh SOURCE_DIR}" && pwd)
. "$(dirname "$0")/need_tool.sh"
need_tool dpkg-buildpackage dpkg-source dh lintian unshare git cpack
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
jobs=$(nproc)
# A network namespace needs root, or a user namespace of one's own.
offline=(unshare -n)
[ "$(id -u)" = 0 ] || offline=(unshare -r -n)

# copy_tracked DIR: the tracked files of SOURCE, as they are in its tree.
copy_tracked() {
    mkdir -p "$1"
    (cd "$SOURCE" && git ls-files -z | xargs -0 cp --parents -t "$1") ||
        { echo "FAIL: $SOURCE is not a git checkout"; exit 1; }
}
# lintian_clean LOG WHAT: no error and no warning in LOG.
lintian_clean() {
    if grep -q "^[EW]: " "$1"; then
        fail "lintian on $2:"
        grep "^[EW]: " "$1" | sed 's/^/      /'
    fi
}

# ---- the source package ----
copy_tracked "$WORK/a/fraction-lessons"
start=$(date +%s)
(cd "$WORK/a" && dpkg-source -b fraction-lessons >"$WORK/source.log" 2>&1) ||
    { cat "$WORK/source.log"; fail "dpkg-source -b"; }
dsc=$(ls "$WORK"/a/*.dsc 2>/dev/null | head -n1)
if [ -n "$dsc" ]; then
    lintian --pedantic --no-tag-display-limit "$dsc" >"$WORK/lintian-source.log" 2>&1
    lintian_clean "$WORK/lintian-source.log" "the source package"
fi

# ---- first build: offline, with the tests ----
echo "building in $WORK/a (no network, umask 022, with the tests)"
(cd "$WORK/a/fraction-lessons" && umask 022 &&
    "${offline[@]}" dpkg-buildpackage -us -uc -b -j"$jobs" >"$WORK/build-a.log" 2>&1) ||
    { tail -n 60 "$WORK/build-a.log"; echo "FAIL: dpkg-buildpackage (the first build)"; exit 1; }
echo "  $(( $(date +%s) - start )) s"
changes=$(ls "$WORK"/a/fraction-lessons_*.changes | head -n1)
lintian --pedantic --no-tag-display-limit "$changes" >"$WORK/lintian.log" 2>&1
lintian_clean "$WORK/lintian.log" "$(basename "$changes")"

# ---- second build: elsewhere, another umask, zone and time, no tests ----
start=$(date +%s)
copy_tracked "$WORK/b/another/folder/fraction-lessons"
echo "building in $WORK/b/another/folder (umask 002, TZ=Pacific/Kiritimati, nocheck)"
(cd "$WORK/b/another/folder/fraction-lessons" && umask 002 &&
    TZ=Pacific/Kiritimati DEB_BUILD_OPTIONS=nocheck \
    "${offline[@]}" dpkg-buildpackage -us -uc -b -j"$jobs" >"$WORK/build-b.log" 2>&1) ||
    { tail -n 60 "$WORK/build-b.log"; echo "FAIL: dpkg-buildpackage (the second build)"; exit 1; }
echo "  $(( $(date +%s) - start )) s"
for deb in "$WORK"/a/*.deb "$WORK"/a/*.ddeb; do
    [ -f "$deb" ] || continue
    other=$WORK/b/another/folder/$(basename "$deb")
    if [ ! -f "$other" ]; then
        fail "the second build made no $(basename "$deb")"
    elif ! cmp -s "$deb" "$other"; then
        fail "$(basename "$deb") differs between the two builds:"
        diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$other") | head -n 20 | sed 's/^/      /'
    fi
done

# ---- the same files as CPack's package ----
deb=$(ls "$WORK"/a/fraction-lessons_*.deb | head -n1)
build=$(ls -d "$WORK"/a/fraction-lessons/obj-* | head -n1)
if cpack -G DEB -B "$WORK/cpack" --config "$build/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1; then
    files() { dpkg-deb -c "$1" | awk '$NF != "./" { print $1, $NF }' | sort; }
    cpack_deb=$(ls "$WORK"/cpack/*.deb | head -n1)
    diff <(files "$deb") <(files "$cpack_deb") >"$WORK/files.diff" ||
        { fail "dpkg-buildpackage's package (<) and CPack's (>) hold different files:"; sed 's/^/      /' "$WORK/files.diff"; }
    for field in Package Version Section Priority Depends Description; do
        [ "$(dpkg-deb -f "$deb" "$field")" = "$(dpkg-deb -f "$cpack_deb" "$field")" ] ||
            fail "the two packages' $field differ: $(dpkg-deb -f "$deb" "$field") / $(dpkg-deb -f "$cpack_deb" "$field")"
    done
else
    cat "$WORK/cpack.log"; fail "cpack -G DEB"
fi

[ $failed = 0 ] && echo "PASS: built offline, lintian-clean, alike bit for bit from two folders, the same files as CPack's"
exit $failed
