#!/usr/bin/env python3
"""Writes the open-formula dialog's bitmaps: the view and delete buttons and the strips of
formula icons by kind (read-only ones at kind + 13) in 16 and 32 pixels.

Run from this folder: python3 open_bitmaps.py ; it writes into ../bitmaps/."""
import os
import struct

MASK = (255, 0, 255)   # the image lists' mask colour
FACE = (192, 192, 192)  # the button face
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'bitmaps')


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.put(x, y0, c)
            self.put(x, y1 - 1, c)
        for y in range(y0, y1):
            self.put(x0, y, c)
            self.put(x1 - 1, y, c)

    def line(self, x0, y0, x1, y1, c, t=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            for dx in range(t):
                for dy in range(t):
                    self.put(int(round(x)) + dx, int(round(y)) + dy, c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.put(ox + x, oy + y, other.px[y][x])

    def save(self, name):
        row = (self.w * 3 + 3) // 4 * 4
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for r, g, b in self.px[y]:
                line += bytes((b, g, r))
            line += b'\0' * (row - len(line))
            data += line
        header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(header + info + data)


KIND_COLOURS = {1: (0, 90, 200), 2: (0, 140, 60), 3: (200, 40, 40), 4: (150, 90, 0),
                5: (230, 120, 0), 6: (120, 40, 160), 7: (0, 140, 150)}


def kind_icon(kind, s, read_only):
    """One icon of s pixels: a page with the kind's mark, and a lock when read-only."""
    c = Canvas(s, s, MASK)
    k = s / 16.0
    p = lambda v: int(round(v * k))
    ink = KIND_COLOURS.get(kind, (0, 0, 0))
    c.rect(p(2), p(1), p(13), p(15), (255, 255, 255))
    c.frame(p(2), p(1), p(13), p(15), (64, 64, 64))
    c.rect(p(2), p(1), p(13), p(4), ink)
    if kind == 1:  # a line chart
        c.line(p(4), p(12), p(6), p(8), ink, max(1, p(1)))
        c.line(p(6), p(8), p(8), p(10), ink, max(1, p(1)))
        c.line(p(8), p(10), p(11), p(5), ink, max(1, p(1)))
    elif kind == 2:  # a function: braces
        c.line(p(5), p(5), p(5), p(13), ink, max(1, p(1)))
        c.line(p(10), p(5), p(10), p(13), ink, max(1, p(1)))
        c.line(p(5), p(9), p(10), p(9), ink, max(1, p(1)))
    elif kind in (3, 5):  # up and down arrows
        for i in range(p(4)):
            c.line(p(6) - i // 2, p(6) + i, p(6) + i // 2, p(6) + i, (0, 150, 0))
            c.line(p(9) - i // 2, p(13) - i, p(9) + i // 2, p(13) - i, (200, 0, 0))
    elif kind == 4:  # a magnifier
        r = p(2.5)
        cx, cy = p(7), p(8)
        for y in range(-r - 1, r + 2):
            for x in range(-r - 1, r + 2):
                d = (x * x + y * y) ** 0.5
                if r - max(1, k) <= d <= r:
                    c.put(cx + x, cy + y, ink)
        c.line(p(9), p(10), p(11), p(13), ink, max(1, p(1)))
    elif kind == 6:  # marks above bars
        for x in (4, 7, 10):
            c.rect(p(x), p(6 + x % 3), p(x) + max(2, p(2)), p(6 + x % 3) + max(2, p(2)), ink)
    elif kind == 7:  # painted bars
        for i, x in enumerate((4, 7, 10)):
            c.rect(p(x), p(7 + i), p(x) + max(1, p(1.5)), p(13), ink)
    if read_only:  # a padlock at the bottom right
        c.rect(p(9), p(10), p(15), p(15), (230, 180, 0))
        c.frame(p(9), p(10), p(15), p(15), (90, 60, 0))
        c.frame(p(10), p(7), p(14), p(11), (90, 60, 0))
    return c


def strip(s):
    out = Canvas(s * 27, s, MASK)
    for kind in range(1, 8):
        out.blit(kind_icon(kind, s, False), kind * s, 0)
        out.blit(kind_icon(kind, s, True), (kind + 13) * s, 0)
    return out


def view_icons():
    c = Canvas(16, 16, FACE)
    for x, y in ((2, 2), (9, 2), (2, 9), (9, 9)):
        c.rect(x, y, x + 5, y + 5, (0, 0, 128))
    return c


def view_report():
    c = Canvas(16, 16, FACE)
    for y in (3, 7, 11):
        c.rect(2, y, 4, y + 2, (0, 0, 128))
        c.rect(6, y, 14, y + 2, (0, 0, 0))
    return c


def delete(colour):
    c = Canvas(16, 16, FACE)
    c.line(3, 3, 11, 11, colour, 2)
    c.line(11, 3, 3, 11, colour, 2)
    return c


if __name__ == '__main__':
    strip(16).save('open_kinds_small.bmp')
    strip(32).save('open_kinds_large.bmp')
    view_icons().save('open_icons.bmp')
    view_report().save('open_report.bmp')
    delete((200, 0, 0)).save('open_delete.bmp')
    delete((128, 128, 128)).save('open_delete_off.bmp')
