#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages the build and the
# tests need (only those missing), then configures and builds.
#   scripts/setup.sh install        packages only
#   scripts/setup.sh install-web    packages only, with emscripten and Chromium for the browser
#   scripts/setup.sh install-fuzz   packages only, with clang 16 for the fuzz targets
#   scripts/setup.sh build DIR ARGS cmake configure + build into DIR with extra ARGS
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  libsdl2-dev libpng-dev zlib1g-dev libcairo2-dev libfontconfig-dev libgtest-dev libbenchmark-dev
  gemmi-dev tao-pegtl-dev
  python3-gemmi
  xvfb xauth xdotool imagemagick python3-xlib ghostscript librsvg2-bin
)

# The browser build (scripts/web.sh) and its test: emscripten (its emcc needs acorn), and
# Chromium to open the page.
WEB_PACKAGES=(emscripten node-acorn chromium)

# The fuzz targets build with clang 16: Debian's clang 14 crashes on this code.
FUZZ_PACKAGES=(clang-16 libclang-rt-16-dev)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  echo "installing: ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2
}

build() {
  local dir=$1; shift
  cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

case "${1:-}" in
  install) install_missing "${PACKAGES[@]}" ;;
  install-web) install_missing "${PACKAGES[@]}" "${WEB_PACKAGES[@]}" ;;
  install-fuzz) install_missing "${PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" ;;
  build) shift; build "$@" ;;
  *) echo "usage: $0 install | install-web | install-fuzz | build DIR [cmake args]" >&2; exit 2 ;;
esac
