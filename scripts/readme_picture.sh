#!/usr/bin/env bash
# Makes doc/quartz.png, the exported picture the README shows, with the built program and the
# bundled data (in a working folder of its own, removed afterwards).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/build/zire" --workdir "$work" --export "$root/doc/quartz.png" --size 480x360 QUARTZ
