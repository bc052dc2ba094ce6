#!/usr/bin/env bash
# Whole-process figures of the built program: the median wall time of `--render` of rock salt
# over RUNS runs, and the pictures per second of one `--render DIR/` batch of every bundled
# cell file and of 200 CIF files (the test CIFs, copied 25 times each).
#   bench/whole_process.sh [BUILD_DIR] [RUNS]
set -euo pipefail
# Times in microseconds from bash's own clock: a `date` process at each end of a run would add
# its own start-up to the figure.
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-50}
zire="$build/zire"
[ -x "$zire" ] || { echo "no program at $zire (build it first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$zire" --render "$work/warm.png" --workdir "$work/w" NACL  # sets the work folder up
# Each render is paired with a run of /bin/true: this machine's speed drifts, and the figure
# of the trivial program taken in the same minutes tells quick minutes from slow ones.
times=()
baseline=()
for _ in $(seq "$runs"); do
  start=${EPOCHREALTIME//[!0-9]/}
  /bin/true
  baseline+=($(( ${EPOCHREALTIME//[!0-9]/} - start )))
  start=${EPOCHREALTIME//[!0-9]/}
  "$zire" --render "$work/nacl.png" --workdir "$work/w" NACL
  times+=($(( ${EPOCHREALTIME//[!0-9]/} - start )))
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
ms() { echo "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000))) ms"; }
echo "render NACL: median $(ms "$(median "${times[@]}")") over $runs runs" \
  "(/bin/true: $(ms "$(median "${baseline[@]}")") in the same minutes)"

mapfile -t cells < <(cd "$here/data/CELL" && ls -- *.CEL)
start=${EPOCHREALTIME//[!0-9]/}
"$zire" --render "$work/batch/" --workdir "$work/w" "${cells[@]}"
elapsed=$(( ${EPOCHREALTIME//[!0-9]/} - start ))
echo "render batch: ${#cells[@]} cell files in $((elapsed / 1000)) ms," \
  "$(( ${#cells[@]} * 1000000 / elapsed )) pictures per second"

mkdir -p "$work/cif"
for copy in $(seq 25); do
  for cif in "$here"/tests/data/cif/*.cif; do
    cp "$cif" "$work/cif/$(basename "$cif" .cif)_$copy.cif"
  done
done
cifs=("$work"/cif/*.cif)
start=${EPOCHREALTIME//[!0-9]/}
"$zire" --render "$work/cifbatch/" --workdir "$work/w" "${cifs[@]}"
elapsed=$(( ${EPOCHREALTIME//[!0-9]/} - start ))
echo "render batch: ${#cifs[@]} CIF files in $((elapsed / 1000)) ms," \
  "$(( ${#cifs[@]} * 1000000 / elapsed )) pictures per second"
