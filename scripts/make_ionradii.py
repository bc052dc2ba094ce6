#!/usr/bin/python3
"""Generate data/system/ionradii.dat (five radius sets) and data/system/zqstrc.cfg (the
configuration the bundled work directory starts with).

Run with /usr/bin/python3; needs the Debian packages python3-gemmi and python3-pymatgen.

ionradii.dat: 106 lines, line Z for element Z = 1..106 (lines end CR LF). Each line is a
name field of 7 characters ("  1 H  ": the atomic number in 3, a blank, the symbol in 3),
then five radii in Angstrom, each a blank and a number with three decimals, in this order:

  1 atomic radii    pymatgen Element "Atomic radius" (empirical radii of pymatgen's
                    periodic_table.json); where it has none (noble gases, At, Fr, Cm..Sg):
                    "Atomic radius calculated" of the same table; where that has none either:
                    the covalent radius (set 4).
  2 van der Waals   pymatgen Element.van_der_waals_radius; where it has none (Lr, Rf, Db, Sg):
                    the value of the lighter homologue one period up (Lu, Hf, Ta, W).
  3 metalic radii   pymatgen Element.metallic_radius; the non-metals and Fm..Sg have none: the
                    covalent radius (set 4) stands in.
  4 covalent radii  gemmi Element.covalent_r (Cordero et al. 2008, "Covalent radii revisited",
                    Dalton Trans. 2832, for Z up to 96; gemmi's values for the heavier
                    elements). Complete for 1..106.
  5 user defined    a copy of set 4, as the starting point for the user's own values.

The file has no room for comments (every line is an element), so its sources are told here.

zqstrc.cfg: the 113-line configuration file in the layout the program writes: line 1 the
106 element colours (palette indices 0..15), 106 lines with the radii (the covalent radii of
set 4), then the cell, bond and paper colours and the perspective factor, radius factor and
rotation angle, each with its comment word. Reals are written like the program writes them:
23 characters, the single-precision value in scientific notation with 14 decimals and a
four-digit exponent. The colours follow the usual conventions of molecular graphics as far as
16 colours allow (hydrogen white, carbon grey, nitrogen blue, oxygen red, sulfur yellow,
chlorine green, ...), chosen so that elements that commonly meet in a crystal structure get
different colours, and avoiding 0 (black) and 1 (dark blue), on which the black text of the
periodic-table page cannot be read, and 8 (dark grey), the paper colour.

The script reads both files back and fails when a value does not read as written.
"""

import os
import re
import struct

import gemmi
from pymatgen.core.periodic_table import Element

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
RADII_PATH = os.path.join(ROOT, 'data', 'system', 'ionradii.dat')
CONFIG_PATH = os.path.join(ROOT, 'data', 'system', 'zqstrc.cfg')
LAST_ELEMENT = 106
END = '\r\n'

# The lighter homologue one period up, for the heaviest elements that lack a van der Waals
# radius: Lr -> Lu, Rf -> Hf, Db -> Ta, Sg -> W.
HOMOLOGUE = {103: 71, 104: 72, 105: 73, 106: 74}


def pymatgen_value(z, key):
    """A number of pymatgen's periodic table, or None where it has no data."""
    value = Element.from_Z(z).data.get(key)
    if isinstance(value, (int, float)):
        return float(value)
    return None


def covalent(z):
    return float(gemmi.Element(z).covalent_r)


def atomic(z):
    for key in ('Atomic radius', 'Atomic radius calculated'):
        value = pymatgen_value(z, key)
        if value is not None:
            return value
    return covalent(z)


def van_der_waals(z):
    value = pymatgen_value(z, 'Van der waals radius')
    return value if value is not None else van_der_waals(HOMOLOGUE[z])


def metallic(z):
    value = pymatgen_value(z, 'Metallic radius')
    return value if value is not None else covalent(z)


def radius_sets(z):
    """The five sets in file order."""
    c = covalent(z)
    return [atomic(z), van_der_waals(z), metallic(z), c, c]


def radii_line(z):
    symbol = gemmi.Element(z).name
    name = f'{z:3d} {symbol:<3}'
    assert len(name) == 7
    return name + ''.join(f' {r:.3f}' for r in radius_sets(z))


# --- colours of the bundled configuration -----------------------------------------------------

