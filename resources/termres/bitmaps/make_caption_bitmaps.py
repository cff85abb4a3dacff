#!/usr/bin/env python3
"""Draws the caption-bar and clock bitmaps of the terminal's resource library as PNG files.

Run by hand from this folder when the pictures change; the PNG files are kept beside it.
"""
from pngwrite import png

KEY = (51, 255, 0)      # transparent colour of caption images
CLOCK_KEY = (255, 0, 0)  # transparent colour of clock images


def canvas(w, h, colour):
    return [[colour for _ in range(w)] for _ in range(h)]


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


# Bar colours per skin: (top, bottom) active, (top, bottom) inactive, glyph colour.
SKINS = [
    ((214, 216, 220), (168, 171, 176), (196, 197, 200), (176, 177, 180), (60, 62, 66)),
    ((74, 112, 168), (22, 52, 98), (120, 134, 156), (90, 102, 122), (240, 244, 250)),
    ((150, 132, 108), (84, 70, 56), (150, 144, 136), (118, 112, 106), (246, 240, 232)),
    ((104, 104, 108), (46, 46, 50), (126, 126, 130), (96, 96, 100), (236, 236, 236)),
]


def background(w, h, top, bottom):
    c = canvas(w, h, top)
    for y in range(h):
        for x in range(w):
            c[y][x] = mix(top, bottom, y / max(1, h - 1))
    return c


def box_strip(kind, glyph):
    """Four 16 x 14 images: normal, hot, pressed, disabled."""
    strip = canvas(64, 14, KEY)
    faces = [None, (255, 255, 255), (0, 0, 0), None]
    for i in range(4):
        ox = 16 * i
        colour = glyph if i != 3 else mix(glyph, (128, 128, 128), 0.6)
        if faces[i] is not None:
            for y in range(1, 13):
                for x in range(1, 15):
                    strip[y][ox + x] = mix(faces[i], KEY, 0.0) if i == 1 else (90, 90, 96)
        dy = 1 if i == 2 else 0

        def put(x, y):
            if 0 <= x < 16 and 0 <= y + dy < 14:
                strip[y + dy][ox + x] = colour

        if kind == "close":
            for d in range(8):
                put(4 + d, 3 + d)
                put(5 + d, 3 + d)
                put(11 - d, 3 + d)
                put(12 - d, 3 + d)
        elif kind == "max":
            for x in range(4, 13):
                put(x, 3)
                put(x, 4)
                put(x, 11)
            for y in range(3, 12):
                put(4, y)
                put(12, y)
        elif kind == "min":
            for x in range(4, 12):
                put(x, 10)
                put(x, 11)
        else:  # restore
            for x in range(6, 13):
                put(x, 2)
            for y in range(2, 8):
                put(12, y)
            for x in range(3, 10):
                put(x, 5)
                put(x, 6)
                put(x, 12)
            for y in range(5, 13):
                put(3, y)
                put(9, y)
    return strip


# Bold pixel font of the logotype, 12 rows from cap top to baseline. "#" is full ink,
# "+" and "-" are the two in-between shades that smooth curves and diagonals.
LOGO_SHADES = {"#": 1.0, "+": 0.55, "-": 0.25, " ": 0.0}
LOGO_FONT = {
    "T": ["##########", "##########"] + ["    ##    "] * 10,
    "i": ["##", "##", "  "] + ["##"] * 9,
    "v": ["", "", "",
          "##      ##",
          "##      ##",
          "+##    ##+",
          " ##    ## ",
          " +##  ##+ ",
          "  ##  ##  ",
          "  +####+  ",
          "   ####   ",
          "   +##+   "],
    "r": ["", "", "",
          "##  +###",
          "## #####",
          "####+  -",
          "###     ",
          "##      ",
          "##      ",
          "##      ",
          "##      ",
          "##      "],
    "a": ["", "", "",
          "-######+ ",
          "      +##",
          "       ##",
          " +#######",
          "+##+   ##",
          "##     ##",
          "##    +##",
          "+##++####",
          " +###+ ##"],
    "d": ["       ##",
          "       ##",
          "       ##",
          " +#### ##",
          "+##++####",
          "##    +##",
          "##     ##",
          "##     ##",
          "##     ##",
          "##    +##",
          "+##++####",
          " +#### ##"],
    "e": ["", "", "",
          " +####+ ",
          "+##  ##+",
          "##    ##",
          "########",
          "##      ",
          "##      ",
          "+##    +",
          " ##+-+##",
          " +####+ "],
}
LOGO_KERN = {"Tr": -3, "Ti": 0, "vT": 0}
LOGO_NAME = "TivTrader"


def word_coverage(text, gap=2):
    """Coverage rows (0..1) of text set in the logotype font, 12 rows high."""
    glyphs = []
    for ch in text:
        rows = LOGO_FONT[ch]
        width = max(len(r) for r in rows)
        glyphs.append((ch, width, [r.ljust(width) for r in rows]))
    total = sum(g[1] for g in glyphs) + gap * (len(glyphs) - 1)
    total += sum(LOGO_KERN.get(a + b, 0) for a, b in zip(text, text[1:]))
    cov = [[0.0] * total for _ in range(12)]
    x = 0
    for i, (ch, width, rows) in enumerate(glyphs):
        for y, row in enumerate(rows):
            for c, mark in enumerate(row):
                v = LOGO_SHADES[mark]
                cov[y][x + c] = max(cov[y][x + c], v)
        if i + 1 < len(text):
            x += width + gap + LOGO_KERN.get(ch + text[i + 1], 0)
    return cov


