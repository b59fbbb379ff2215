#!/bin/sh
# Makes po/lessons.pot, the template of the lessons' message catalogues, from
# the texts the code shows (Tr("...") and Prose("...")), and merges it into
# each language's catalogue. Run it after changing a text the pupil sees;
# the tests fail while the template is not the one the code makes.
#   scripts/update-pot.sh [OUT]   (OUT: where to write the template; default po/lessons.pot)
set -eu
cd "$(dirname "$0")/.."
out=${1:-po/lessons.pot}
# The runtime's texts, then those of each lesson of lessons.txt in its order.
lessons=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' lessons.txt)
sources=$(ls lessonkit/runtime/*.cpp; for d in $lessons; do ls "$d"/*.cpp; done)
# shellcheck disable=SC2086 # one source a word
xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=Prose --add-comments=TRANSLATORS: \
  --package-name=fraction-lessons --msgid-bugs-address=translators --no-wrap \
  --add-location=file -o "$out" $sources
if [ "$#" -eq 0 ]; then
  for po in po/*.po; do
    msgmerge --quiet --update --backup=none --no-wrap --no-fuzzy-matching "$po" "$out"
  done
fi
