#!/usr/bin/env python3
"""Makes the sample collection's pictures and sound, and copies its texts.

    make_sample_media.py media OUTPUT_DIR [--version 1.5] [--bolts MAP]
    make_sample_media.py text SOURCE_DIR OUTPUT_DIR

"media" writes into OUTPUT_DIR:

    splash.bmp  the title picture shown before the main window
    back.bmp    the banner painted at the top left of the main window
    chime.wav   the short sound played with the splash

The pictures are 8 bits per pixel with a 40-byte header and a full colour
table of 256 entries, uncompressed and bottom row first: the only layout the
launcher reads. The sound is 16-bit mono PCM at 22050 Hz, which every sound
driver plays. Everything is computed here; nothing is read but the launcher's
icon map (MAP, default icons/bolts.txt), which the pictures show
enlarged. Same inputs, same bytes.

"text" copies every file of SOURCE_DIR and its folders into OUTPUT_DIR, the
text files (.txt, .ini, .inf) with CR LF line ends whatever the checkout
has: the Info and notes boxes show a text as stored, and a lone LF is no
line break there.
"""

import argparse
import math
import os
import struct
import sys

# A 5 x 7 font of our own: capitals, digits and the few signs the pictures use.
FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    ",": [".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    ":": [".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."],
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    "/": ["....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."],
}
GLYPH_W, GLYPH_H = 5, 7

# The standard VGA colours of the icon maps (see tools/make_icon.py).
ICON_COLOURS = {
    "K": (0x00, 0x00, 0x00), "r": (0x80, 0x00, 0x00), "g": (0x00, 0x80, 0x00),
    "y": (0x80, 0x80, 0x00), "b": (0x00, 0x00, 0x80), "m": (0x80, 0x00, 0x80),
    "c": (0x00, 0x80, 0x80), "s": (0xC0, 0xC0, 0xC0), "d": (0x80, 0x80, 0x80),
    "R": (0xFF, 0x00, 0x00), "G": (0x00, 0xFF, 0x00), "Y": (0xFF, 0xFF, 0x00),
    "B": (0x00, 0x00, 0xFF), "M": (0xFF, 0x00, 0xFF), "C": (0x00, 0xFF, 0xFF),
    "W": (0xFF, 0xFF, 0xFF),
}

# Subsamples per pixel side for smooth edges.
SUB = 4

