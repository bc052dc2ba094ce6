#!/usr/bin/python3
"""Check data/system/zq.sgr against gemmi, reading it as the program does.

The table is read with the program's own rules, written here again in Python
independently of scripts/make_sgr.py:
  - block search: plain text search for "#" + number from the start of the
    file, skipping blocks whose parameter line holds another setting;
  - operator text: each component padded with one blank either side, the
    patterns " X" "+X" "-X" (and Y, Z) and "/" each adding their term once,
    the fraction taken from the four characters that begin two characters
    before the first "/", trimmed of leading characters not in
    "123456789+-" and trailing characters not in "123456789";
  - reduction into [0, 1) in 32-bit floats as the program does it;
  - generation phase 1: every operator image, its inversion when the block is
    centric, and the centring images, duplicates within 0.001 dropped.
A general position expanded this way must give exactly gemmi's orbit for
that setting; special positions must give gemmi's number of distinct sites.

Usage: check_sgr.py [path to zq.sgr]      exit status 0 when every check passes
"""

import math
import os
import re
import struct
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
DEFAULT_PATH = os.path.join(ROOT, 'data', 'system', 'zq.sgr')

CENTRING = {
    4: [(0, 0.5, 0.5)],
    5: [(0.5, 0, 0.5)],
    6: [(0.5, 0.5, 0)],
    7: [(0, 0.5, 0.5), (0.5, 0, 0.5), (0.5, 0.5, 0)],
    13: [(0.5, 0.5, 0.5)],
    14: [(0.66666666, 0.33333333, 0.33333333), (0.33333333, 0.66666666, 0.66666666)],
    15: [(0.33333333, 0.66666666, 0.33333333), (0.66666666, 0.33333333, 0.66666666)],
}

GENERAL = (0.1234, 0.2345, 0.3456)
SPECIAL = [(0, 0, 0), (0.5, 0.5, 0.5), (0.25, 0.25, 0.25), (0.125, 0.125, 0.125),
           (1 / 3, 2 / 3, 0.25), (0.1234, 0, 0), (0.1234, 0.1234, 0.1234),
           (0.1234, 0.2468, 0.25), (0, 0.1234, 0.25)]
PARAM_RE = re.compile(r'^\s*(-?\d+)\s+(-?\d+)\s+(-?\d+)\s+(-?\d+)(.*)$')


def f32(v):
    return struct.unpack('<f', struct.pack('<f', v))[0]


def reduce_to_cell(v):
    v = f32(v)
    if v < 0:
        v = f32(math.fmod(v, 1.0) + 1.0)
    if v >= 1:
        v = f32(math.fmod(v, 1.0))
    return v


def fraction_value(window):
    """The fraction text around a "/", trimmed as the program trims it."""
    text = window
    while text and text[0] not in '123456789+-':
        text = text[1:]
    while text and text[-1] not in '123456789':
        text = text[:-1]
    if '/' not in text:
        raise ValueError(f'no fraction in {window!r}')
    num, den = text.split('/', 1)
    return float(num) / float(den)


def component_value(text, x, y, z):
    padded = ' ' + text + ' '
    value = 0.0
    for letter, v in (('X', x), ('Y', y), ('Z', z)):
        if ' ' + letter in padded or '+' + letter in padded:
            value += v
        if '-' + letter in padded:
            value -= v
    slash = padded.find('/')
    if slash >= 0:
        frac = fraction_value(padded[slash - 2:slash + 2])
        # the same four characters must read alike without the padding
        bare = text.find('/')
        if bare < 2 or fraction_value(text[bare - 2:bare + 2]) != frac:
            raise ValueError(f'fraction of {text!r} depends on the padding')
        value += frac
    return value


def split_operator(line):
    parts = line.split(',', 2)
    if len(parts) == 3:
        return parts
    if len(parts) == 2:
        return [parts[0], '', parts[1]]
    return ['', '', line]


def apply_operator(line, pos):
    comps = split_operator(line)
    return tuple(reduce_to_cell(component_value(c, *pos)) for c in comps)


def is_new_site(p, sites):
    return not any(all(abs(a - b) < 0.001 for a, b in zip(p, s)) for s in sites)


def generate_sites(block, pos):
    """Phase 1 of the cell generation for one atom."""
    sites = []
    vectors = CENTRING.get(block['lattice'], [])

    def add_with_centring(p):
        sites.append(p)
        for t in vectors:
            c = tuple(reduce_to_cell(f32(a) + f32(b)) for a, b in zip(p, t))
            if is_new_site(c, sites):
                sites.append(c)

    for line in block['ops']:
        p = apply_operator(line, pos)
        if is_new_site(p, sites):
            add_with_centring(p)
        if block['centric'] == 1:
            q = tuple(reduce_to_cell(-v) for v in p)
            if is_new_site(q, sites):
                add_with_centring(q)
    return sites


