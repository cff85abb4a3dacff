#!/usr/bin/env python3
"""Draws the chart toolbar's button strips as 24-bit BMPs on the mask colour RGB(51, 255, 0):
three images each (normal, hover, pressed), 24 pixels high, 24 wide unless noted: the
short-cut bar toggles 861/862 and the price-grid toggles 959/960 (10 wide), the period
buttons with their marked forms, the function buttons, the display menu 750 (35 wide) and
the apply-properties pair 916/917 (37 wide).

Run by hand from this folder when a picture changes.
"""
import struct

MASK = (51, 255, 0)

EDGE = [(120, 128, 140), (40, 90, 170), (20, 50, 110)]
FILL = [(236, 238, 242), (212, 228, 250), (176, 200, 238)]
MARK = [(255, 222, 160), (255, 210, 130), (240, 190, 100)]
INK = [(40, 48, 60), (20, 60, 140), (10, 30, 90)]

# 3 x 5 letters, rows top to bottom.
FONT = {
    "A": ["010", "101", "111", "101", "101"], "C": ["011", "100", "100", "100", "011"],
    "D": ["110", "101", "101", "101", "110"], "E": ["111", "100", "110", "100", "111"],
    "F": ["111", "100", "110", "100", "100"], "G": ["011", "100", "101", "101", "011"],
    "I": ["111", "010", "010", "010", "111"], "K": ["101", "110", "100", "110", "101"],
    "L": ["100", "100", "100", "100", "111"], "M": ["101", "111", "111", "101", "101"],
    "N": ["101", "111", "111", "111", "101"], "O": ["010", "101", "101", "101", "010"],
    "P": ["110", "101", "110", "100", "100"], "R": ["110", "101", "110", "101", "101"],
    "S": ["011", "100", "010", "001", "110"], "T": ["111", "010", "010", "010", "010"],
    "V": ["101", "101", "101", "101", "010"], "W": ["101", "101", "111", "111", "101"],
    "Y": ["101", "101", "010", "010", "010"], "+": ["000", "010", "111", "010", "000"],
    "<": ["001", "010", "100", "010", "001"], ">": ["100", "010", "001", "010", "100"],
    "^": ["000", "010", "101", "000", "000"], "v": ["000", "000", "101", "010", "000"],
}


class Strip:
    """n images of cx by cy side by side, starting as the mask colour."""

    def __init__(self, cx, cy, n):
        self.cx, self.cy, self.n = cx, cy, n
        self.rows = [[MASK] * (cx * n) for _ in range(cy)]

    def put(self, i, x, y, c):
        if 0 <= x < self.cx and 0 <= y < self.cy:
            self.rows[y][i * self.cx + x] = c

    def box(self, i, x0, y0, x1, y1, edge, fill):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(i, x, y, edge if y in (y0, y1) or x in (x0, x1) else fill)

    def save(self, name):
        w = self.cx * self.n
        stride = (w * 3 + 3) & ~3
        pixels = b"".join(bytes(v for r, g, b in row for v in (b, g, r)) + b"\0" * (stride - w * 3)
                          for row in reversed(self.rows))
        head = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, w, self.cy, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        with open(name, "wb") as f:
            f.write(head + info + pixels)


def text(label, scale=1):
    def draw(s, i, c):
        w = len(label) * 4 * scale - scale
        x0 = (s.cx - w) // 2
        y0 = (s.cy - 5 * scale) // 2
        for k, ch in enumerate(label):
            for y, row in enumerate(FONT[ch]):
                for x, bit in enumerate(row):
                    if bit == "1":
                        for dy in range(scale):
                            for dx in range(scale):
                                s.put(i, x0 + k * 4 * scale + x * scale + dx, y0 + y * scale + dy, c)
    return draw


def zigzag(s, i, c):
    pts = [(4, 16), (9, 9), (13, 13), (19, 6)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        n = max(abs(x1 - x0), abs(y1 - y0))
        for t in range(n + 1):
            s.put(i, x0 + (x1 - x0) * t // n, y0 + (y1 - y0) * t // n, c)


def table(s, i, c):
    for y in (6, 10, 14, 18):
        for x in range(5, 19):
            s.put(i, x, y, c)
    for x in (5, 12, 18):
        for y in range(6, 19):
            s.put(i, x, y, c)


def split(s, i, c):
    for x0 in (5, 13):
        for y in range(6, 18):
            for x in range(x0, x0 + 6):
                if y in (6, 17) or x in (x0, x0 + 5):
                    s.put(i, x, y, c)


def button(name, cx, glyph, fill=FILL):
    s = Strip(cx, 24, 3)
    for i in range(3):
        s.box(i, 0, 1, cx - 1, 22, EDGE[i], fill[i])
        glyph(s, i, INK[i])
    s.save(name)


if __name__ == "__main__":
    button("chartbar_861.bmp", 10, text("<"))
    button("chartbar_862.bmp", 10, text(">"))
    button("chartbar_959.bmp", 10, text("^"))
    button("chartbar_960.bmp", 10, text("v"))
    button("chartbar_752.bmp", 24, text("+", 2))
    for normal, marked, label in ((9246, 803, "D"), (727, 801, "W"), (725, 802, "M"), (9244, 799, "N"), (726, 800, "T")):
        button("chartbar_%d.bmp" % normal, 24, text(label, 2))
        button("chartbar_%d.bmp" % marked, 24, text(label, 2), MARK)
    button("chartbar_9245.bmp", 24, zigzag)
    button("chartbar_763.bmp", 24, text("S", 2))
    button("chartbar_762.bmp", 24, text("P", 2))
    button("chartbar_742.bmp", 24, text("ST"))
    button("chartbar_753.bmp", 24, table)
    button("chartbar_754.bmp", 24, text("PF"))
    button("chartbar_761.bmp", 24, text("OP"))
    button("chartbar_759.bmp", 24, text("PT"))
    button("chartbar_750.bmp", 35, text("VIEWv"))
    button("chartbar_743.bmp", 24, text("NEW"))
    button("chartbar_757.bmp", 24, split)
    button("chartbar_758.bmp", 24, text("SV"))
    button("chartbar_760.bmp", 24, text("LD"))
    button("chartbar_850.bmp", 24, text("RS"))
    button("chartbar_916.bmp", 37, text("APPLY"))
    button("chartbar_917.bmp", 37, text("APPLY"), MARK)
    button("chartbar_746.bmp", 24, text("CFG"))
