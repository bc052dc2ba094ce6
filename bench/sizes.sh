#!/usr/bin/env bash
# Whole-process figures of input at and beyond the size limit (`--info`, median wall time and
# peak memory over RUNS runs):
#   - a CIF of 50 sites and 13 824 listed translations (691 200 positions), which opens;
#   - a CIF of one general site under 663 552 listed operations (663 552 positions), which opens;
#   - a CIF of 50 sites under those 663 552 operations (33 million images), refused;
#   - a cell file of 140 000 sites in F m -3 m (27 million images), refused.
#   bench/sizes.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-5}
zire="$build/zire"
[ -x "$zire" ] || { echo "no program at $zire (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$zire" --info NACL --workdir "$work/w" >/dev/null  # sets the work folder up
/usr/bin/python3 - "$work" <<'EOF'
import itertools, os, sys
work = sys.argv[1]
def fraction(n): return "+%d/24" % n if n else ""
def translations(x, y, z):
    return ["%s%s,%s%s,%s%s" % (x, fraction(i), y, fraction(j), z, fraction(k))
            for i in range(24) for j in range(24) for k in range(24)]
cubic = []
for p in itertools.permutations("xyz"):
    for signs in itertools.product(["", "-"], repeat=3):
        cubic += translations(*(s + a for s, a in zip(signs, p)))
def cif(name, ops, sites):
    head = ["data_listed"] + ["_cell_length_%s 40" % a for a in "abc"] + \
           ["_cell_angle_%s 90" % a for a in ("alpha", "beta", "gamma")] + \
           ["loop_", "_symmetry_equiv_pos_as_xyz"] + ops + \
           ["loop_", "_atom_site_label"] + ["_atom_site_fract_%s" % a for a in "xyz"]
    with open(os.path.join(work, name), "w") as f:
        f.write("\n".join(head + sites) + "\n")
grid = ["C%d %.3f %.3f %.3f" % (i + 1, 0.003 + 0.008 * (i % 5), 0.003 + 0.008 * (i // 5 % 5),
                                0.003 + 0.008 * (i // 25)) for i in range(50)]
cif("translations.cif", translations("x", "y", "z"), grid)
cif("general.cif", cubic, ["C1 0.003 0.011 0.027"])
cif("huge.cif", cubic, grid)
with open(os.path.join(work, "w", "CELL", "HUGE.CEL"), "w") as f:
    f.write("CELL 100 100 100 90 90 90\r\nNATOM 140000\r\n")
    for i in range(140000):
        f.write("C     6  %.6f  %.6f  0.3  0.0\r\n" % (0.1 + i % 700 / 1000, 0.1 + i // 700 / 1000))
    f.write("RGNR 225\r\n")
EOF

# Median wall time (ms) and largest peak memory (MB) of RUNS runs of `zire --info FILE`.
measure() {
  local file=$1 times=() peak=0
  for _ in $(seq "$runs"); do
    /usr/bin/time -o "$work/time" -f '%e %M' "$zire" --workdir "$work/w" --info "$file" \
      >/dev/null 2>&1 || true  # the refusals end with status 1
    local out
    out=$(tail -1 "$work/time")
    times+=($(awk '{ printf "%d", $1 * 1000 }' <<<"$out"))
    peak=$(awk -v p="$peak" '{ print ($2 > p) ? $2 : p }' <<<"$out")
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  printf '%-44s median %5d ms, peak %4d MB\n' "$2" "$median" $((peak / 1024))
}
measure "$work/translations.cif" "50 sites x 13 824 translations (opens)"
measure "$work/general.cif" "1 site x 663 552 operations (opens)"
measure "$work/huge.cif" "50 sites x 663 552 operations (refused)"
measure HUGE "cell file, 140 000 sites in F m -3 m (refused)"
