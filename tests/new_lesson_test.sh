#!/usr/bin/env bash
# new_lesson_test.sh SOURCE_DIR - scripts/new-lesson.sh on a copy of the
# source tree: a lesson made from the template is numbered, renamed, listed
# last and its summary is a message of the catalogues; a taken number (a
# listed lesson's or an example's), a bad colour or a summary with a quote is
# refused with exit code 1 and leaves the tree as it was.
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# The sources alone, without build folders or installed packages.
tar -C "$source" --exclude='./build*' --exclude='./web/node_modules' --exclude='./.git' -cf - . | tar -C "$work" -xf -
cd "$work" || exit 1
before=$(cat lessons.txt po/lessons.pot | md5sum)

for refused in '8|Adding|2E7D32' '1|Adding|2E7D32' '12|Adding|2E7D3' '12|Adding "two"|2E7D32'; do
    IFS='|' read -r number summary color <<<"$refused"
    scripts/new-lesson.sh "$number" "$summary" "$color" >/dev/null 2>"$work/err"
    code=$?
    [ "$code" -eq 1 ] || fail "new-lesson.sh $number \"$summary\" $color: exit code $code, not 1"
    [ -s "$work/err" ] || fail "new-lesson.sh $number \"$summary\" $color: no reason given"
    [ ! -e "lesson$number" ] || [ "$number" = 8 ] || fail "new-lesson.sh $number: left lesson$number behind"
done
[ "$(cat lessons.txt po/lessons.pot | md5sum)" = "$before" ] || fail "a refused lesson changed lessons.txt or the catalogues"

scripts/new-lesson.sh 11 "Comparing two fractions" 2E7D32 >"$work/out" 2>&1 || fail "new-lesson.sh 11: $(cat "$work/out")"
[ "$(cat lesson11/CMakeLists.txt)" = 'add_lesson(11 "Comparing two fractions" COLOR 2E7D32)' ] ||
    fail "lesson11/CMakeLists.txt: $(cat lesson11/CMakeLists.txt)"
grep -q '^const Lesson Lesson11 = {"Tessaly (Level 11)", ' lesson11/lesson.cpp || fail "the record is not Lesson11 with its title"
! grep -q 'Lesson1\b\|Level 1)' lesson11/lesson.cpp || fail "lesson11/lesson.cpp still names the template's record"
[ "$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' lessons.txt | tail -n 1)" = lesson11 ] || fail "lesson11 is not listed last"
for catalogue in po/lessons.pot po/*.po; do
    grep -q '^msgid "Comparing two fractions"' "$catalogue" || fail "$catalogue lacks the summary's message"
done
exit $failed
