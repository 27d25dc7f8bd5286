#!/usr/bin/env python3
"""Draws the placeholder faces of the design program's tool palettes: one
20 x 20 bitmap per face name, a symmetric pattern of cells chosen from the
name on a light face inside a dark frame, and writes resources/tools.rc.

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
    with open('resources/tools.rc', 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main(sys.argv[1:])
