#!/usr/bin/env python3
"""Draws the pictures of the menu view, the screen tree and the screen search control:

- tree_images_9228.png: four 15 x 15 images on white (the mask colour): a folder, an open
  folder, a screen and a selected screen;
- menudrag_925.cur (moving entries), menudrag_926.cur (dragged off the menu: deleting),
  menudrag_990.cur (adding screens) and splitter_10785.cur (two bars with arrows up and
  down): 32 x 32 cursors, one bit a pixel.

Run by hand from this folder when the pictures change.
"""
import struct

from pngwrite import png

WHITE = (255, 255, 255)


def tree_images():
    w, h = 60, 15
    px = [[WHITE] * w for _ in range(h)]

    def put(x, y, c):
        if 0 <= x < w and 0 <= y < h:
            px[y][x] = c

    def folder(ox, open_):
        edge, fill = (150, 110, 20), (240, 200, 80) if not open_ else (250, 222, 130)
        for x in range(1, 6):
            put(ox + x, 3, edge)
        for y in range(4, 13):
            for x in range(1, 14):
                put(ox + x, y, edge if y in (4, 12) or x in (1, 13) else fill)
        if open_:
            for x in range(3, 15):
                put(ox + x, 7, edge)

    def screen(ox, selected):
        edge = (40, 70, 130)
        fill = (120, 170, 235) if selected else (220, 232, 248)
        for y in range(2, 12):
            for x in range(1, 14):
                put(ox + x, y, edge if y in (2, 11) or x in (1, 13) else fill)
        for x in range(2, 13):
            put(ox + x, 3, edge)
        for x in range(5, 10):
            put(ox + x, 13, edge)
        put(ox + 7, 12, edge)

    folder(0, False)
    folder(15, True)
    screen(30, False)
    screen(45, True)
    png("tree_images_9228.png", px)


def cursor(path, art, hot):
    size = 32

    def rows(pick):
        out = b""
        for y in reversed(range(size)):
            line = art[y] if y < len(art) else ""
            bits = 0
            for x in range(size):
                ch = line[x] if x < len(line) else " "
                bits = (bits << 1) | pick(ch)
            out += struct.pack(">I", bits)
        return out

    xor = rows(lambda ch: 1 if ch == "o" else 0)
    and_ = rows(lambda ch: 0 if ch in "#o" else 1)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor) + len(and_), 0, 0, 2, 0)
    image = header + struct.pack("<II", 0x000000, 0xFFFFFF) + xor + and_
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, hot[0], hot[1], len(image), 22)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 2, 1) + entry + image)


# An arrow pointer; the three drag cursors add a sign below it.
ARROW = [
    "#",
    "##",
    "#o#",
    "#oo#",
    "#ooo#",
    "#oooo#",
    "#ooooo#",
    "#oooooo#",
    "#ooooooo#",
    "#oooooooo#",
    "#ooooo#####",
    "#oo#oo#",
    "#o# #oo#",
    "##  #oo#",
    "#    #oo#",
    "     #oo#",
    "      ##",
]


def with_sign(sign):
    art = list(ARROW) + [""] * (32 - len(ARROW))
    for i, line in enumerate(sign):
        row = 17 + i
        art[row] = (art[row] + " " * 12)[:10] + line
    return art


MOVE = [  # a box with a dotted edge: entries being moved
    "#########",
    "#ooooooo#",
    "#o#o#o#o#",
    "#ooooooo#",
    "#o#o#o#o#",
    "#ooooooo#",
    "#########",
]
DELETE = [  # a cross: dropped off the menu, the entries go
    "##     ##",
    "#o#   #o#",
    " #o# #o#",
    "  #o#o#",
    "   #o#",
    "  #o#o#",
    " #o# #o#",
    "#o#   #o#",
    "##     ##",
]
ADD = [  # a plus: screens added to the menu
    "   ###",
    "   #o#",
    "####o####",
    "#ooooooo#",
    "####o####",
    "   #o#",
    "   ###",
]
SPLITTER = [
    "       #",
    "      #o#",
    "     #ooo#",
    "    #ooooo#",
    "   #########",
    "     #ooo#",
    "##################",
    "#oooooooooooooooo#",
    "##################",
    "",
    "##################",
    "#oooooooooooooooo#",
    "##################",
    "     #ooo#",
    "   #########",
    "    #ooooo#",
    "     #ooo#",
    "      #o#",
    "       #",
]

if __name__ == "__main__":
    tree_images()
    cursor("menudrag_925.cur", with_sign(MOVE), (0, 0))
    cursor("menudrag_926.cur", with_sign(DELETE), (0, 0))
    cursor("menudrag_990.cur", with_sign(ADD), (0, 0))
    cursor("splitter_10785.cur", SPLITTER, (8, 9))
