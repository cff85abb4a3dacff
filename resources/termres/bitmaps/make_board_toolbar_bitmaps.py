#!/usr/bin/env python3
"""Draws the watch-list boards' toolbar buttons as 24-bit BMP strips of three 24 x 24 faces
(normal, hover, pressed) on the mask colour RGB(51, 255, 0): the selector bar toggle 899,
the background 903, bold 904, item settings 784, and the rotation control's settings 9086,
start 9087 and stop 9090.

Run by hand from this folder when a picture changes.
"""
import struct

MASK = (51, 255, 0)
EDGE = [(96, 104, 116), (40, 90, 170), (20, 50, 110)]
FILL = [(222, 226, 232), (206, 224, 250), (170, 196, 236)]
INK = [(40, 48, 60), (20, 60, 140), (10, 30, 90)]
CX = CY = 24
FACES = 3


def save(name, px):
    w, h = CX * FACES, CY
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = px[y][x]
            line += bytes((b, g, r))
        data += line + b"\0" * (row - w * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(header + info + data)


def button(name, glyph):
    px = [[MASK] * (CX * FACES) for _ in range(CY)]
    for i in range(FACES):
        def put(x, y, c, i=i):
            if 0 <= x < CX and 0 <= y < CY:
                px[y][i * CX + x] = c
        for y in range(1, CY - 1):
            for x in range(1, CX - 1):
                edge = y in (1, CY - 2) or x in (1, CX - 2)
                put(x, y, EDGE[i] if edge else FILL[i])
        glyph(put, INK[i])
    save(name, px)


def rect(put, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            put(x, y, c)


def bar_toggle(put, c):  # a bar under a title row
    rect(put, 6, 6, 17, 8, c)
    for x in range(6, 18):
        put(x, 12, c)
        put(x, 17, c)
    for y in range(12, 18):
        put(6, y, c)
        put(17, y, c)


def background(put, c):  # half dark, half light
    rect(put, 6, 6, 11, 17, c)
    for y in range(6, 18):
        put(17, y, c)
    for x in range(12, 18):
        put(x, 6, c)
        put(x, 17, c)


def bold(put, c):  # a heavy B
    rect(put, 8, 6, 10, 17, c)
    for x in range(8, 15):
        for y in (6, 7, 11, 12, 16, 17):
            put(x, y, c)
    for y in range(7, 17):
        if y not in (11, 12):
            put(15, y, c)
            put(14, y, c)


def items(put, c):  # columns of a grid
    for x in (6, 11, 16):
        rect(put, x, 6, x + 2, 17, c)


def gear(put, c):
    for y in range(-6, 7):
        for x in range(-6, 7):
            d = x * x + y * y
            if 9 <= d <= 20 or (d <= 42 and (x == 0 or y == 0 or abs(x) == abs(y))):
                put(12 + x, 12 + y, c)


def start(put, c):  # a right-pointing triangle
    for y in range(6, 18):
        for x in range(8, 9 + int((6 - abs(y - 11.5)) * 1.5)):
            put(x, y, c)


def stop(put, c):
    rect(put, 7, 7, 16, 16, (200, 40, 40))


button("board_bar_899.bmp", bar_toggle)
button("board_back_903.bmp", background)
button("board_bold_904.bmp", bold)
button("board_items_784.bmp", items)
button("rotate_setting_9086.bmp", gear)
button("rotate_start_9087.bmp", start)
button("rotate_stop_9090.bmp", stop)
