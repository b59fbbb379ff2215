#!/usr/bin/env bash
# Installs the Debian packages the lessons need to build and run. Only missing
# packages are installed.
#
#   scripts/install-deps.sh           the desktop programs
#   scripts/install-deps.sh --web     also the web build (Emscripten, Node.js)
#   scripts/install-deps.sh --tests   everything every test needs, the browser
#                                     test's Chromium and playwright-core too
set -euo pipefail
cd "$(dirname "$0")/.."

# The desktop programs: libpng writes their icons at build time; GoogleTest is
# for the tests only. build-essential brings dpkg-dev, which cpack -G DEB
# needs to find the programs' shared-library dependencies. gettext's msgfmt
# compiles the message catalogues of po/ into the programs, and into the menu
# entries and the AppStream metadata, whose translation rules (metainfo.its)
# come with appstream; po4a translates the manual pages. libspeechd-dev's
# header lets the desktop programs speak through speech-dispatcher (its
# library is loaded at run time, where it is installed).
packages=(build-essential cmake pkg-config libsdl2-dev hershey-fonts-data libpng-dev gettext appstream po4a libspeechd-dev)
web=false
case "${1:-}" in
  --tests)
    packages+=(googletest libgtest-dev xvfb xdotool libx11-dev libxext-dev libxfixes-dev libxdamage-dev desktop-file-utils)
    # The real-window test of the spoken words runs a private speech-dispatcher.
    packages+=(speech-dispatcher)
    # The installed files' checks: manual pages, AppStream metadata, the
    # Debian package.
    packages+=(mandoc man-db appstream lintian)
    # The source package's build (tests/debian_test.sh, run by CI).
    packages+=(debhelper)
    # The checked build (scripts/check.sh): clang with its sanitizer and
    # libFuzzer run-time libraries, and clang-tidy.
    packages+=(clang libclang-rt-dev clang-tidy)
    # The browser test: Debian's Chromium, driven by playwright-core.
    packages+=(chromium)
    # The learning platforms' test unpacks the lessons' packages.
    packages+=(unzip)
    web=true
    ;;
  --web) web=true ;;  # the index's pictures: the native snapshot tool, built without SDL2's programs
esac
if $web; then
  # zip packs the lessons for learning platforms.
  packages+=(emscripten zip)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  # Another package manager at work (an unattended upgrade, a second build)
  # holds the lock for a while: wait for it rather than fail.
  wait_lock=(-o DPkg::Lock::Timeout=600)
  $sudo apt-get "${wait_lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# The web build makes its service worker with workbox-build; the browser test
# drives Chromium with playwright-core (never a browser of its own), checks the
# pages with axe-core and plays a learning platform with scorm-again.
if $web && { [ ! -d web/node_modules/workbox-build ] ||
  { [ "${1:-}" = "--tests" ] && { [ ! -d web/node_modules/playwright-core ] || [ ! -d web/node_modules/axe-core ] ||
    [ ! -d web/node_modules/scorm-again ]; }; }; }; then
  echo "Installing the web build's and tests' npm packages into web/node_modules"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix web --no-audit --no-fund --loglevel=error
fi
