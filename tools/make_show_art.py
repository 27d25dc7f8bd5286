#!/usr/bin/env python3
"""Draws the slide show's strip buttons: prevpage_l and nextpage_l
(38 x 38, a dark triangle), close (32 x 32, a red cross) and tool
(32 x 32, three bars). Run from the source root."""
import struct

GREY = (192, 192, 192)
DARK = (32, 32, 96)
RED = (200, 0, 0)
WHITE = (255, 255, 255)
SHADOW = (96, 96, 96)


def face(size):
    img = [[GREY] * size for _ in range(size)]
    for i in range(size):
        img[0][i] = img[i][0] = WHITE
        img[size - 1][i] = img[i][size - 1] = SHADOW
    return img


def triangle(size, right):
    img = face(size)
    m = size // 2
    for y in range(8, size - 8):
        half = m - 8 - abs(y - m)
        for d in range(max(0, half) * 2 + 1):
            x = (12 + d // 2) if right else (size - 13 - d // 2)
            if 0 < x < size - 1 and d <= half * 2:
                img[y][x] = DARK
    return img


def cross(size):
    img = face(size)
    for i in range(8, size - 8):
        for t in (-1, 0, 1):
            if 0 < i + t < size - 1:
                img[i][i + t] = RED
                img[i][size - 1 - i - t] = RED
    return img


def bars(size):
    img = face(size)
    for y0 in (9, 15, 21):
        for y in (y0, y0 + 1):
            for x in range(8, size - 8):
                img[y][x] = DARK
    return img


def bmp(img, path):
    h = len(img)
    w = len(img[0])
    stride = (w * 3 + 3) & ~3
    rows = b''
    for row in reversed(img):
        line = b''.join(bytes((b, g, r)) for (r, g, b) in row)
        rows += line + b'\0' * (stride - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    with open(path, 'wb') as f:
        f.write(head + info + rows)


bmp(triangle(38, False), 'resources/bitmaps/prevpage_l.bmp')
bmp(triangle(38, True), 'resources/bitmaps/nextpage_l.bmp')
bmp(cross(32), 'resources/bitmaps/close.bmp')
bmp(bars(32), 'resources/bitmaps/tool.bmp')
