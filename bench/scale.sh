#!/usr/bin/env bash
# Whole-process figures of a large structure: bench/data/LTN_SIZE.CEL (a synthetic stand-in of
# the size of zeolite LTN, 2304 atoms in the cell, made by bench/make_ltn_size.py) over the
# block 0..4, 0..4, 0..3 of cells. Prints the median wall time of `--render` over RUNS runs, and
# the memory per atom: the max RSS of that render minus the max RSS of a render of rock salt,
# divided by the number of atoms.   bench/scale.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-9}
zire="$build/zire"
[ -x "$zire" ] || { echo "no program at $zire (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
range=(--range 0 0 0 4 4 3)

"$zire" --render "$work/warm.png" --workdir "$work/w" NACL  # sets the work folder up
cp "$here/bench/data/LTN_SIZE.CEL" "$work/w/CELL/"
atoms=$("$zire" --workdir "$work/w" "${range[@]}" --info LTN_SIZE |
  sed -n 's/.*"atoms_shown": \([0-9]*\).*/\1/p')
echo "LTN_SIZE, cells 0..4 0..4 0..3: $atoms atoms"

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$zire" --render "$work/big.png" "${range[@]}" --workdir "$work/w" LTN_SIZE
  times+=($(( ($(date +%s%N) - start) / 1000 )))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
echo "open + draw: median $((median / 1000)).$(printf '%03d' $((median % 1000))) ms over $runs runs"

# Max RSS in kilobytes of one render.
max_rss() {
  /usr/bin/time -v "$zire" --render "$work/rss.png" "$@" 2>&1 >/dev/null |
    sed -n 's/.*Maximum resident set size (kbytes): //p'
}
big=$(max_rss "${range[@]}" --workdir "$work/w" LTN_SIZE)
base=$(max_rss --workdir "$work/w" NACL)
echo "max RSS: $big kB, rock salt $base kB:" \
  "$(( (big - base) * 1024 / atoms )) bytes per atom beyond the base"