def scaled_coverage(cov, k, level=0.5, samples=4):
    """Enlarges a coverage map k times with smooth outlines instead of square steps.

    A level under one half thickens the strokes a little."""
    h, w = len(cov), len(cov[0])

    def at(x, y):
        return cov[y][x] if 0 <= x < w and 0 <= y < h else 0.0

    def bilinear(u, v):
        x0, y0 = int(u // 1), int(v // 1)
        fx, fy = u - x0, v - y0
        top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx
        bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx
        return top * (1 - fy) + bottom * fy

    out = [[0.0] * (w * k) for _ in range(h * k)]
    for Y in range(h * k):
        for X in range(w * k):
            hits = 0
            for j in range(samples):
                for i in range(samples):
                    u = (X + (i + 0.5) / samples) / k - 0.5
                    v = (Y + (j + 0.5) / samples) / k - 0.5
                    if bilinear(u, v) >= level:
                        hits += 1
            out[Y][X] = hits / (samples * samples)
    return out


def emblem_coverage(k=1, samples=4):
    """The mark: a rounded square with three rising candles cut out, 19 x 18 at k = 1.

    Returns the coverage of the square's ink; the cut-out candles have none."""
    w, h, radius = 19, 18, 4.0
    # Left column of each 3-wide body, then its wick top, body top, body bottom and wick bottom rows.
    candles = [(3, 9, 10, 14, 16), (8, 5, 7, 12, 14), (13, 2, 3, 9, 11)]

    def ink(x, y):
        if not (0 <= x < w and 0 <= y < h):
            return False
        cx = min(max(x, radius), w - radius)
        cy = min(max(y, radius), h - radius)
        if (x - cx) ** 2 + (y - cy) ** 2 > radius * radius:
            return False
        for left, wick_top, body_top, body_bottom, wick_bottom in candles:
            if left <= x < left + 3 and body_top <= y < body_bottom:
                return False
            if left + 1 <= x < left + 2 and wick_top <= y < wick_bottom:
                return False
        return True

    out = [[0.0] * (w * k) for _ in range(h * k)]
    for Y in range(h * k):
        for X in range(w * k):
            hits = sum(ink((X + (i + 0.5) / samples) / k, (Y + (j + 0.5) / samples) / k)
                       for j in range(samples) for i in range(samples))
            out[Y][X] = hits / (samples * samples)
    return out


def stamp(img, cov, ox, oy, ink, under):
    """Lays coverage cov in colour ink onto img at (ox, oy); under(x, y) is the colour seen there."""
    for y, row in enumerate(cov):
        for x, c in enumerate(row):
            if c > 0 and 0 <= oy + y < len(img) and 0 <= ox + x < len(img[0]):
                img[oy + y][ox + x] = mix(under(ox + x, oy + y), ink, c)


def logo(w, h, count, glyph, bars):
    """A strip of count logos, active then inactive; bars(i, y) is the bar colour behind row y."""
    img = canvas(w * count, h, KEY)
    mark = emblem_coverage()
    word = word_coverage(LOGO_NAME) if w > 40 else None
    for i in range(count):
        colour = glyph if i == 0 else mix(glyph, (128, 128, 128), 0.5)

        def under(x, y, i=i):
            seen = img[y][x]
            return bars(i, y) if seen == KEY else seen

        ox = w * i
        stamp(img, mark, ox, (h - len(mark)) // 2, colour, under)
        if word is not None:
            stamp(img, word, ox + len(mark[0]) + 6, 4, colour, under)
    return img


DIGITS = {  # 5 x 9 segments: rows of five
    "0": ["01110", "10001", "10011", "10101", "10101", "11001", "10001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "10000", "10000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010", "00010", "00010"],
    "5": ["11111", "10000", "10000", "11110", "00001", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00010", "00100", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "10001", "01111", "00001", "00001", "00010", "01100"],
    "A": ["01110", "10001", "10001", "10001", "11111", "10001", "10001", "10001", "10001"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001", "10001", "10001"],
    "P": ["11110", "10001", "10001", "10001", "11110", "10000", "10000", "10000", "10000"],
}
CLOCK_INK = (236, 236, 240)


def text_image(w, text):
    img = canvas(w, 14, CLOCK_KEY)
    x = 1
    for ch in text:
        rows = DIGITS[ch]
        for r, row in enumerate(rows):
            for c, bit in enumerate(row):
                if bit == "1" and x + c < w:
                    img[3 + r][x + c] = CLOCK_INK
        x += 6
    return img


def main():
    for s, (at, ab, it, ib, glyph) in enumerate(SKINS):
        b = 9272 + 14 * s
        files = {
            b: box_strip("close", glyph), b + 1: box_strip("max", glyph), b + 2: box_strip("min", glyph),
            b + 3: box_strip("restore", glyph),
            b + 4: background(8, 22, it, ib), b + 5: background(8, 22, at, ab),
            b + 6: logo(150, 21, 2, glyph, lambda i, y: mix(*((at, ab), (it, ib))[i], y / 21)),
            b + 7: background(8, 21, at, ab), b + 8: background(8, 21, it, ib),
            b + 9: logo(19, 18, 2, glyph, lambda i, y: mix(*((at, ab), (it, ib))[i], (y + 1) / 20)),
            b + 10: box_strip("close", glyph), b + 11: box_strip("max", glyph), b + 12: box_strip("min", glyph),
            b + 13: box_strip("restore", glyph),
        }
        for rid, pixels in files.items():
            png("caption_%d.png" % rid, pixels)
    for d in range(10):
        png("clock_%d.png" % (709 + d), text_image(7, str(d)))
    sep = canvas(3, 14, CLOCK_KEY)
    for y in (5, 6, 9, 10):
        sep[y][1] = CLOCK_INK
    png("clock_720.png", sep)
    png("clock_667.png", text_image(60, "AM"))
    png("clock_668.png", text_image(60, "PM"))


if __name__ == "__main__":
    main()
