#!/usr/bin/env bash
# Builds the lessons for a web browser into one static folder:
#
#   web/build.sh [SITE_DIR]        (default: build-web/site)
#
# The lessons are built with Emscripten in build-web/ (the web backend) as
# one module, lessons.wasm, that every lesson's page starts with its own
# number; a page each and a line each in the index for the lessons of
# lessons.txt (as build-web/lessons.tsv lists them; lessons.json in the folder
# lists them too, for the browser test). Each page carries its title page in
# every language as a small picture, which it shows until the module has
# drawn the same one. The pictures of the title pages are drawn by the
# headless snapshot tool of a native build:
# $LESSONS_NATIVE_BUILD if set, else build-test/ where ./test.sh made one,
# else build-web-tools/, configured here without programs or tests
# (LESSONKIT_BACKEND=none), so that the web build needs neither SDL2 nor
# GoogleTest. The folder can be served by any static
# file server; web/serve.sh builds it and serves it on this machine. The
# pages' own texts in each language come from the catalogues of po/ (the
# messages scripts/update-pot.sh --web lists), compiled into texts.js. Each
# text file and the module get a brotli and a gzip copy beside them
# (web/compress.mjs), which web/server.mjs sends where the browser takes them.
set -euo pipefail
cd "$(dirname "$0")/.."

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}   # Debian's emcc runs its tools on node
native=${LESSONS_NATIVE_BUILD:-}
if [ -z "$native" ]; then
  native=build-test
  [ -f "$native/CMakeCache.txt" ] || native=build-web-tools
fi
site=${1:-build-web/site}
jobs=$(nproc)

if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DLESSONKIT_BACKEND=none -DLESSONS_TESTS=OFF >/dev/null
fi
cmake --build "$native" -j"$jobs" --target lesson-snapshots lesson-icon >/dev/null

emcmake cmake -S . -B build-web >/dev/null
cmake --build build-web -j"$jobs" --target lessons

pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
rm -rf "$site"
mkdir -p "$site/img"
cp web/style.css web/language.js web/index.js web/offline.js "$site/"
# html TEXT: TEXT with &, <, > and " written as HTML.
html() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' <<<"$1"; }
# The licences, which the site and the learning platforms' packages carry: the
# programs' own, and the copyright file with the stroke fonts' notice.
# The fonts' notice is the fonts' licence of the copyright file, as it asks
# to travel with the font data; licences.html shows it and links the three.
mkdir -p "$site/licences"
cp LICENSE "$site/licences/LICENSE.txt"
cp debian/copyright "$site/licences/copyright.txt"
notice=$(awk '/^License: hershey-license$/ { on = 1; next } on && /^$/ { exit } on { sub(/^ /, ""); print }' debian/copyright)
[ -n "$notice" ] || { echo "debian/copyright has no hershey-license text" >&2; exit 1; }
printf 'The Hershey stroke fonts that every lesson carries come under this licence:\n\n%s\n' "$notice" \
  >"$site/licences/hershey-fonts-notice.txt"
cp web/licences.js "$site/"
NOTICE=$(html "$notice") awk '/<!-- fonts. notice -->/ { print ENVIRON["NOTICE"]; next } { print }' web/licences.html \
  >"$site/licences.html"
# The pages' texts: each catalogue with only the pages' messages, compiled.
scripts/update-pot.sh --web "$pictures/web.pot"
for po in po/*.po; do
  msgmerge --quiet --no-fuzzy-matching "$po" "$pictures/web.pot" -o - |
    msgfmt --check -o "$pictures/$(basename "$po" .po).mo" -
done
node web/catalogue-texts.mjs "$pictures"/*.mo >"$site/texts.js"
cp build-web/lessons/lessons.wasm "$site/"
# data_uri PNG: the picture as a data: address.
data_uri() { printf 'data:image/png;base64,%s' "$(base64 -w0 "$1")"; }
items="" json=""
while IFS=$'\t' read -r n program about; do
  sed "s/@LEVEL@/$n/g" web/lesson.html >"$site/$program.html"
  LC_ALL=C "$native/tools/lesson-snapshots" --lesson "$n" --keys '' --out "$pictures/$n" >/dev/null 2>&1
  cp "$pictures/$n/page-01.png" "$site/img/$program.png"
  titles="\"en\": \"$(data_uri "$site/img/$program.png")\""
  # The lesson's icon, for the app's manifest.
  color=$(sed -e 's/#.*//' lessons.txt | while read -r dir; do
    [ -n "$dir" ] && sed -n "s/.*add_lesson($n .*COLOR \([0-9A-Fa-f]\{6\}\).*/\1/p" "$dir/CMakeLists.txt"
  done | head -n 1)
  for size in 192 512; do
    "$native/tools/lesson-icon" "$n" "$color" "$size" "$site/img/icon-$program-$size.png"
  done
  # The title page in each other language (its footer is the language's).
  for po in po/*.po; do
    lang=$(basename "$po" .po)
    LC_ALL=$lang LANGUAGE='' "$native/tools/lesson-snapshots" --lesson "$n" --keys '' --out "$pictures/$n-$lang" >/dev/null 2>&1
    cp "$pictures/$n-$lang/page-01.png" "$site/img/$program-$lang.png"
    titles+=", \"$lang\": \"$(data_uri "$site/img/$program-$lang.png")\""
  done
  # The page carries its scripts, its style and its title pictures
  # (web/inline-scripts.mjs): they arrive with its first bytes and run while
  # the module downloads.
  mkdir -p "$pictures/scripts"
  cp build-web/lessons/lessons.js web/lesson.js web/lms.js web/style.css "$site/texts.js" "$site/language.js" "$pictures/scripts/"
  echo "var LessonTitles = {$titles};" >"$pictures/scripts/titles.js"
  node web/inline-scripts.mjs "$site/$program.html" "$pictures/scripts"
  items+="  <li data-lesson=\"$n\"><a href=\"$program.html\"><img src=\"img/$program.png\" width=\"640\" height=\"480\" alt=\"\">
    <strong data-tr=\"Level {level}\">Level $n</strong> <span data-tr=\"$(html "$about")\">$(html "${about,}")</span></a></li>
"
  json+="${json:+,}{\"number\": $n, \"program\": \"$program\", \"summary\": \"${about//\"/\\\"}\"}"
done <build-web/lessons.tsv
# The index: web/index.html with the list of lessons in place of its marker line.
ITEMS="$items" awk '/<!-- lessons -->/ { printf "%s", ENVIRON["ITEMS"]; next } { print }' web/index.html >"$site/index.html"
echo "[$json]" >"$site/lessons.json"
# Installable and offline: the app's manifests, then the service worker that
# keeps every file of the site (made last: it lists them all).
node web/app-manifest.mjs "$site"
node web/service-worker.mjs "$site" >/dev/null
# Each lesson packed for learning platforms, in SCORM 1.2 and 2004.
node web/lms-package.mjs "$site" "$(dirname "$site")/lms"
# The compressed copies, which neither the service worker nor the packages
# take (a browser that asks for the file is sent the one it accepts).
node web/compress.mjs "$site"
echo "web site: $site"
