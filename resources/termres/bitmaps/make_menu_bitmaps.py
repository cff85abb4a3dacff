#!/usr/bin/env python3
"""Draws the menu-bar icon strips of the terminal's resource library as PNG files.

Run by hand from this folder when the pictures change; the PNG files are kept beside it.
Each strip is a row of 16 x 16 icons on the mask colour.
"""
from pngwrite import png

KEY = (51, 255, 0)  # mask colour of the menu icons

PALETTE = [(52, 101, 164), (204, 0, 0), (78, 154, 6), (196, 160, 0), (117, 80, 123),
           (206, 92, 0), (6, 152, 154), (85, 87, 83)]


def icon(index):
    """A framed tile in a colour of the palette with a pattern of its own per index."""
    fill = PALETTE[index % len(PALETTE)]
    dark = tuple(c // 2 for c in fill)
    light = tuple(min(255, c + 110) for c in fill)
    px = [[KEY for _ in range(16)] for _ in range(16)]
    for y in range(2, 14):
        for x in range(2, 14):
            edge = x in (2, 13) or y in (2, 13)
            px[y][x] = dark if edge else fill
    shape = (index // len(PALETTE)) % 6
    for y in range(4, 12):
        for x in range(4, 12):
            on = {
                0: y in (6, 9),
                1: x in (6, 9),
                2: x == y or x + y == 15,
                3: 5 <= x <= 10 and 5 <= y <= 10 and (x in (5, 10) or y in (5, 10)),
                4: (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 7,
                5: y >= 15 - x,
            }[shape]
            if on:
                px[y][x] = light
    return px


def strip(count):
    rows = [[] for _ in range(16)]
    for i in range(count):
        tile = icon(i)
        for y in range(16):
            rows[y].extend(tile[y])
    return rows


if __name__ == "__main__":
    png("menu_icons_988.png", strip(32))
    png("menu_icons_9131.png", strip(48))
