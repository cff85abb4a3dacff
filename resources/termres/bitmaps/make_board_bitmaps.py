#!/usr/bin/env python3
"""Draws the result grid's marks as 24-bit BMP files.

Rise and fall marks (9 x 9, black ground, as the dark scheme ORs them onto the cell):
915 upper limit (red arrow over a bar), 913 rise (red arrow), 912 lower limit (green
arrow under a bar), 914 fall (green arrow). Heading sort arrows (9 x 6, white ground,
as they are ANDed onto the heading): 910 ascending, 907 descending.

Run by hand from this folder when the pictures change.
"""
import struct

RED = (255, 40, 40)
GREEN = (40, 220, 40)
GREY = (96, 96, 96)


def write(name, img):
    h = len(img)
    w = len(img[0])
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = img[y][x]
            line += bytes((b, g, r))
        data += line + b"\0" * (row - w * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(header + info + data)


def mark(colour, up, bar):
    img = [[(0, 0, 0)] * 9 for _ in range(9)]
    # A triangle four rows high, 7 pixels at its base.
    top = 2 if bar and up else 1
    for r in range(4):
        y = top + r if up else 7 - (top - 1) - r
        for x in range(3 - r, 6 + r):
            img[y][x] = colour
    if not bar:
        for y in (range(5, 8) if up else range(1, 4)):
            for x in range(3, 6):
                img[y][x] = colour
    else:
        y = 0 if up else 8
        for x in range(1, 8):
            img[y][x] = colour
        for y in (range(6, 8) if up else range(1, 3)):
            for x in range(3, 6):
                img[y][x] = colour
    return img


def arrow(up):
    img = [[(255, 255, 255)] * 9 for _ in range(6)]
    for r in range(4):
        y = 1 + r if up else 4 - r
        for x in range(4 - r, 5 + r):
            img[y][x] = GREY
    return img


write("mark_uplimit_915.bmp", mark(RED, True, True))
write("mark_rise_913.bmp", mark(RED, True, False))
write("mark_lowlimit_912.bmp", mark(GREEN, False, True))
write("mark_fall_914.bmp", mark(GREEN, False, False))
write("sort_asc_910.bmp", arrow(True))
write("sort_desc_907.bmp", arrow(False))
