#!/usr/bin/env bash
# new_lesson_test.sh SOURCE_DIR - scripts/new-lesson.sh on a copy of the
# source tree: a lesson made from the template (numbered one above every
# lesson there) is numbered, renamed, listed last and its summary is a
# message of the catalogues; a taken number (a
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

# Numbers taken (the first listed lesson's, the template's) and two free ones.
numbers=$(sed -n 's/^[[:space:]]*add_lesson(\([0-9]*\).*/\1/p' -- */CMakeLists.txt examples/*/CMakeLists.txt | sort -n)
listed=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' lessons.txt | head -n 1)
listed=$(sed -n 's/^[[:space:]]*add_lesson(\([0-9]*\).*/\1/p' "$listed/CMakeLists.txt")
template=$(sed -n 's/^[[:space:]]*add_lesson(\([0-9]*\).*/\1/p' examples/minimal-lesson/CMakeLists.txt)
new=$(($(echo "$numbers" | tail -n 1) + 1))
other=$((new + 1))

for refused in "$listed|Adding|2E7D32" "$template|Adding|2E7D32" "$other|Adding|2E7D3" "$other|Adding \"two\"|2E7D32"; do
    IFS='|' read -r number summary color <<<"$refused"
    scripts/new-lesson.sh "$number" "$summary" "$color" >/dev/null 2>"$work/err"
    code=$?
    [ "$code" -eq 1 ] || fail "new-lesson.sh $number \"$summary\" $color: exit code $code, not 1"
    [ -s "$work/err" ] || fail "new-lesson.sh $number \"$summary\" $color: no reason given"
    [ ! -e "lesson$number" ] || [ "$number" = "$listed" ] || fail "new-lesson.sh $number: left lesson$number behind"
done
[ "$(cat lessons.txt po/lessons.pot | md5sum)" = "$before" ] || fail "a refused lesson changed lessons.txt or the catalogues"

summary="Comparing fractions number $new"
scripts/new-lesson.sh "$new" "$summary" 2E7D32 >"$work/out" 2>&1 || fail "new-lesson.sh $new: $(cat "$work/out")"
[ "$(cat "lesson$new/CMakeLists.txt")" = "add_lesson($new \"$summary\" COLOR 2E7D32)" ] ||
    fail "lesson$new/CMakeLists.txt: $(cat "lesson$new/CMakeLists.txt")"
grep -q "^const Lesson Lesson$new = {\"Tessaly (Level $new)\", " "lesson$new/lesson.cpp" ||
    fail "the record is not Lesson$new with its title"
! grep -q "Lesson$template\b\|Level $template)" "lesson$new/lesson.cpp" || fail "lesson$new/lesson.cpp still names the template's record"
[ "$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' lessons.txt | tail -n 1)" = "lesson$new" ] || fail "lesson$new is not listed last"
[ "$(grep -A1 "^ lesson$new, " debian/control | tr -s ' \n' ' ')" = " lesson$new, Level $new: $summary. " ] ||
    fail "debian/control's description lacks lesson$new's line: $(grep -A1 "^ lesson$new, " debian/control)"
for catalogue in po/lessons.pot po/*.po; do
    grep -q "^msgid \"$summary\"" "$catalogue" || fail "$catalogue lacks the summary's message"
done
exit $failed
