#!/usr/bin/env python3
"""Draws the main toolbar's image strips as 24-bit BMPs on the mask colour RGB(51, 255, 0):
the search button 868, the put-current-screen button 921, the overflow button 701, the
collapse toggles 702 and 703, the six function buttons (745, 744, 927, 1021, 1022, 869),
the group tabs 944 to 949 and the screen-button faces 928 to 935.

Run by hand from this folder when a picture changes.
"""
import struct

MASK = (51, 255, 0)
# State tints: normal, hover, pressed, disabled (and selected for tabs).
EDGE = [(96, 104, 116), (40, 90, 170), (20, 50, 110), (160, 160, 160), (200, 120, 20)]
FILL = [(222, 226, 232), (206, 224, 250), (170, 196, 236), (214, 214, 214), (255, 214, 150)]
INK = [(40, 48, 60), (20, 60, 140), (10, 30, 90), (150, 150, 150), (110, 60, 0)]


class Strip:
    def __init__(self, cx, cy, n):
        self.cx, self.cy, self.n = cx, cy, n
        self.w, self.h = cx * n, cy
        self.px = [[MASK] * self.w for _ in range(cy)]

    def put(self, i, x, y, c):
        if 0 <= x < self.cx and 0 <= y < self.cy:
            self.px[y][i * self.cx + x] = c

    def box(self, i, x0, y0, x1, y1, edge, fill):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(i, x, y, edge if y in (y0, y1) or x in (x0, x1) else fill)

    def save(self, name):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for x in range(self.w):
                r, g, b = self.px[y][x]
                line += bytes((b, g, r))
            data += line + b"\0" * (row - self.w * 3)
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(name, "wb") as f:
            f.write(header + info + data)


def button(name, cx, cy, glyph, n=4):
    s = Strip(cx, cy, n)
    for i in range(n):
        s.box(i, 1, 1, cx - 2, cy - 2, EDGE[i], FILL[i])
        glyph(s, i, INK[i])
    s.save(name)


def magnifier(s, i, c):
    cx, cy = s.cx // 2 - 1, s.cy // 2 - 1
    for y in range(-4, 5):
        for x in range(-4, 5):
            if 9 <= x * x + y * y <= 16:
                s.put(i, cx + x, cy + y, c)
    for k in range(3, 6):
        s.put(i, cx + k, cy + k, c)
        s.put(i, cx + k + 1, cy + k, c)


def plus(s, i, c):
    cx, cy = s.cx // 2, s.cy // 2
    for k in range(-4, 5):
        s.put(i, cx + k, cy, c)
        s.put(i, cx, cy + k, c)


def chevrons(s, i, c):
    cx, cy = s.cx // 2, s.cy // 2
    for r in range(3):
        s.put(i, cx - 2 + r, cy - 4 + r, c)
        s.put(i, cx - 2 + r, cy + 4 - r, c)
        s.put(i, cx - 2 + r, cy + r, c)
        s.put(i, cx - 2 + r, cy - r, c)


def arrow(direction):
    def draw(s, i, c):
        cx, cy = s.cx // 2, s.cy // 2
        for r in range(4):
            for y in range(-3 + r, 4 - r):
                s.put(i, cx + (r if direction > 0 else -r) - direction, cy + y, c)
    return draw


def key(s, i, c):
    for y in range(7, 13):
        for x in range(5, 11):
            if (x - 8) ** 2 + (y - 10) ** 2 <= 9:
                s.put(i, x, y, c)
    for x in range(11, 19):
        s.put(i, x, 10, c)
    s.put(i, 16, 11, c)
    s.put(i, 18, 11, c)


def lock(s, i, c):
    s.box(i, 7, 10, 16, 17, c, c)
    for y in range(5, 10):
        s.put(i, 9, y, c)
        s.put(i, 14, y, c)
    for x in range(9, 15):
        s.put(i, x, 5, c)


def palette(s, i, c):
    colours = [(220, 60, 60), (60, 160, 60), (60, 90, 220), (230, 200, 40)]
    for k, col in enumerate(colours):
        s.box(i, 5 + (k % 2) * 7, 4 + (k // 2) * 7, 10 + (k % 2) * 7, 9 + (k // 2) * 7, c, col if i != 3 else c)


def camera(s, i, c):
    s.box(i, 5, 7, 18, 16, c, FILL[i])
    for y in range(-2, 3):
        for x in range(-2, 3):
            if x * x + y * y <= 5:
                s.put(i, 12 + x, 11 + y, c)
    s.box(i, 9, 5, 13, 7, c, c)


def printer(s, i, c):
    s.box(i, 8, 4, 15, 8, c, (255, 255, 255))
    s.box(i, 5, 8, 18, 14, c, FILL[i])
    s.box(i, 8, 13, 15, 18, c, (255, 255, 255))


def gear(s, i, c):
    for y in range(-6, 7):
        for x in range(-6, 7):
            d = x * x + y * y
            if 9 <= d <= 20 or (20 < d <= 36 and (x == 0 or y == 0 or abs(x) == abs(y))):
                s.put(i, 12 + x, 11 + y, c)


def no_glyph(s, i, c):
    pass


def faces(name, cx, cy, top, bottom):
    """A screen-button face: a vertical gradient, darker for hover and pressed."""
    s = Strip(cx, cy, 4)
    shade = [1.0, 0.55, 0.4, 0.8]
    for i in range(4):
        for y in range(cy):
            t = y / max(1, cy - 1)
            col = tuple(int((top[k] * (1 - t) + bottom[k] * t) * shade[i]) for k in range(3))
            for x in range(cx):
                edge = x in (0, cx - 1) or y in (0, cy - 1)
                s.put(i, x, y, tuple(max(0, v - 60) for v in col) if edge else col)
    s.save(name)


button("toolbar_868.bmp", 21, 20, magnifier)
button("toolbar_921.bmp", 18, 20, plus)
button("toolbar_701.bmp", 11, 23, chevrons)
button("toolbar_702.bmp", 9, 23, arrow(-1))
button("toolbar_703.bmp", 9, 23, arrow(1))
button("toolbar_745.bmp", 24, 22, key)
button("toolbar_744.bmp", 24, 22, lock)
button("toolbar_927.bmp", 24, 22, palette)
button("toolbar_1021.bmp", 24, 22, camera)
button("toolbar_1022.bmp", 24, 22, printer)
button("toolbar_869.bmp", 24, 22, gear)
for n in range(6):
    def digit(s, i, c, n=n):
        # n + 1 small dots in the tab.
        for k in range(n + 1):
            s.put(i, 3 + (k % 3) * 4, 3 + (k // 3) * 4, c)
            s.put(i, 4 + (k % 3) * 4, 3 + (k // 3) * 4, c)
    button("toolbar_%d.bmp" % (944 + n), 15, 11, digit, 5)

themes = {
    # one row, two rows: top and bottom colours of the gradient
    0: ((234, 234, 236), (190, 192, 198)),
    1: ((200, 214, 236), (140, 166, 206)),
    2: ((246, 244, 230), (214, 210, 186)),
    3: ((120, 120, 126), (60, 60, 66)),
}
for one, two, theme in ((934, 935, 0), (930, 931, 1), (928, 929, 2), (932, 933, 3)):
    faces("toolbar_%d.bmp" % one, 58, 20, *themes[theme])
    faces("toolbar_%d.bmp" % two, 35, 33, *themes[theme])
