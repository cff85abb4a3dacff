#!/usr/bin/env python3
"""Draws the screen combo's drop-button strip 870: four 13 x 14 images (normal, hot,
pressed, disabled) of a small downward arrow on the mask colour RGB(51, 255, 0), as a
24-bit BMP.

Run by hand from this folder when the picture changes.
"""
import struct

W, H = 52, 14
MASK = (51, 255, 0)
img = [[MASK] * W for _ in range(H)]


def put(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        img[y][x] = c


def arrow(ox, dy, col):
    # A triangle pointing down, 7 pixels wide at the top.
    for r in range(4):
        for x in range(3 + r, 10 - r):
            put(ox + x, 5 + dy + r, col)


def box(ox, edge, fill):
    for y in range(1, 13):
        for x in range(1, 12):
            put(ox + x, y, edge if (y in (1, 12) or x in (1, 11)) else fill)


arrow(0, 0, (64, 72, 84))
box(13, (120, 150, 190), (226, 236, 250))
arrow(13, 0, (30, 70, 140))
box(26, (90, 110, 140), (196, 210, 232))
arrow(27, 1, (20, 40, 90))
arrow(39, 0, (170, 170, 170))

row = (W * 3 + 3) & ~3
data = bytearray()
for y in range(H - 1, -1, -1):
    line = bytearray()
    for x in range(W):
        r, g, b = img[y][x]
        line += bytes((b, g, r))
    data += line + b"\0" * (row - W * 3)
header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
with open("combo_drop_870.bmp", "wb") as f:
    f.write(header + info + data)
