#!/usr/bin/python3
"""Generate src/device/font.cpp: the 8 x 8 font of 256 glyphs in code-page-437 order.

Source: the VGA 8-line console fonts of Debian's console-setup-linux package
(/usr/share/consolefonts/Uni2-VGA8.psf.gz and FullGreek-VGA8.psf.gz). Their copyright file
(/usr/share/doc/keyboard-configuration/copyright) says: "All console fonts are public domain
by nature." Each code-page-437 character is looked up by its Unicode code point in the fonts'
Unicode tables; only a glyph whose first (own) code point is that character is taken, never a
shared fallback glyph. The Greek and mathematical glyphs of those fonts are wrong or missing
at 8 lines, so the characters in DRAWN below are drawn here instead.

Usage: scripts/make_font.py [FONT_DIR] > src/device/font.cpp
FONT_DIR defaults to /usr/share/consolefonts (apt-get install console-setup-linux, or
apt-get download it and unpack it with dpkg-deb -x).
"""

import gzip
import os
import sys

SOURCES = ["Uni2-VGA8.psf.gz", "FullGreek-VGA8.psf.gz"]

# Codes 0..31 and 127 show pictographs in code page 437.
LOW = "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def unicode_of(code):
    if code < 32:
        return ord(LOW[code])
    if code == 127:
        return 0x2302
    if code < 128:
        return code
    return ord(bytes([code]).decode("cp437"))


# Glyphs drawn for this program: '#' is a set pixel, 8 rows of 8 columns.
DRAWN = {
    0: ["........"] * 8,
    16: ["#.......", "###.....", "#####...", "#######.",
         "#####...", "###.....", "#.......", "........"],
    17: ["......#.", "....###.", "..#####.", "#######.",
         "..#####.", "....###.", "......#.", "........"],
    158: ["#####...", "##..##..", "##..##..", "#####.#.",
          "##..####", "##....#.", "##....##", "........"],
    169: ["........", "........", "........", "#######.",
          "##......", "##......", "........", "........"],
    224: ["........", "........", ".###.##.", "##.###..",
          "##..##..", "##.###..", ".###.##.", "........"],
    226: ["#######.", ".##..##.", ".##.....", ".##.....",
          ".##.....", ".##.....", "####....", "........"],
    227: ["........", "#######.", ".##.##..", ".##.##..",
          ".##.##..", ".##.##..", ".##.##..", "........"],
    228: ["#######.", "##...##.", ".##.....", "..##....",
          ".##.....", "##...##.", "#######.", "........"],
    229: ["........", "........", ".######.", "##.##...",
          "##.##...", "##.##...", ".###....", "........"],
    231: ["........", ".###.##.", "##.###..", "...##...",
          "...##...", "...##...", "...##...", "........"],
    232: [".######.", "...##...", "..####..", ".##..##.",
          ".##..##.", "..####..", "...##...", ".######."],
    233: ["..###...", ".##.##..", "##...##.", "#######.",
          "##...##.", ".##.##..", "..###...", "........"],
    234: ["..###...", ".##.##..", "##...##.", "##...##.",
          ".##.##..", ".##.##..", "###.###.", "........"],
    235: ["..####..", ".##.....", "..##....", ".#####..",
          "##..##..", "##..##..", ".####...", "........"],
    236: ["........", "........", ".##.##..", "#..#..#.",
          "#..#..#.", ".##.##..", "........", "........"],
    237: ["...#....", "...#....", ".#####..", "##.#.##.",
          "##.#.##.", ".#####..", "...#....", "...#...."],
    238: ["........", "........", "..####..", ".##.....",
          ".####...", ".##.....", "..####..", "........"],
    239: ["........", ".#####..", "##...##.", "##...##.",
          "##...##.", "##...##.", "##...##.", "........"],
    240: ["........", "#######.", "........", "#######.",
          "........", "#######.", "........", "........"],
}


def load_psf1(path):
    """Glyph bitmaps and, per glyph, its list of Unicode code points."""
    data = gzip.open(path).read()
    if data[0:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    if height != 8 or not mode & 2:
        sys.exit(f"{path}: need 8-line glyphs with a Unicode table")
    count = 512 if mode & 1 else 256
    glyphs = [data[4 + i * 8:4 + (i + 1) * 8] for i in range(count)]
    points = [[] for _ in range(count)]
    pos = 4 + count * 8
    for i in range(count):
        while True:
            u = data[pos] | data[pos + 1] << 8
            pos += 2
            if u == 0xFFFF:
                break
            points[i].append(u)
    return glyphs, points


def own_glyph(fonts, u):
    for glyphs, points in fonts:
        for glyph, cps in zip(glyphs, points):
            if cps and cps[0] == u:
                return bytes(glyph)
    return None


def drawn_glyph(rows):
    assert len(rows) == 8 and all(len(r) == 8 for r in rows)
    return bytes(int(r.replace("#", "1").replace(".", "0"), 2) for r in rows)


def main():
    font_dir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts"
    fonts = [load_psf1(os.path.join(font_dir, name)) for name in SOURCES]
    table = []
    for code in range(256):
        if code in DRAWN:
            table.append((drawn_glyph(DRAWN[code]), "drawn"))
            continue
        glyph = own_glyph(fonts, unicode_of(code))
        if glyph is None:
            sys.exit(f"no glyph for code {code} (U+{unicode_of(code):04X})")
        table.append((glyph, "font"))

    out = sys.stdout
    out.write("// The 8 x 8 font: 256 glyphs in code-page-437 order, bit 7 the leftmost pixel.\n")
    out.write("// Generated by scripts/make_font.py; do not edit. Glyphs marked \"drawn\" were drawn\n")
    out.write("// for this program; the others come from the console fonts Uni2-VGA8 and FullGreek-VGA8\n")
    out.write("// of Debian's console-setup-linux package, which are public domain (\"All console fonts\n")
    out.write("// are public domain by nature\", /usr/share/doc/keyboard-configuration/copyright).\n")
    out.write("#include <array>     // std::array\n")
    out.write("#include <cstdint>   // uint8_t\n")
    out.write("#include <iterator>  // std::size\n\n")
    out.write('#include "device/graphics.h"\n\n')
    out.write("namespace zire {\n\n")
    out.write("const std::array<uint8_t, 8>& Glyph(uint8_t code) {\n")
    out.write("  static constexpr std::array<uint8_t, 8> kFont[] = {\n")
    for code, (glyph, origin) in enumerate(table):
        u = unicode_of(code)
        # A backslash would continue the comment onto the next line.
        shown = chr(u) if 32 < u and u not in (0x5C, 0x7F, 0xA0) else ""
        body = ", ".join(f"0x{b:02X}" for b in glyph)
        note = f"{code:3d} U+{u:04X} {shown}".rstrip()
        if origin == "drawn":
            note += " (drawn)"
        out.write(f"      {{{body}}},  // {note}\n")
    out.write("  };\n")
    out.write("  static_assert(std::size(kFont) == 256, \"one glyph per code\");\n")
    out.write("  return kFont[code];\n")
    out.write("}\n\n")
    out.write("}  // namespace zire\n")


if __name__ == "__main__":
    main()
