#!/usr/bin/env python3
"""Draws the caption-button image strips (16 x 14 per image) as PNG files.

Run by hand from this folder when the pictures change. Four-image strips hold normal,
hover, pressed, disabled; the link-group strip holds 28 images: seven values (none,
groups 1-5, all) per state, states in the same order.
"""
from pngwrite import png

KEY = (51, 255, 0)
W, H = 16, 14


# Per theme: face, border, glyph.
THEMES = [
    ((226, 228, 232), (120, 124, 132), (40, 44, 52)),
    ((88, 124, 180), (30, 58, 104), (246, 248, 252)),
    ((166, 146, 120), (90, 74, 58), (250, 244, 236)),
    ((70, 74, 80), (24, 26, 30), (236, 210, 120)),
]

# 3 x 5 digits and letters of the link values.
FONT = {
    "N": ["101", "111", "111", "111", "101"],
    "1": ["010", "110", "010", "010", "111"],
    "2": ["110", "001", "010", "100", "111"],
    "3": ["110", "001", "010", "001", "110"],
    "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "110", "001", "110"],
    "A": ["010", "101", "111", "101", "101"],
}

# 8 x 8 glyphs of the other kinds.
GLYPHS = {
    "out": ["11110000", "10000000", "10001111", "10000011", "10000101", "10001001", "00010000", "00000000"],
    "in": ["00000000", "10010000", "01010000", "00110000", "11110000", "00000001", "00000001", "00011111"],
    "web": ["00111100", "01011010", "10011001", "11111111", "10011001", "01011010", "00111100", "00000000"],
    "dot": ["00000000", "00011000", "00111100", "01111110", "01111110", "00111100", "00011000", "00000000"],
    "bar": ["00000000", "00000000", "00000000", "01111110", "01111110", "00000000", "00000000", "00000000"],
    "plus": ["00011000", "00011000", "00011000", "11111111", "11111111", "00011000", "00011000", "00011000"],
    "cross": ["10000001", "01000010", "00100100", "00011000", "00011000", "00100100", "01000010", "10000001"],
}


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def button(theme, state, rows, scale):
    face, border, glyph = THEMES[theme]
    if state == 1:
        face = mix(face, (255, 255, 255), 0.35)
    elif state == 2:
        face = mix(face, (0, 0, 0), 0.25)
    elif state == 3:
        face = mix(face, (200, 200, 200), 0.6)
        glyph = mix(glyph, (160, 160, 160), 0.7)
        border = mix(border, (180, 180, 180), 0.6)
    img = [[KEY for _ in range(W)] for _ in range(H)]
    for y in range(1, H - 1):
        for x in range(1, W - 1):
            edge = y in (1, H - 2) or x in (1, W - 2)
            corner = (x in (1, W - 2)) and (y in (1, H - 2))
            if corner:
                continue
            img[y][x] = border if edge else face
    gh, gw = len(rows) * scale, len(rows[0]) * scale
    ox = (W - gw) // 2 + (1 if state == 2 else 0)
    oy = (H - gh) // 2 + (1 if state == 2 else 0)
    for r, line in enumerate(rows):
        for c, bit in enumerate(line):
            if bit == "1":
                for dy in range(scale):
                    for dx in range(scale):
                        img[oy + r * scale + dy][ox + c * scale + dx] = glyph
    return img


def strip(images):
    return [sum((img[y] for img in images), []) for y in range(H)]


def four(theme, rows, scale=1):
    return strip([button(theme, s, rows, scale) for s in range(4)])


# kind -> (glyph, ids per theme default/1/2/3)
KINDS = {
    0: ("cross", [9502, 9502, 9502, 9502]),
    1: ("web", [9503, 9503, 9503, 9503]),
    3: ("out", [9330, 9340, 9350, 9360]),
    4: ("in", [9329, 9339, 9349, 9359]),
    5: ("dot", [9332, 9342, 9352, 9362]),
    6: ("bar", [9331, 9341, 9351, 9361]),
    7: ("plus", [9338, 9348, 9358, 9368]),
    8: ("cross", [9336, 9346, 9356, 9366]),
}
LINK_IDS = [9337, 9347, 9357, 9367]

if __name__ == "__main__":
    written = set()
    for kind, (glyph, ids) in KINDS.items():
        for theme, rid in enumerate(ids):
            if rid in written:
                continue
            written.add(rid)
            png("capbtn_%d.png" % rid, four(theme, GLYPHS[glyph]))
    for theme, rid in enumerate(LINK_IDS):
        images = [button(theme, s, FONT[v], 2) for s in range(4) for v in "N12345A"]
        png("capbtn_%d.png" % rid, strip(images))
