#!/usr/bin/env python3
"""Draws the runtime's tool-bar strip "top_menu" (31 images, 18 x 18) and
the icons ZOLT (32 x 32) and ZOLT_S (16 x 16). Run from the source root."""
import struct

W = H = 18
GREY = (192, 192, 192)   # the button face: mapped by LR_LOADMAP3DCOLORS
BLACK = (0, 0, 0)
BLUE = (0, 0, 160)
RED = (176, 0, 0)
GREEN = (0, 128, 0)
YELLOW = (224, 192, 0)
WHITE = (255, 255, 255)

FONT = {  # 3 x 5 letters
    'A': "010101111101101", 'B': "110101110101110", 'C': "011100100100011", 'D': "110101101101110",
    'F': "111100110100100", 'G': "011100101101011", 'N': "101111111111101", 'O': "111101101101111",
    'P': "110101110100100", 'R': "110101110101101", 'S': "011100010001110", 'T': "111010010010010",
    'U': "101101101101111", 'V': "101101101101010", 'X': "101101010101101", 'Z': "111001010100111",
    '?': "111001011000010", '+': "000010111010000",
}


def blank():
    return [[GREY] * W for _ in range(H)]


def rect(img, x0, y0, x1, y1, c, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge:
                img[y][x] = c
            elif fill:
                img[y][x] = fill


def text(img, s, x, y, c, scale=2):
    for ch in s:
        bits = FONT[ch]
        for i, b in enumerate(bits):
            if b == '1':
                for dy in range(scale):
                    for dx in range(scale):
                        img[y + (i // 3) * scale + dy][x + (i % 3) * scale + dx] = c
        x += 4 * scale


def arrow(img, direction, c, bar=False):
    # a filled triangle pointing left or right, with a bar for first/last
    for i in range(6):
        for y in range(9 - i, 9 + i + 1):
            x = 6 + i if direction == 'l' else 11 - i
            img[y][x] = c
    if bar:
        x = 4 if direction == 'l' else 13
        for y in range(3, 15):
            img[y][x] = c


def page(img):
    rect(img, 4, 2, 13, 15, BLACK, WHITE)


def image(n):
    img = blank()
    if n == 0: rect(img, 2, 4, 15, 14, BLACK, YELLOW); text(img, '+', 5, 5, RED)      # favourite
    elif n == 1: rect(img, 2, 5, 15, 14, BLACK, YELLOW); text(img, 'O', 6, 6, BLACK)  # open
    elif n == 2: page(img); text(img, 'X', 6, 4, RED)                                  # close
    elif n in (3, 4, 5, 6):
        rect(img, 2, 2, 15, 15, BLUE, WHITE); text(img, 'NORU'[n - 3], 6, 4, BLUE)     # records
    elif n == 7: rect(img, 2, 2, 15, 15, BLACK, WHITE); text(img, 'D', 6, 4, GREEN)
    elif n == 8: rect(img, 2, 2, 15, 15, BLACK, WHITE); text(img, '?', 6, 4, BLUE)
    elif n == 9: page(img); text(img, 'S', 6, 4, BLACK)
    elif n == 10: arrow(img, 'l', BLUE)
    elif n == 11: arrow(img, 'r', BLUE)
    elif n == 12: arrow(img, 'l', GREEN)
    elif n == 13: arrow(img, 'r', GREEN)
    elif n == 14: rect(img, 2, 7, 15, 14, BLACK, GREY); rect(img, 5, 2, 12, 7, BLACK, WHITE)  # print
    elif n == 15: text(img, 'Z', 6, 4, BLACK)
    elif n == 16: rect(img, 1, 3, 16, 14, BLACK, BLUE)                                   # slide show
    elif n == 17: page(img); rect(img, 5, 3, 8, 6, RED, RED)
    elif n == 18: page(img); rect(img, 9, 11, 12, 14, RED, RED)
    elif n in (19, 20, 21): text(img, 'XCP'[n - 19], 6, 4, BLACK)
    elif n == 22: rect(img, 2, 5, 15, 12, BLACK, WHITE); text(img, 'X', 6, 4, RED)
    elif n == 23: rect(img, 2, 5, 15, 12, BLACK, WHITE); arrow(img, 'r', BLACK)
    elif n == 24: text(img, 'F', 6, 4, BLACK)
    elif n == 25: text(img, 'T', 6, 4, BLACK)
    elif n == 26: text(img, 'A', 2, 4, BLUE); text(img, 'B', 10, 4, BLUE, 1)
    elif n == 27: arrow(img, 'l', RED, True)
    elif n == 28: arrow(img, 'l', RED)
    elif n == 29: arrow(img, 'r', RED)
    elif n == 30: arrow(img, 'r', RED, True)
    return img


def bmp(rows, path):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = b''
    for row in reversed(rows):
        line = b''.join(bytes((b, g, r)) for (r, g, b) in row)
        data += line + b'\0' * (stride - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path, 'wb').write(header + info + data)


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


strip = [[None] * (W * 31) for _ in range(H)]
for n in range(31):
    img = image(n)
    for y in range(H):
        for x in range(W):
            strip[y][n * W + x] = img[y][x]
bmp(strip, 'resources/bitmaps/top_menu.bmp')
ico(32, 'resources/icons/zolt.ico')
ico(16, 'resources/icons/zolt_s.ico')
