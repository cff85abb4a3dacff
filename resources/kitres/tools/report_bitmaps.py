#!/usr/bin/env python3
"""Writes the sort arrows of the back-test report's period table (10 x 11): an up arrow for
ascending and a down arrow for descending, dark grey on a white ground. The grid keys the
colour of the top-left pixel to its heading colour.

Run from anywhere: python3 report_bitmaps.py ; it writes into the folder above this one."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
GROUND = (255, 255, 255)
INK = (80, 80, 80)
W, H = 10, 11


def png(path, px):
    raw = b''.join(b'\x00' + bytes(c for p in row for c in p) for row in px)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack('>IIBBBBB', len(px[0]), len(px), 8, 2, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', head) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def arrow(up):
    px = [[GROUND] * W for _ in range(H)]
    # a head four rows deep over a shaft two pixels wide
    for i in range(4):
        y = 2 + i if up else H - 3 - i
        for x in range(4 - i, 6 + i):
            px[y][x] = INK
    for y in range(6, 9) if up else range(2, 5):
        px[y][4] = px[y][5] = INK
    return px


def columns():
    """Three column bars under a heading line, 15 x 15."""
    px = [[GROUND] * 15 for _ in range(15)]
    for x in range(1, 14):
        px[2][x] = px[3][x] = INK
    for left in (1, 6, 11):
        for y in range(5, 14):
            for x in range(left, left + 3):
                px[y][x] = INK
    return px


def printer():
    """A printer with a sheet, 15 x 15."""
    px = [[GROUND] * 15 for _ in range(15)]
    for y in range(1, 6):
        px[y][4] = px[y][10] = INK
    for x in range(4, 11):
        px[1][x] = INK
    for y in range(6, 11):
        for x in range(1, 14):
            px[y][x] = INK
    for y in range(10, 14):
        px[y][4] = px[y][10] = INK
    for x in range(4, 11):
        px[13][x] = INK
    return px


if __name__ == '__main__':
    png(os.path.join(OUT, 'report_columns.png'), columns())
    png(os.path.join(OUT, 'report_print.png'), printer())
    png(os.path.join(OUT, 'report_sort_up.png'), arrow(True))
    png(os.path.join(OUT, 'report_sort_down.png'), arrow(False))
