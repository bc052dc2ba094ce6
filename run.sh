#!/usr/bin/env bash
# Installs what is missing, builds, and opens the viewer: ./run.sh [CELLFILE]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" install
"$here/scripts/setup.sh" build "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is available to open a window." >&2
  echo "Render a structure headless instead, for example:" >&2
  echo "  $here/build/zire --workdir \"$here/work\" --render out.png ${1:-QUARTZ}" >&2
  echo "or run a script of clicks: $here/build/zire --headless --script FILE [CELLFILE]" >&2
  exit 1
fi
mkdir -p "$here/work"
exec "$here/build/zire" --workdir "$here/work" "$@"
