#!/usr/bin/env python3
"""Turns text pixel maps into a Windows .ico file.

A pixel map is a text file of 32 rows of 32 characters, top row first, one
character per pixel. Lines starting with '#' and empty lines are skipped. An
optional first line "bits 1" makes a monochrome image (black, white and
transparent only); otherwise the image has 16 colours, 4 bits per pixel.

Legend (the 16 colours of the standard VGA palette, in palette order):

    K black    r maroon   g green    y olive    b navy    m purple
    c teal     s silver   d gray     R red      G lime    Y yellow
    B blue     M fuchsia  C aqua     W white    . transparent

Usage:
    make_icon.py OUTPUT.ico MAP [MAP ...]      one image per map, in order
    make_icon.py --preview OUTPUT.png MAP ...  the maps side by side, 8x

The preview shows transparent pixels as a checkerboard; it is for looking at
the pictures and is not part of the build.
"""

import struct
import sys
import zlib

SIZE = 32

# Index order is that of the 16-colour VGA palette, so a 16-colour display
# shows every pixel unchanged.
PALETTE = [
    ("K", (0x00, 0x00, 0x00)),
    ("r", (0x80, 0x00, 0x00)),
    ("g", (0x00, 0x80, 0x00)),
    ("y", (0x80, 0x80, 0x00)),
    ("b", (0x00, 0x00, 0x80)),
    ("m", (0x80, 0x00, 0x80)),
    ("c", (0x00, 0x80, 0x80)),
    ("s", (0xC0, 0xC0, 0xC0)),
    ("d", (0x80, 0x80, 0x80)),
    ("R", (0xFF, 0x00, 0x00)),
    ("G", (0x00, 0xFF, 0x00)),
    ("Y", (0xFF, 0xFF, 0x00)),
    ("B", (0x00, 0x00, 0xFF)),
    ("M", (0xFF, 0x00, 0xFF)),
    ("C", (0x00, 0xFF, 0xFF)),
    ("W", (0xFF, 0xFF, 0xFF)),
]
TRANSPARENT = "."
MONO_PALETTE = [("K", (0x00, 0x00, 0x00)), ("W", (0xFF, 0xFF, 0xFF))]


class MapError(Exception):
    pass


def read_map(path):
    """Returns (bits, rows): bits 1 or 4, rows as 32 strings of 32 characters."""
    with open(path, encoding="ascii") as f:
        lines = [line.rstrip("\r\n") for line in f]
    bits = 4
    rows = []
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        if not rows and line.strip() == "bits 1":
            bits = 1
            continue
        if len(line) != SIZE:
            raise MapError(f"{path}:{number}: {len(line)} characters, not {SIZE}")
        rows.append(line)
    if len(rows) != SIZE:
        raise MapError(f"{path}: {len(rows)} rows, not {SIZE}")
    legend = dict(MONO_PALETTE if bits == 1 else PALETTE)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != TRANSPARENT and ch not in legend:
                raise MapError(f"{path}: pixel {x},{y}: '{ch}' is not in the legend"
                               f"{' of a monochrome map' if bits == 1 else ''}")
    return bits, rows


def pack_rows(rows, bits, value_of):
    """Bottom-up rows of `bits` per pixel, each padded to 4 bytes."""
    out = bytearray()
    for row in reversed(rows):
        acc = 0
        nbits = 0
        line = bytearray()
        for ch in row:
            acc = (acc << bits) | value_of(ch)
            nbits += bits
            if nbits == 8:
                line.append(acc)
                acc = 0
                nbits = 0
        while len(line) % 4:
            line.append(0)
        out += line
    return bytes(out)


def icon_image(bits, rows):
    """One icon image: header, palette, XOR bitmap and AND mask."""
    palette = MONO_PALETTE if bits == 1 else PALETTE
    index = {ch: i for i, (ch, _) in enumerate(palette)}
    # A transparent pixel is black in the XOR bitmap, so the screen shows through.
    xor = pack_rows(rows, bits, lambda ch: index.get(ch, 0))
    mask = pack_rows(rows, 1, lambda ch: 1 if ch == TRANSPARENT else 0)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, bits, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for _, (r, g, b) in palette)
    return header + colours + xor + mask


def write_icon(output, maps):
    images = [(bits, icon_image(bits, rows)) for bits, rows in maps]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for bits, image in images:
        data += struct.pack("<BBBBHHII", SIZE, SIZE, 1 << bits, 0, 1, bits,
                            len(image), offset)
        offset += len(image)
    data += b"".join(image for _, image in images)
    with open(output, "wb") as f:
        f.write(data)


def write_preview(output, maps, scale=8, gap=8):
    width = len(maps) * SIZE * scale + (len(maps) - 1) * gap
    height = SIZE * scale
    legend = dict(PALETTE)
    raw = bytearray()
    for py in range(height):
        raw.append(0)
        for px in range(width):
            cell, rest = divmod(px, SIZE * scale + gap)
            if rest >= SIZE * scale:
                raw += bytes((0x60, 0x60, 0x60))
                continue
            ch = maps[cell][1][py // scale][rest // scale]
            if ch == TRANSPARENT:
                light = ((rest // 4) + (py // 4)) % 2
                raw += bytes((0xE8, 0xE8, 0xE8) if light else (0xB8, 0xC8, 0xD8))
            else:
                raw += bytes(legend[ch])

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
           + chunk(b"IEND", b""))
    with open(output, "wb") as f:
        f.write(png)


def main(argv):
    preview = len(argv) > 1 and argv[1] == "--preview"
    args = argv[2:] if preview else argv[1:]
    if len(args) < 2:
        sys.stderr.write(__doc__)
        return 2
    output, paths = args[0], args[1:]
    try:
        maps = [read_map(path) for path in paths]
    except (OSError, UnicodeDecodeError, MapError) as error:
        sys.stderr.write(f"make_icon: {error}\n")
        return 1
    if preview:
        write_preview(output, maps)
    else:
        write_icon(output, maps)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
