#!/usr/bin/python3
"""Write the sample cell files data/CELL/*.CEL and their expected contents.

The structures are published crystal data; each file names its source on the
line after the space-group line (the reader ignores everything after that
line). Where a structure was published with another origin than the one of
the table setting used here, the shift is applied below and said in the file.
The B column is 0: the program carries it along but uses it for nothing.

After writing, every file is read back by the cell-file column rules and
expanded independently with gemmi's space-group operations (setting k of a
number = the k-th entry of that number in gemmi.spacegroup_table(), as in
zq.sgr); positions are compared across cell edges. The result goes to
tests/data/cells_expected.tsv (file, atoms per cell, density in g/cm^3), and
each structure is cross-checked with ase.spacegroup.crystal, by its shortest
interatomic distance, and by the program's own generation rules applied to
the block of data/system/zq.sgr (sites compared across cell edges).

Usage: make_cells.py
"""

import math
import os
import re
import sys

import gemmi
import check_sgr  # the table reader and generation rules of the program, in Python
from ase.neighborlist import neighbor_list
from ase.spacegroup import crystal

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
CELL_DIR = os.path.join(ROOT, 'data', 'CELL')
EXPECTED_PATH = os.path.join(ROOT, 'tests', 'data', 'cells_expected.tsv')
AVOGADRO_E24 = 0.602214076  # Avogadro constant / 1e24: g/cm^3 from u per cubic Angstrom

THIRD, TWO_THIRDS = 0.333333, 0.666667  # written with six decimals

