#!/usr/bin/env python3
"""Writes the strategy chart's small bitmaps: the panes' caption buttons (9 x 9: minimise,
restore, close, the hidden-panes menu, other panes, and other panes while only the main
pane shows) and the x axis's newest-bar box icon and its tag button (15 x 15).

Run from anywhere: python3 chart_bitmaps.py ; it writes into the folder above this one."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
FACE = (236, 236, 236)
EDGE = (128, 128, 128)
INK = (40, 40, 40)


def png(path, px):
    h, w = len(px), len(px[0])
    raw = b''.join(b'\x00' + bytes(c for p in row for c in p) for row in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)


def button(n=9):
    px = [[FACE] * n for _ in range(n)]
    for i in range(n):
        px[0][i] = px[n - 1][i] = px[i][0] = px[i][n - 1] = EDGE
    return px


def clock(px):
    # a clock face: the newest bar's date and time
    n = len(px)
    c = n // 2
    for y in range(n):
        for x in range(n):
            d = (x - c) ** 2 + (y - c) ** 2
            if 20 <= d <= 30:
                px[y][x] = INK
    for y in range(c - 4, c + 1):
        px[y][c] = INK
    for x in range(c, c + 4):
        px[c][x] = INK
    return px


def tag(px):
    # a label with a hole: the tag editor
    for y in range(4, 11):
        for x in range(3, 10 + (0 if y in (4, 10) else 1)):
            px[y][x] = INK
    for y in range(5, 10):
        for x in range(10, 10 + min(y - 4, 10 - y) + 1):
            px[y][x] = INK
    px[7][5] = FACE
    return px


def minus(px):
    for x in range(2, 7):
        px[4][x] = INK
    return px


def plus(px):
    minus(px)
    for y in range(2, 7):
        px[y][4] = INK
    return px


def cross(px):
    for i in range(2, 7):
        px[i][i] = px[i][8 - i] = INK
    return px


def down_menu(px):
    # a small triangle pointing down: the list of minimised panes
    for row, (a, b) in enumerate(((2, 6), (3, 5), (4, 4))):
        for x in range(a, b + 1):
            px[3 + row][x] = INK
    return px


def panes(px, only_main):
    # two stacked bands; while only the main pane shows the lower one is open
    for x in range(2, 7):
        px[2][x] = px[4][x] = INK
        px[6][x] = INK
    for y in range(2, 7):
        px[y][2] = px[y][6] = INK
    if only_main:
        for x in range(3, 6):
            px[5][x] = FACE
        for x in range(3, 6):
            px[3][x] = INK
    return px


png(os.path.join(OUT, 'pane_minimize.png'), minus(button()))
png(os.path.join(OUT, 'pane_restore.png'), plus(button()))
png(os.path.join(OUT, 'pane_close.png'), cross(button()))
png(os.path.join(OUT, 'pane_hidden_menu.png'), down_menu(button()))
png(os.path.join(OUT, 'pane_other_panes.png'), panes(button(), False))
png(os.path.join(OUT, 'pane_main_only.png'), panes(button(), True))
png(os.path.join(OUT, 'xaxis_lastbar.png'), clock(button(15)))
png(os.path.join(OUT, 'xaxis_tagbutton.png'), tag(button(15)))
