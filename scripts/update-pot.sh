#!/bin/sh
# Makes po/lessons.pot, the template of the lessons' message catalogues, from
# the texts the code shows (Tr("...") and Prose("...")), then those of the
# web pages (the scripts' tr("..."), and what scripts/web-messages.pl finds in
# the pages and the lessons' summaries), then those of the menu entry and the
# AppStream metadata (desktop/), and merges it into each language's
# catalogue. Run it after changing a text the pupil sees; the tests fail
# while the template is not the one the code makes.
#   scripts/update-pot.sh [OUT]   (OUT: where to write the template; default po/lessons.pot)
#   scripts/update-pot.sh --web OUT   (only the web pages' texts, for web/build.sh)
# Without OUT it also makes po/man/lesson.1.pot, the template of the manual
# page's catalogues po/man/LANG.po, from desktop/lesson.1.in (po4a), and
# merges it into each of them.
#   scripts/update-pot.sh --man OUT   (only the manual page's template)
set -eu
cd "$(dirname "$0")/.."
# man_template OUT: the manual page's template, written to OUT.
man_template() {
  po4a-updatepo -f man -m desktop/lesson.1.in -M UTF-8 -p "$1" --package-name fraction-lessons \
    --msgid-bugs-address translators --copyright-holder "the fraction lessons authors" --wrap-po no \
    >/dev/null  # it says only that it is an old name of po4a's

  msgcat --no-wrap -o "$1" "$1"
}
if [ "${1:-}" = "--man" ]; then
  rm -f "$2"
  man_template "$2"
  exit 0
fi
web_only=false
if [ "${1:-}" = "--web" ]; then
  web_only=true
  shift
fi
out=${1:-po/lessons.pot}
# The runtime's texts, then those of each lesson of lessons.txt in its order.
lessons=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' lessons.txt)
sources=$(ls lessonkit/runtime/*.cpp; for d in $lessons; do ls "$d"/*.cpp; done)
options="--from-code=UTF-8 --add-comments=TRANSLATORS: --package-name=fraction-lessons \
  --msgid-bugs-address=translators --no-wrap --add-location=file"
join=""
if ! $web_only; then
  # shellcheck disable=SC2086 # one option or source a word
  xgettext --language=C++ --keyword=Tr --keyword=TrN:1,2 --keyword=Prose $options -o "$out" $sources
  join=--join-existing
fi
pages=$(mktemp --suffix=.po)
trap 'rm -f "$pages"' EXIT
# shellcheck disable=SC2046,SC2086 # one file a word
scripts/web-messages.pl web/lesson.html web/index.html web/licences.html $(for d in $lessons; do echo "$d/CMakeLists.txt"; done) >"$pages"
# shellcheck disable=SC2086 # one option a word
xgettext $join --keyword=tr --keyword=trn:1,2 $options -o "$out" "$pages" web/language.js web/lesson.js web/index.js
if ! $web_only; then
  # The texts of the menu entries and the AppStream metadata, from their
  # templates less the lines the build fills in for each lesson (@NAME@).
  templates=$(mktemp -d)
  trap 'rm -rf "$pages" "$templates"' EXIT
  mkdir "$templates/desktop"
  for t in lesson.desktop.in lesson.metainfo.xml.in; do
    sed '/@[A-Z_]*@/d' "desktop/$t" >"$templates/desktop/$t"
  done
  case $out in /*) target=$out ;; *) target=$PWD/$out ;; esac
  # shellcheck disable=SC2086 # one option a word
  (cd "$templates" &&
    xgettext --join-existing $options --language=Desktop -o "$target" desktop/lesson.desktop.in &&
    xgettext --join-existing $options --its=/usr/share/gettext/its/metainfo.its -o "$target" \
      desktop/lesson.metainfo.xml.in)
fi
if [ "$#" -eq 0 ]; then
  for po in po/*.po; do
    msgmerge --quiet --update --backup=none --no-wrap --no-fuzzy-matching "$po" "$out"
  done
  rm -f po/man/lesson.1.pot
  man_template po/man/lesson.1.pot
  for po in po/man/*.po; do
    msgmerge --quiet --update --backup=none --no-wrap --no-fuzzy-matching "$po" po/man/lesson.1.pot
  done
fi