# name, cell (a b c alpha beta gamma), atoms (label, Z, x, y, z), space group
# text, ase setting, shortest expected distance (Angstrom), source lines
STRUCTURES = [
    ('NACL', (5.6402, 5.6402, 5.6402, 90, 90, 90),
     [('Na', 11, 0, 0, 0), ('Cl', 17, 0.5, 0.5, 0.5)], '225', 1, 2.820,
     ['Rock salt NaCl, Fm-3m, a = 5.6402 A.',
      'Source: R. W. G. Wyckoff, Crystal Structures, Vol. 1, 2nd ed., Interscience,',
      'New York (1963).']),
    ('CSCL', (4.123, 4.123, 4.123, 90, 90, 90),
     [('Cs', 55, 0, 0, 0), ('Cl', 17, 0.5, 0.5, 0.5)], '221', 1, 3.571,
     ['Caesium chloride CsCl, Pm-3m, a = 4.123 A.',
      'Source: R. W. G. Wyckoff, Crystal Structures, Vol. 1, 2nd ed., Interscience,',
      'New York (1963).']),
    ('DIAMOND', (3.56679, 3.56679, 3.56679, 90, 90, 90),
     [('C', 6, 0.125, 0.125, 0.125)], '227/2', 2, 1.544,
     ['Diamond C, Fd-3m origin choice 2 (setting 2), C on 8a; a = 3.56679 A.',
      'Source: R. W. G. Wyckoff, Crystal Structures, Vol. 1, 2nd ed., Interscience,',
      'New York (1963).']),
    ('QUARTZ', (4.916, 4.916, 5.4054, 90, 90, 120),
     [('Si', 14, 0.4697, 0, TWO_THIRDS), ('O', 8, 0.4135, 0.2669, 0.785767)], '154', 1, 1.605,
     ['Alpha-quartz SiO2, P3221, at 1 atm.',
      'Source: L. Levien, C. T. Prewitt, D. J. Weidner, Am. Mineral. 65, 920-930 (1980)',
      '(AMCSD 0000789). z shifted by +2/3 from the published origin to the origin of',
      'International Tables (Si on 3a at x,0,2/3).']),
    ('RUTILE', (4.5937, 4.5937, 2.9587, 90, 90, 90),
     [('Ti', 22, 0, 0, 0), ('O', 8, 0.30478, 0.30478, 0)], '136', 1, 1.946,
     ['Rutile TiO2, P42/mnm.',
      'Source: C. J. Howard, T. M. Sabine, F. Dickson, Acta Cryst. B47, 462-468 (1991).']),
    ('CORUNDUM', (4.7605, 4.7605, 12.9956, 90, 90, 120),
     [('Al', 13, 0, 0, 0.35216), ('O', 8, 0.30668, 0, 0.25)], '167', 1, 1.852,
     ['Corundum alpha-Al2O3, R-3c, hexagonal axes (setting 1).',
      'Source: L. Lutterotti, P. Scardi, J. Appl. Cryst. 23, 246-252 (1990) (COD 1000032).']),
    ('CALCITE', (4.989, 4.989, 17.062, 90, 90, 120),
     [('Ca', 20, 0, 0, 0), ('C', 6, 0, 0, 0.25), ('O', 8, 0.2593, 0, 0.25)], '167', 1, 1.294,
     ['Calcite CaCO3, R-3c, hexagonal axes (setting 1).',
      'Source: R. L. Sass, R. Vidale, J. Donohue, Acta Cryst. 10, 567-570 (1957).']),
    ('SRTIO3', (3.9053, 3.9053, 3.9053, 90, 90, 90),
     [('Sr', 38, 0, 0, 0), ('Ti', 22, 0.5, 0.5, 0.5), ('O', 8, 0.5, 0.5, 0)], '221', 1, 1.953,
     ['Strontium titanate SrTiO3, cubic perovskite, Pm-3m, a = 3.9053 A at 293 K.',
      'Source: gamma-ray diffraction study of SrTiO3 at room temperature, Acta Cryst.,',
      'IUCr electronic archive paper sh5025.']),
    ('SPINEL', (8.0961, 8.0961, 8.0961, 90, 90, 90),
     [('Mg', 12, 0.125, 0.125, 0.125), ('Al', 13, 0.5, 0.5, 0.5), ('O', 8, 0.263, 0.263, 0.263)],
     '227/2', 2, 1.917,
     ['Spinel MgAl2O4, Fd-3m origin choice 2 (setting 2), at 0.0001 GPa.',
      'Source: F. Nestola, T. Boffa Ballaran, T. Balic-Zunic, F. Princivalle, L. Secco,',
      'A. Dal Negro, Am. Mineral. 92, 1838-1843 (2007) (AMCSD 0004465); written as the',
      'ideal normal spinel (the refined sites are Mg0.85Al0.15 and Al0.925Mg0.075).']),
    ('WURTZITE', (3.24982, 3.24982, 5.20661, 90, 90, 120),
     [('Zn', 30, THIRD, TWO_THIRDS, 0), ('O', 8, THIRD, TWO_THIRDS, 0.3825)], '186', 1, 1.974,
     ['Zincite ZnO, wurtzite type, P63mc.',
      'Source: S. C. Abrahams, J. L. Bernstein, Acta Cryst. B25, 1233-1236 (1969).']),
    ('GRAPHITE', (2.464, 2.464, 6.711, 90, 90, 120),
     [('C1', 6, 0, 0, 0.25), ('C2', 6, THIRD, TWO_THIRDS, 0.25)], '194', 1, 1.423,
     ['Graphite C, hexagonal, P63/mmc.',
      'Source: P. Trucano, R. Chen, Nature 258, 136-137 (1975).']),
    ('DIOPSIDE', (9.7397, 8.9174, 5.2503, 90, 105.866, 90),
     [('Ca', 20, 0, 0.30148, 0.25), ('Mg', 12, 0, 0.90808, 0.25),
      ('Si', 14, 0.28619, 0.09319, 0.22936), ('O1', 8, 0.11554, 0.0869, 0.14186),
      ('O2', 8, 0.36094, 0.25019, 0.31776), ('O3', 8, 0.35073, 0.01744, 0.99543)],
     '15', 1, 1.585,
     ['Diopside CaMgSi2O6, monoclinic C2/c (unique axis b), at 1 atm.',
      'Source: R. M. Thompson, R. T. Downs, Am. Mineral. 93, 177-186 (2008) (AMCSD 0004495).']),
    ('CLINOEN', (9.606, 8.8131, 5.17, 90, 108.35, 90),
     [('Mg1', 12, 0.25111, 0.6533, 0.2177), ('Mg2', 12, 0.25581, 0.01312, 0.2146),
      ('Si1', 14, 0.04331, 0.34088, 0.29449), ('Si2', 14, 0.55339, 0.83718, 0.23007),
      ('O1', 8, 0.8667, 0.3396, 0.1851), ('O2', 8, 0.1228, 0.5009, 0.3218),
      ('O3', 8, 0.1066, 0.2795, 0.6153), ('O4', 8, 0.3762, 0.8399, 0.1247),
      ('O5', 8, 0.634, 0.9825, 0.3891), ('O6', 8, 0.6053, 0.6942, 0.454)],
     '14', 1, 1.59,
     ['Clinoenstatite MgSiO3, monoclinic P21/c.',
      'Source: Y. Ohashi, Phys. Chem. Minerals 10, 217-229 (1984) (AMCSD 0007357).']),
    ('IRON', (2.8664, 2.8664, 2.8664, 90, 90, 90),
     [('Fe', 26, 0, 0, 0)], '229', 1, 2.482,
     ['Alpha-iron Fe, body-centred cubic, Im-3m, a = 2.8664 A at 25 C.',
      'Source: H. E. Swanson, R. K. Fuyat, G. M. Ugrinic, NBS Circular 539, Vol. IV (1955).']),
]


def fixed(v, decimals):
    return f'{v:.{decimals}f}'


def cell_text(name, cell, atoms, group, source):
    lines = ['CELL  ' + '  '.join(fixed(v, 5) for v in cell[:3]) + '  '
             + '  '.join(fixed(v, 3) for v in cell[3:]),
             f'NATOM {len(atoms):4d}']
    for label, z, x, y, zz in atoms:
        if len(label) > 4:
            raise ValueError(label)
        lines.append(f'{label:<4s}{z:4d}  ' + '  '.join(fixed(v, 6) for v in (x, y, zz)) + '  0.0')
    lines.append(f'RGNR  {group}')
    lines.extend(source)
    return '\r\n'.join(lines) + '\r\n'


