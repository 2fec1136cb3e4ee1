#!/usr/bin/python3
"""Draws the maker's and the brand's word marks and writes them as PNG files into resources/.

The marks are built from round-capped strokes (line segments and circular arcs) and rendered with
distance-based anti-aliasing, so the output depends on nothing but this script and the standard
library. Run it once after changing the drawing; the PNG files are committed.

    /usr/bin/python3 scripts/make-logos.py
"""

import math
import os
import struct
import zlib

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# Stroke half-width in cap heights; letters are drawn in a box of cap height 1, y growing downward.
H = 0.085


def seg(x1, y1, x2, y2):
    return ("seg", x1, y1, x2, y2)


def arc(cx, cy, r, a0, a1):
    # Angles in degrees, y downward: -90 is the top of the circle, 90 the bottom; a0 < a1.
    return ("arc", cx, cy, r, a0, a1)


def glyph_o():
    return 1.0, [arc(0.5, 0.5, 0.5 - H, -180, 180)]


def glyph_s():
    r = (0.5 - H) / 2
    return 0.55, [arc(0.275, H + r, r, 90, 330), arc(0.275, 0.5 + r, r, -90, 150)]


def glyph_t():
    return 0.78, [seg(H, H, 0.78 - H, H), seg(0.39, H, 0.39, 1 - H)]


def bowl(top, bottom, right):
    r = (bottom - top) / 2
    xb = right - r
    return [seg(H, top, xb, top), arc(xb, top + r, r, -90, 90), seg(xb, bottom, H, bottom)]


def glyph_r():
    return 0.68, [seg(H, H, H, 1 - H)] + bowl(H, 0.55, 0.62 - H) + [seg(0.34, 0.55, 0.68 - H, 1 - H)]


def glyph_e():
    return 0.62, [seg(H, H, H, 1 - H), seg(H, H, 0.62 - H, H), seg(H, 0.5, 0.56 - H, 0.5),
                  seg(H, 1 - H, 0.62 - H, 1 - H)]


def glyph_l():
    return 0.56, [seg(H, H, H, 1 - H), seg(H, 1 - H, 0.56 - H, 1 - H)]


def glyph_m():
    w = 0.92
    return w, [seg(H, 1 - H, H, H), seg(H, H, w / 2, 0.72), seg(w / 2, 0.72, w - H, H), seg(w - H, H, w - H, 1 - H)]


def glyph_b():
    return 0.66, [seg(H, H, H, 1 - H)] + bowl(H, 0.5, 0.6 - H) + bowl(0.5, 1 - H, 0.66 - H)


GLYPHS = {"O": glyph_o, "S": glyph_s, "T": glyph_t, "R": glyph_r, "E": glyph_e, "L": glyph_l,
          "M": glyph_m, "B": glyph_b}
TRACKING = 0.2


def layout(word):
    strokes, x = [], 0.0
    for i, letter in enumerate(word):
        width, parts = GLYPHS[letter]()
        for p in parts:
            if p[0] == "seg":
                strokes.append(("seg", p[1] + x, p[2], p[3] + x, p[4]))
            else:
                strokes.append(("arc", p[1] + x, p[2], p[3], p[4], p[5]))
        x += width + (TRACKING if i + 1 < len(word) else 0.0)
    return x, strokes


def distance(stroke, px, py):
    if stroke[0] == "seg":
        _, x1, y1, x2, y2 = stroke
        dx, dy = x2 - x1, y2 - y1
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / length2))
        return math.hypot(px - (x1 + t * dx), py - (y1 + t * dy))
    _, cx, cy, r, a0, a1 = stroke
    angle = math.degrees(math.atan2(py - cy, px - cx))
    while angle < a0:
        angle += 360
    while angle > a0 + 360:
        angle -= 360
    if angle <= a1:
        return abs(math.hypot(px - cx, py - cy) - r)
    ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in (a0, a1)]
    return min(math.hypot(px - ex, py - ey) for ex, ey in ends)


def bounds(stroke):
    if stroke[0] == "seg":
        _, x1, y1, x2, y2 = stroke
        return min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2)
    _, cx, cy, r, _, _ = stroke
    return cx - r, cy - r, cx + r, cy + r


def render(word, width, height, cap_height, colour):
    """Returns RGBA rows of the word centred in a transparent canvas."""
    word_width, strokes = layout(word)
    scale = cap_height
    ox = (width - word_width * scale) / 2
    oy = (height - cap_height) / 2
    half = H * scale
    alpha = [[0.0] * width for _ in range(height)]
    for stroke in strokes:
        x0, y0, x1, y1 = bounds(stroke)
        left = max(0, int(math.floor(ox + x0 * scale - half - 2)))
        right = min(width, int(math.ceil(ox + x1 * scale + half + 2)))
        top = max(0, int(math.floor(oy + y0 * scale - half - 2)))
        bottom = min(height, int(math.ceil(oy + y1 * scale + half + 2)))
        for y in range(top, bottom):
            row = alpha[y]
            py = (y + 0.5 - oy) / scale
            for x in range(left, right):
                d = distance(stroke, (x + 0.5 - ox) / scale, py) * scale
                coverage = half - d + 0.5
                if coverage > row[x]:
                    row[x] = 1.0 if coverage >= 1.0 else coverage
    r, g, b = colour
    rows = []
    for row in alpha:
        out = bytearray()
        for a in row:
            out += bytes((r, g, b, int(round(max(0.0, a) * 255))))
        rows.append(bytes(out))
    return rows


def write_png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
HEADER_TEXT = (229, 235, 230)

# (file, word, width, height, cap height, colour). The report and the About dialog place the logos
# by their pixel sizes, so those sizes are fixed; the header logo fits a 166 x 34 slot at half size.
LOGOS = [
    ("osl_logo_white.png", "OSTRELL", 2000, 338, 230, WHITE),
    ("osl_logo_black.png", "OSTRELL", 2000, 338, 230, BLACK),
    ("ombrel_logo_white.png", "OMBREL", 1110, 151, 110, WHITE),
    ("ombrel_logo_black.png", "OMBREL", 1076, 151, 110, BLACK),
    ("osl_logo.png", "OSTRELL", 332, 56, 40, HEADER_TEXT),
]


def main():
    os.makedirs(RESOURCES, exist_ok=True)
    for name, word, width, height, cap, colour in LOGOS:
        write_png(os.path.join(RESOURCES, name), width, height, render(word, width, height, cap, colour))
        print(name, width, height)


if __name__ == "__main__":
    main()
