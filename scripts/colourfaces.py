#!/usr/bin/env python3
"""Draws the classic colour palette's four button faces (20 x 20, 24-bit):
cr_fore a letter A, cr_frame a hollow square, cr_back a filled square and
cr_mngr a small grid of cells. The colour strip under each comes from the
button list itself.

Usage: python3 scripts/colourfaces.py   (run from the checkout)
"""
import struct

SIZE = 20
FACE, INK = (192, 192, 192), (0, 0, 0)


def bmp(path, pix):
    row = (SIZE * 3 + 3) & ~3
    data = b''
    for y in range(SIZE - 1, -1, -1):
        data += b''.join(struct.pack('<BBB', *pix[y][x][::-1]) for x in range(SIZE)) + b'\0' * (row - SIZE * 3)
    hdr = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(hdr + info + data)


def blank():
    return [[FACE] * SIZE for _ in range(SIZE)]


def fore():
    p = blank()
    for y in range(3, 15):
        half = (y - 3) // 2
        p[y][9 - half] = p[y][10 + half] = INK
    for x in range(7, 13):
        p[10][x] = INK
    return p


def frame():
    p = blank()
    for i in range(4, 15):
        p[4][i] = p[14][i] = p[i][4] = p[i][14] = INK
        p[5][i] = p[13][i] = p[i][5] = p[i][13] = INK
    return p


def back():
    p = blank()
    for y in range(4, 15):
        for x in range(4, 15):
            p[y][x] = (96, 96, 96) if (x + y) % 2 else INK
    return p


def mngr():
    p = blank()
    colours = [(255, 0, 0), (0, 160, 0), (0, 0, 255), (255, 255, 0)]
    for k in range(4):
        cx, cy = 3 + (k % 2) * 7, 2 + (k // 2) * 7
        for y in range(cy, cy + 6):
            for x in range(cx, cx + 6):
                p[y][x] = colours[k] if cx < x < cx + 5 and cy < y < cy + 5 else INK
    return p


for name, draw in (('cr_fore', fore), ('cr_frame', frame), ('cr_back', back), ('cr_mngr', mngr)):
    bmp('resources/bitmaps/colour/%s.bmp' % name, draw())
