#!/usr/bin/env bash
# The rotation step as a user's clicks make it, whole process: a headless script of CLICKS
# clicks on "turn about the horizontal axis" at quartz, block 0..6 on each axis (about 2050
# atoms), timed against the same run without the clicks; the difference over CLICKS is the
# time of one step (turn, depth sort, drawing).   bench/rotation_script.sh [BUILD_DIR] [CLICKS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
clicks=${2:-500}
zire="$build/zire"
[ -x "$zire" ] || { echo "no program at $zire (build it first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

: >"$work/none.txt"
for _ in $(seq "$clicks"); do echo "click 40 65"; done >"$work/turns.txt"
run() {  # the median wall time in microseconds of five runs of script $1
  local times=()
  for _ in 1 2 3 4 5; do
    local start=$(date +%s%N)
    "$zire" --headless --script "$1" --workdir "$work/w" --range 0 0 0 6 6 6 QUARTZ
    times+=($(( ($(date +%s%N) - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}
run "$work/none.txt" >/dev/null  # sets the work folder up
base=$(run "$work/none.txt")
turns=$(run "$work/turns.txt")
step=$(( (turns - base) / clicks ))  # microseconds
echo "rotation step, quartz 0..6: $((step / 1000)).$(printf '%03d' $((step % 1000))) ms" \
  "($clicks clicks: $((turns / 1000)) ms, without them: $((base / 1000)) ms)"
