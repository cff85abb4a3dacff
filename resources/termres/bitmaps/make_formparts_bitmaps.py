#!/usr/bin/env python3
"""Draws the pictures of the user-screen order inputs' design views, as 24-bit BMP:
  134 spin_pair_134.bmp     17 x 20, an up button over a down button;
  135 price_button_135.bmp  20 x 20, the price button (a price line with its marker);
  133 count_button_133.bmp  20 x 20, the count button (a full gauge under an up arrow);
and the program folder's Image/SysChartBtn03.bmp, a strip of two 20 x 20 images: the
drop-down button, then the search button (a magnifier).

Run by hand from this folder when the pictures change; the strip goes to install/Image of
the delivered files.
"""
import os
import struct

FACE = (212, 208, 200)
LIGHT = (255, 255, 255)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)
INK = (0, 0, 0)
BLUE = (30, 70, 160)
RED = (200, 30, 30)


def canvas(w, h, colour=FACE):
    return [[colour] * w for _ in range(h)]


def put(img, x, y, c):
    if 0 <= y < len(img) and 0 <= x < len(img[0]):
        img[y][x] = c


def button(img, x0, y0, w, h):
    """A raised button face: light top and left, shadow and dark bottom and right."""
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            put(img, x, y, FACE)
    for x in range(x0, x0 + w):
        put(img, x, y0, LIGHT)
        put(img, x, y0 + h - 1, DARK)
        put(img, x, y0 + h - 2, SHADOW)
    for y in range(y0, y0 + h):
        put(img, x0, y, LIGHT)
        put(img, x0 + w - 1, y, DARK)
        put(img, x0 + w - 2, y, SHADOW)
    put(img, x0 + w - 1, y0, DARK)
    put(img, x0, y0 + h - 1, DARK)


def triangle(img, cx, top, rows, up, c):
    """A triangle of rows rows, apex at (cx, top) pointing up, or at (cx, top + rows - 1)
    pointing down."""
    for r in range(rows):
        y = top + r if up else top + rows - 1 - r
        for x in range(cx - r, cx + r + 1):
            put(img, x, y, c)


def spin_pair():
    img = canvas(17, 20)
    button(img, 0, 0, 17, 10)
    button(img, 0, 10, 17, 10)
    triangle(img, 8, 3, 3, True, INK)
    triangle(img, 8, 13, 3, False, INK)
    return img


def price_button():
    img = canvas(20, 20)
    button(img, 0, 0, 20, 20)
    for x in range(4, 16):
        put(img, x, 10, BLUE)
    triangle(img, 10, 4, 4, False, RED)  # the marker points at the line
    for x in range(4, 16, 2):
        put(img, x, 14, SHADOW)
    return img


def count_button():
    img = canvas(20, 20)
    button(img, 0, 0, 20, 20)
    triangle(img, 10, 3, 4, True, RED)
    for y in range(9, 16):
        for x in range(5, 15):
            put(img, x, y, BLUE if y > 9 else INK)
    for x in range(5, 15):
        put(img, x, 15, INK)
    return img


def search_strip():
    img = canvas(40, 20)
    button(img, 0, 0, 20, 20)
    triangle(img, 9, 8, 4, False, INK)
    button(img, 20, 0, 20, 20)
    cx, cy, r = 28, 8, 4
    for y in range(20):
        for x in range(20, 40):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if r - 0.7 <= d <= r + 0.7:
                put(img, x, y, BLUE)
            elif d < r - 0.7:
                put(img, x, y, LIGHT)
    for i in range(5):
        for t in (0, 1):
            put(img, 31 + i + t, 11 + i, DARK)
    return img


def write_bmp(path, img):
    h, w = len(img), len(img[0])
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for r, g, b in img[y]:
            line += bytes((b, g, r))
        data += line + b"\0" * (row - w * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


write_bmp("spin_pair_134.bmp", spin_pair())
write_bmp("price_button_135.bmp", price_button())
write_bmp("count_button_133.bmp", count_button())
image_dir = os.path.join("..", "..", "..", "install", "Image")
os.makedirs(image_dir, exist_ok=True)
write_bmp(os.path.join(image_dir, "SysChartBtn03.bmp"), search_strip())
