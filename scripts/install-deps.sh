#!/usr/bin/env bash
# Installs the Debian packages the lessons need to build and run (and, with
# --tests, to run every test). Only missing packages are installed.
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev hershey-fonts-data libpng-dev)
if [ "${1:-}" = "--tests" ]; then
  packages+=(googletest libgtest-dev xvfb xdotool libx11-dev libxext-dev desktop-file-utils)
  # The checked build (scripts/check.sh): clang with its sanitizer and
  # libFuzzer run-time libraries, and clang-tidy.
  packages+=(clang libclang-rt-dev clang-tidy)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
