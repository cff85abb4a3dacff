#!/usr/bin/env python3
"""Writes the ticker's bitmaps: the four picture buttons of the ticker control (three
states side by side, 24 px wide each, 18 px high for one line and 38 px for two), the
strip backgrounds, the list button, the change arrows and the list's rise/fall marks.
Run from this folder; the pictures are plain drawings in the skins' colours."""
import struct

MASK = (51, 255, 0)  # transparent colour of the button and arrow images (0x00FF33)


def write_bmp(name, w, h, pixel):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - w * 3)
        data += line
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(head + info + data)


SKIN_FACE = [(81, 81, 81), (17, 28, 47), (212, 208, 200), (40, 40, 44)]
SKIN_EDGE = [(198, 198, 198), (69, 90, 123), (60, 59, 59), (96, 96, 96)]

# Button columns: settings, notice lit/plain, auto lit/plain, relogin lit/plain.
COLUMNS = [
    ("settings", [9215, 1051, 1065, 1038, 724, 1057, 1069, 1042]),
    ("notice_lit", [771, 1204, 1205, 1206, 772, 1207, 1208, 1209]),
    ("notice", [722, 1052, 1066, 1041, 723, 1058, 1070, 1043]),
    ("auto_lit", [953, 1053, 1067, 1040, 955, 1059, 1071, 1044]),
    ("auto", [952, 1056, 1068, 1039, 954, 1060, 1072, 1045]),
    ("relogin_lit", [1028, 1093, 1098, 1086, 1029, 1090, 1096, 1084]),
    ("relogin", [1024, 1092, 1099, 1087, 1054, 1091, 1097, 1085]),
]
GLYPH = {
    "settings": (230, 230, 230), "notice": (200, 200, 200), "notice_lit": (255, 200, 40),
    "auto": (200, 200, 200), "auto_lit": (80, 220, 90), "relogin": (200, 200, 200),
    "relogin_lit": (255, 90, 60),
}


def button(kind, skin, h):
    face, edge, glyph = SKIN_FACE[skin], SKIN_EDGE[skin], GLYPH[kind]

    def px(x, y):
        state, lx = divmod(x, 24)
        if (lx in (0, 23) and y in (0, h - 1)):
            return MASK
        if lx in (0, 23) or y in (0, h - 1):
            return edge
        shade = [0, 24, -24][state]
        cx, cy = 12, h // 2
        base = kind.split("_")[0]
        inside = False
        if base == "settings":
            inside = abs(lx - cx) + abs(y - cy) <= 5 and not (abs(lx - cx) + abs(y - cy) <= 2)
        elif base == "notice":
            inside = 6 <= lx <= 17 and cy - 4 <= y <= cy + 4 and (y in (cy - 4, cy + 4) or lx in (6, 17) or abs(lx - cx) == abs(y - (cy - 4)))
        elif base == "auto":
            inside = abs(lx - cx) <= 5 - abs(y - cy) // 2 and abs(y - cy) <= 5 and (y == cy + 1 or abs(lx - cx) >= 4 - abs(y - cy) // 2)
        else:
            d = (lx - cx) ** 2 + (y - cy) ** 2
            inside = 12 <= d <= 25 and not (lx > cx and y < cy)
        colour = glyph if inside else face
        return tuple(max(0, min(255, c + shade)) for c in colour)
    return px


def main():
    for kind, ids in COLUMNS:
        for i, bid in enumerate(ids):
            skin, variant = i % 4, i // 4
            h = 38 if variant else 18
            write_bmp("ticker_%d.bmp" % bid, 72, h, button(kind, skin, h))
    # Strip backgrounds 1 x 16, one per skin.
    for skin, bid in enumerate([1195, 1196, 1197, 1198]):
        top = SKIN_FACE[skin]
        write_bmp("ticker_%d.bmp" % bid, 1, 16,
                  lambda x, y, t=top: tuple(max(0, min(255, c + 20 - 2 * y)) for c in t))
    # The list button, three states of 11 x 14: a small down triangle.
    for bid, face in ((9213, (120, 120, 120)), (1222, (70, 70, 70))):
        def lst(x, y, face=face):
            state, lx = divmod(x, 11)
            if 5 <= y <= 8 and abs(lx - 5) <= 8 - y:
                return (255, 255, 255)
            return tuple(min(255, c + 30 * state) for c in face)
        write_bmp("ticker_%d.bmp" % bid, 33, 14, lst)
    # Arrows 10 x 9: limit up, up, down, limit down.
    for bid in (1228, 1229):
        def arrow(x, y):
            n, lx = divmod(x, 10)
            up = n in (0, 1)
            colour = (255, 40, 40) if up else (40, 120, 255)
            yy = y if up else 8 - y
            if n in (0, 3) and yy == 0 and 1 <= lx <= 8:
                return colour
            if 2 <= yy <= 7 and abs(lx - 4.5) <= (yy - 1) * 0.75:
                return colour
            return MASK
        write_bmp("ticker_%d.bmp" % bid, 40, 9, arrow)
    # Rise/fall marks of the symbol list, 9 x 9 on white.
    marks = {9129: ("up", (255, 0, 0)), 9217: ("up", (200, 0, 0)), 9132: ("down", (0, 0, 255)),
             9058: ("down", (0, 0, 160))}
    for bid, (way, colour) in marks.items():
        def mark(x, y, way=way, colour=colour):
            yy = y if way == "up" else 8 - y
            return colour if 1 <= yy <= 7 and abs(x - 4) <= (yy - 1) * 0.7 else (255, 255, 255)
        write_bmp("ticker_%d.bmp" % bid, 9, 9, mark)


if __name__ == "__main__":
    main()
