#!/usr/bin/env python3
"""Draws the sign-in dialog's bitmaps of the launcher's resource library as PNG files.

Run by hand from this folder when the pictures change; the PNG files are kept beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "termres", "bitmaps"))
from pngwrite import png  # noqa: E402
from make_caption_bitmaps import LOGO_NAME, emblem_coverage, scaled_coverage, word_coverage  # noqa: E402

MASK = (212, 208, 200)  # transparent colour of button strips
WHITE = (255, 255, 255)
FRAME = (53, 92, 137)
W, H = 610, 284


def canvas(w, h, colour):
    return [[colour for _ in range(w)] for _ in range(h)]


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def rect(c, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(c), y1)):
        for x in range(max(0, x0), min(len(c[0]), x1)):
            c[y][x] = colour


def disc(c, cx, cy, r, colour):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            if 0 <= y < len(c) and 0 <= x < len(c[0]) and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                c[y][x] = colour


def line(c, x0, y0, x1, y1, colour, width=1):
    n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for i in range(n + 1):
        t = i / n
        x = x0 + (x1 - x0) * t
        y = y0 + (y1 - y0) * t
        for dy in range(width):
            for dx in range(width):
                px, py = int(round(x)) + dx - width // 2, int(round(y)) + dy - width // 2
                if 0 <= py < len(c) and 0 <= px < len(c[0]):
                    c[py][px] = colour


def stamp(c, cov, ox, oy, colour):
    """Lays coverage cov in colour onto c at (ox, oy), blending partly covered pixels."""
    for y, row in enumerate(cov):
        for x, v in enumerate(row):
            if v > 0 and 0 <= oy + y < len(c) and 0 <= ox + x < len(c[0]):
                c[oy + y][ox + x] = mix(c[oy + y][ox + x], colour, v)


# The outline of the region resource IDR_RGN1 (left, top, right, bottom); the picture
# leaves the pixels outside it in the frame colour.
REGION = [(5, 0, 605, 1), (3, 1, 607, 2), (2, 2, 608, 3), (1, 3, 609, 5), (0, 5, 610, 279),
          (1, 279, 609, 281), (2, 281, 608, 282), (4, 282, 606, 284)]


def inside(x, y):
    return any(l <= x < r and t <= y < b for l, t, r, b in REGION)


def background():
    c = canvas(W, H, WHITE)
    # Left panel: a deep blue gradient with a small price chart.
    for y in range(H):
        for x in range(250):
            c[y][x] = mix((12, 52, 112), (28, 100, 168), (y / H) * 0.7 + (x / 250) * 0.3)
    for x in range(250):
        for y in range(200, H):
            c[y][x] = mix(c[y][x], (8, 36, 82), (y - 200) / 84.0)
    # Grid lines of the chart.
    for gy in range(70, 200, 26):
        for x in range(24, 226, 2):
            c[gy][x] = mix(c[gy][x], WHITE, 0.18)
    # Candles.
    prices = [150, 142, 147, 135, 138, 126, 131, 118, 122, 108, 112, 98, 104, 90]
    for i, p in enumerate(prices[:-1]):
        q = prices[i + 1]
        x = 30 + i * 15
        top, bottom = min(p, q), max(p, q)
        up = q < p
        body = (236, 96, 84) if up else (96, 206, 150)
        line(c, x + 4, top - 8, x + 4, bottom + 8, mix(body, WHITE, 0.3))
        rect(c, x, top, x + 9, bottom + 1, body)
    # The trend line over the candles.
    pts = [(30 + i * 15 + 4, p - 14) for i, p in enumerate(prices)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        line(c, x0, y0, x1, y1, (255, 214, 102), 2)
    disc(c, pts[-1][0], pts[-1][1], 3.5, (255, 236, 170))
    # The program's logo: its mark and name, centred over the left panel.
    mark = emblem_coverage(2)
    word = scaled_coverage(word_coverage(LOGO_NAME), 2, 0.38)
    span = len(mark[0]) + 10 + len(word[0])
    x0, y0 = (250 - span) // 2, 16
    stamp(c, mark, x0, y0, WHITE)
    stamp(c, word, x0 + len(mark[0]) + 10, y0 + (len(mark) - len(word)) // 2, WHITE)
    # Right panel: a pale head band and a grey foot band under the status line.
    for y in range(0, 44):
        for x in range(250, W):
            c[y][x] = mix((214, 228, 246), WHITE, y / 44.0)
    line(c, 262, 43, 598, 43, (200, 214, 232))
    for y in range(240, H):
        for x in range(0, W):
            c[y][x] = mix((232, 238, 246), (214, 224, 238), (y - 240) / 44.0)
    line(c, 0, 240, W - 1, 240, (190, 204, 224))
    # The frame along the outline; outside pixels are never shown.
    for y in range(H):
        for x in range(W):
            if not inside(x, y):
                c[y][x] = FRAME
            elif not (inside(x - 1, y) and inside(x + 1, y) and inside(x, y - 1) and inside(x, y + 1)):
                c[y][x] = FRAME
    return c


# Label pictures (24 x 20, on white): one glyph each.
def label(kind):
    c = canvas(24, 20, WHITE)
    ink = (40, 86, 150)
    light = (120, 160, 210)
    if kind == "broker":  # a building
        rect(c, 5, 5, 19, 19, ink)
        line(c, 4, 5, 12, 1, ink)
        line(c, 12, 1, 20, 5, ink)
        for wx in (7, 11, 15):
            for wy in (8, 12):
                rect(c, wx, wy, wx + 2, wy + 2, WHITE)
        rect(c, 11, 15, 13, 19, WHITE)
    elif kind == "zone":  # a map pin
        disc(c, 12, 7, 5.5, ink)
        for y in range(11, 19):
            half = (19 - y) * 0.45
            for x in range(24):
                if abs(x - 12) <= half:
                    c[y][x] = ink
        disc(c, 12, 7, 2.2, WHITE)
    elif kind == "user":  # a person
        disc(c, 12, 6, 4, ink)
        for y in range(11, 19):
            half = 3 + (y - 11) * 0.75
            for x in range(24):
                if abs(x - 12) <= half:
                    c[y][x] = ink
    elif kind == "password":  # a padlock
        for y in range(2, 10):
            for x in range(6, 18):
                d = math.hypot(x - 11.5, y - 8)
                if 3.5 <= d <= 5.5 and y <= 9:
                    c[y][x] = ink
        rect(c, 5, 9, 19, 19, ink)
        disc(c, 12, 13, 1.6, WHITE)
        rect(c, 11, 13, 13, 17, WHITE)
    elif kind == "files":  # a stack of pages
        for k in range(3):
            x0, y0 = 4 + k * 3, 2 + k * 3
            rect(c, x0, y0, x0 + 11, y0 + 12, ink if k == 2 else light)
            if k < 2:
                rect(c, x0 + 1, y0 + 1, x0 + 10, y0 + 11, WHITE)
    elif kind == "download":  # a page with a down arrow
        rect(c, 5, 1, 17, 19, light)
        rect(c, 6, 2, 16, 18, WHITE)
        rect(c, 10, 4, 12, 12, ink)
        for k in range(5):
            line(c, 11 - k, 12 - k, 11 + k, 12 - k, ink)
        rect(c, 7, 16, 15, 17, ink)
    elif kind == "name":  # a page with text lines
        rect(c, 5, 1, 17, 19, ink)
        rect(c, 6, 2, 16, 18, WHITE)
        for ly in (5, 8, 11, 14):
            rect(c, 8, ly, 15 if ly != 14 else 12, ly + 1, ink)
    elif kind == "size":  # growing bars
        for k, hgt in enumerate((5, 9, 13, 17)):
            rect(c, 3 + k * 5, 19 - hgt, 6 + k * 5, 19, ink if k == 3 else light)
    return c


# Button strips: pressed, hover, normal; 20 x 20 cells on the mask colour.
def strip(kind):
    c = canvas(60, 20, MASK)
    base = {"ok": (40, 150, 70), "cancel": (200, 60, 50), "idle": (70, 96, 130), "stop": (200, 60, 50),
            "home": (40, 96, 170), "cfmmc": (170, 110, 30)}[kind]
    shades = [mix(base, (0, 0, 0), 0.3), mix(base, WHITE, 0.25), base]
    for i, ink in enumerate(shades):
        ox = 20 * i
        d = 1 if i == 0 else 0

        def put(x, y, colour=ink):
            if 0 <= x < 20 and 0 <= y + d < 20:
                c[y + d][ox + x + d if x + d < 20 else ox + x] = colour

        if kind == "ok":
            for k in range(6):
                for w in range(3):
                    put(3 + k, 9 + k + w - 1)
            for k in range(10):
                for w in range(3):
                    put(8 + k, 14 - k + w - 1 - 1)
        elif kind in ("cancel", "idle"):
            for k in range(12):
                for w in range(2):
                    put(4 + k + w, 4 + k)
                    put(15 - k + w, 4 + k)
        elif kind == "stop":
            for y in range(4, 16):
                for x in range(4, 16):
                    put(x, y)
        elif kind == "home":
            for y in range(3, 10):
                half = y - 3
                for x in range(20):
                    if abs(x - 9.5) <= half + 0.5:
                        put(x, y)
            for y in range(10, 17):
                for x in range(5, 15):
                    if not (8 <= x <= 11 and y >= 12):
                        put(x, y)
        elif kind == "cfmmc":  # a shield
            for y in range(2, 18):
                half = 7 if y < 10 else max(0, 7 - (y - 10))
                for x in range(20):
                    if abs(x - 9.5) <= half:
                        put(x, y)
            for k in range(4):
                put(6 + k, 9 + k, WHITE)
            for k in range(6):
                put(9 + k, 12 - k, WHITE)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    png(os.path.join(here, "signin_160.png"), background())
    labels = {4729: "broker", 4730: "zone", 4703: "user", 4704: "password", 4706: "files", 4708: "download",
              4709: "name", 4715: "size"}
    for rid, kind in labels.items():
        png(os.path.join(here, "signin_%d.png" % rid), label(kind))
    strips = {4687: "ok", 4688: "cancel", 4690: "idle", 4691: "stop", 4693: "cfmmc", 4694: "home"}
    for rid, kind in strips.items():
        png(os.path.join(here, "signin_%d.png" % rid), strip(kind))


if __name__ == "__main__":
    main()
