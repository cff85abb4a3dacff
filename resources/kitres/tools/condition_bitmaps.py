#!/usr/bin/env python3
"""Writes the condition wizard's signal-window bitmaps: the letter pictures of the items
(27 of 16 x 16 in one strip: the letters A to Z, then the mark of a condition line, pure
green where the picture is transparent) and the expression buttons (15 x 15, each normal, under the mouse and disabled: clear,
bracket, unbracket, and the expand button expanded and collapsed) and the compound list's
buttons (16 x 16, the same three states: open, copy, rename, delete).

Run from anywhere: python3 condition_bitmaps.py ; it writes into the folder above this one."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
GREEN = (0, 255, 0)
FACE = (236, 236, 236)
INK = (40, 40, 40)
BLUE = (40, 80, 170)
WHITE = (255, 255, 255)

# 5 x 7 capitals, one string per row, '#' inked.
FONT = {
    'A': [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    'B': ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    'C': [" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "],
    'D': ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    'E': ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    'F': ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    'G': [" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"],
    'H': ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    'I': [" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    'J': ["  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "],
    'K': ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    'L': ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    'M': ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    'N': ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    'O': [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    'P': ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    'Q': [" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"],
    'R': ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    'S': [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    'T': ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    'U': ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    'V': ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    'W': ["#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"],
    'X': ["#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"],
    'Y': ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    'Z': ["#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"],
}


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


def letter(ch):
    px = [[GREEN] * 16 for _ in range(16)]
    for y in range(1, 15):  # a blue rounded square
        for x in range(1, 15):
            if (x in (1, 14)) and (y in (1, 14)):
                continue
            px[y][x] = BLUE
    for r, row in enumerate(FONT[ch]):
        for c, cell in enumerate(row):
            if cell == '#':
                px[4 + r][5 + c] = WHITE
    return px


def condition_mark():
    px = [[GREEN] * 16 for _ in range(16)]
    for y in range(5, 11):  # a small filled diamond
        half = 3 - abs(y - 7.5) + 0.5
        for x in range(16):
            if abs(x - 7.5) <= half:
                px[y][x] = INK
    return px


def strip():
    pictures = [letter(c) for c in sorted(FONT)] + [condition_mark()]
    return [sum((p[y] for p in pictures), []) for y in range(16)]


def button(draw):
    """Three pictures of 15 x 15 side by side: normal, under the mouse, disabled."""
    states = []
    for ink, face in ((INK, FACE), (BLUE, FACE), ((160, 160, 160), FACE)):
        px = [[face] * 15 for _ in range(15)]
        draw(px)
        states.append([[ink if p == INK else p for p in row] for row in px])
    return [sum((st[y] for st in states), []) for y in range(15)]


def line(px, points):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for i in range(steps + 1):
            px[y0 + (y1 - y0) * i // steps][x0 + (x1 - x0) * i // steps] = INK


def clear(px):
    line(px, [(3, 3), (11, 11)])
    line(px, [(11, 3), (3, 11)])


def bracket(px):
    line(px, [(5, 2), (3, 5), (3, 9), (5, 12)])
    line(px, [(9, 2), (11, 5), (11, 9), (9, 12)])


def unbracket(px):
    bracket(px)
    line(px, [(2, 12), (12, 2)])


def chevron_up(px):
    for k in (0, 4):
        line(px, [(3, 8 - k + 2), (7, 4 - k + 2), (11, 8 - k + 2)])


def chevron_down(px):
    for k in (0, 4):
        line(px, [(3, 4 + k), (7, 8 + k), (11, 4 + k)])


def list_button(draw):
    """Three pictures of 16 x 16: normal, under the mouse, disabled."""
    states = []
    for ink in (INK, BLUE, (160, 160, 160)):
        px = [[FACE] * 16 for _ in range(16)]
        draw(px)
        states.append([[ink if p == INK else p for p in row] for row in px])
    return [sum((st[y] for st in states), []) for y in range(16)]


def folder_open(px):
    line(px, [(2, 4), (6, 4), (7, 5), (13, 5), (13, 12), (2, 12), (2, 4)])
    line(px, [(2, 12), (4, 8), (15, 8), (13, 12)])


def copy_sheets(px):
    line(px, [(2, 2), (9, 2), (9, 10), (2, 10), (2, 2)])
    line(px, [(6, 5), (13, 5), (13, 13), (6, 13), (6, 5)])


def rename_pen(px):
    line(px, [(3, 12), (11, 4), (13, 6), (5, 14), (3, 14), (3, 12)])
    line(px, [(2, 15), (14, 15)])


def delete_cross(px):
    line(px, [(3, 3), (12, 12)])
    line(px, [(12, 3), (3, 12)])
    line(px, [(4, 3), (13, 12)])
    line(px, [(13, 3), (4, 12)])


if __name__ == '__main__':
    png(os.path.join(OUT, 'condition_open.png'), list_button(folder_open))
    png(os.path.join(OUT, 'condition_copy.png'), list_button(copy_sheets))
    png(os.path.join(OUT, 'condition_rename.png'), list_button(rename_pen))
    png(os.path.join(OUT, 'condition_delete.png'), list_button(delete_cross))
    png(os.path.join(OUT, 'condition_letters.png'), strip())
    png(os.path.join(OUT, 'condition_clear.png'), button(clear))
    png(os.path.join(OUT, 'condition_bracket.png'), button(bracket))
    png(os.path.join(OUT, 'condition_unbracket.png'), button(unbracket))
    png(os.path.join(OUT, 'condition_expanded.png'), button(chevron_up))
    png(os.path.join(OUT, 'condition_collapsed.png'), button(chevron_down))