NOBLE = [2, 10, 18, 36, 54, 86]
ALKALI = [3, 11, 19, 37, 55, 87]
LANTHANIDES = list(range(57, 72))
ACTINIDES = list(range(89, 104))
COLOURS = {
    1: 15,  # H white
    4: 2, 12: 2,  # Be, Mg green
    20: 13, 38: 13, 56: 13, 88: 13,  # Ca, Sr, Ba, Ra light magenta
    5: 12,  # B light red
    6: 7,  # C light grey
    7: 9,  # N light blue
    8: 4,  # O red
    9: 10, 17: 10,  # F, Cl light green
    35: 6,  # Br brown
    53: 13,  # I light magenta
    13: 7,  # Al light grey
    14: 3,  # Si cyan
    15: 6,  # P brown
    16: 14,  # S yellow
    22: 15,  # Ti white
    24: 9,  # Cr light blue
    25: 13,  # Mn light magenta
    26: 12,  # Fe light red
    27: 9,  # Co light blue
    28: 2,  # Ni green
    29: 6,  # Cu brown
    30: 9,  # Zn light blue
    32: 3,  # Ge cyan
    33: 13,  # As light magenta
    34: 12,  # Se light red
    51: 13,  # Sb light magenta
    52: 6,  # Te brown
    79: 14,  # Au yellow
    83: 13,  # Bi light magenta
    84: 6, 85: 6,  # Po, At brown
}


def colour(z):
    if z in COLOURS:
        return COLOURS[z]
    if z in NOBLE or z in LANTHANIDES:
        return 11  # light cyan
    if z in ALKALI:
        return 5  # magenta
    if z in ACTINIDES:
        return 9  # light blue
    return 7  # the other metals light grey


def single(value):
    """The single-precision value of a real, as a Python float."""
    return struct.unpack('<f', struct.pack('<f', value))[0]


def scientific(value):
    """23 characters: blank or minus, d.dddddddddddddd, E, sign, four exponent digits."""
    v = single(value)
    mantissa, exponent = f'{abs(v):.14E}'.split('E')
    text = f"{'-' if v < 0 else ' '}{mantissa}E{exponent[0]}{int(exponent[1:]):04d}"
    assert len(text) == 23, text
    return text


def config_text():
    lines = [''.join(f'{colour(z)} ' for z in range(1, LAST_ELEMENT + 1))]
    lines += [scientific(covalent(z)) for z in range(1, LAST_ELEMENT + 1)]
    lines += ['7   cell_color', '4   bond_color', '8   papercolor',
              scientific(3.0) + '   perspective', scientific(0.5) + '   radius_factor',
              scientific(15.0) + '   rotation angle']
    return ''.join(line + END for line in lines)


def write(path, text):
    with open(path, 'w', newline='') as f:
        f.write(text)


def check_radii(text):
    lines = text.split(END)
    assert lines[-1] == '' and len(lines) == LAST_ELEMENT + 1, 'expected 106 lines'
    for z, line in enumerate(lines[:-1], start=1):
        numbers = [float(n) for n in line[7:].split()]
        assert len(numbers) == 5, line
        expected = [round(r, 3) for r in radius_sets(z)]
        assert numbers == expected, (z, numbers, expected)
        assert all(0.2 < n < 4.0 for n in numbers), (z, numbers)
        assert numbers[1] > numbers[3], (z, 'van der Waals radius not above covalent')


def check_config(text):
    lines = text.split(END)
    assert lines[-1] == '' and len(lines) == 114, 'expected 113 lines'
    colours = [int(c) for c in lines[0].split()]
    assert colours == [colour(z) for z in range(1, LAST_ELEMENT + 1)]
    assert all(c not in (0, 1, 8) for c in colours)
    for z in range(1, LAST_ELEMENT + 1):
        assert re.fullmatch(r' \d\.\d{14}E[-+]\d{4}', lines[z]), lines[z]
        assert single(float(lines[z])) == single(covalent(z)), z


def main():
    radii = ''.join(radii_line(z) + END for z in range(1, LAST_ELEMENT + 1))
    config = config_text()
    check_radii(radii)
    check_config(config)
    write(RADII_PATH, radii)
    write(CONFIG_PATH, config)
    print(f'wrote {RADII_PATH} and {CONFIG_PATH}')


if __name__ == '__main__':
    main()
