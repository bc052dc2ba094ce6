#!/usr/bin/env bash
# Writes scripts/front_order.txt: the functions the static front runs when it renders rock salt
# from the cell file and from the CIF and when it gives the facts of a structure, each once, as
# valgrind's callgrind names them in a build of the front. The build links
# the front with lld in this order (CMakeLists.txt), so that the code a picture runs lies
# together and its start takes a few page faults for program text rather than thirty; a name
# the program no longer has is passed over. Needs valgrind.
#   scripts/make_front_order.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
zire="$build/zire"
[ -x "$zire" ] || { echo "no program at $zire (build it first)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=(
  "--render $work/cell.png NACL"
  "--render $work/cif.png $here/tests/data/cif/nacl.cif"
  "--info QUARTZ"
)
"$zire" --render "$work/warm.png" --workdir "$work/w" NACL  # sets the work folder up
k=0
for run in "${runs[@]}"; do
  # shellcheck disable=SC2086  # the words of a run are its arguments
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/run$k.out" \
    "$zire" --workdir "$work/w" $run >/dev/null 2>&1
  k=$((k + 1))
done
# Function names as callgrind gives them: "fn=(id) name" or "cfn=(id) name" the first time a
# name appears; addresses, "(below main)" and the copies it makes of recursive calls ('2) are
# no symbols.
cat "$work"/run*.out | sed -nE 's/^c?fn=\([0-9]+\) (.*)$/\1/p' | grep -vE "^0x|^\(| |'[0-9]+$" |
  awk '!seen[$0]++' >"$work/order.txt"
mv "$work/order.txt" "$here/scripts/front_order.txt"
echo "scripts/front_order.txt: $(wc -l <"$here/scripts/front_order.txt") functions"