def read_cell(path):
    """The cell file read by its column rules: (cell, atoms, number, setting)."""
    with open(path, 'rb') as f:
        lines = f.read().decode('ascii').split('\r\n')
    cell = [float(v) for v in lines[0][4:].split()[:6]]
    n = int(lines[1][5:].split()[0])
    atoms = []
    for line in lines[2:2 + n]:
        fields = line[4:].split()
        atoms.append((line[:4], int(fields[0]), *(float(v) for v in fields[1:4])))
    sg_line = lines[2 + n]
    if 'GNR' not in sg_line[:4] and 'gnr' not in sg_line[:4]:
        raise ValueError(f'{path}: no space-group line')
    rest = sg_line[4:]
    if '/' in rest:
        number_text, setting_text = rest.split('/', 1)
        setting = int(setting_text[:2])
    else:
        number_text, setting = rest, 1
    if not re.fullmatch(r'\s*-?\d+', number_text):
        raise ValueError(f'{path}: space-group number {number_text!r}')
    return cell, atoms, abs(int(number_text)), setting


def table_setting(number, setting):
    entries = [sg for sg in gemmi.spacegroup_table() if sg.number == number]
    return entries[setting - 1]


def wrap_distance(p, q):
    return max(abs(d - round(d)) for d in (a - b for a, b in zip(p, q)))


def expand(cell, atoms, sg):
    """Distinct positions in the cell (compared across cell edges) per atom."""
    sites = []
    for label, z, x, y, zz in atoms:
        for op in sg.operations():
            p = tuple(v % 1.0 for v in op.apply_to_xyz([x, y, zz]))
            if all(wrap_distance(p, s[1]) >= 0.001 for s in sites):
                sites.append((z, p))
    return sites


def ase_check(name, cell, atoms, number, ase_setting):
    structure = crystal([gemmi.Element(z).name for _l, z, *_p in atoms],
                        basis=[tuple(p) for _l, _z, *p in atoms],
                        spacegroup=number, setting=ase_setting, cellpar=list(cell))
    d = neighbor_list('d', structure, 3.8)
    return len(structure), structure.get_masses().sum(), structure.get_volume(), d.min()


def table_count(sgr_lines, atoms, number, setting):
    """Sites that the program generates from zq.sgr, compared across cell edges."""
    block = check_sgr.find_block(sgr_lines, number, setting)
    sites = []
    for _label, _z, x, y, z in atoms:
        sites.extend(check_sgr.generate_sites(block, (x, y, z)))
    return len(check_sgr.distinct_wrapped(sites))


def main():
    with open(check_sgr.DEFAULT_PATH, 'rb') as f:
        sgr_lines = f.read().decode('ascii').split('\r\n')
    os.makedirs(CELL_DIR, exist_ok=True)
    rows = ['file\tncell\tdensity']
    failures = []
    for name, cell, atoms, group, ase_setting, shortest, source in STRUCTURES:
        path = os.path.join(CELL_DIR, name + '.CEL')
        with open(path, 'wb') as f:
            f.write(cell_text(name, cell, atoms, group, source).encode('ascii'))
        rcell, ratoms, number, setting = read_cell(path)
        sg = table_setting(number, setting)
        sites = expand(rcell, ratoms, sg)
        mass = sum(gemmi.Element(z).weight for z, _p in sites)
        volume = gemmi.UnitCell(*rcell).volume
        density = mass / AVOGADRO_E24 / volume
        n_ase, mass_ase, volume_ase, dmin = ase_check(name, rcell, ratoms, number, ase_setting)
        density_ase = mass_ase / AVOGADRO_E24 / volume_ase
        print(f'{name + ".CEL":13s} {sg.xhm():14s} ncell {len(sites):3d}  density {density:.4f}'
              f'  (ase: {n_ase}, {density_ase:.4f})  shortest distance {dmin:.3f} A')
        if n_ase != len(sites) or abs(density_ase / density - 1) > 2e-4:
            failures.append(f'{name}: ase disagrees')
        if table_count(sgr_lines, ratoms, number, setting) != len(sites):
            failures.append(f'{name}: zq.sgr generates another number of sites')
        if abs(dmin - shortest) > 0.01:
            failures.append(f'{name}: shortest distance {dmin:.3f}, expected {shortest}')
        rows.append(f'{name}.CEL\t{len(sites)}\t{density:.4f}')
    os.makedirs(os.path.dirname(EXPECTED_PATH), exist_ok=True)
    with open(EXPECTED_PATH, 'w', encoding='ascii') as f:
        f.write('\n'.join(rows) + '\n')
    for failure in failures:
        print('FAIL', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
