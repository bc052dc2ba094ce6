#!/usr/bin/python3
"""Generate data/system/zq.sgr, the space-group table, from gemmi's table.

Source: gemmi.spacegroup_table() of python3-gemmi (Debian package), which
holds every setting of the 230 space groups that gemmi knows (about 560).

Every setting becomes one block; blocks stand in ascending space-group
number because the reader finds a block by a plain text search for "#"
followed by the number, so "#1" must meet group 1 before groups 10..19.
The settings of one number are numbered 1, 2, 3 ... in the order of gemmi's
table, so setting 1 is gemmi's default (origin choice 1, hexagonal axes for
R groups, unique axis b cell choice 1 for monoclinic groups).

Block layout (lines end CR LF):
  header     "#<number> <symbol>  Hall: <hall symbol>"
  parameters "setting 0 centric nops  symbol" (four integers, then the symbol)
  fields     fourteen 2-character integers in columns 1-28:
               1 crystal-system code (1 triclinic .. 6 cubic),
               2 lattice points per cell, 3 coset representatives per
               lattice point (the point-group order), 7 lattice code
               (1 P or rhombohedral axes, 4 A, 5 B, 6 C, 7 F, 13 I,
               14 R obverse, 15 R reverse); the others are 0
  operators  nops lines such as "-X+1/2,Y,-Z+1/2"; centring translations are
             not listed (they follow from the lattice code). When the
             inversion -x,-y,-z itself belongs to the group, centric is 1 and
             only one operator of each pair g, -g is listed.

Operator text is written so that the table reader's pattern rules read it
exactly: upper-case X, Y, Z, variable terms first, then one fraction with an
explicit sign and single digits ("+1/2", "+5/6"), translations in [0, 1).

Usage: make_sgr.py [--list]   (--list prints the setting listing to stdout)
Writes data/system/zq.sgr and data/system/settings.txt (the listing
"number/setting symbol" that the help text quotes).
"""

import os
import sys
from fractions import Fraction

import gemmi

DEN = 24  # gemmi keeps rotations and translations in 24ths
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
SGR_PATH = os.path.join(ROOT, 'data', 'system', 'zq.sgr')
LIST_PATH = os.path.join(ROOT, 'data', 'system', 'settings.txt')

# Lattice code by the set of non-zero centring translations (in 24ths).
LATTICE_CODES = {
    frozenset(): 1,
    frozenset({(0, 12, 12)}): 4,
    frozenset({(12, 0, 12)}): 5,
    frozenset({(12, 12, 0)}): 6,
    frozenset({(0, 12, 12), (12, 0, 12), (12, 12, 0)}): 7,
    frozenset({(12, 12, 12)}): 13,
    frozenset({(16, 8, 8), (8, 16, 16)}): 14,
    frozenset({(8, 16, 8), (16, 8, 16)}): 15,
}


def crystal_system_code(number):
    """Crystal-system code 1..6 of a space-group number."""
    for code, last in ((1, 2), (2, 15), (3, 74), (4, 142), (5, 194), (6, 230)):
        if number <= last:
            return code
    raise ValueError(number)


def component_text(row, shift):
    """One component, e.g. "-X+Y" or "Z+1/6", from a rotation row and a shift in 24ths."""
    text = ''
    for coef, letter in zip(row, 'XYZ'):
        if coef == 0:
            continue
        if coef not in (DEN, -DEN):
            raise ValueError(f'rotation entry {coef}/{DEN} is not +-1')
        if coef < 0:
            text += '-' + letter
        else:
            text += ('+' if text else '') + letter
    if not text:
        raise ValueError('component without a variable')
    frac = Fraction(shift % DEN, DEN)
    if frac:
        if frac.numerator > 9 or frac.denominator > 9:
            raise ValueError(f'fraction {frac} is not single-digit')
        text += f'+{frac.numerator}/{frac.denominator}'
    return text


def operator_text(op):
    return ','.join(component_text(op.rot[i], op.tran[i]) for i in range(3))


def negated(op):
    """The key (rotation, translation) of -op, translation reduced into [0, 24)."""
    rot = tuple(tuple(-v for v in row) for row in op.rot)
    return rot, tuple((-t) % DEN for t in op.tran)


def op_key(op):
    return tuple(tuple(row) for row in op.rot), tuple(t % DEN for t in op.tran)


def shifted(key, cen):
    rot, tran = key
    return rot, tuple((t + c) % DEN for t, c in zip(tran, cen))


def block_operators(ops):
    """(centric, list of operators) for a setting's GroupOps."""
    cens = [tuple(c) for c in ops.cen_ops]
    keys = [op_key(op) for op in ops.sym_ops]
    key_set = set(keys)
    minus_one = tuple(tuple(-DEN if i == j else 0 for j in range(3)) for i in range(3))
    centric = any((minus_one, c) in key_set for c in cens)
    if not centric:
        return 0, list(ops.sym_ops)
    kept, covered = [], set()
    for op, key in zip(ops.sym_ops, keys):
        if key in covered:
            continue
        kept.append(op)
        # -op may stand in gemmi's list shifted by any centring vector
        covered.update(shifted(negated(op), c) for c in cens)
    if 2 * len(kept) != len(keys):
        raise ValueError('inversion pairs do not split the operators')
    return 1, kept


