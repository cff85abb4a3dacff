#!/usr/bin/env python3
"""Draws the screen-list toolbar's bitmaps as 24-bit BMPs on the mask colour RGB(51, 255, 0):
the small buttons 623 (setup), 747 (list) and 749 (close all), four 15 x 15 states each, and
the screen-button faces 969, 938, 940 and 937 (one per skin), four 95 x 19 states each
(normal, hot, pressed, disabled), with a close mark in the right-most 15 pixels.

Run by hand from this folder when a picture changes.
"""
import struct

MASK = (51, 255, 0)
EDGE = [(90, 96, 108), (40, 90, 170), (20, 50, 110), (160, 160, 160)]
FILL = [(226, 228, 232), (206, 224, 250), (170, 196, 236), (214, 214, 214)]
INK = [(40, 48, 60), (20, 60, 140), (10, 30, 90), (150, 150, 150)]


class Strip:
    def __init__(self, cx, cy, n):
        self.cx, self.cy, self.n = cx, cy, n
        self.w, self.h = cx * n, cy
        self.px = [[MASK] * self.w for _ in range(cy)]

    def put(self, i, x, y, c):
        if 0 <= x < self.cx and 0 <= y < self.cy:
            self.px[y][i * self.cx + x] = c

    def box(self, i, x0, y0, x1, y1, edge, fill):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(i, x, y, edge if y in (y0, y1) or x in (x0, x1) else fill)

    def save(self, name):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for x in range(self.w):
                r, g, b = self.px[y][x]
                line += bytes((b, g, r))
            data += line + b"\0" * (row - self.w * 3)
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(name, "wb") as f:
            f.write(header + info + data)


def small(name, glyph):
    s = Strip(15, 15, 4)
    for i in range(4):
        s.box(i, 0, 0, 14, 14, EDGE[i], FILL[i])
        glyph(s, i, INK[i])
    s.save(name)


def gear(s, i, c):
    for y in range(-5, 6):
        for x in range(-5, 6):
            d = x * x + y * y
            if 4 <= d <= 10 or (10 < d <= 25 and (x == 0 or y == 0 or abs(x) == abs(y))):
                s.put(i, 7 + x, 7 + y, c)


def lines(s, i, c):
    for y in (4, 7, 10):
        s.put(i, 3, y, c)
        for x in range(5, 12):
            s.put(i, x, y, c)


def cross(s, i, c):
    for k in range(-3, 4):
        for w in (0, 1):
            s.put(i, 7 + k + w, 7 + k, c)
            s.put(i, 7 + k + w, 7 - k, c)


def face(name, top, bottom, text_dark):
    s = Strip(95, 19, 4)
    shade = [1.0, 1.15, 0.8, 0.9]
    for i in range(4):
        for y in range(19):
            t = y / 18
            col = tuple(min(255, int((top[k] * (1 - t) + bottom[k] * t) * shade[i])) for k in range(3))
            for x in range(95):
                edge = x in (0, 94) or y in (0, 18)
                s.put(i, x, y, tuple(max(0, v - 50) for v in col) if edge else col)
        # The close strip: a separator and a small cross.
        mark = (40, 40, 40) if text_dark else (230, 230, 236)
        if i == 3:
            mark = (150, 150, 150)
        for y in range(3, 16):
            s.put(i, 80, y, tuple(max(0, v - 40) for v in s.px[y][i * 95 + 81]))
        for k in range(-3, 4):
            s.put(i, 87 + k, 9 + k, mark)
            s.put(i, 87 + k, 9 - k, mark)
    s.save(name)


small("screenlist_623.bmp", gear)
small("screenlist_747.bmp", lines)
small("screenlist_749.bmp", cross)
face("screenlist_969.bmp", (96, 98, 104), (56, 58, 64), False)
face("screenlist_938.bmp", (82, 112, 150), (40, 64, 100), False)
face("screenlist_940.bmp", (240, 236, 220), (204, 198, 176), True)
face("screenlist_937.bmp", (80, 80, 86), (36, 36, 40), False)
