#!/usr/bin/env python3
"""Draws the placeholder faces of the design program's tool palettes: one
20 x 20 bitmap per face name, a symmetric pattern of cells chosen from the
name on a light face inside a dark frame, and writes resources/tools.rc.
It also draws the drag-out cursors "paste" (an arrow over a small sheet)
and "stop" (a barred ring) as 32 x 32 monochrome cursors.

Usage: python3 scripts/toolfaces.py NAME...   (run from the checkout)
"""
import hashlib
import struct
import sys

SIZE = 20


def bmp(path, pix):
    w = h = SIZE
    row = (w * 3 + 3) & ~3
    data = b''
    for y in range(h - 1, -1, -1):
        r = b''.join(struct.pack('<BBB', *pix[y][x][::-1]) for x in range(w))
        data += r + b'\0' * (row - w * 3)
    hdr = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(hdr + info + data)


def face(name):
    digest = hashlib.sha1(name.encode()).digest()
    ink = (digest[0] % 128, digest[1] % 128, 64 + digest[2] % 128)
    pix = [[(192, 192, 192)] * SIZE for _ in range(SIZE)]
    for i in range(2, SIZE - 2):
        pix[2][i] = pix[SIZE - 3][i] = pix[i][2] = pix[i][SIZE - 3] = (64, 64, 64)
    bits = int.from_bytes(digest[3:7], 'little')
    for cy in range(5):
        for cx in range(3):
            if bits >> (cy * 3 + cx) & 1:
                for dx in (cx, 4 - cx):
                    for y in range(4 + cy * 3, 7 + cy * 3):
                        for x in range(4 + dx * 3 - 1, 7 + dx * 3 - 1):
                            if 3 <= x < SIZE - 3 and 3 <= y < SIZE - 3:
                                pix[y][x] = ink
    return pix


def cursor(path, rows, hotspot):
    """rows: 32 strings of '.' (transparent), '#' (black) and 'o' (white)."""
    xor = b''
    and_ = b''
    for y in range(31, -1, -1):
        xbits = abits = 0
        for x in range(32):
            c = rows[y][x]
            xbits = xbits << 1 | (c == 'o')
            abits = abits << 1 | (c == '.')
        xor += xbits.to_bytes(4, 'big')
        and_ += abits.to_bytes(4, 'big')
    info = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 1, 0, len(xor) + len(and_), 0, 0, 2, 0)
    palette = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    image = info + palette + xor + and_
    head = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', 32, 32, 0, 0, hotspot[0], hotspot[1], len(image), 22)
    with open(path, 'wb') as f:
        f.write(head + entry + image)


def grid():
    return [['.'] * 32 for _ in range(32)]


def arrow(g):
    # A plain arrow with its tip at (0, 0): black outline, white inside.
    for y in range(17):
        for x in range(y + 1):
            if x < 11 or y < 12:
                g[y][x] = '#' if x == 0 or x == y or y == 16 or (y >= 11 and x >= 10) else 'o'


def paste_cursor():
    g = grid()
    arrow(g)
    for y in range(16, 30):
        for x in range(14, 28):
            edge = y in (16, 29) or x in (14, 27)
            g[y][x] = '#' if edge else 'o'
    for y in (20, 23, 26):
        for x in range(17, 25):
            g[y][x] = '#'
    return [''.join(r) for r in g]


def stop_cursor():
    g = grid()
    c = 15.5
    for y in range(32):
        for x in range(32):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            bar = abs((x - c) - (y - c)) < 2.5 and d < 11
            if 10.5 <= d < 14.5 or bar:
                g[y][x] = '#'
            elif 9.5 <= d < 15.5 or (abs((x - c) - (y - c)) < 3.5 and d < 10.5):
                g[y][x] = 'o'
    return [''.join(r) for r in g]


def main(names):
    lines = ['// Placeholder faces of the design program\'s tool palettes, drawn by',
             '// scripts/toolfaces.py.']
    # rc joins a quoted name to the file name before it: names that need
    # quotes go first, the others stay bare.
    bare = [n for n in sorted(set(names)) if n.replace('_', '').isalnum()]
    quoted = [n for n in sorted(set(names)) if n not in bare]
    for n in quoted[:1] + bare:
        bmp('resources/bitmaps/tools/%s.bmp' % n, face(n))
        name = n if n in bare else '"%s"' % n
        lines.append('%s BITMAP "resources/bitmaps/tools/%s.bmp"' % (name, n))
    if len(quoted) > 1:
        sys.exit('only one face name may need quotes')
    # "paste" is named in the shared resources (the page view uses it too);
    # "stop" only here.
    cursor('resources/cursors/paste.cur', paste_cursor(), (0, 0))
    cursor('resources/cursors/stop.cur', stop_cursor(), (15, 15))
    lines.append('stop CURSOR "resources/cursors/stop.cur"')
    with open('resources/tools.rc', 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main(sys.argv[1:])
