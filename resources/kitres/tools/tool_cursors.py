#!/usr/bin/env python3
"""Writes the strategy chart's drawing-tool cursors (32 x 32, two colours): a small cross
whose centre is the hot spot, with a picture of the tool beside it, in black with a white
rim so they show on any background; the move, boundary, cross-line and zoom cursors have
pictures of their own. The drop cursors of the canvas are an arrow (its tip the hot spot)
with a picture of where the drop goes. Also writes kitres_toolcursors.rc, which names them.

Run from anywhere: python3 tool_cursors.py ; it writes into the folder above this one."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
N = 32


def line(ink, x0, y0, x1, y1):
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        ink.add((x0, y0))
        if x0 == x1 and y0 == y1:
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def box(ink, x0, y0, x1, y1, fill=False):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if fill or x in (x0, x1) or y in (y0, y1):
                ink.add((x, y))


def ellipse(ink, cx, cy, rx, ry):
    steps = 96
    import math
    for i in range(steps):
        a = 2 * math.pi * i / steps
        ink.add((round(cx + rx * math.cos(a)), round(cy + ry * math.sin(a))))


def arc(ink, cx, cy, r, start, end):
    import math
    for i in range(64):
        a = math.radians(start + (end - start) * i / 63)
        ink.add((round(cx + r * math.cos(a)), round(cy - r * math.sin(a))))


def triangle(ink, pts, fill=False):
    for i in range(3):
        line(ink, *pts[i], *pts[(i + 1) % 3])
    if fill:
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def inside(x, y):
            def side(a, b):
                return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])
            s = [side(pts[i], pts[(i + 1) % 3]) for i in range(3)]
            return all(v >= 0 for v in s) or all(v <= 0 for v in s)
        for y in range(min(ys), max(ys) + 1):
            for x in range(min(xs), max(xs) + 1):
                if inside(x, y):
                    ink.add((x, y))


def cross(ink, cx=6, cy=6, r=5):
    line(ink, cx - r, cy, cx - 2, cy)
    line(ink, cx + 2, cy, cx + r, cy)
    line(ink, cx, cy - r, cx, cy - 2)
    line(ink, cx, cy + 2, cx, cy + r)
    ink.add((cx, cy))


# Pictures of the tools, in the square 14..29 x 14..29.
def p_trend(ink):
    line(ink, 15, 28, 28, 15)


def p_horz(ink):
    line(ink, 14, 21, 29, 21)


def p_vert(ink):
    line(ink, 21, 14, 21, 29)


def p_fan(ink):
    for x1, y1 in ((29, 15), (29, 21), (29, 27)):
        line(ink, 15, 28, x1, y1)


def p_arcs(ink):
    arc(ink, 15, 28, 13, 0, 90)
    arc(ink, 15, 28, 8, 0, 90)


def p_levels(ink):
    for y in (15, 19, 23, 28):
        line(ink, 15, y, 29, y)


def p_retrace(ink):
    for y in (15, 21, 28):
        line(ink, 15, y, 29, y)
    line(ink, 15, 28, 29, 15)


def p_fib_fan(ink):
    p_fan(ink)
    line(ink, 15, 28, 29, 28)


def p_gann_line(ink):
    line(ink, 15, 28, 28, 15)
    box(ink, 14, 27, 16, 29)


def p_gann_fan(ink):
    p_fan(ink)
    box(ink, 14, 27, 16, 29)


def p_quadrant(ink):
    box(ink, 15, 15, 29, 28)
    line(ink, 15, 21, 29, 21)


def p_regress(ink):
    line(ink, 15, 26, 29, 17)
    for x, y in ((16, 23), (19, 25), (22, 20), (25, 22), (28, 16)):
        ink.add((x, y))


def p_channel(ink):
    line(ink, 15, 24, 29, 15)
    line(ink, 15, 29, 29, 20)


def p_fork(ink):
    line(ink, 15, 22, 29, 16)
    line(ink, 15, 22, 29, 22)
    line(ink, 15, 22, 29, 28)
    box(ink, 14, 21, 16, 23)


def p_counter(ink):
    line(ink, 15, 24, 29, 24)
    for x in (15, 19, 23, 27):
        line(ink, x, 17, x, 27)


def p_rect(ink):
    box(ink, 15, 17, 29, 27)


def p_ellipse(ink):
    ellipse(ink, 22, 22, 7, 5)


def p_arrow(direction):
    def draw(ink):
        shaft = {'up': ((22, 18), (22, 29)), 'down': ((22, 14), (22, 25)),
                 'left': ((18, 22), (29, 22)), 'right': ((14, 22), (25, 22))}[direction]
        head = {'up': ((22, 14), (17, 20), (27, 20)), 'down': ((22, 29), (17, 23), (27, 23)),
                'left': ((14, 22), (20, 17), (20, 27)), 'right': ((29, 22), (23, 17), (23, 27))}[direction]
        line(ink, *shaft[0], *shaft[1])
        triangle(ink, head, fill=True)
    return draw


def p_triangle(direction):
    pts = {'up': ((22, 15), (15, 28), (29, 28)), 'down': ((22, 28), (15, 15), (29, 15)),
           'left': ((15, 22), (28, 15), (28, 29)), 'right': ((28, 22), (15, 15), (15, 29))}[direction]
    return lambda ink: triangle(ink, pts)


def p_text(ink):
    line(ink, 15, 15, 29, 15)
    line(ink, 15, 16, 29, 16)
    line(ink, 22, 15, 22, 29)
    line(ink, 21, 15, 21, 29)


def p_smile(ink):
    ellipse(ink, 22, 22, 7, 7)
    ink.update({(19, 20), (25, 20)})
    arc(ink, 22, 22, 4, 200, 340)


def p_number(ink):
    line(ink, 18, 15, 17, 29)
    line(ink, 25, 15, 24, 29)
    line(ink, 15, 19, 29, 19)
    line(ink, 14, 25, 28, 25)


def p_auto_trend(ink):
    line(ink, 15, 29, 29, 15)
    # an 'A'
    line(ink, 15, 22, 18, 14)
    line(ink, 18, 14, 21, 22)
    line(ink, 16, 19, 20, 19)


def tool_cursor(picture):
    ink = set()
    cross(ink)
    picture(ink)
    return ink, (6, 6)


def move_cursor():
    ink = set()
    c = 15
    line(ink, c - 10, c, c + 10, c)
    line(ink, c, c - 10, c, c + 10)
    for head in (((c, c - 11), (c - 3, c - 7), (c + 3, c - 7)), ((c, c + 11), (c - 3, c + 7), (c + 3, c + 7)),
                 ((c - 11, c), (c - 7, c - 3), (c - 7, c + 3)), ((c + 11, c), (c + 7, c - 3), (c + 7, c + 3))):
        triangle(ink, head, fill=True)
    return ink, (c, c)


def boundary_cursor():
    ink = set()
    c = 15
    line(ink, c - 9, c - 1, c + 9, c - 1)
    line(ink, c - 9, c + 1, c + 9, c + 1)
    line(ink, c, c - 9, c, c - 3)
    line(ink, c, c + 3, c, c + 9)
    triangle(ink, ((c, c - 11), (c - 3, c - 7), (c + 3, c - 7)), fill=True)
    triangle(ink, ((c, c + 11), (c - 3, c + 7), (c + 3, c + 7)), fill=True)
    return ink, (c, c)


def cross_line_cursor():
    ink = set()
    cross(ink, 15, 15, 14)
    return ink, (15, 15)


def zoom_cursor():
    ink = set()
    ellipse(ink, 11, 11, 7, 7)
    line(ink, 9, 11, 13, 11)
    line(ink, 11, 9, 11, 13)
    for d in range(3):  # the handle, three pixels thick
        line(ink, 16 + d, 17, 27, 28 - d)
    return ink, (11, 11)


def arrow(ink):
    line(ink, 0, 0, 0, 12)
    line(ink, 0, 0, 8, 8)
    line(ink, 0, 12, 3, 9)
    line(ink, 3, 9, 8, 8)
    line(ink, 3, 9, 5, 14)


def drop_in_pane_cursor():
    ink = set()
    arrow(ink)
    box(ink, 12, 14, 29, 27)
    line(ink, 14, 24, 18, 19)
    line(ink, 18, 19, 21, 22)
    line(ink, 21, 22, 27, 16)
    return ink, (0, 0)


def drop_new_pane_cursor():
    ink = set()
    arrow(ink)
    box(ink, 12, 12, 29, 19)
    box(ink, 12, 21, 29, 29)
    line(ink, 17, 25, 24, 25)
    line(ink, 20, 22, 20, 28)
    line(ink, 21, 22, 21, 28)
    return ink, (0, 0)


def drop_frame_code_cursor():
    ink = set()
    arrow(ink)
    box(ink, 11, 15, 29, 25)
    line(ink, 14, 18, 26, 18)
    line(ink, 14, 22, 22, 22)
    return ink, (0, 0)


def write_cursor(path, ink, hotspot):
    ink = {(x, y) for x, y in ink if 0 <= x < N and 0 <= y < N}
    rim = set()
    for x, y in ink:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in ink and 0 <= p[0] < N and 0 <= p[1] < N:
                    rim.add(p)
    xor_rows, and_rows = [], []
    for y in range(N - 1, -1, -1):  # bottom-up
        xor_bits = and_bits = 0
        for x in range(N):
            bit = 1 << (31 - x)
            if (x, y) in rim:
                xor_bits |= bit  # white
            elif (x, y) not in ink:
                and_bits |= bit  # transparent
        xor_rows.append(struct.pack('>I', xor_bits))
        and_rows.append(struct.pack('>I', and_bits))
    header = struct.pack('<IiiHHIIiiII', 40, N, 2 * N, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image = header + palette + b''.join(xor_rows) + b''.join(and_rows)
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', N, N, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(directory + entry + image)


CURSORS = [
    (10780, 'move', move_cursor),
    (10238, 'horzline', lambda: tool_cursor(p_horz)),
    (10810, 'vertline', lambda: tool_cursor(p_vert)),
    (10805, 'resistfan', lambda: tool_cursor(p_fan)),
    (10804, 'resistarc', lambda: tool_cursor(p_arcs)),
    (10808, 'trendline', lambda: tool_cursor(p_trend)),
    (10230, 'fiblines', lambda: tool_cursor(p_levels)),
    (10233, 'fibfan', lambda: tool_cursor(p_fib_fan)),
    (10232, 'fibarcs', lambda: tool_cursor(p_arcs)),
    (10231, 'fibretrace', lambda: tool_cursor(p_retrace)),
    (10236, 'gannline', lambda: tool_cursor(p_gann_line)),
    (10235, 'gannfan', lambda: tool_cursor(p_gann_fan)),
    (10795, 'quadrant', lambda: tool_cursor(p_quadrant)),
    (10807, 'tirone', lambda: tool_cursor(p_levels)),
    (10790, 'regression', lambda: tool_cursor(p_regress)),
    (10797, 'channel', lambda: tool_cursor(p_channel)),
    (10812, 'pitchfork', lambda: tool_cursor(p_fork)),
    (10813, 'barcounter', lambda: tool_cursor(p_counter)),
    (11351, 'threepoint', lambda: tool_cursor(p_fork)),
    (10259, 'rectangle', lambda: tool_cursor(p_rect)),
    (10697, 'ellipse', lambda: tool_cursor(p_ellipse)),
    (10165, 'arrowup', lambda: tool_cursor(p_arrow('up'))),
    (10768, 'arrowdown', lambda: tool_cursor(p_arrow('down'))),
    (10786, 'arrowleft', lambda: tool_cursor(p_arrow('left'))),
    (10802, 'arrowright', lambda: tool_cursor(p_arrow('right'))),
    (10809, 'triup', lambda: tool_cursor(p_triangle('up'))),
    (10184, 'tridown', lambda: tool_cursor(p_triangle('down'))),
    (10788, 'trileft', lambda: tool_cursor(p_triangle('left'))),
    (10803, 'triright', lambda: tool_cursor(p_triangle('right'))),
    (10806, 'text', lambda: tool_cursor(p_text)),
    (10166, 'smile', lambda: tool_cursor(p_smile)),
    (10167, 'number', lambda: tool_cursor(p_number)),
    (10144, 'boundary', boundary_cursor),
    (11350, 'crossline', cross_line_cursor),
    (10811, 'zoom', zoom_cursor),
    (10671, 'autotrend', lambda: tool_cursor(p_auto_trend)),
    (11349, 'dropinpane', drop_in_pane_cursor),
    (10156, 'dropnewpane', drop_new_pane_cursor),
    (10237, 'dropframecode', drop_frame_code_cursor),
]


def main():
    folder = os.path.join(OUT, 'cursors')
    os.makedirs(folder, exist_ok=True)
    lines = ['// The strategy chart\'s drawing-tool and drop cursors (written by tools/tool_cursors.py).']
    for number, name, make in CURSORS:
        ink, hotspot = make()
        file = 'tool_%s_%d.cur' % (name, number)
        write_cursor(os.path.join(folder, file), ink, hotspot)
        lines.append('%d CURSOR "cursors/%s"' % (number, file))
    with open(os.path.join(OUT, 'kitres_toolcursors.rc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
