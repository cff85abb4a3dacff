#!/usr/bin/env python3
"""Draws the log-out dialog's pictures: the button strips 776 (OK) and 773 (Cancel) of
three 53 x 22 images (pressed, hover, normal) as PNG, and the 255 x 221 backgrounds
LogOutCha.bmp and LogOutKor.bmp as 24-bit BMP.

Run by hand from this folder when the pictures change. Text is drawn with cairo (through
ctypes) in the installed fonts; the backgrounds go to the program folder's
SysFiles/Default/Image of the delivered files.
"""
import ctypes
import os
import struct

from pngwrite import png

cairo = ctypes.CDLL("libcairo.so.2")
cairo.cairo_image_surface_create.restype = ctypes.c_void_p
cairo.cairo_create.restype = ctypes.c_void_p
cairo.cairo_create.argtypes = [ctypes.c_void_p]
cairo.cairo_image_surface_get_data.restype = ctypes.POINTER(ctypes.c_ubyte)
cairo.cairo_image_surface_get_data.argtypes = [ctypes.c_void_p]
cairo.cairo_image_surface_get_stride.argtypes = [ctypes.c_void_p]
cairo.cairo_surface_flush.argtypes = [ctypes.c_void_p]
cairo.cairo_surface_destroy.argtypes = [ctypes.c_void_p]
cairo.cairo_destroy.argtypes = [ctypes.c_void_p]
for name in ("cairo_set_source_rgb",):
    getattr(cairo, name).argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_double, ctypes.c_double]
cairo.cairo_select_font_face.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_int]
cairo.cairo_set_font_size.argtypes = [ctypes.c_void_p, ctypes.c_double]
cairo.cairo_move_to.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_double]
cairo.cairo_show_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p]


class TextExtents(ctypes.Structure):
    _fields_ = [(n, ctypes.c_double) for n in ("x_bearing", "y_bearing", "width", "height", "x_advance", "y_advance")]


cairo.cairo_text_extents.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(TextExtents)]

KEY = (212, 208, 200)
CELL_W, CELL_H = 53, 22


def text_mask(w, h, items):
    """Coverage (0-255) of texts drawn on a w x h area: items of (text, x, y, size, face,
    bold, centred); y is the baseline, x the left edge or, when centred, the middle."""
    surface = cairo.cairo_image_surface_create(0, w, h)  # ARGB32
    cr = cairo.cairo_create(surface)
    cairo.cairo_set_source_rgb(cr, 1.0, 1.0, 1.0)
    for text, x, y, size, face, bold, centred in items:
        cairo.cairo_select_font_face(cr, face.encode(), 0, 1 if bold else 0)
        cairo.cairo_set_font_size(cr, size)
        t = text.encode("utf-8")
        if centred:
            ext = TextExtents()
            cairo.cairo_text_extents(cr, t, ctypes.byref(ext))
            x = x - ext.x_advance / 2
        cairo.cairo_move_to(cr, x, y)
        cairo.cairo_show_text(cr, t)
    cairo.cairo_surface_flush(surface)
    data = cairo.cairo_image_surface_get_data(surface)
    stride = cairo.cairo_image_surface_get_stride(surface)
    mask = [[data[y * stride + x * 4 + 3] for x in range(w)] for y in range(h)]
    cairo.cairo_destroy(cr)
    cairo.cairo_surface_destroy(surface)
    return mask


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def paint_text(img, mask, colour, dx=0, dy=0):
    for y, row in enumerate(mask):
        for x, a in enumerate(row):
            if a and 0 <= y + dy < len(img) and 0 <= x + dx < len(img[0]):
                img[y + dy][x + dx] = mix(img[y + dy][x + dx], colour, a / 255.0)


def button_strip(label, top, bottom, face="WenQuanYi Micro Hei"):
    """Pressed, hover, normal: a rounded face with a vertical gradient and the label."""
    strip = [[KEY for _ in range(CELL_W * 3)] for _ in range(CELL_H)]
    mask = text_mask(CELL_W, CELL_H, [(label, CELL_W / 2, 15.5, 12, face, True, True)])
    for cell, (t, b, shift) in enumerate([(mix(top, (0, 0, 0), 0.2), mix(bottom, (0, 0, 0), 0.2), 1),
                                         (mix(top, (255, 255, 255), 0.3), mix(bottom, (255, 255, 255), 0.2), 0),
                                         (top, bottom, 0)]):
        img = [[KEY for _ in range(CELL_W)] for _ in range(CELL_H)]
        for y in range(CELL_H):
            for x in range(CELL_W):
                corner = (x in (0, CELL_W - 1)) and (y in (0, CELL_H - 1))
                if corner:
                    continue
                edge = x in (0, CELL_W - 1) or y in (0, CELL_H - 1)
                img[y][x] = mix(b, (0, 0, 0), 0.35) if edge else mix(t, b, y / (CELL_H - 1))
        paint_text(img, mask, (255, 255, 255), shift, shift)
        for y in range(CELL_H):
            strip[y][cell * CELL_W:(cell + 1) * CELL_W] = img[y]
    return strip


def background(title, labels, face):
    w, h = 255, 221
    img = [[(0, 0, 0)] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if y < 34:
                img[y][x] = mix((52, 92, 150), (28, 56, 104), y / 33)
            else:
                img[y][x] = mix((246, 248, 252), (214, 224, 238), (y - 34) / (h - 35))
    # Outline and the panel that holds the three lines.
    for x in range(w):
        img[0][x] = img[h - 1][x] = (20, 40, 80)
    for y in range(h):
        img[y][0] = img[y][w - 1] = (20, 40, 80)
    for y in range(90, 156):
        for x in range(16, 240):
            border = y in (90, 155) or x in (16, 239)
            img[y][x] = (150, 168, 196) if border else (255, 255, 255)
    items = [(title, w / 2, 23, 14, face, True, True)]
    for i, text in enumerate(labels):
        items.append((text, 26, 109 + 20 * i, 12, face, False, False))
    mask = text_mask(w, h, items[:1])
    paint_text(img, mask, (255, 255, 255))
    mask = text_mask(w, h, items[1:])
    paint_text(img, mask, (40, 52, 72))
    return img


def write_bmp(path, img):
    h, w = len(img), len(img[0])
    pad = (4 - (w * 3) % 4) % 4
    rows = b"".join(bytes(c for px in row for c in (px[2], px[1], px[0])) + b"\0" * pad for row in reversed(img))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(head + info + rows)
    os.replace(tmp, path)


if __name__ == "__main__":
    png("logout_776.png", button_strip("确定", (92, 140, 210), (40, 86, 160)))
    png("logout_773.png", button_strip("取消", (150, 156, 168), (98, 104, 118)))
    out = os.path.join("..", "..", "..", "install", "SysFiles", "Default", "Image")
    if not os.path.isdir(out):
        out = "."
    write_bmp(os.path.join(out, "LogOutCha.bmp"),
              background("退出系统", ["登录时间 :", "退出时间 :", "使用时间 :"], "WenQuanYi Micro Hei"))
    write_bmp(os.path.join(out, "LogOutKor.bmp"),
              background("로그아웃", ["접속 시간 :", "종료 시간 :", "사용 시간 :"], "NanumGothic"))
