#!/usr/bin/env bash
# The browser build of Zire.
#   scripts/web.sh build          installs emscripten when missing, builds into build-web/
#                                 (only what the page loads; the compiler's files go to
#                                 build-web-obj/)
#   scripts/web.sh serve [PORT]   serves build-web/ on 127.0.0.1 (default port 8080)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

# emcc runs on Debian's node, which does not look where Debian puts its node modules (acorn).
node_modules() {
  dirname "$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$')" | xargs dirname
}

build() {
  "$here/scripts/setup.sh" install-web
  export NODE_PATH
  NODE_PATH=$(node_modules)
  local objects="$here/build-web-obj"
  emcmake cmake -S "$here" -B "$objects" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DZIRE_WEB_OUT="$here/build-web" >/dev/null
  cmake --build "$objects" -j "${ZIRE_WEB_JOBS:-2}"
  du -sh "$here/build-web"
}

serve() {
  local port=${1:-8080}
  [ -f "$here/build-web/index.html" ] || { echo "build it first: $0 build" >&2; exit 1; }
  echo "Zire in the browser: http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$here/build-web"
}

case "${1:-}" in
  build) build ;;
  serve) shift; serve "$@" ;;
  *) echo "usage: $0 build | serve [PORT]" >&2; exit 2 ;;
esac
