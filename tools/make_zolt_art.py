#!/usr/bin/env python3
"""Draws the runtime's icons ZOLT (32 x 32) and ZOLT_S (16 x 16). Run from
the source root. (The tool-bar strip is drawn at build time by
scripts/toolfaces.py.)"""
import struct

BLACK = (0, 0, 0)
BLUE = (0, 0, 160)
RED = (176, 0, 0)
WHITE = (255, 255, 255)

FONT = {'Z': "111001010100111"}  # 3 x 5


def icon_image(size):
    img = [[WHITE] * size for _ in range(size)]
    s = size // 16
    for y in range(size):
        for x in range(size):
            if x in (0, size - 1) or y in (0, size - 1):
                img[y][x] = BLACK
            elif y < 4 * s:
                img[y][x] = BLUE
    glyph = FONT['Z']
    for i, b in enumerate(glyph):
        if b == '1':
            for dy in range(2 * s):
                for dx in range(2 * s):
                    img[5 * s + (i // 3) * 2 * s + dy][5 * s + (i % 3) * 2 * s + dx] = RED
    return img


def ico(size, path):
    img = icon_image(size)
    xor = b''
    for row in reversed(img):
        xor += b''.join(bytes((b, g, r, 255)) for (r, g, b) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = b'\0' * (mask_stride * size)
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    body = info + xor + mask
    head = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(body), 22)
    open(path, 'wb').write(head + body)


ico(32, 'resources/icons/zolt.ico')
ico(16, 'resources/icons/zolt_s.ico')