def describe(sg, extra):
    """Human-readable note on a setting, for the listing."""
    notes = []
    ext = sg.ext if sg.ext != '\x00' else ''
    q = sg.qualifier
    if ext in ('1', '2'):
        notes.append(f'origin choice {ext}')
    elif ext == 'H':
        notes.append('hexagonal axes')
    elif ext == 'R':
        notes.append('rhombohedral axes')
    if q and q.lstrip('-')[0] in 'abc' and (len(q.lstrip('-')) <= 2):
        axis = q.lstrip('-')[0]
        note = f'unique axis {axis}'
        if q[-1].isdigit():
            note += f', cell choice {q[-1]}'
        if q.startswith('-'):
            swap = {'a': 'b and c', 'b': 'a and c', 'c': 'a and b'}[axis]
            note += f', {swap} interchanged'
        notes.append(note)
    elif q:
        notes.append(f'axes {q}')
    if extra:
        notes.append('additional non-standard cell')
    notes.append(f'Hall {sg.hall}')
    return '; '.join(notes)


def settings_in_order():
    """[(number, setting, sg, table_index)] in ascending number, table order within."""
    table = list(gemmi.spacegroup_table())
    by_number = {}
    for index, sg in enumerate(table):
        by_number.setdefault(sg.number, []).append((index, sg))
    # Entries that break the table's ascending order are gemmi's appended extras.
    first_extra = next(i for i in range(1, len(table)) if table[i].number < table[i - 1].number)
    result = []
    for number in range(1, 231):
        for setting, (index, sg) in enumerate(by_number[number], start=1):
            result.append((number, setting, sg, index, index >= first_extra))
    if len(result) != len(table):
        raise ValueError('table holds numbers outside 1..230')
    return result


def block_lines(number, setting, sg):
    ops = sg.operations()
    cens = frozenset(tuple(c) for c in ops.cen_ops if any(c))
    if cens not in LATTICE_CODES:
        raise ValueError(f'{sg.xhm()}: centring {sorted(cens)} has no lattice code')
    centric, kept = block_operators(ops)
    symbol = sg.xhm()
    header = f'#{number} {symbol}  Hall: {sg.hall}'
    if header.count('#') != 1:
        raise ValueError(f'header with a second "#": {header}')
    fields = [0] * 14
    fields[0] = crystal_system_code(number)
    fields[1] = len(ops.cen_ops)
    fields[2] = len(ops.sym_ops)
    fields[6] = LATTICE_CODES[cens]
    lines = [
        header,
        f'{setting:4d}{0:4d}{centric:4d}{len(kept):4d}  {symbol}',
        ''.join(f'{f:2d}' for f in fields),
    ]
    lines.extend(operator_text(op) for op in kept)
    return lines


def main():
    settings = settings_in_order()
    out = [
        'ZQ.SGR  space-group table of Zire',
        f'Generated by scripts/make_sgr.py from gemmi.spacegroup_table() of gemmi {gemmi.__version__}',
        f'(python3-gemmi).  {len(settings)} settings of the 230 space groups, one block each,',
        'in ascending space-group number; settings numbered 1, 2, ... in the order of gemmi',
        'table (setting 1 is the default: origin choice 1, hexagonal axes for R groups,',
        'unique axis b cell choice 1 for monoclinic groups).  Each block: header line with',
        'the number sign, the number and the symbol; parameter line (setting, 0, centric flag,',
        'number of operator lines, symbol); field line (14 fields of 2 columns: crystal',
        'system, lattice points, point-group order, 0, 0, 0, lattice code, 0 ...); operators.',
        '',
    ]
    listing = []
    for number, setting, sg, _index, extra in settings:
        out.extend(block_lines(number, setting, sg))
        listing.append(f'{number}/{setting}  {sg.xhm()}  ({describe(sg, extra)})')
    for line in out[:10]:
        if '#' in line:
            raise ValueError('comment line with "#"')
    os.makedirs(os.path.dirname(SGR_PATH), exist_ok=True)
    with open(SGR_PATH, 'w', newline='\r\n', encoding='ascii') as f:
        f.write('\n'.join(out) + '\n')
    with open(LIST_PATH, 'w', newline='\r\n', encoding='ascii') as f:
        f.write('\n'.join(listing) + '\n')
    if '--list' in sys.argv[1:]:
        print('\n'.join(listing))
    print(f'wrote {SGR_PATH}: {len(settings)} blocks', file=sys.stderr)


if __name__ == '__main__':
    main()