def find_block(lines, number, setting):
    """The program's table search; None when it runs off the end of the file."""
    key = '#' + str(number)
    i = 0
    while True:
        while i < len(lines) and key not in lines[i]:
            i += 1
        if i + 1 >= len(lines):
            return None
        m = PARAM_RE.match(lines[i + 1])
        if not m:
            raise ValueError(f'unreadable parameter line after {lines[i]!r}')
        s, _unused, centric, nops = (int(m.group(k)) for k in range(1, 5))
        if s != setting:
            i += 2
            continue
        field_text = lines[i + 2][:28].ljust(28)
        fields = []
        for k in range(14):
            f = field_text[2 * k:2 * k + 2].strip()
            fields.append(int(f) if re.fullmatch(r'-?\d+', f) else 0)
        return {'header': lines[i], 'setting': s, 'centric': centric, 'nops': nops,
                'symbol': m.group(5), 'lattice': fields[6], 'fields': fields,
                'ops': lines[i + 3:i + 3 + nops]}


def wrap_distance(p, q):
    return max(abs(d - round(d)) for d in (a - b for a, b in zip(p, q)))


def distinct_wrapped(points):
    out = []
    for p in points:
        if all(wrap_distance(p, q) >= 0.001 for q in out):
            out.append(p)
    return out


def gemmi_orbit(sg, pos):
    images = []
    for op in sg.operations():
        images.append(tuple(v % 1.0 for v in op.apply_to_xyz(list(pos))))
    return distinct_wrapped(images)


def check_block(block, number, sg):
    errors = []
    if not re.search(r'#%d( |$)' % number, block['header']):
        errors.append(f'header {block["header"]!r} is not of space group {number}')
    if block['symbol'].strip() != sg.xhm():
        errors.append(f'symbol {block["symbol"].strip()!r} is not {sg.xhm()!r}')
    if block['nops'] != len(block['ops']) or not 0 < block['nops'] < 256:
        errors.append('operator count does not fit the block')
    for line in block['ops']:
        if line != line.strip() or ' ' in line or line.count(',') != 2:
            errors.append(f'operator line {line!r} is not plain')
    cens = sorted(tuple(c / 24 for c in cen) for cen in sg.operations().cen_ops if any(cen))
    vectors = sorted(CENTRING.get(block['lattice'], []))
    if len(vectors) != len(cens) or any(abs(a - b) > 1e-6 for u, v in zip(vectors, cens)
                                        for a, b in zip(u, v)):
        errors.append(f'lattice code {block["lattice"]} does not give the centring {cens}')
    # the general position: the very same orbit as gemmi's
    sites = generate_sites(block, GENERAL)
    orbit = gemmi_orbit(sg, GENERAL)
    if len(sites) != len(orbit):
        errors.append(f'general position gives {len(sites)} sites, gemmi {len(orbit)}')
    else:
        unmatched = [p for p in sites if min(wrap_distance(p, q) for q in orbit) > 1e-4]
        if unmatched:
            errors.append(f'{len(unmatched)} generated sites are not in gemmi orbit')
    # special positions: the same number of distinct sites (compared across cell edges)
    for pos in SPECIAL:
        n_ours = len(distinct_wrapped(generate_sites(block, pos)))
        n_gemmi = len(gemmi_orbit(sg, pos))
        if n_ours != n_gemmi:
            errors.append(f'position {pos}: {n_ours} sites, gemmi {n_gemmi}')
    return errors


def main():
    import gemmi  # only the check needs it; the reading rules are plain Python

    path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_PATH
    with open(path, 'rb') as f:
        raw = f.read()
    text = raw.decode('ascii')
    failures = []
    if not text.endswith('\r\n') or text.count('\n') != text.count('\r\n'):
        failures.append('not every line ends with CR LF')
    lines = text.split('\r\n')
    first_header = next(i for i, line in enumerate(lines) if line.startswith('#'))
    for line in lines[:first_header]:
        if re.search(r'#\d', line):
            failures.append(f'comment line holds a key: {line!r}')
    for line in lines:
        if line.count('#') > 1:
            failures.append(f'line with two "#": {line!r}')

    table = list(gemmi.spacegroup_table())
    settings = {}
    for sg in table:
        settings.setdefault(sg.number, []).append(sg)
    checked = 0
    for number in range(1, 231):
        for setting, sg in enumerate(settings[number], start=1):
            block = find_block(lines, number, setting)
            where = f'{number}/{setting} {sg.xhm()}'
            if block is None:
                failures.append(f'{where}: not found')
                continue
            failures.extend(f'{where}: {e}' for e in check_block(block, number, sg))
            checked += 1
    n_blocks = sum(1 for line in lines if line.startswith('#'))
    if n_blocks != len(table):
        failures.append(f'{n_blocks} blocks, gemmi has {len(table)} settings')

    # A setting beyond the last of a number: the search must not stop on a block
    # of that number; it may run off the end or land on a block of a longer number.
    strays = []
    for number in range(1, 231):
        block = find_block(lines, number, len(settings[number]) + 1)
        if block is not None:
            if re.search(r'#%d( |$)' % number, block['header']):
                failures.append(f'{number}: setting {len(settings[number]) + 1} found')
            else:
                strays.append(f'{number}/{len(settings[number]) + 1} -> {block["header"]}')

    for f in failures:
        print('FAIL', f)
    print(f'{checked} blocks checked against gemmi {gemmi.__version__}: '
          f'{"all passed" if not failures else str(len(failures)) + " failures"}')
    print(f'{len(strays)} settings past the last of their number that the plain search '
          f'resolves to a block of another number:')
    for stray in strays:
        print('  ', stray)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
