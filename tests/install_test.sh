#!/usr/bin/env bash
# install_test.sh BUILD_DIR - installs a built tree into a temporary prefix
# and checks that it installed like a desktop program: every lesson of the
# build's list (BUILD_DIR/lessons.tsv, from lessons.txt) in bin/, a menu entry
# each that desktop-file-validate accepts, that starts an installed program
# with an installed icon, says what the lesson teaches and names the
# program's window class, with its name, comment and keywords in every
# language of po/ (Name[es]=...), each icon in every size a square PNG of that size and a scalable
# SVG, no two lessons' icons alike; a manual page each that man shows and
# mandoc finds nothing to say about, in English and each language of po/;
# AppStream metainfo each that
# appstreamcli validates, of this version, launching that entry, its name,
# summary, description and keywords in every language of po/ (xml:lang); and the
# copyright file with the stroke fonts' licence word for word as their
# package gives it.
# Exit code: 0 passed, 1 a check failed, 77 skipped (no desktop-file-validate,
# mandoc, man or appstreamcli; under CI=true that fails instead).
set -u
BUILD=${1:?usage: install_test.sh BUILD_DIR}
. "$(dirname "$0")/need_tool.sh"
need_tool desktop-file-validate mandoc man appstreamcli
numbers=$(cut -f1 "$BUILD/lessons.tsv") && [ -n "$numbers" ] || { echo "FAIL: no lessons in $BUILD/lessons.tsv"; exit 1; }
count=$(echo "$numbers" | wc -l)
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
# The languages of po/ beside English, which the menu entries and the metainfo speak too.
languages=$(sed -n 's/^LESSON_LANGUAGES:INTERNAL=//p' "$BUILD/CMakeCache.txt" | tr ';' ' ')
[ -n "$languages" ] || { echo "FAIL: no LESSON_LANGUAGES in $BUILD/CMakeCache.txt"; exit 1; }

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

