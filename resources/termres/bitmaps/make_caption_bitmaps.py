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


def logo(w, h, count, glyph):
    img = canvas(w * count, h, KEY)
    for i in range(count):
        colour = glyph if i == 0 else mix(glyph, (128, 128, 128), 0.5)
        cx, cy, r = w * i + h // 2 + 1, h // 2, h // 2 - 3
        for y in range(h):
            for x in range(w * i, w * i + h):
                if abs(x - cx) + abs(y - cy) <= r:
                    img[y][x] = colour
        # A few stripes after the mark on the large logo.
        if w > 40:
            for k in range(5):
                x0 = w * i + h + 6 + k * 24
                for x in range(x0, x0 + 18):
                    for y in range(cy - 2, cy + 2):
                        if x < w * (i + 1):
                            img[y][x] = colour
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
            b + 6: logo(150, 21, 2, glyph),
            b + 7: background(8, 21, at, ab), b + 8: background(8, 21, it, ib),
            b + 9: logo(19, 18, 2, glyph),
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
