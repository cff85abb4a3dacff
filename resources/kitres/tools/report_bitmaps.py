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


if __name__ == '__main__':
    png(os.path.join(OUT, 'report_sort_up.png'), arrow(True))
    png(os.path.join(OUT, 'report_sort_down.png'), arrow(False))