for n in $numbers; do
    program=$PREFIX/bin/lesson$n
    entry=$PREFIX/share/applications/fraction-lesson$n.desktop
    [ -x "$program" ] || fail "lesson$n is not installed in bin/"
    [ -f "$entry" ] || { fail "no menu entry for lesson$n"; continue; }
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate warns: $out"
    # The entry's own group, and its action "Without sound": the same
    # program with the sound switched off, its name in every language too.
    group() { awk -v want="[$1]" '/^\[/ { in_group = $0 == want; next } in_group' "$entry"; }
    group "Desktop Action without-sound" >"$PREFIX/action"
    group "Desktop Entry" >"$PREFIX/entry"
    grep -qx "Actions=without-sound;" "$PREFIX/entry" || fail "$entry: no action without sound"
    grep -qx "Exec=env LESSONKIT_SOUND=off lesson$n" "$PREFIX/action" ||
        fail "$entry: the action without sound does not start lesson$n with LESSONKIT_SOUND=off"
    grep -qx "Name=Without sound" "$PREFIX/action" || fail "$entry: the action is not named \"Without sound\""
    for lang in $languages; do
        line=$(grep "^Name\[$lang\]=" "$PREFIX/action") && [ "${line#*=}" != "Without sound" ] ||
            fail "$entry: the action has no Name[$lang] of its own"
    done
    entry=$PREFIX/entry
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$PREFIX/bin/$exec_name" ] || fail "$entry starts '$exec_name', which is not installed"
    grep -q "^Name=.*Level $n\$" "$entry" || fail "$entry: its name does not say Level $n"
    grep -qx "StartupWMClass=fraction-lesson$n" "$entry" || fail "$entry: its StartupWMClass is not the window's class"
    about=$(awk -F'\t' -v n="$n" '$1 == n { print $3 }' "$BUILD/lessons.tsv")
    grep -qxF "Comment=$about" "$entry" || fail "$entry: its comment is not \"$about\""
    for lang in $languages; do
        for key in Name Comment GenericName Keywords; do
            line=$(grep "^$key\[$lang\]=" "$entry") || { fail "$entry: no $key[$lang]"; continue; }
            [ "${line#*=}" != "$(sed -n "s/^$key=//p" "$entry")" ] || fail "$entry: $key[$lang] is the English one"
        done
        grep -q "^Name\[$lang\]=.* $n\$" "$entry" || fail "$entry: Name[$lang] does not end in $n"
    done
    icon=$(sed -n 's/^Icon=//p' "$entry")
    svg=$PREFIX/share/icons/hicolor/scalable/apps/$icon.svg
    grep -q '^<svg xmlns="http://www.w3.org/2000/svg"' "$svg" 2>/dev/null || fail "no scalable icon $icon.svg"
    for size in 16 22 32 48 64 128 256; do
        file=$PREFIX/share/icons/hicolor/${size}x${size}/apps/$icon.png
        [ -f "$file" ] || { fail "no ${size}x${size} icon $icon"; continue; }
        got=$(png_size "$file") || { fail "$file is not a PNG"; continue; }
        [ "$got" = "$size $size" ] || fail "$file is $got, not $size $size"
    done
    page=$PREFIX/share/man/man1/lesson$n.1.gz
    if [ -f "$page" ]; then
        lint=$(zcat "$page" | mandoc -Tlint 2>&1) || true
        [ -z "$lint" ] || fail "mandoc -Tlint lesson$n.1: $lint"
        shown=$(MANPAGER=cat MANWIDTH=80 man -l "$page" 2>&1)
        grep -q "^NAME" <<<"$shown" && grep -Eq "lesson$n +- +Fractions, +Level +$n" <<<"$shown" ||
            fail "man -l does not show lesson$n's page: $shown"
    else
        fail "no manual page lesson$n.1.gz"
    fi
    # The same page in each other language, under man/LANG/.
    for lang in $languages; do
        page=$PREFIX/share/man/$lang/man1/lesson$n.1.gz
        [ -f "$page" ] || { fail "no $lang manual page lesson$n.1.gz"; continue; }
        lint=$(zcat "$page" | mandoc -Tlint 2>&1) || true
        [ -z "$lint" ] || fail "mandoc -Tlint $lang/lesson$n.1: $lint"
        shown=$(MANPAGER=cat MANWIDTH=80 man -l "$page" 2>&1)
        grep -Eq "^ +lesson$n +- " <<<"$shown" || fail "man -l does not show the $lang page of lesson$n: $shown"
        ! grep -q "@[A-Z_]*@" <<<"$shown" || fail "the $lang page of lesson$n keeps a placeholder: $shown"
        english=$(MANPAGER=cat MANWIDTH=80 man -l "$PREFIX/share/man/man1/lesson$n.1.gz" 2>&1)
        [ "$(head -1 <<<"$shown")" != "$(head -1 <<<"$english")" ] || fail "the $lang page of lesson$n is in English"
    done
    meta=$PREFIX/share/metainfo/org.fraction_lessons.lesson$n.metainfo.xml
    if [ -f "$meta" ]; then
        out=$(appstreamcli validate --no-net "$meta" 2>&1) || fail "appstreamcli validate: $out"
        grep -q "<launchable type=\"desktop-id\">fraction-lesson$n.desktop</launchable>" "$meta" ||
            fail "$meta does not launch fraction-lesson$n.desktop"
        grep -q "<release version=\"$VERSION\"" "$meta" || fail "$meta has no release $VERSION"
        for lang in $languages; do
            for element in name summary p keyword; do
                grep -q "<$element xml:lang=\"$lang\">" "$meta" || fail "$meta: no <$element xml:lang=\"$lang\">"
            done
        done
    else
        fail "no metainfo for lesson$n"
    fi
done
# Each lesson's icon has its own number and colour: no two alike.
for size in 16 48 256; do
    sums=$(md5sum "$PREFIX"/share/icons/hicolor/${size}x${size}/apps/*.png | awk '{ print $1 }' | sort -u | wc -l)
    [ "$sums" = "$count" ] || fail "the ${size}x${size} icons are not $count different pictures"
done
# The copyright file: machine-readable, the project under the MIT (Expat)
# licence, and the fonts' licence and acknowledgements as their package has them.
copyright=$PREFIX/share/doc/fraction-lessons/copyright
if [ -f "$copyright" ]; then
    head -n1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
        fail "$copyright is not in the machine-readable format"
    grep -q "^License: Expat" "$copyright" || fail "$copyright does not carry the MIT licence"
    grep -q "$(printf '\t')" "$copyright" && fail "$copyright has a tab"
    fonts=/usr/share/doc/hershey-fonts-data/copyright
    # Word for word: the same words and lines, a tab of theirs being spaces
    # here (a tab in a licence's text is not allowed in this format).
    license_text() { awk '/^License: hershey-license$/ { on = 1 } on && /^$/ { exit } on' "$1" | tr -s ' \t' ' '; }
    if [ -f "$fonts" ]; then
        [ -n "$(license_text "$fonts")" ] && [ "$(license_text "$copyright")" = "$(license_text "$fonts")" ] ||
            fail "$copyright: the fonts' licence is not that of hershey-fonts-data"
    fi
else
    fail "no copyright file in share/doc/fraction-lessons"
fi
[ -f "$PREFIX/share/doc/fraction-lessons/changelog.gz" ] || fail "no changelog.gz in share/doc/fraction-lessons"
[ $failed = 0 ] && echo "PASS: $count programs, entries, icons, manual pages, metainfo and licences installed"
exit $failed