# The main window's BackColor in the sample's launcher.ini (RRRGGGBBB 016042092):
# the banner fades into it, so its edges do not show.
BACK_COLOUR = (16, 42, 92)
AMBER = (236, 172, 32)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Canvas:
    """An RGB picture in floating point, top row first."""

    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [[tuple(colour) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            alpha = min(alpha, 1.0)
            self.pixels[y][x] = mix(self.pixels[y][x], colour, alpha)

    def fill(self, colour_at):
        for y in range(self.height):
            row = self.pixels[y]
            for x in range(self.width):
                row[x] = colour_at(x, y)

    def shape(self, inside, box, colour, alpha=1.0):
        """Paints where inside(x, y) holds, with edges smoothed by subsampling."""
        x0, y0, x1, y1 = (max(0, int(math.floor(box[0]))), max(0, int(math.floor(box[1]))),
                          min(self.width, int(math.ceil(box[2]))),
                          min(self.height, int(math.ceil(box[3]))))
        step = 1.0 / SUB
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SUB):
                    for sx in range(SUB):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if hits:
                    self.blend(x, y, colour, alpha * hits / (SUB * SUB))


def text_width(text, scale, spacing=1):
    return (len(text) * (GLYPH_W + spacing) - spacing) * scale


def glyph_cells(text, spacing=1):
    """The filled cells of a line of text, in cell units from its top left."""
    cells = set()
    for i, ch in enumerate(text):
        rows = FONT[ch]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "#":
                    cells.add((i * (GLYPH_W + spacing) + gx, gy))
    return cells


def draw_text(canvas, text, x, y, scale, colour, alpha=1.0, rounded=True):
    """Pixel-font text. With rounding, free corners of the strokes are rounded
    and cells that touch only at a corner are joined by a bevel, which reads as
    a typeface rather than as a grid of squares (a diagonal stays one stroke)."""
    cells = glyph_cells(text)
    radius = 0.42
    corners = ((-1, -1), (1, -1), (-1, 1), (1, 1))

    def inside(px, py):
        u = (px - x) / scale
        v = (py - y) / scale
        cx, cy = int(math.floor(u)), int(math.floor(v))
        fu, fv = u - cx, v - cy
        if (cx, cy) not in cells:
            if not rounded:
                return False
            # The bevel: a triangle at the corner where two filled cells meet
            # diagonally across this empty one.
            for dx, dy in corners:
                if (cx + dx, cy) in cells and (cx, cy + dy) in cells:
                    du = fu if dx < 0 else 1 - fu
                    dv = fv if dy < 0 else 1 - fv
                    if du + dv < 0.5:
                        return True
            return False
        if not rounded:
            return True
        for dx, dy in corners:
            near_x = fu < radius if dx < 0 else fu > 1 - radius
            near_y = fv < radius if dy < 0 else fv > 1 - radius
            free = ((cx + dx, cy) not in cells and (cx, cy + dy) not in cells and
                    (cx + dx, cy + dy) not in cells)
            if near_x and near_y and free:
                ox = radius if dx < 0 else 1 - radius
                oy = radius if dy < 0 else 1 - radius
                if (fu - ox) ** 2 + (fv - oy) ** 2 > radius * radius:
                    return False
        return True

    width = text_width(text, scale)
    canvas.shape(inside, (x, y, x + width, y + GLYPH_H * scale), colour, alpha)


def draw_text_with_shadow(canvas, text, x, y, scale, colour, shadow=(0, 0, 0),
                          offset=None, shadow_alpha=0.55):
    offset = max(1, scale // 3) if offset is None else offset
    draw_text(canvas, text, x + offset, y + offset, scale, shadow, shadow_alpha)
    draw_text(canvas, text, x, y, scale, colour)


def read_icon_map(path):
    rows = []
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#") or line.strip() == "bits 1":
                continue
            rows.append(line)
    return rows


def draw_icon(canvas, rows, x, y, scale, shadow_alpha=0.4):
    """The icon enlarged, pixel for pixel, with a soft drop shadow."""
    offset = max(1, scale)
    for gy, row in enumerate(rows):
        for gx, ch in enumerate(row):
            if ch == ".":
                continue
            for sy in range(scale):
                for sx in range(scale):
                    canvas.blend(x + gx * scale + sx + offset, y + gy * scale + sy + offset,
                                 (0, 0, 0), shadow_alpha)
    for gy, row in enumerate(rows):
        for gx, ch in enumerate(row):
            if ch == ".":
                continue
            for sy in range(scale):
                for sx in range(scale):
                    canvas.blend(x + gx * scale + sx, y + gy * scale + sy, ICON_COLOURS[ch], 1.0)


def hue(h):
    """A soft rainbow colour for the disc's sheen, h in [0, 1)."""
    return tuple(0.5 + 0.5 * math.cos(2 * math.pi * (h - k / 3.0)) for k in range(3))


def draw_disc(canvas, cx, cy, radius, alpha):
    """A compact disc: silver with a rainbow sheen that turns with the angle."""
    hole = radius * 0.14
    clear_ring = radius * 0.32
    label_ring = radius * 0.36
    for y in range(max(0, int(cy - radius)), min(canvas.height, int(cy + radius) + 1)):
        for x in range(max(0, int(cx - radius)), min(canvas.width, int(cx + radius) + 1)):
            hits = 0
            colour = [0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    px = x + (sx + 0.5) / SUB - cx
                    py = y + (sy + 0.5) / SUB - cy
                    r = math.hypot(px, py)
                    if r > radius or r < hole:
                        continue
                    angle = math.atan2(py, px) / (2 * math.pi)
                    if r < clear_ring:
                        c = (200, 210, 225)
                    elif r < label_ring:
                        c = (150, 160, 180)
                    else:
                        sheen = hue((2 * angle + r / radius * 0.35) % 1.0)
                        light = 0.5 + 0.5 * math.cos(4 * math.pi * angle)
                        base = (170 + 60 * light,) * 3
                        c = tuple(base[i] * 0.6 + 255 * sheen[i] * 0.4 for i in range(3))
                    hits += 1
                    for i in range(3):
                        colour[i] += c[i]
            if hits:
                avg = tuple(v / hits for v in colour)
                canvas.blend(x, y, avg, alpha * hits / (SUB * SUB))


def fill_rect(canvas, x0, y0, x1, y1, colour, alpha=1.0):
    for y in range(max(0, y0), min(canvas.height, y1)):
        for x in range(max(0, x0), min(canvas.width, x1)):
            canvas.blend(x, y, colour, alpha)


def splash_picture(bolts, version):
    width, height = 440, 260
    top, bottom = (10, 24, 60), (28, 78, 148)
    canvas = Canvas(width, height)

    def sky(x, y):
        t = y / (height - 1)
        c = mix(top, bottom, t)
        # A soft light behind the title.
        glow = math.exp(-(((x - 250) / 190.0) ** 2 + ((y - 80) / 70.0) ** 2))
        return mix(c, (70, 120, 190), 0.45 * glow)

    canvas.fill(sky)
    draw_disc(canvas, 360, 250, 150, 0.36)

    draw_icon(canvas, bolts, 22, 26, 3)
    title = "BRELVANE"
    title_x, title_y, scale = 136, 40, 6
    draw_text_with_shadow(canvas, title, title_x, title_y, scale, (255, 255, 255))
    rule_width = text_width(title, scale)
    fill_rect(canvas, title_x, 94, title_x + rule_width, 97, AMBER)
    draw_text_with_shadow(canvas, "SAMPLE COLLECTION", title_x, 106, 2, (255, 226, 140), offset=1)

    draw_text(canvas, "AN INSTALLATION LAUNCHER", 24, 168, 2, (210, 225, 245))
    draw_text(canvas, "FOR CD, USB STICK OR FOLDER", 24, 188, 2, (210, 225, 245))

    footer_y = height - 22
    fill_rect(canvas, 0, footer_y - 8, width, footer_y - 7, (120, 160, 215), 0.5)
    draw_text(canvas, "VERSION " + version, 24, footer_y, 1, (170, 195, 230), rounded=False)
    hint = "CLICK TO CONTINUE"
    draw_text(canvas, hint, width - 24 - text_width(hint, 1), footer_y, 1, (170, 195, 230),
              rounded=False)
    return canvas


def banner_picture(bolts):
    """Smaller than the window: BackColor fills the rest, so the banner fades
    into that colour at its right and bottom edges."""
    width, height = 420, 84
    left = (34, 80, 150)
    canvas = Canvas(width, height)

    def band(x, y):
        fade_x = min(1.0, max(0.0, (x - 150) / (width - 150)))
        fade_y = min(1.0, max(0.0, (y - (height - 20)) / 20.0))
        fade = max(fade_x ** 1.5, fade_y)
        return mix(left, BACK_COLOUR, fade)

    canvas.fill(band)
    draw_icon(canvas, bolts, 14, 10, 2, shadow_alpha=0.35)
    draw_text_with_shadow(canvas, "BRELVANE", 92, 16, 4, (255, 255, 255))
    fill_rect(canvas, 92, 48, 92 + text_width("BRELVANE", 4), 50, AMBER)
    draw_text(canvas, "SAMPLE COLLECTION", 92, 58, 1, (255, 226, 140), rounded=False)
    draw_text(canvas, "PICK A PACKAGE, PRESS INSTALL", 92, 68, 1, (200, 215, 240),
              rounded=False)
    return canvas


def median_cut(colours, count):
    """colours: {(r, g, b): weight}. Returns at most `count` palette colours."""
    boxes = [list(colours.items())]
    while len(boxes) < count:
        # Split the box with the widest weighted spread.
        best, best_score, best_axis = None, -1.0, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for axis in range(3):
                values = [c[axis] for c, _ in box]
                spread = max(values) - min(values)
                weight = sum(w for _, w in box)
                score = spread * math.sqrt(weight)
                if score > best_score:
                    best, best_score, best_axis = i, score, axis
        if best is None or best_score <= 0:
            break
        box = sorted(boxes.pop(best), key=lambda item: item[0][best_axis])
        total = sum(w for _, w in box)
        running, cut = 0, 1
        for j, (_, w) in enumerate(box):
            running += w
            if running * 2 >= total:
                cut = min(max(j + 1, 1), len(box) - 1)
                break
        boxes += [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(w for _, w in box)
        palette.append(tuple(int(round(sum(c[i] * w for c, w in box) / total)) for i in range(3)))
    return palette


def quantise(canvas):
    """Indices and a palette of 256 colours (unused entries black)."""
    rgb = [[tuple(int(round(min(255.0, max(0.0, v)))) for v in p) for p in row]
           for row in canvas.pixels]
    weights = {}
    for row in rgb:
        for p in row:
            weights[p] = weights.get(p, 0) + 1
    palette = median_cut(weights, 256)
    nearest = {}
    for colour in weights:
        nearest[colour] = min(range(len(palette)),
                              key=lambda i: sum((colour[k] - palette[i][k]) ** 2 for k in range(3)))
    indices = [[nearest[p] for p in row] for row in rgb]
    palette += [(0, 0, 0)] * (256 - len(palette))
    return indices, palette


def bmp_bytes(canvas):
    indices, palette = quantise(canvas)
    stride = (canvas.width + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(indices):  # bottom row first
        pixels += bytes(row) + bytes(stride - canvas.width)
    colour_table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(colour_table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 8, 0,
                              len(pixels), 2835, 2835, 256, 0)
    return file_header + info_header + colour_table + bytes(pixels)


def chime_bytes(rate=22050):
    """A rising arpeggio of four bell-like notes (G major), about 1.6 s."""
    notes = [(0.00, 783.99), (0.11, 987.77), (0.22, 1174.66), (0.33, 1567.98)]
    # Partials of a small bell: the octave and twelfth, and a faint
    # inharmonic one that gives the shimmer; higher ones die away sooner.
    partials = [(1.0, 1.00, 0.42), (2.0, 0.32, 0.22), (3.0, 0.10, 0.14), (4.16, 0.05, 0.08)]
    length = 1.6
    count = int(rate * length)
    samples = [0.0] * count
    for start, freq in notes:
        first = int(start * rate)
        for n in range(first, count):
            t = (n - first) / rate
            attack = min(1.0, t / 0.004)  # 4 ms: no click at the onset
            value = 0.0
            for ratio, amplitude, decay in partials:
                value += amplitude * math.exp(-t / decay) * math.sin(2 * math.pi * freq * ratio * t)
            samples[n] += attack * value
    fade = int(0.08 * rate)
    for i in range(fade):
        samples[count - fade + i] *= 1.0 - (i + 1) / fade
    peak = max(abs(s) for s in samples)
    scale = 0.7 * 32767 / peak  # about -3 dB below full scale
    data = b"".join(struct.pack("<h", int(round(s * scale))) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE" +
            b"fmt " + struct.pack("<I", len(fmt)) + fmt +
            b"data" + struct.pack("<I", len(data)) + data)


def write(path, data):
    # Written whole under another name first: a build stopped half-way leaves
    # no truncated picture behind that looks up to date.
    temporary = path + ".part"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


TEXT_SUFFIXES = (".txt", ".ini", ".inf")


def copy_texts(source, target):
    for folder, _, files in os.walk(source):
        into = os.path.join(target, os.path.relpath(folder, source))
        os.makedirs(into, exist_ok=True)
        for name in sorted(files):
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            if name.lower().endswith(TEXT_SUFFIXES):
                data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
            write(os.path.join(into, name), data)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    commands = parser.add_subparsers(dest="command", required=True)
    media = commands.add_parser("media")
    media.add_argument("output")
    media.add_argument("--version", default="1.5")
    media.add_argument("--bolts", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "icons", "bolts.txt"))
    text = commands.add_parser("text")
    text.add_argument("source")
    text.add_argument("output")
    args = parser.parse_args(argv[1:])

    if args.command == "text":
        copy_texts(args.source, args.output)
        return 0
    bolts = read_icon_map(args.bolts)
    os.makedirs(args.output, exist_ok=True)
    write(os.path.join(args.output, "splash.bmp"), bmp_bytes(splash_picture(bolts, args.version)))
    write(os.path.join(args.output, "back.bmp"), bmp_bytes(banner_picture(bolts)))
    write(os.path.join(args.output, "chime.wav"), chime_bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
