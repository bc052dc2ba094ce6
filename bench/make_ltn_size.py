#!/usr/bin/python3
"""Write bench/data/LTN_SIZE.CEL: a synthetic structure of the size of zeolite LTN.

No free source of LTN's coordinates is at hand, so this is not LTN: it has LTN's space group
(Fd-3m, origin choice 2), its cubic cell in round figures (a = 36.93 A) and its number of
atoms in the cell (768 T atoms and 1536 oxygens, 2304 in all), with 12 sites at random general
positions (a fixed seed): 4 labelled Si and 8 labelled O. Each site is expanded by the
program's own reading of data/system/zq.sgr (scripts/check_sgr.py); a site is kept only when
its 192 images are distinct and no two atoms of the cell come closer than MIN_DISTANCE.

Usage: bench/make_ltn_size.py      (rewrites the file; the same file every run)
"""

import itertools
import math
import os
import random
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
sys.path.insert(0, os.path.join(ROOT, 'scripts'))
import check_sgr  # noqa: E402  the table reader and generation rules of the program

OUT_PATH = os.path.join(ROOT, 'bench', 'data', 'LTN_SIZE.CEL')
A = 36.93  # Angstrom
SPACE_GROUP, SETTING = 227, 2
GENERAL_MULTIPLICITY = 192
SITES = [('Si', 14)] * 4 + [('O', 8)] * 8
MIN_DISTANCE = 1.5  # Angstrom
SEED = 20240227
BIN = MIN_DISTANCE / A  # fractional width of a bin of the neighbour grid
BINS = int(1 / BIN)  # bins per axis (each at least BIN wide)


def distance(p, q):
    """Shortest distance in Angstrom across the cell edges (cubic cell)."""
    return A * math.sqrt(sum((d - round(d)) ** 2 for d in (a - b for a, b in zip(p, q))))


def bin_of(p):
    return tuple(min(int(v * BINS), BINS - 1) for v in p)


def near(grid, p):
    """The atoms of the grid in the bins around p, across the cell edges."""
    bx, by, bz = bin_of(p)
    for dx, dy, dz in itertools.product((-1, 0, 1), repeat=3):
        yield from grid.get(((bx + dx) % BINS, (by + dy) % BINS, (bz + dz) % BINS), ())


def fits(images, grid):
    """True when the images are all distinct and keep MIN_DISTANCE from each other and from
    every atom of the grid."""
    if len(images) != GENERAL_MULTIPLICITY:
        return False
    own = {}
    for p in images:
        if any(distance(p, q) < MIN_DISTANCE for q in near(grid, p)):
            return False
        if any(distance(p, q) < MIN_DISTANCE for q in near(own, p)):
            return False
        own.setdefault(bin_of(p), []).append(p)
    return True


def choose_sites(block):
    rng = random.Random(SEED)
    grid, chosen = {}, []
    for label, z in SITES:
        for _attempt in range(10000):
            # six decimals, as the file holds them, so that the file gives these very atoms
            pos = tuple(round(rng.random(), 6) for _ in range(3))
            images = check_sgr.generate_sites(block, pos)
            if fits(images, grid):
                break
        else:
            raise SystemExit(f'no place found for site {len(chosen) + 1}')
        for p in images:
            grid.setdefault(bin_of(p), []).append(p)
        number = sum(1 for c in chosen if c[1] == z) + 1
        chosen.append((label + str(number), z, pos))
    return chosen, sum(len(v) for v in grid.values())


def cell_text(sites, atoms):
    lines = [f'CELL  {A:.5f}  {A:.5f}  {A:.5f}  90.000  90.000  90.000', f'NATOM {len(sites):4d}']
    for label, z, (x, y, zz) in sites:
        lines.append(f'{label:<4s}{z:4d}  {x:.6f}  {y:.6f}  {zz:.6f}  0.0')
    lines.append(f'RGNR  {SPACE_GROUP}/{SETTING}')
    lines.append('Synthetic stand-in of the size of zeolite LTN, NOT its structure: Fd-3m origin')
    lines.append(f'choice 2, LTN\'s cell a = {A} A in round figures, {atoms} atoms in the cell')
    lines.append(f'from 12 random general sites (seed {SEED}), no two atoms closer than '
                 f'{MIN_DISTANCE} A.')
    lines.append('Made by bench/make_ltn_size.py for the benchmarks of large structures.')
    return '\r\n'.join(lines) + '\r\n'


def main():
    with open(check_sgr.DEFAULT_PATH, 'rb') as f:
        lines = f.read().decode('ascii').split('\r\n')
    block = check_sgr.find_block(lines, SPACE_GROUP, SETTING)
    sites, atoms = choose_sites(block)
    if atoms != len(SITES) * GENERAL_MULTIPLICITY:
        raise SystemExit(f'{atoms} atoms in the cell')
    os.makedirs(os.path.dirname(OUT_PATH), exist_ok=True)
    with open(OUT_PATH, 'wb') as f:
        f.write(cell_text(sites, atoms).encode('ascii'))
    print(f'{OUT_PATH}: {len(sites)} sites, {atoms} atoms in the cell')
    return 0


if __name__ == '__main__':
    sys.exit(main())
