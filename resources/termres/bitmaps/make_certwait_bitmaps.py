#!/usr/bin/env python3
"""Draws the picture of the authentication-wait box as a PNG file.

Run by hand from this folder when the picture changes; the PNG file is kept beside it.
965: the 28 x 29 picture at the left of the box; its top-left colour is the background
that the box replaces with its own face colour.
"""
from pngwrite import png

BACK = (255, 0, 255)


def shield():
    w, h = 28, 29
    px = [[BACK for _ in range(w)] for _ in range(h)]
    edge, fill, light = (20, 60, 120), (52, 101, 164), (170, 200, 235)
    for y in range(2, 27):
        # Straight sides down to the middle, then narrowing to a point.
        half = 11 if y < 15 else max(0, 11 - (y - 14))
        for x in range(14 - half, 14 + half):
            border = x in (14 - half, 14 + half - 1) or y == 2 or half <= 1
            px[y][x] = edge if border else fill
    # A keyhole: a round head and a narrow foot.
    for y in range(8, 20):
        for x in range(9, 19):
            if (x - 13.5) ** 2 + (y - 11.5) ** 2 <= 7 or (12 <= x <= 15 and 12 <= y <= 19):
                px[y][x] = light
    return px


if __name__ == "__main__":
    png("certwait_965.png", shield())
