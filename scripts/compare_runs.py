#!/usr/bin/python3
"""Compares the kept temporary folders of two test runs (ZIRE_KEEP_TEMP=DIR ctest):
every screen shot pixel for pixel, leaving out the clock field (the time of the run), and
every other file byte for byte. Prints what differs; exit status 1 when anything does."""
import os
import re
import sys
import zlib
import struct


def png_pixels(path):
    """The decoded scan lines of a PNG (filters undone), enough to compare two pictures."""
    data = open(path, "rb").read()
    pos, idat, ihdr, plte = 8, b"", None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            ihdr = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"PLTE":
            plte = body
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", ihdr[:10])
    raw = zlib.decompress(idat)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    stride = (width * channels * depth + 7) // 8
    bpp = max(1, channels * depth // 8)
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    if colour == 3:  # indices through the palette, as RGB rows
        per = 8 // depth
        rgb_rows = []
        for row in rows:
            out = bytearray()
            for x in range(width):
                byte = row[x // per]
                index = (byte >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)
                out += plte[3 * index:3 * index + 3]
            rgb_rows.append(bytes(out))
        rows = rgb_rows
    return width, height, rows


def same_picture(a, b):
    wa, ha, ra = png_pixels(a)
    wb, hb, rb = png_pixels(b)
    if (wa, ha) != (wb, hb) or len(ra[0]) != len(rb[0]):
        return False
    per = len(ra[0]) // wa
    for y in range(ha):
        if ra[y] == rb[y]:
            continue
        if not (25 <= y <= 45 and wa == 640):
            return False
        # the clock field, x 5..55, may differ
        if ra[y][:5 * per] != rb[y][:5 * per] or ra[y][56 * per:] != rb[y][56 * per:]:
            return False
    return True


STAMP = re.compile(rb"\d\d:\d\d/\d\d\.\d\d\.\d{4}|\d\d?:\d\d:\d\d|zire-test-\d+|\d{4}-\d\d-\d\d")


def normal(data):
    """A file with the time of the run and the temporary folder's name taken out."""
    return STAMP.sub(b"#", data)


def files(root):
    found = {}
    for top, _, names in os.walk(root):
        for n in names:
            full = os.path.join(top, n)
            found[os.path.relpath(full, root)] = full
    return found


def stamped_page(name, before, after):
    """A picture of a page rendered by Ghostscript differs with the time printed on it: it
    counts as the same when the test's PostScript files are the same but for that time."""
    test = name.split(os.sep)[0]
    pages = [n for n in before if n.startswith(test + os.sep) and n.upper().endswith(".PS")]
    return bool(pages) and all(
        n in after and normal(open(before[n], "rb").read()) == normal(open(after[n], "rb").read())
        for n in pages)


def main():
    before, after = files(sys.argv[1]), files(sys.argv[2])
    bad = 0
    for name in sorted(set(before) | set(after)):
        if name not in before or name not in after:
            print("only in", "after" if name in after else "before", name)
            bad += 1
            continue
        a, b = before[name], after[name]
        if normal(open(a, "rb").read()) == normal(open(b, "rb").read()):
            continue
        if name.lower().endswith(".png") and same_picture(a, b):
            continue
        if not name.lower().endswith(".png") or not stamped_page(name, before, after):
            print("differs", name)
            bad += 1
            continue
        print("page with the time of the run", name)
    print(len(before), "files before,", len(after), "after,", bad, "differ")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
