#!/usr/bin/env bash
# Makes a new lesson from the lesson template (examples/minimal-lesson):
# copies it to lessonN/, gives it its number, its summary and its colour,
# lists it at the end of lessons.txt and remakes the message catalogues'
# template (scripts/update-pot.sh), so that the lesson builds and runs at
# once. What is left to do is in docs/new-lesson.md (and printed at the end).
#   scripts/new-lesson.sh N "What it teaches, in one line" RRGGBB
#   e.g. scripts/new-lesson.sh 11 "Comparing two fractions" 2E7D32
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/new-lesson.sh N \"What it teaches, in one line\" RRGGBB" >&2
  echo "  N: the lesson's number (a whole number no lesson has yet);" >&2
  echo "  RRGGBB: its icon tile's colour, one that white strokes stand out on" >&2
  exit 2
}
fail() {
  echo "new-lesson.sh: $*" >&2
  exit 1
}

[ "$#" -eq 3 ] || usage
number=$1 summary=$2 color=$3
[[ $number =~ ^[1-9][0-9]*$ ]] || fail "the number must be a whole number, not '$number'"
[[ $color =~ ^[0-9A-Fa-f]{6}$ ]] || fail "the colour must be RRGGBB in hexadecimal, not '$color'"
[ -n "${summary// /}" ] || fail "the summary is empty"
case $summary in
  *$'\n'* | *'"'* | *\\*) fail "the summary is one line without quotes or backslashes" ;;
esac

folder=lesson$number
[ ! -e "$folder" ] || fail "$folder already exists"
# The number is free when no lesson's declaration, listed or not, has it.
if grep -lE "^[[:space:]]*add_lesson\(${number}[[:space:]]" -- */CMakeLists.txt examples/*/CMakeLists.txt 2>/dev/null |
  grep -q .; then
  fail "a lesson is already numbered $number"
fi

template=examples/minimal-lesson
cp -r "$template" "$folder"
printf 'add_lesson(%s "%s" COLOR %s)\n' "$number" "$summary" "$color" >"$folder/CMakeLists.txt"
# The record is LessonN with its title line; the file's opening comment says
# what the lesson is.
N=$number SUMMARY=$summary perl -0pi -e '
  s{\A(?://[^\n]*\n)+}{// lesson.cpp - Level $ENV{N} ($ENV{SUMMARY}), made from the lesson\n// template: an introduction page, the instructions page, the quiz and the\n// record that makes them a lesson.\n};
  s{\bLesson1\b}{Lesson$ENV{N}}g;
  s{\(Level 1\)}{(Level $ENV{N})}g;
' "$folder/lesson.cpp"
grep -q "const Lesson Lesson$number = " "$folder/lesson.cpp" || fail "the template's record was not renamed"

# Listed last, where the menus, the web index and the docs show it last.
[ -z "$(tail -c 1 lessons.txt)" ] || echo >>lessons.txt
echo "$folder" >>lessons.txt

# The Debian package's description has a line for each lesson, worded and
# wrapped as the CPack package's (packaging/CMakeLists.txt): the new lesson's
# goes last.
N=$number SUMMARY=$summary perl -0pi -e '
  my @words = split / /, "lesson$ENV{N}, Level $ENV{N}: $ENV{SUMMARY}.";
  my ($text, $line) = ("", shift @words);
  for my $w (@words) {
    if (length("$line $w") > 76) { $text .= " $line\n"; $line = $w } else { $line .= " $w" }
  }
  $text .= " $line\n";
  s{((?:^ lesson[0-9]+, Level .*\n)(?:^ (?!lesson[0-9]+, )\S.*\n)*)+}{$&$text}m
    or die "debian/control: no lesson lines in its description\n";
' debian/control

scripts/update-pot.sh

cat <<EOF
Made $folder/ (Level $number, "$summary", colour $color) and listed it in lessons.txt.
Next (docs/new-lesson.md):
  cmake -S . -B build-test -DLESSONS_TESTS=ON && cmake --build build-test -j8
  build-test/$folder/$folder                         # play it
  then write its pages and questions in $folder/, run scripts/update-pot.sh again
  and translate its new messages in each catalogue of po/ (po/*.po);
  build-test/tools/lesson-snapshots --docs docs/snapshots
  build-test/tools/lesson-icon $number $color 48 docs/icons/fraction-$folder-48.png
  ./test.sh
Until the messages are translated the catalogue tests fail, naming each one.
EOF
