#!/usr/bin/env python3
"""Writes the cursors of the strategy chart's layout drags (32 x 32, two colours, black with a
white rim): the swap cursor, an arrow with a dotted frame; four thick arrows whose tips are
the hot spots; the no-drop circle with a bar; and the new-view cursor, two overlapping
windows. Also writes kitres_layoutcursors.rc, which names them.

Run from anywhere: python3 layout_cursors.py ; it writes into the folder above this one."""
import os

from tool_cursors import OUT, arrow, box, ellipse, line, triangle, write_cursor


def swap_cursor():
    ink = set()
    arrow(ink)
    for x in range(10, 30, 2):
        ink.update({(x, 12), (x, 29)})
    for y in range(12, 30, 2):
        ink.update({(10, y), (29, y)})
    return ink, (0, 0)


def thick_arrow(direction):
    # Pointing up, then turned: a head 15 wide and a shaft 7 wide.
    up = set()
    triangle(up, ((15, 2), (7, 12), (23, 12)), fill=True)
    box(up, 12, 12, 18, 28, fill=True)
    turn = {'up': lambda x, y: (x, y), 'down': lambda x, y: (x, 30 - y),
            'left': lambda x, y: (y, x), 'right': lambda x, y: (30 - y, x)}[direction]
    ink = {turn(x, y) for x, y in up}
    return ink, turn(15, 2)


def no_drop_cursor():
    ink = set()
    for r in (10, 11):
        ellipse(ink, 15, 15, r, r)
    for d in range(-1, 2):
        line(ink, 8 + d, 8, 22 + d, 22)
    return ink, (15, 15)


def new_view_cursor():
    ink = set()
    arrow(ink)
    box(ink, 8, 10, 22, 22)
    box(ink, 8, 10, 22, 12, fill=True)
    box(ink, 14, 16, 29, 29)
    box(ink, 14, 16, 29, 18, fill=True)
    for y in range(19, 29):
        for x in range(15, 29):
            ink.discard((x, y))
    return ink, (0, 0)


CURSORS = [
    (590, 'swap', swap_cursor),
    (10016, 'arrowup', lambda: thick_arrow('up')),
    (10017, 'nodrop', no_drop_cursor),
    (10018, 'arrowleft', lambda: thick_arrow('left')),
    (10019, 'arrowright', lambda: thick_arrow('right')),
    (10020, 'arrowdown', lambda: thick_arrow('down')),
    (10021, 'newview', new_view_cursor),
]


def main():
    folder = os.path.join(OUT, 'cursors')
    os.makedirs(folder, exist_ok=True)
    lines = ['// The cursors of the strategy chart\'s layout drags (written by tools/layout_cursors.py).']
    for number, name, make in CURSORS:
        ink, hotspot = make()
        file = 'layout_%s_%d.cur' % (name, number)
        write_cursor(os.path.join(folder, file), ink, hotspot)
        lines.append('%d CURSOR "cursors/%s"' % (number, file))
    with open(os.path.join(OUT, 'kitres_layoutcursors.rc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
