#!/usr/bin/env python3
"""Draws the tool faces of both programs and the drag-out cursors; the build
runs it and nothing it writes is kept in the checkout.

Every face is a 16 x 16 picture of what its button does, set on the button
face grey (192, 192, 192): 20 x 20 bitmaps, one per face name, for the
design program's palettes (resources/tools.rc names them), and the
runtime's tool-bar strip "top_menu" (31 images of 18 x 18). The bitmaps
are 8-bit with a colour table, so the programs' loads map the face grey to
the system's button face, and the disabled look (the same picture greyed)
comes from the drawing code: keep every outline dark, and let light fills
be light, so a greyed face still shows its shape.

The picture "BATCHPRT" of the runtime's Special Print question is a
32 x 32 face of the same kind: record sheets fanned out above a printer.

The cursors are "paste" (an arrow over a small sheet), "move" (four arrows
from a centre), "stop" (a barred ring), "linesel" (an arrow over a
curved stroke) and the node editor's "shr_ns", "shr_ew" (double-headed
arrows) and "rcsel" (an arrow over a dashed box), 32 x 32 monochrome.

Usage: python3 scripts/toolfaces.py OUTDIR
writes OUTDIR/resources/tools.rc, OUTDIR/resources/bitmaps/tools/*.bmp,
OUTDIR/resources/bitmaps/top_menu.bmp, OUTDIR/resources/bitmaps/batchprt.bmp
and OUTDIR/resources/cursors/*.cur.
"""
import math
import os
import struct
import sys

FACE = (192, 192, 192)
INK = {
    'k': (0, 0, 0),
    'w': (255, 255, 255),
    'g': (96, 96, 96),       # dark grey: shading that stays in the greyed face
    'l': (216, 216, 216),    # light grey: fills that drop out of it
    'n': (0, 0, 128),        # navy
    'b': (0, 64, 208),       # blue
    'p': (168, 204, 255),    # pale blue
    'c': (0, 160, 200),      # cyan
    'r': (208, 0, 0),        # red
    'R': (128, 0, 0),        # dark red
    'G': (0, 140, 0),        # green
    'y': (255, 224, 48),     # yellow
    'o': (200, 120, 0),      # orange brown
    'm': (160, 0, 160),      # purple
    's': (255, 240, 176),    # cream
}


class Icon:
    """A square picture, 16 x 16 unless told; None is the button face."""

    def __init__(self, size=16):
        self.size = size
        self.px = [[None] * size for _ in range(size)]

    def dot(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = INK[c] if isinstance(c, str) else c

    def line(self, x0, y0, x1, y1, c, dash=0):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err, n = dx + dy, 0
        while True:
            if not dash or (n // dash) % 2 == 0:
                self.dot(x0, y0, c)
            n += 1
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def path(self, pts, c, dash=0):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], c, dash)

    def rect(self, x0, y0, x1, y1, c, fill=None, dash=0):
        if fill:
            for y in range(y0 + 1, y1):
                for x in range(x0 + 1, x1):
                    self.dot(x, y, fill)
        if c:
            self.path([(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)], c, dash)

    def box(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def ellipse(self, x0, y0, x1, y1, c, fill=None):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        rx, ry = (x1 - x0 + 1) / 2, (y1 - y0 + 1) / 2

        def inside(x, y):
            return ((x + 0.5 - cx - 0.5) / rx) ** 2 + ((y + 0.5 - cy - 0.5) / ry) ** 2 <= 1.0

        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if not inside(x, y):
                    continue
                edge = not all(inside(x + a, y + b) for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if edge and c:
                    self.dot(x, y, c)
                elif fill:
                    self.dot(x, y, fill)

    def polygon(self, pts, c, fill=None):
        if fill:
            for y in range(self.size):
                for x in range(self.size):
                    if point_in(pts, x + 0.5, y + 0.5):
                        self.dot(x, y, fill)
        if c:
            self.path(list(pts) + [pts[0]], c)

    def art(self, x, y, rows):
        """Rows of legend letters; '.' leaves the pixel as it is."""
        for j, row in enumerate(_rows(rows)):
            for i, ch in enumerate(row):
                if ch != '.':
                    self.dot(x + i, y + j, ch)

    def text(self, x, y, s, c, font=None):
        font = font or SMALL
        for ch in s:
            glyph = font[ch]
            for j, row in enumerate(glyph):
                for i, bit in enumerate(row):
                    if bit == '#':
                        self.dot(x + i, y + j, c)
            x += len(glyph[0]) + 1


def _rows(rows):
    lines = [r.strip() for r in rows.strip('\n').split('\n')]
    return [r for r in lines if r]


def point_in(pts, x, y):
    inside = False
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
            inside = not inside
    return inside


def glyphs(table):
    out = {}
    for ch, rows in table.items():
        out[ch] = rows.split()
    return out


# Letters of 3 x 5 and 5 x 7 pixels.
SMALL = glyphs({
    'A': '.#. #.# ### #.# #.#', 'B': '##. #.# ##. #.# ##.', 'C': '.## #.. #.. #.. .##',
    'K': '#.# #.# ##. #.# #.#', 'O': '### #.# #.# #.# ###', 'a': '... ##. .## #.# .##',
    'b': '#.. ##. #.# #.# ##.', '1': '.#. ##. .#. .#. ###', '2': '##. ..# .#. #.. ###',
    '3': '##. ..# .#. ..# ##.', '9': '### #.# ### ..# ##.', '0': '### #.# #.# #.# ###',
    '+': '... .#. ### .#. ...', '=': '... ### ... ### ...', 'x': '... #.# .#. #.# ...',
})
BIG = glyphs({
    'A': '..#.. .#.#. .#.#. #...# ##### #...# #...#',
    'B': '####. #...# #...# ####. #...# #...# ####.',
    'T': '##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..',
    't': '..... .#... ###.. .#... .#... .#..# ..##.',
    'a': '..... ..... .###. ....# .#### #...# .####',
})


# Small pieces used by several faces.
def page(i, x0=3, y0=1, x1=12, y1=14, fold=3):
    i.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], 'k', 'w')
    i.path([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], 'k')


def text_lines(i, x0, y0, x1, rows, c='g', step=2):
    for k in range(rows):
        i.line(x0, y0 + k * step, x1 - (3 if k == rows - 1 else 0), y0 + k * step, c)


def arrow(i, x0, y0, x1, y1, c, head=3, both=False):
    """A line with a solid head at (x1, y1); along an axis or a diagonal."""
    i.line(x0, y0, x1, y1, c)
    for end, start in (((x1, y1), (x0, y0)),) + ((((x0, y0), (x1, y1)),) if both else ()):
        ex, ey = end
        dx = (ex > start[0]) - (ex < start[0])
        dy = (ey > start[1]) - (ey < start[1])
        for k in range(1, head + 1):
            if dx and dy:
                # Diagonal: a filled corner with arms along both axes.
                for m in range(0, head - k + 2):
                    i.dot(ex - dx * k, ey - dy * m, c)
                    i.dot(ex - dx * m, ey - dy * k, c)
            elif dx:
                i.line(ex - dx * k, ey - k, ex - dx * k, ey + k, c)
            else:
                i.line(ex - k, ey - dy * k, ex + k, ey - dy * k, c)


def fat_arrow(i, direction, c='b', x=0, y=0):
    """A solid arrow 7 long, 7 wide at its head, pointing right, left, up or down."""
    rows = """
    ...k...
    ...kk..
    kkkkbk.
    kbbbbbk
    kkkkbk.
    ...kk..
    ...k...
    """
    pts = _rows(rows)
    for j, row in enumerate(pts):
        for k, ch in enumerate(row):
            if ch == '.':
                continue
            col = c if ch == 'b' else 'k'
            if direction == 'r':
                i.dot(x + k, y + j, col)
            elif direction == 'l':
                i.dot(x + 6 - k, y + j, col)
            elif direction == 'd':
                i.dot(x + j, y + k, col)
            else:
                i.dot(x + j, y + 6 - k, col)


def magnifier(i, sign=None):
    i.ellipse(1, 1, 10, 10, 'k', 'p')
    i.art(2, 3, """
    .w...
    w....
    """)
    for k in range(4):
        i.line(9 + k, 10 + k, 10 + k, 10 + k, 'k')
        i.line(9 + k, 11 + k, 11 + k, 11 + k, 'g')
    i.box(12, 12, 14, 14, 'k')
    if sign:
        i.line(3, 5, 8, 5, 'k')
        i.line(3, 6, 8, 6, 'k')
        if sign == '+':
            i.line(5, 3, 5, 8, 'k')
            i.line(6, 3, 6, 8, 'k')


def small_box(i, x0, y0, fill='b', w=4, h=4):
    i.rect(x0, y0, x0 + w, y0 + h, 'k', fill)


def field_box(i, x0=0, y0=3, x1=15, y1=12):
    i.rect(x0, y0, x1, y1, 'k', 'w')
    i.line(x0 + 1, y0 + 1, x1 - 1, y0 + 1, 'g')
    i.line(x0 + 1, y0 + 1, x0 + 1, y1 - 1, 'g')


def check_mark(i, x, y, c='k'):
    i.art(x, y, """
    .......k
    ......kk
    k....kk.
    kk..kk..
    .kkkk...
    ..kk....
    """.replace('k', c))


# The design program's faces, by resource name.
def f_line(i):
    i.line(2, 13, 13, 2, 'k')
    i.line(3, 13, 13, 3, 'k')


def f_hv(i):
    # A horizontal and a vertical line, each between its two end nodes.
    i.box(1, 3, 7, 4, 'k')
    i.box(11, 9, 12, 14, 'k')
    for x0, y0 in ((0, 2), (7, 2), (10, 7), (10, 13)):
        i.box(x0, y0, x0 + 2, y0 + 2, 'b')


def f_polyhv(i):
    i.path([(1, 14), (1, 10), (6, 10), (6, 6), (11, 6), (11, 1), (14, 1)], 'k')
    i.path([(2, 14), (2, 11), (7, 11), (7, 7), (12, 7), (12, 2), (14, 2)], 'k')


def f_polyl(i):
    pts = [(1, 13), (5, 3), (9, 11), (14, 2)]
    i.path(pts, 'k')
    i.path([(x + 1, y) for x, y in pts], 'k')
    for x, y in pts:
        i.box(x - 1 if x > 1 else x, y - 1 if y > 1 else y, x + 1, y + 1 if y < 15 else y, 'b')


def bezier(p0, p1, p2, p3, n=40):
    pts = []
    for k in range(n + 1):
        t = k / n
        a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
        pts.append((round(a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0]),
                    round(a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1])))
    return pts


def f_bez2(i):
    i.line(1, 13, 1, 3, 'b', dash=1)
    i.line(14, 2, 14, 12, 'b', dash=1)
    i.path(bezier((1, 13), (1, 2), (14, 13), (14, 2)), 'k')
    i.rect(0, 1, 2, 3, 'b')
    i.rect(13, 11, 15, 13, 'b')
    i.box(0, 13, 2, 15, 'k')
    i.box(13, 0, 15, 2, 'k')


def f_curve(i):
    pts = [(x, round(8 - 5 * math.sin((x - 1) * 2 * math.pi / 13))) for x in range(1, 15)]
    i.path(pts, 'k')
    i.path([(x, y + 1) for x, y in pts], 'k')


def f_arc(i):
    pts = [(round(14 - 12 * math.cos(a)), round(14 - 12 * math.sin(a))) for a in
           [k * math.pi / 2 / 24 for k in range(25)]]
    i.path(pts, 'k')
    i.path([(x, y + 1) for x, y in pts if y < 14], 'k')


def f_lineadv(i):
    i.art(0, 0, """
    .............kk.
    ............kook
    ...........kook.
    ..........kook..
    .........kkkk...
    ........kssk....
    .......kssk.....
    .....nkkkk......
    ...nnnnn........
    .nnnnnnn........
    nnnnnnn.........
    nnnnnn..........
    .nnnn...........
    ..nn............
    """)


def f_polyg(i):
    i.polygon([(3, 1), (13, 4), (14, 11), (7, 14), (1, 8)], 'k', 'p')


def f_rect(i):
    i.rect(1, 3, 14, 12, 'k', 'p')
    i.rect(2, 4, 13, 11, 'k')


def f_rrect(i):
    i.polygon([(3, 3), (12, 3), (14, 5), (14, 10), (12, 12), (3, 12), (1, 10), (1, 5)], None, 'p')
    i.art(1, 3, """
    ..kkkkkkkkkk..
    .k..........k.
    k............k
    k............k
    k............k
    k............k
    k............k
    k............k
    .k..........k.
    ..kkkkkkkkkk..
    """)


def f_circle(i):
    i.ellipse(0, 2, 15, 13, 'k', 'p')


def f_pie(i):
    i.ellipse(1, 1, 14, 14, 'k', 'y')
    # The missing quarter, top right.
    for y in range(0, 8):
        for x in range(8, 16):
            i.px[y][x] = None
    i.line(7, 1, 7, 7, 'k')
    i.line(7, 7, 14, 7, 'k')


def f_text(i):
    i.art(2, 1, """
    .....kk.....
    .....kk.....
    ....kkkk....
    ....k.kk....
    ...kk..kk...
    ...k...kk...
    ..kk....kk..
    ..kkkkkkkk..
    .kk......kk.
    .k.......kk.
    kk........kk
    kkk......kkk
    """)


def f_text_v(i):
    i.text(3, 0, 'A', 'k', BIG)
    i.text(3, 8, 'B', 'k', BIG)
    arrow(i, 12, 2, 12, 13, 'b')


def f_label(i):
    i.polygon([(0, 7), (4, 3), (15, 3), (15, 12), (4, 12)], 'k', 's')
    i.ellipse(3, 6, 5, 8, 'k')
    text_lines(i, 7, 6, 13, 2, 'k', 3)


def f_field(i):
    field_box(i)
    i.text(3, 5, 'ab', 'k')
    i.line(11, 5, 11, 10, 'k')
    i.dot(10, 5, 'k')
    i.dot(12, 5, 'k')
    i.dot(10, 10, 'k')
    i.dot(12, 10, 'k')


def f_eqfield(i):
    field_box(i)
    i.text(3, 5, '1+2', 'k')


def f_ddlist(i):
    field_box(i)
    i.rect(9, 4, 14, 11, 'k', 'l')
    i.art(10, 6, """
    kkkk
    .kk.
    """)
    text_lines(i, 3, 6, 8, 2, 'k', 3)


def f_button(i):
    i.rect(0, 3, 15, 12, 'k', 'l')
    i.line(1, 4, 14, 4, 'w')
    i.line(1, 4, 1, 11, 'w')
    i.line(2, 11, 14, 11, 'g')
    i.line(14, 5, 14, 11, 'g')
    i.text(4, 5, 'OK', 'k')


def f_table(i):
    i.rect(0, 2, 15, 13, 'k', 'w')
    i.box(1, 3, 14, 4, 'n')
    for y in (5, 9):
        i.line(0, y, 15, y, 'k')
    for x in (5, 10):
        i.line(x, 2, x, 13, 'k')


def f_imgframe(i):
    i.rect(0, 1, 15, 14, 'k', 'p')
    i.ellipse(10, 3, 13, 6, 'y', 'y')
    i.polygon([(1, 13), (6, 6), (9, 10), (11, 8), (15, 13)], None, 'G')
    i.rect(0, 1, 15, 14, 'k')


def f_more(i):
    i.polygon([(3, 1), (6, 7), (0, 7)], 'k', 'y')
    i.ellipse(9, 1, 15, 7, 'k', 'p')
    for x in (2, 7, 12):
        i.box(x, 11, x + 1, 12, 'k')


def f_heart(i):
    i.art(0, 2, """
    ..kkk....kkk..
    .krrrk..krrrk.
    krrwrrkkrrrrrk
    krwrrrrrrrrrrk
    krrrrrrrrrrrrk
    .krrrrrrrrrrk.
    ..krrrrrrrrk..
    ...krrrrrrk...
    ....krrrrk....
    .....krrk.....
    ......kk......
    """)
    # centred: the art is 14 wide
    row = i.px
    for y in range(16):
        row[y] = [None] + row[y][:15]


def f_new(i):
    page(i)


def f_open(i):
    i.art(0, 2, """
    .kkkk...........
    kyyyyk..........
    kyyyyykkkkkkk...
    kyyyyyyyyyyyk...
    kyyyyyyyyyyyk...
    kyyykkkkkkkkkkkk
    kyyk.oooooooook.
    kyykoooooooook..
    kykoooooooook...
    kykoooooooook...
    kkoooooooook....
    kkkkkkkkkkk.....
    """)
    for x in range(4, 15):
        for y in range(8, 13):
            if i.px[y][x] == INK['o']:
                i.px[y][x] = INK['y']


def f_close(i):
    page(i, 1, 1, 10, 14)
    i.art(7, 7, """
    kk....kk
    krk..krk
    .krkkrk.
    ..krrk..
    ..krrk..
    .krkkrk.
    krk..krk
    kk....kk
    """)


def f_save(i):
    i.art(0, 0, """
    kkkkkkkkkkkkkkk.
    knkwwwwwwwwkknnk
    knkwwwwwwwwknnnk
    knkwggggggwknnnk
    knkwwwwwwwwknnnk
    knkwggggggwknnnk
    knnkkkkkkkknnnnk
    knnnnnnnnnnnnnnk
    knnnnnnnnnnnnnnk
    knnkkkkkkkkkknnk
    knnklllllkkkknnk
    knnklllllkkkknnk
    knnklllllkkkknnk
    knnklllllkkkknnk
    .kkkkkkkkkkkkkkk
    """)


def f_pagemenu(i):
    page(i, 0, 1, 9, 14)
    text_lines(i, 2, 6, 8, 4, 'g')
    i.art(11, 10, """
    kkkkk
    .kkk.
    ..k..
    """)


def f_selpage(i):
    page(i, 4, 0, 14, 11)
    page(i, 1, 3, 11, 14)
    i.text(4, 6, '2', 'k')


def f_newpage(i):
    page(i, 1, 1, 11, 14)
    i.art(8, 7, """
    ..kkk..
    ..kGk..
    kkkGkkk
    kGGGGGk
    kkkGkkk
    ..kGk..
    ..kkk..
    """)


def f_prevpage(i):
    page(i, 4, 1, 14, 14)
    fat_arrow(i, 'l', 'b', 0, 7)


def f_nextpage(i):
    page(i, 1, 1, 11, 14)
    fat_arrow(i, 'r', 'b', 9, 7)


def f_print(i):
    i.art(0, 0, """
    ....kkkkkkkk....
    ....kwwwwwwk....
    ....kwkkkkwk....
    ....kwwwwwwk....
    ....kwkkkwwk....
    ..kkkkkkkkkkkk..
    .kllllllllllllk.
    kllllllllllllGlk
    kllllllllllllllk
    kggggggggggggggk
    kkkkkkkkkkkkkkkk
    .kg..........gk.
    .kgkkkkkkkkkkgk.
    ..kwwwwwwwwwwk..
    ..kwkkkkkkkkwk..
    ..kkkkkkkkkkkk..
    """)


def f_view(i):
    i.art(0, 3, """
    .....kkkkkk.....
    ...kkwwwwwwkk...
    .kkwwwkkkkwwwkk.
    kwwwwkbbbbkwwwwk
    kwwwwkbkkbkwwwwk
    .kkwwkbbbbkwwkk.
    ...kkwkkkkwkk...
    .....kkkkkk.....
    """)


def corner_arrow(i, to_top_left):
    if to_top_left:
        i.box(0, 0, 9, 1, 'k')
        i.box(0, 0, 1, 9, 'k')
        arrow(i, 14, 14, 4, 4, 'b', head=4)
        arrow(i, 13, 14, 4, 5, 'b', head=0)
    else:
        i.box(6, 14, 15, 15, 'k')
        i.box(14, 6, 15, 15, 'k')
        arrow(i, 1, 1, 11, 11, 'b', head=4)
        arrow(i, 2, 1, 11, 10, 'b', head=0)


def f_toorg(i):
    corner_arrow(i, True)


def f_tobr(i):
    corner_arrow(i, False)


def f_cut(i):
    i.art(0, 0, """
    ....k.....k.....
    ....k.....k.....
    ....kk...kk.....
    .....k...k......
    .....kk.kk......
    ......k.k.......
    ......kkk.......
    .......k........
    ......kkk.......
    .....rr.rr......
    ..rrrr...rrrr...
    .rr..r...r..rr..
    .r...r...r...r..
    .rr.rr...rr.rr..
    ..rrr.....rrr...
    """)


def f_copy(i):
    page(i, 0, 0, 9, 10)
    text_lines(i, 2, 4, 7, 3, 'g')
    page(i, 5, 5, 14, 15)
    text_lines(i, 7, 9, 12, 3, 'g')


def f_paste(i):
    i.art(0, 0, """
    .....kkkk.......
    .kkkkwggwkkkk...
    kooookkkkoooook.
    kooooooooooooook
    kooooooooooooook
    kooooooooooooook
    koooookkkkkkkkkk
    kooookwwwwwwkwk.
    kooookwkkkkwkwwk
    kooookwwwwwwkkkk
    kooookwkkkkwwwwk
    kooookwwwwwwwwwk
    kooookwkkkkkkwwk
    .kkkkkwwwwwwwwwk
    .....kkkkkkkkkkk
    """)


def f_undo(i):
    i.art(0, 1, """
    ....k...........
    ...kk...........
    ..kbkkkkkkk.....
    .kbbbbbbbbbkk...
    kbbbbbbbbbbbbk..
    .kbbbbbbbbbbbbk.
    ..kbkkkkkkkkbbbk
    ...kk.......kbbk
    ....k........kbk
    .............kbk
    ............kbk.
    ...........kbk..
    ..........kkk...
    """)


def f_mc_text(i):
    for y in range(2, 14, 2):
        i.line(0, y, 6, y, 'k')
        i.line(9, y, 15, y, 'k')


def f_splchk(i):
    i.text(1, 0, 'ABC', 'k')
    i.art(2, 7, """
    ...........kk
    ..........kk.
    .........kk..
    kk......kk...
    .kk....kk....
    ..kk..kk.....
    ...kkkk......
    ....kk.......
    """.replace('k', 'G'))


def f_link(i):
    i.art(0, 2, """
    ..kkkkk.........
    .kggggkk........
    kgk...kgk.......
    kgk....kgkkkkk..
    kgk...kgggggggk.
    .kgkkkgkgk...kgk
    ..kgggggkk....kgk
    ...kkkkk.k....kgk
    ........kgk...kgk
    .........kgkkkgk.
    ..........kgggk..
    ...........kkk...
    """)


def f_txtool(i):
    i.text(0, 1, 'T', 'k', BIG)
    i.text(0, 8, 't', 'k', BIG)
    for y in (1, 6, 11):
        for x in (8, 12):
            i.rect(x, y, x + 3, y + 3, 'k', 'b' if (x + y) % 2 else 'p')


def pointer(i, x=0, y=0):
    i.art(x, y, """
    k.........
    kk........
    kwk.......
    kwwk......
    kwwwk.....
    kwwwwk....
    kwwwwwk...
    kwwwwwwk..
    kwwwwwwwk.
    kwwwwkkkkk
    kwwkwk....
    kwk.kwk...
    kk..kwk...
    k....kwk..
    .....kwk..
    ......kk..
    """)


def f_sel(i):
    pointer(i, 4, 0)


def f_multisel(i):
    i.rect(0, 0, 15, 11, 'k', dash=2)
    i.art(6, 4, """
    k......
    kk.....
    kwk....
    kwwk...
    kwwwk..
    kwwwwk.
    kwwwwwk
    kwwkkkk
    kwk....
    kk.....
    k......
    """)


def f_zoomin(i):
    magnifier(i, '+')


def f_zoomout(i):
    magnifier(i, '-')


def f_layer(i):
    for k, fill in enumerate(('l', 'p', 'b')):
        y = 9 - k * 4
        i.polygon([(0, y + 3), (7, y), (15, y + 3), (8, y + 6)], 'k', fill)


def f_fill(i):
    i.art(0, 1, """
    ....kkk.........
    ...k...k........
    ...k..kkk.......
    ...k.kwwwk......
    ...kkwwwwwk.....
    ..kwwwwwwwwk....
    .kwwwwwwwwwwk...
    kwwwwwwwwwwkbb..
    .kwwwwwwwwkbbbb.
    ..kwwwwwwkkbbbb.
    ...kwwwwk..bbbb.
    ....kwwk...bbbb.
    .....kk.....bb..
    ............bb..
    """)


def f_lineattr(i):
    i.line(0, 1, 15, 1, 'k')
    i.box(0, 4, 15, 5, 'k')
    i.box(0, 8, 15, 10, 'k')
    i.line(0, 13, 15, 13, 'k', dash=2)
    i.line(0, 14, 15, 14, 'k', dash=2)


def f_lineend(i):
    i.line(3, 3, 15, 3, 'k')
    i.ellipse(0, 1, 4, 5, 'k', 'k')
    arrow(i, 0, 11, 15, 11, 'k', head=4, both=True)


def f_dispattr(i):
    i.art(0, 0, """
    kkkkkkkkkkkkkkkk
    kllllllllllllllk
    klkkkkkkkkkkkklk
    klkbbbbbbbbbbklk
    klkbbwbbbbbbbklk
    klkbwbbbbbbbbklk
    klkbbbbbbbbbbklk
    klkbbbbbbbbbbklk
    klkbbbbbbbbbbklk
    klkkkkkkkkkkkklk
    kllllllllllllGlk
    kkkkkkkkkkkkkkkk
    ......kggk......
    ......kggk......
    ...kkkkkkkkkk...
    ...kkkkkkkkkk...
    """)


def f_libmngr(i):
    i.art(0, 0, """
    ................
    .kkk............
    .krk.kkk........
    .krk.kbk..kk....
    .kyk.kbk.kGGk...
    .krk.kbk.kGk....
    .krk.kyk.kGk....
    .krk.kbk.kGk....
    .krk.kbk.kGk....
    .krk.kbk.kGk....
    .krk.kbk.kGk....
    .kyk.kyk.kyk....
    .krk.kbk.kGk....
    kkkkkkkkkkkkkkkk
    kggggggggggggggk
    kkkkkkkkkkkkkkkk
    """)
    # A leaning fourth book.
    i.polygon([(11, 12), (14, 3), (16, 4), (13, 12)], 'k', 'm')


def f_edit(i):
    pts = bezier((1, 14), (2, 0), (13, 0), (14, 14))
    i.path(pts, 'k')
    i.path([(x + 1, y) for x, y in pts[:20]] + [(x - 1, y) for x, y in pts[20:]], 'k')
    for x, y in ((1, 13), (7, 4), (14, 13)):
        i.rect(x - 2 if x > 1 else 0, y - 2, x + 2 if x < 14 else 15, y + 2, 'k', 'w')


def f_rotbmap(i):
    pts = [(round(8 + 6 * math.cos(a)), round(8 + 6 * math.sin(a))) for a in
           [math.radians(d) for d in range(-60, 241, 10)]]
    i.path(pts, 'k')
    i.path([(round(8 + 5 * math.cos(a)), round(8 + 5 * math.sin(a))) for a in
            [math.radians(d) for d in range(-60, 241, 10)]], 'k')
    i.art(8, 0, """
    .kkkkkk
    ..kkkkk
    ...kkkk
    ..kkkkk
    .kkk.kk
    kkk...k
    """)


def f_group(i):
    i.rect(0, 0, 15, 15, 'k', dash=1)
    i.rect(2, 2, 9, 9, 'k', 'p')
    i.ellipse(6, 6, 13, 13, 'k', 'y')
    for x, y in ((0, 0), (14, 0), (0, 14), (14, 14)):
        i.box(x, y, x + 1, y + 1, 'k')


def f_ungroup(i):
    i.rect(0, 0, 7, 7, 'k', 'p')
    i.ellipse(8, 8, 15, 15, 'k', 'y')


def f_taborder(i):
    for k, d in enumerate('123'):
        x, y = k * 5, k * 5
        i.rect(x, y, x + 5, y + 6, 'k', 'w')
        i.text(x + 2, y + 1, d, 'b')


def f_scrltype(i):
    i.rect(4, 0, 11, 15, 'k', 'l')
    i.rect(4, 0, 11, 4, 'k', 'w')
    i.rect(4, 11, 11, 15, 'k', 'w')
    i.art(6, 1, """
    .kk.
    kkkk
    """)
    i.art(6, 12, """
    kkkk
    .kk.
    """)
    i.rect(4, 6, 11, 9, 'k', 'g')


def f_guides(i):
    i.rect(0, 0, 15, 15, 'k', 'w')
    i.line(1, 5, 14, 5, 'b', dash=2)
    i.line(10, 1, 10, 14, 'b', dash=2)
    i.line(1, 11, 14, 11, 'c', dash=2)


def sized(i, horizontal, grow, both=False):
    # A box in the middle and arrows on its sides.
    if horizontal is None:
        if grow:
            i.rect(0, 6, 9, 15, 'k', dash=1)
            small_box(i, 0, 11, 'b', 4, 4)
            arrow(i, 5, 10, 13, 2, 'k', head=4)
        else:
            i.rect(0, 0, 15, 15, 'k', dash=1)
            small_box(i, 0, 9, 'b', 6, 6)
            arrow(i, 14, 1, 8, 7, 'k', head=4)
        return
    if horizontal:
        small_box(i, 5, 4, 'b', 5, 7)
        if grow:
            arrow(i, 4, 7, 0, 7, 'k')
            arrow(i, 11, 7, 15, 7, 'k')
        else:
            arrow(i, 0, 7, 3, 7, 'k')
            arrow(i, 15, 7, 12, 7, 'k')
    else:
        small_box(i, 4, 5, 'b', 7, 5)
        if grow:
            arrow(i, 7, 4, 7, 0, 'k')
            arrow(i, 7, 11, 7, 15, 'k')
        else:
            arrow(i, 7, 0, 7, 3, 'k')
            arrow(i, 7, 15, 7, 12, 'k')


def f_increw(i):
    sized(i, True, True)


def f_decrew(i):
    sized(i, True, False)


def f_incrns(i):
    sized(i, False, True)


def f_decrns(i):
    sized(i, False, False)


def f_incr(i):
    sized(i, None, True)


def f_decr(i):
    sized(i, None, False)


def moved(i, dx, dy):
    # The box where it was (dashed) and where it goes (solid), with an arrow.
    bx, by = 5 - 5 * dx, 5 - 5 * dy
    i.rect(bx, by, bx + 5, by + 5, 'g', dash=1)
    sx, sy = 5 + 5 * dx, 5 + 5 * dy
    i.rect(sx, sy, sx + 5, sy + 5, 'k', 'b')
    cx, cy = bx + 2, by + 2
    ex, ey = sx + 2 - 3 * dx, sy + 2 - 3 * dy
    arrow(i, cx + 0, cy + 0, ex, ey, 'k', head=2)


def f_movee(i):
    moved(i, 1, 0)


def f_movew(i):
    moved(i, -1, 0)


def f_moven(i):
    moved(i, 0, -1)


def f_moves(i):
    moved(i, 0, 1)


def f_movene(i):
    moved(i, 1, -1)


def f_movenw(i):
    moved(i, -1, -1)


def f_movesw(i):
    moved(i, -1, 1)


def f_movese(i):
    moved(i, 1, 1)


def f_rot90(i):
    i.rect(0, 8, 7, 15, 'k', 'b')
    pts = [(round(3 + 10 * math.cos(a)), round(12 - 10 * math.sin(a))) for a in
           [math.radians(d) for d in range(90, -1, -10)]]
    i.path(pts, 'k')
    i.path([(x, y + 1) for x, y in pts], 'k')
    i.art(10, 9, """
    kkkkkkk
    .kkkkk.
    ..kkk..
    ...k...
    """)


def align_bars(i, side):
    # Three bars of different lengths against a line on one side.
    lengths = (9, 5, 12)
    for k, n in enumerate(lengths):
        a = 2 + k * 5
        if side == 'l':
            i.rect(2, a, 2 + n, a + 3, 'k', 'b')
        elif side == 'r':
            i.rect(13 - n, a, 13, a + 3, 'k', 'b')
        elif side == 't':
            i.rect(a, 2, a + 3, 2 + n, 'k', 'b')
        elif side == 'b':
            i.rect(a, 13 - n, a + 3, 13, 'k', 'b')
        elif side == 'h':      # centred on a vertical axis
            i.rect(8 - (n + 1) // 2, a, 8 - (n + 1) // 2 + n, a + 3, 'k', 'b')
        elif side == 'v':      # centred on a horizontal axis
            i.rect(a, 8 - (n + 1) // 2, a + 3, 8 - (n + 1) // 2 + n, 'k', 'b')
    if side == 'l':
        i.line(0, 0, 0, 15, 'k')
    elif side == 'r':
        i.line(15, 0, 15, 15, 'k')
    elif side == 't':
        i.line(0, 0, 15, 0, 'k')
    elif side == 'b':
        i.line(0, 15, 15, 15, 'k')
    elif side == 'h':
        i.line(8, 0, 8, 15, 'r', dash=2)
    elif side == 'v':
        i.line(0, 8, 15, 8, 'r', dash=2)


def f_alignl(i):
    align_bars(i, 'l')


def f_alignr(i):
    align_bars(i, 'r')


def f_alignt(i):
    align_bars(i, 't')


def f_alignb(i):
    align_bars(i, 'b')


def f_alignhc(i):
    align_bars(i, 'h')


def f_alignvc(i):
    align_bars(i, 'v')


def f_alignct(i):
    i.rect(1, 1, 14, 14, 'k', 'p')
    i.rect(4, 4, 11, 11, 'k', 'b')
    i.line(7, 0, 7, 15, 'r', dash=2)
    i.line(0, 7, 15, 7, 'r', dash=2)


def f_evenx(i):
    for k, h in enumerate((8, 5, 10)):
        x = k * 6
        i.rect(x, 9 - h // 2 - 2, x + 3, 9 - h // 2 - 2 + h, 'k', 'b')
    for x in (4, 10):
        i.line(x, 14, x + 1, 14, 'r')
        i.line(x, 13, x, 15, 'r')
        i.line(x + 1, 13, x + 1, 15, 'r')


def f_eveny(i):
    for k, w in enumerate((8, 5, 10)):
        y = k * 6
        i.rect(9 - w // 2 - 2, y, 9 - w // 2 - 2 + w, y + 3, 'k', 'b')
    for y in (4, 10):
        i.line(14, y, 14, y + 1, 'r')
        i.line(13, y, 15, y, 'r')
        i.line(13, y + 1, 15, y + 1, 'r')


def f_evnsizex(i):
    arrow(i, 1, 1, 14, 1, 'r', head=2, both=True)
    i.rect(1, 4, 14, 8, 'k', 'b')
    i.rect(1, 11, 14, 15, 'k', 'p')


def f_evnsizey(i):
    arrow(i, 1, 1, 1, 14, 'r', head=2, both=True)
    i.rect(4, 1, 8, 14, 'k', 'b')
    i.rect(11, 1, 15, 14, 'k', 'p')


def f_evenszxy(i):
    arrow(i, 4, 1, 15, 1, 'r', head=2, both=True)
    arrow(i, 1, 4, 1, 15, 'r', head=2, both=True)
    i.rect(4, 4, 9, 9, 'k', 'b')
    i.rect(10, 10, 15, 15, 'k', 'p')


def f_dfheight(i):
    arrow(i, 2, 3, 2, 12, 'r', head=2, both=True)
    i.line(0, 2, 4, 2, 'r')
    i.line(0, 13, 4, 13, 'r')
    field_box(i, 6, 2, 15, 13)
    i.text(9, 5, 'a', 'k')


def f_fliplr(i):
    i.polygon([(6, 2), (6, 13), (0, 13)], 'k', 'b')
    i.polygon([(9, 2), (9, 13), (15, 13)], 'k', None)
    i.line(7, 0, 7, 15, 'r', dash=1)
    i.line(8, 0, 8, 15, 'r', dash=1)


def f_flipud(i):
    i.polygon([(2, 6), (13, 6), (13, 0)], 'k', 'b')
    i.polygon([(2, 9), (13, 9), (13, 15)], 'k', None)
    i.line(0, 7, 15, 7, 'r', dash=1)
    i.line(0, 8, 15, 8, 'r', dash=1)


def f_sendback(i):
    i.rect(5, 5, 15, 15, 'k', 'b')
    i.rect(0, 0, 10, 10, 'k', 'w')


def f_bringfor(i):
    i.rect(0, 0, 10, 10, 'k', 'w')
    i.rect(5, 5, 15, 15, 'k', 'b')


def f_compo(i):
    inside = [[False] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            in_box = 1 <= x <= 9 and 5 <= y <= 14
            in_circle = (x - 9.5) ** 2 + (y - 6) ** 2 <= 30
            inside[y][x] = in_box or in_circle
    for y in range(16):
        for x in range(16):
            if not inside[y][x]:
                continue
            edge = any(not (0 <= x + a < 16 and 0 <= y + b < 16 and inside[y + b][x + a])
                       for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            i.dot(x, y, 'k' if edge else 'p')


def f_rp_line(i):
    i.line(0, 2, 9, 2, 'k')
    i.line(0, 3, 9, 3, 'k')
    for y in (6, 9, 12):
        i.line(0, y, 9, y, 'b')
    arrow(i, 13, 2, 13, 14, 'k', head=2)


def f_percent(i):
    i.ellipse(0, 0, 5, 5, 'k', 'w')
    i.ellipse(10, 10, 15, 15, 'k', 'w')
    i.line(13, 0, 2, 15, 'k')
    i.line(14, 0, 3, 15, 'k')


def f_swap(i):
    small_box(i, 0, 0, 'b', 5, 5)
    small_box(i, 10, 10, 'p', 5, 5)
    arrow(i, 7, 2, 13, 2, 'k', head=2)
    arrow(i, 13, 2, 13, 8, 'k', head=2)
    arrow(i, 8, 13, 2, 13, 'k', head=2)
    arrow(i, 2, 13, 2, 7, 'k', head=2)


def f_txcomb(i):
    i.rect(0, 0, 6, 5, 'k', 'w')
    text_lines(i, 1, 2, 5, 2, 'k')
    i.rect(0, 10, 6, 15, 'k', 'w')
    text_lines(i, 1, 12, 5, 2, 'k')
    i.path([(7, 3), (8, 3), (8, 12), (7, 12)], 'b')
    arrow(i, 8, 7, 10, 7, 'b', head=2)
    i.rect(11, 2, 15, 13, 'k', 'w')
    text_lines(i, 12, 4, 14, 4, 'k')


def f_txflownp(i):
    i.rect(0, 0, 6, 8, 'k', 'w')
    text_lines(i, 1, 2, 5, 3, 'k')
    i.rect(9, 7, 15, 15, 'k', 'w')
    text_lines(i, 10, 9, 14, 3, 'k')
    arrow(i, 4, 10, 4, 13, 'b', head=0)
    arrow(i, 4, 13, 8, 13, 'b', head=2)


def f_txflowc(i):
    def curve(x):
        return round(14 - 9 * math.sin(math.pi * (x + 0.5) / 16))
    i.path([(x, curve(x)) for x in range(16)], 'b')
    for x0, ch in ((0, 'A'), (6, 'B'), (12, 'C')):
        i.text(x0, curve(x0 + 1) - 7, ch, 'k')


def f_txflown(i):
    pts = [(0, 14), (5, 6), (10, 12), (15, 3)]
    i.path(pts, 'g')
    for x, y in pts:
        i.box(max(x - 1, 0), max(y - 1, 0), min(x + 1, 15), min(y + 1, 15), 'b')
    i.text(1, 3, 'a', 'k')
    i.text(9, 4, 'b', 'k')


def f_txstrait(i):
    pts = [(x, round(3 - 2 * math.sin(x * math.pi / 5))) for x in range(16)]
    i.path(pts, 'k')
    arrow(i, 7, 6, 7, 10, 'b', head=2)
    i.line(0, 13, 15, 13, 'k')
    i.line(0, 14, 15, 14, 'k')


def f_shadowb(i):
    i.art(0, 0, """
    ....kk..........
    ....kk..........
    ...kkkk.........
    ...kggkk........
    ..kk.gkkg.......
    ..kk..kkg.......
    .kkkkkkkkg......
    .kkgggggkkg.....
    kk.g....gkkg....
    kkg......kkg....
    .gg.......gg....
    ................
    """)
    i.rect(9, 6, 15, 15, 'k', 'p')
    i.rect(10, 7, 14, 14, None, None)
    i.ellipse(11, 8, 13, 10, 'y', 'y')
    i.line(10, 14, 14, 11, 'G')


def f_help(i):
    i.ellipse(0, 0, 15, 15, 'k', 'b')
    i.art(4, 3, """
    .www.
    ww.ww
    ...ww
    ..ww.
    ..ww.
    .....
    ..ww.
    ..ww.
    """)
    i.dot(5, 4, 'w')


def f_ckb(i):
    i.rect(1, 1, 14, 14, 'k', 'w')
    check_mark(i, 4, 5, 'k')


def f_radiobtn(i):
    i.ellipse(1, 1, 14, 14, 'k', 'w')
    i.ellipse(5, 5, 10, 10, 'k', 'k')


def f_gbx(i):
    i.rect(0, 3, 15, 15, 'k', None)
    for x in range(2, 12):
        i.px[3][x] = None
    i.text(3, 1, 'ab', 'k')


def f_counter(i):
    field_box(i, 0, 3, 15, 12)
    i.text(2, 5, '12', 'k')
    i.rect(10, 3, 15, 7, 'k', 'l')
    i.rect(10, 8, 15, 12, 'k', 'l')
    i.art(12, 4, """
    .k.
    kkk
    """)
    i.art(12, 9, """
    kkk
    .k.
    """)


def f_entryref(i):
    field_box(i, 0, 0, 9, 6)
    i.text(2, 1, 'ab', 'k')
    i.rect(6, 9, 15, 15, 'k', 'p')
    i.text(8, 10, 'ab', 'k')
    arrow(i, 3, 7, 3, 12, 'r', head=0)
    arrow(i, 3, 12, 5, 12, 'r', head=2)


def f_rptb(i):
    i.rect(0, 0, 15, 15, 'k', 'w')
    i.box(1, 1, 14, 3, 'n')
    for y in (4, 8):
        i.line(0, y, 15, y, 'k')
    i.line(7, 0, 7, 8, 'k')
    # The total under the rows.
    i.art(2, 10, """
    rrrrr
    .r...
    ..r..
    .r...
    rrrrr
    """)
    i.line(8, 12, 13, 12, 'k')


def dim_h(i, y, x0, x1):
    i.line(x0, y - 3, x0, y + 2, 'k')
    i.line(x1, y - 3, x1, y + 2, 'k')
    arrow(i, x0 + 1, y, x1 - 1, y, 'r', head=2, both=True)


def f_spanhv(i):
    dim_h(i, 3, 0, 15)
    i.line(4, 6, 9, 6, 'k')
    i.line(4, 15, 9, 15, 'k')
    arrow(i, 7, 7, 7, 14, 'r', head=2, both=True)


def f_dimspan(i):
    i.line(0, 10, 4, 14, 'k')
    i.line(10, 0, 14, 4, 'k')
    arrow(i, 2, 11, 11, 2, 'r', head=3, both=True)


def f_diamond(i):
    i.polygon([(7, 0), (15, 7), (7, 15), (0, 7)], None, 'p')
    i.path([(7, 0), (14, 7), (7, 14), (0, 7), (7, 0)], 'k')
    i.path([(8, 0), (15, 7), (8, 14)], 'k')


def f_star(i):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 7.6 if k % 2 == 0 else 3.2
        pts.append((7.5 + r * math.cos(a), 8.2 + r * math.sin(a)))
    i.polygon(pts, None, 'y')
    i.path([(round(x), round(y)) for x, y in pts + pts[:1]], 'k')


def f_eqlat(i):
    pts = [(round(7.5 + 7.4 * math.cos(math.radians(a))), round(7.5 + 7.4 * math.sin(math.radians(a))))
           for a in range(0, 360, 60)]
    i.polygon(pts, 'k', 'p')


def f_crossh(i):
    i.polygon([(5, 0), (10, 0), (10, 5), (15, 5), (15, 10), (10, 10), (10, 15), (5, 15), (5, 10), (0, 10),
               (0, 5), (5, 5)], None, 'p')
    i.path([(5, 0), (10, 0), (10, 5), (15, 5), (15, 10), (10, 10), (10, 15), (5, 15), (5, 10), (0, 10),
            (0, 5), (5, 5), (5, 0)], 'k')


def f_garrow1(i):
    pts = [(0, 5), (8, 5), (8, 1), (15, 8), (8, 15), (8, 11), (0, 11)]
    i.polygon(pts, None, 'p')
    i.path(pts + pts[:1], 'k')


def f_arrowr(i):
    arrow(i, 0, 7, 15, 7, 'k', head=4)
    i.line(0, 8, 13, 8, 'k')


def f_arrowd(i):
    arrow(i, 7, 0, 7, 15, 'k', head=4)
    i.line(8, 0, 8, 13, 'k')


def f_arrowh2(i):
    arrow(i, 0, 7, 15, 7, 'k', head=4, both=True)
    i.line(2, 8, 13, 8, 'k')


def f_arrowv2(i):
    arrow(i, 7, 0, 7, 15, 'k', head=4, both=True)
    i.line(8, 2, 8, 13, 'k')


def f_triang0(i):
    i.polygon([(7.5, 0.5), (15.5, 15.5), (-0.5, 15.5)], None, 'p')
    i.path([(7, 0), (0, 15), (15, 15), (8, 0)], 'k')


# The variants the drop-downs of the H-Arrow, V-Arrow, Cross, Triangle and
# Rounded Rectangle buttons offer (shown as menu pictures).
def f_arrowr1(i):
    arrow(i, 0, 7, 15, 7, 'k', head=4, both=True)
    i.line(2, 8, 13, 8, 'k')


def f_arrowr2(i):
    arrow(i, 15, 7, 0, 7, 'k', head=4)
    i.line(2, 8, 15, 8, 'k')


def f_arrowd1(i):
    arrow(i, 7, 15, 7, 0, 'k', head=4)
    i.line(8, 2, 8, 15, 'k')


def f_arrowd2(i):
    arrow(i, 7, 0, 7, 15, 'k', head=4, both=True)
    i.line(8, 2, 8, 13, 'k')


def f_crossh1(i):
    i.polygon([(2, 0), (13, 0), (13, 2), (8, 7), (13, 12), (13, 15), (2, 15), (2, 12), (7, 7), (2, 2)], None, 'p')
    i.path([(2, 0), (13, 0), (13, 2), (8, 7), (13, 12), (13, 15), (2, 15), (2, 12), (7, 7), (2, 2), (2, 0)], 'k')


def f_crossh2(i):
    i.polygon([(6, 0), (9, 0), (9, 6), (15, 6), (15, 9), (9, 9), (9, 15), (6, 15), (6, 9), (0, 9),
               (0, 6), (6, 6)], None, 'p')
    i.path([(6, 0), (9, 0), (9, 6), (15, 6), (15, 9), (9, 9), (9, 15), (6, 15), (6, 9), (0, 9),
            (0, 6), (6, 6), (6, 0)], 'k')


def f_triang1(i):
    i.polygon([(0.5, 0.5), (15.5, 15.5), (0.5, 15.5)], None, 'p')
    i.path([(0, 0), (0, 15), (15, 15), (0, 0)], 'k')


def f_triangr(i):
    i.polygon([(0.5, 0.5), (15.5, 7.5), (0.5, 15.5)], None, 'p')
    i.path([(0, 0), (15, 7), (15, 8), (0, 15), (0, 0)], 'k')


def f_rrect1(i):
    i.polygon([(3, 3), (12, 3), (14, 5), (14, 10), (12, 12), (3, 12), (1, 10), (1, 5)], None, 'p')
    i.art(1, 3, """
    ...kkkkkkkk...
    .kk........kk.
    k............k
    k............k
    k............k
    k............k
    k............k
    k............k
    .kk........kk.
    ...kkkkkkkk...
    """)


def f_rrect2(i):
    i.ellipse(1, 3, 14, 12, None, 'p')
    i.art(1, 3, """
    ....kkkkkk....
    ..kk......kk..
    .k..........k.
    k............k
    k............k
    k............k
    k............k
    .k..........k.
    ..kk......kk..
    ....kkkkkk....
    """)


def f_cube(i):
    i.polygon([(0, 4), (4, 0), (15, 0), (11, 4)], 'k', 'w')
    i.polygon([(11, 4), (15, 0), (15, 11), (11, 15)], 'k', 'b')
    i.rect(0, 4, 11, 15, 'k', 'p')


def f_trapez(i):
    i.polygon([(4, 2), (11, 2), (15.5, 13.5), (-0.5, 13.5)], None, 'p')
    i.path([(4, 2), (11, 2), (15, 13), (0, 13), (4, 2)], 'k')


def f_grid_h(i):
    i.rect(0, 0, 15, 15, 'k', 'w')
    for y in (4, 8, 12):
        i.line(1, y, 14, y, 'b')


def f_grid_v(i):
    i.rect(0, 0, 15, 15, 'k', 'w')
    for x in (4, 8, 12):
        i.line(x, 1, x, 14, 'b')


def f_grid(i):
    i.rect(0, 0, 15, 15, 'k', 'w')
    for k in (4, 8, 12):
        i.line(1, k, 14, k, 'b')
        i.line(k, 1, k, 14, 'b')


def f_tx3d(i):
    i.art(0, 0, """
    ......kk........
    .....kbbkg......
    .....kbbkgg.....
    ....kbbbbkgg....
    ....kbkkbkgg....
    ...kbbkkbbkgg...
    ...kbk..kbkgg...
    ..kbbkkkkbbkgg..
    ..kbbbbbbbbkgg..
    .kbbkkkkkkbbkgg.
    .kbk......kbkgg.
    kbbk......kbbkgg
    kkkk......kkkkgg
    .ggggg.....ggggg
    ..ggggg.....gggg
    """)


def f_calendar(i):
    i.rect(0, 2, 15, 15, 'k', 'w')
    i.box(1, 3, 14, 5, 'r')
    for x in (3, 12):
        i.line(x, 0, x, 3, 'k')
    for y in (7, 10, 13):
        for x in (2, 5, 8, 11):
            i.box(x, y, x + 1, y + 1, 'g')


def f_graph(i):
    i.line(0, 0, 0, 15, 'k')
    i.line(0, 15, 15, 15, 'k')
    for x, h, c in ((2, 6, 'b'), (6, 11, 'r'), (10, 8, 'G')):
        i.rect(x, 14 - h, x + 3, 14, 'k', c)


# A solid triangle pointing left, 6 wide and 11 high.
LEFT_TRIANGLE = """
    .....k
    ....kk
    ...kkk
    ..kkkk
    .kkkkk
    kkkkkk
    .kkkkk
    ..kkkk
    ...kkk
    ....kk
    .....k
    """


def f_left(i):
    i.art(4, 3, LEFT_TRIANGLE)


def f_right(i):
    i.art(6, 3, """
    k.....
    kk....
    kkk...
    kkkk..
    kkkkk.
    kkkkkk
    kkkkk.
    kkkk..
    kkk...
    kk....
    k.....
    """)


def f_reshape(i):
    pts = bezier((0, 13), (2, 2), (8, 2), (12, 9))
    i.path(pts, 'k')
    for x, y in ((0, 13), (5, 5), (12, 9)):
        i.rect(max(x - 1, 0), y - 1, x + 1, y + 1, 'k', 'w')
    i.art(9, 6, """
    k.....
    kk....
    kwk...
    kwwk..
    kwwwk.
    kwkkkk
    kk....
    k.....
    """)


def f_snap2nod(i):
    i.path([(0, 15), (8, 7), (15, 11)], 'k')
    i.rect(6, 5, 10, 9, 'k', 'r')
    arrow(i, 1, 1, 5, 5, 'b', head=3)


DESIGN_FACES = {
    'line': f_line, 'hv': f_hv, 'polyhv': f_polyhv, 'polyl': f_polyl, 'bez2': f_bez2, 'curve': f_curve,
    'arc': f_arc, 'lineadv': f_lineadv, 'polyg': f_polyg, 'rect': f_rect, 'rrect': f_rrect,
    'circle': f_circle, 'pie': f_pie, 'text': f_text, 'text_v': f_text_v, 'label': f_label,
    'field': f_field, 'eqfield': f_eqfield, 'ddlist': f_ddlist, 'button': f_button, 'table': f_table,
    'imgframe': f_imgframe, 'More': f_more,
    'heart': f_heart, 'new': f_new, 'open': f_open, 'close': f_close, 'save': f_save,
    'pagemenu': f_pagemenu, 'selpage': f_selpage, 'newpage': f_newpage, 'prevpage': f_prevpage,
    'nextpage': f_nextpage, 'print': f_print, 'view': f_view, 'toorg': f_toorg, 'tobr': f_tobr,
    'cut': f_cut, 'copy': f_copy, 'paste': f_paste, 'undo': f_undo, 'mc_text': f_mc_text,
    'splchk': f_splchk, 'link': f_link, 'txtool': f_txtool,
    'sel': f_sel, 'multisel': f_multisel, 'zoomin': f_zoomin, 'zoomout': f_zoomout, 'layer': f_layer,
    'fill': f_fill, 'lineattr': f_lineattr, 'lineend': f_lineend, 'dispattr': f_dispattr,
    'libmngr': f_libmngr, 'Edit': f_edit, 'rotbmap': f_rotbmap, 'group': f_group, 'ungroup': f_ungroup,
    'taborder': f_taborder, 'scrltype': f_scrltype, 'guides': f_guides,
    'increw': f_increw, 'decrew': f_decrew, 'incrns': f_incrns, 'decrns': f_decrns, 'incr': f_incr,
    'decr': f_decr, 'movee': f_movee, 'movew': f_movew, 'moven': f_moven, 'moves': f_moves,
    'movene': f_movene, 'movenw': f_movenw, 'movesw': f_movesw, 'movese': f_movese, 'rot90': f_rot90,
    'alignct': f_alignct, 'alignl': f_alignl, 'alignr': f_alignr, 'alignt': f_alignt, 'alignb': f_alignb,
    'alignhc': f_alignhc, 'alignvc': f_alignvc, 'evenx': f_evenx, 'eveny': f_eveny,
    'evnsizex': f_evnsizex, 'evnsizey': f_evnsizey, 'evenszxy': f_evenszxy, 'dfheight': f_dfheight,
    'fliplr': f_fliplr, 'flipud': f_flipud, 'sendback': f_sendback, 'bringfor': f_bringfor,
    'compo': f_compo, 'rp-line': f_rp_line, 'percent': f_percent, 'swap': f_swap,
    'txcomb': f_txcomb, 'txflownp': f_txflownp, 'txflowc': f_txflowc, 'txflown': f_txflown,
    'txstrait': f_txstrait, 'shadowb': f_shadowb, 'help': f_help,
    'ckb': f_ckb, 'Radiobtn': f_radiobtn, 'gbx': f_gbx, 'counter': f_counter, 'entryref': f_entryref,
    'rptb': f_rptb, 'spanhv': f_spanhv, 'dimspan': f_dimspan, 'Diamond': f_diamond, 'Star': f_star,
    'eqlat': f_eqlat, 'crossh': f_crossh, 'garrow1': f_garrow1, 'arrowr': f_arrowr, 'arrowd': f_arrowd,
    'arrowh2': f_arrowh2, 'arrowv2': f_arrowv2, 'triang0': f_triang0, 'cube': f_cube, 'trapez': f_trapez,
    'grid_h': f_grid_h, 'grid_v': f_grid_v, 'grid': f_grid, 'tx3d': f_tx3d, 'calendar': f_calendar,
    'graph': f_graph,
    'left': f_left, 'right': f_right, 'reshape': f_reshape, 'snap2nod': f_snap2nod,
    'arrowr1': f_arrowr1, 'arrowr2': f_arrowr2, 'arrowd1': f_arrowd1, 'arrowd2': f_arrowd2,
    'crossh1': f_crossh1, 'crossh2': f_crossh2, 'triang1': f_triang1, 'triangr': f_triangr,
    'rrect1': f_rrect1, 'rrect2': f_rrect2,
}


# The runtime's tool-bar strip, in the order of its images.
def record_card(i, x0=0, y0=2, x1=12, y1=13):
    i.rect(x0, y0, x1, y1, 'k', 'w')
    i.box(x0 + 1, y0 + 1, x1 - 1, y0 + 2, 'c')
    text_lines(i, x0 + 2, y0 + 5, x1 - 2, 3, 'g')


def r_new_record(i):
    record_card(i)
    i.art(9, 9, """
    ..kkk..
    ..kGk..
    kkkGkkk
    kGGGGGk
    kkkGkkk
    ..kGk..
    ..kkk..
    """)


def r_open_record(i):
    i.polygon([(0, 4), (4, 4), (5, 6), (15, 6), (15, 15), (0, 15)], 'k', 'y')
    record_card(i, 4, 0, 13, 9)
    i.polygon([(0, 15), (2, 9), (15, 9), (15, 15)], 'k', 'y')


def r_save_record(i):
    record_card(i, 0, 0, 12, 11)
    i.art(8, 8, """
    kkkkkkkk
    knwwwwnk
    knwwwwnk
    knnnnnnk
    knkkkknk
    knkllknk
    kkkkkkkk
    """)


def r_update_record(i):
    record_card(i, 0, 0, 11, 11)
    i.ellipse(6, 6, 15, 15, 'k', 'w')
    i.art(7, 7, """
    ..GGGG.G
    .GG..GGG
    GG...GGG
    G.......
    G......G
    GG....GG
    .GGGGGG.
    ..GGGG..
    """)


def r_data_view(i):
    i.rect(0, 1, 15, 14, 'k', 'w')
    i.box(1, 2, 14, 4, 'c')
    for y in (5, 8, 11):
        i.line(0, y, 15, y, 'k')
    i.line(5, 1, 5, 14, 'k')


def r_search(i):
    i.art(0, 0, """
    ..kkkkkk..
    .kllllllk.
    kllllllllk
    kkllllllkk
    kkkkkkkkkk
    kllkkkklkk
    kllllllllk
    kkllllllkk
    kkkkkkkkkk
    kllkkkklkk
    kllllllllk
    .kllllllk.
    ..kkkkkk..
    """)
    i.ellipse(7, 6, 13, 12, 'k', 'p')
    for k in range(3):
        i.line(12 + k, 12 + k, 13 + k, 12 + k, 'k')
        i.line(12 + k, 13 + k, 13 + k, 13 + k, 'k')


def round_arrow(i, direction):
    i.ellipse(0, 0, 15, 15, 'k', 'G')
    if direction == 'l':
        i.art(3, 4, """
        ...w......
        ..ww......
        .wwwwwwwww
        wwwwwwwwww
        .wwwwwwwww
        ..ww......
        ...w......
        """)
    else:
        i.art(3, 4, """
        ......w...
        ......ww..
        wwwwwwwww.
        wwwwwwwwww
        wwwwwwwww.
        ......ww..
        ......w...
        """)


def r_go_back(i):
    round_arrow(i, 'l')


def r_go_forward(i):
    round_arrow(i, 'r')


def r_scale(i):
    magnifier(i)
    i.text(3, 3, '1', 'k')


def r_slide_show(i):
    i.line(7, 0, 7, 1, 'k')
    i.rect(0, 1, 15, 11, 'k', 'w')
    i.art(5, 3, """
    b....
    bb...
    bbb..
    bbbb.
    bbb..
    bb...
    b....
    """)
    i.line(7, 12, 7, 13, 'k')
    i.line(7, 12, 3, 15, 'k')
    i.line(8, 12, 12, 15, 'k')


def r_clear_field(i):
    field_box(i, 0, 3, 15, 12)
    i.text(2, 5, 'ab', 'g')
    i.art(8, 4, """
    kk....kk
    krk..krk
    .krkkrk.
    ..krrk..
    ..krrk..
    .krkkrk.
    krk..krk
    kk....kk
    """)


def r_select_item(i):
    field_box(i, 0, 0, 15, 6)
    i.rect(10, 0, 15, 6, 'k', 'l')
    i.art(11, 2, """
    kkkk
    .kk.
    """)
    i.rect(0, 7, 15, 15, 'k', 'w')
    i.box(1, 10, 14, 12, 'n')
    i.line(2, 11, 9, 11, 'w')
    i.line(2, 14, 9, 14, 'g')


def r_font(i):
    i.text(0, 3, 'A', 'k', BIG)
    i.text(1, 3, 'A', 'k', BIG)
    i.text(8, 5, 'a', 'b', BIG)
    i.text(9, 5, 'a', 'b', BIG)


def r_size(i):
    i.text(0, 8, 'A', 'k')
    i.text(5, 2, 'A', 'k', BIG)
    i.text(6, 2, 'A', 'k', BIG)
    arrow(i, 14, 1, 14, 13, 'b', head=2, both=True)


def record_arrow(i, direction, bar):
    rows = _rows(LEFT_TRIANGLE)
    x0 = 4 if bar else 5
    for j, row in enumerate(rows):
        for k, ch in enumerate(row):
            if ch == 'k':
                if direction == 'l':
                    i.dot(x0 + k + (1 if bar else 0), 2 + j, 'n')
                else:
                    i.dot(15 - x0 - k - (1 if bar else 0), 2 + j, 'n')
    if bar:
        x = 3 if direction == 'l' else 12
        i.box(x, 2, x + 1, 12, 'n')


def r_first(i):
    record_arrow(i, 'l', True)


def r_previous(i):
    record_arrow(i, 'l', False)


def r_next(i):
    record_arrow(i, 'r', False)


def r_last(i):
    record_arrow(i, 'r', True)


RUNTIME_STRIP = [
    f_heart, f_open, f_close, r_new_record, r_open_record, r_save_record, r_update_record, r_data_view,
    r_search, f_selpage, f_prevpage, f_nextpage, r_go_back, r_go_forward, f_print, r_scale, r_slide_show,
    f_toorg, f_tobr, f_cut, f_copy, f_paste, r_clear_field, r_select_item, r_font, r_size, f_splchk,
    r_first, r_previous, r_next, r_last,
]


def draw(fn, size=16):
    i = Icon(size)
    fn(i)
    return i.px


def batch_print(i):
    # Three records' sheets waiting, fanned out, each with its name (blue)
    # and a few lines, above a printer that puts out the next one.
    for x, y in ((3, 0), (7, 2), (11, 4)):
        i.rect(x, y, x + 14, y + 17, 'k', 'w')
        i.line(x + 3, y + 3, x + 8, y + 3, 'b')
        for r in range(y + 6, y + 15, 3):
            i.line(x + 3, r, x + 11, r, 'g')
    i.rect(1, 17, 30, 27, 'k', 'l')
    i.box(2, 25, 29, 26, 'g')
    i.line(5, 20, 26, 20, 'k')
    i.box(26, 22, 27, 23, 'G')
    i.rect(7, 22, 24, 31, 'k', 'w')
    i.line(10, 25, 15, 25, 'b')
    i.line(10, 28, 21, 28, 'g')


def place(px, size):
    """The 16 x 16 picture in the middle of a size x size face."""
    m = (size - 16) // 2
    out = [[FACE] * size for _ in range(size)]
    for y in range(16):
        for x in range(16):
            if px[y][x] is not None:
                out[y + m][x + m] = px[y][x]
    return out


def bmp8(path, rows):
    """An 8-bit bitmap with a colour table of the colours used; the face grey
    is entry 0 and the bottom-left pixel, the entry a transparent load
    replaces."""
    h, w = len(rows), len(rows[0])
    colours = [FACE] + sorted({c for r in rows for c in r} - {FACE})
    if len(colours) > 256:
        sys.exit('%s: more than 256 colours' % path)
    index = {c: k for k, c in enumerate(colours)}
    stride = (w + 3) & ~3
    data = b''
    for row in reversed(rows):
        data += bytes(index[c] for c in row) + b'\0' * (stride - w)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in colours)
    offset = 14 + 40 + len(table)
    head = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(data), 2835, 2835, len(colours), len(colours))
    with open(path, 'wb') as f:
        f.write(head + info + table + data)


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


def cursor_arrow(g):
    # A plain arrow with its tip at (0, 0): black outline, white inside.
    for y in range(17):
        for x in range(y + 1):
            if x < 11 or y < 12:
                g[y][x] = '#' if x == 0 or x == y or y == 16 or (y >= 11 and x >= 10) else 'o'


def paste_cursor():
    g = grid()
    cursor_arrow(g)
    for y in range(16, 30):
        for x in range(14, 28):
            edge = y in (16, 29) or x in (14, 27)
            g[y][x] = '#' if edge else 'o'
    for y in (20, 23, 26):
        for x in range(17, 25):
            g[y][x] = '#'
    return [''.join(r) for r in g]


def move_cursor():
    # Four arrows from the centre: a white cross with arrowheads, outlined
    # in black, the hot spot in the middle.
    g = grid()
    c = 15
    inside = set()
    for d in range(-11, 12):
        for w in (-1, 0, 1):
            inside.add((c + d, c + w))
            inside.add((c + w, c + d))
    for k in range(5):
        for w in range(-k, k + 1):
            for (x, y) in ((c - 13 + k, c + w), (c + 13 - k, c + w), (c + w, c - 13 + k), (c + w, c + 13 - k)):
                inside.add((x, y))
    for (x, y) in inside:
        g[y][x] = 'o'
    for (x, y) in inside:
        for (nx, ny) in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < 32 and 0 <= ny < 32 and (nx, ny) not in inside:
                g[ny][nx] = '#'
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


def linesel_cursor():
    # The brush tool's cursor over a stroke it can pick: the arrow, and a
    # curved stroke under its lower right, black with a white edge.
    g = grid()
    cursor_arrow(g)
    ink = set()
    for k in range(0, 121):
        t = k / 120.0
        x = 13 + 16 * t
        y = 27 - 10 * math.sin(math.pi * t)
        for dx in (0, 1):
            for dy in (0, 1):
                ink.add((int(round(x)) + dx, int(round(y)) + dy))
    for (x, y) in ink:
        for (nx, ny) in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < 32 and 0 <= ny < 32 and (nx, ny) not in ink and g[ny][nx] == '.':
                g[ny][nx] = 'o'
    for (x, y) in ink:
        if 0 <= x < 32 and 0 <= y < 32:
            g[y][x] = '#'
    return [''.join(r) for r in g]


def crop_cursor():
    # Two crossing corner brackets, the crop tool's sign, white outlined in
    # black; the hot spot where the upright of the first meets the bar of
    # the second.
    g = grid()
    inside = set()
    for k in range(4, 26):
        for w in (0, 1):
            inside.add((7 + w, k))       # upright of the first bracket
            inside.add((k, 23 + w))      # its foot
            inside.add((k + 2, 7 + w))   # bar of the second bracket
            inside.add((24 + w, k + 2))  # its side
    for (x, y) in inside:
        g[y][x] = 'o'
    for (x, y) in inside:
        for (nx, ny) in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < 32 and 0 <= ny < 32 and (nx, ny) not in inside:
                g[ny][nx] = '#'
    return [''.join(r) for r in g]


def cut_cursor():
    # Open scissors: two blades crossing at the hot spot, two rings below.
    g = grid()
    c = 15
    inside = set()
    for k in range(-12, 4):
        for w in (0, 1):
            inside.add((c + k + w, c + k))   # blade from the top left
            inside.add((c - k - w, c + k))   # blade from the top right
    for (rx, ry) in ((c - 6, c + 9), (c + 6, c + 9)):
        for y in range(32):
            for x in range(32):
                d = ((x - rx) ** 2 + (y - ry) ** 2) ** 0.5
                if 2.5 <= d < 4.5:
                    inside.add((x, y))
    for (x, y) in inside:
        if 0 <= x < 32 and 0 <= y < 32:
            g[y][x] = 'o'
    for (x, y) in inside:
        for (nx, ny) in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < 32 and 0 <= ny < 32 and (nx, ny) not in inside:
                g[ny][nx] = '#'
    return [''.join(r) for r in g]


def outlined(inside):
    # White cells with a one-cell black edge.
    g = grid()
    for (x, y) in inside:
        if 0 <= x < 32 and 0 <= y < 32:
            g[y][x] = 'o'
    for (x, y) in inside:
        for (nx, ny) in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < 32 and 0 <= ny < 32 and (nx, ny) not in inside:
                g[ny][nx] = '#'
    return [''.join(r) for r in g]


def shear_cursor(vertical):
    # A double-headed arrow through the centre (vertical or horizontal)
    # crossing a short bar: the node editor's side handles.
    c = 15
    inside = set()
    for d in range(-11, 12):
        for w in (-1, 0, 1):
            inside.add((c + w, c + d) if vertical else (c + d, c + w))
    for k in range(5):
        for w in range(-k, k + 1):
            for end in (-13 + k, 13 - k):
                inside.add((c + w, c + end) if vertical else (c + end, c + w))
    for d in range(-5, 6):
        inside.add((c + d, c) if vertical else (c, c + d))
    return outlined(inside)


def rcsel_cursor():
    # The arrow over a dashed box: inside the selected nodes' box.
    g = [list(r) for r in outlined(set())]
    cursor_arrow(g)
    for k in range(12, 30):
        if k % 3 != 2:
            for (x, y) in ((k, 12), (k, 29), (12, k), (29, k)):
                if g[y][x] == '.':
                    g[y][x] = '#'
    return [''.join(r) for r in g]


def main(out):
    faces = os.path.join(out, 'resources', 'bitmaps', 'tools')
    cursors = os.path.join(out, 'resources', 'cursors')
    os.makedirs(faces, exist_ok=True)
    os.makedirs(cursors, exist_ok=True)
    lines = ['// The tool faces of the design program\'s palettes, drawn by',
             '// scripts/toolfaces.py at build time.']
    # rc joins a quoted name to the file name before it: names that need
    # quotes go first, the others stay bare.
    names = sorted(DESIGN_FACES)
    bare = [n for n in names if n.replace('_', '').isalnum()]
    quoted = [n for n in names if n not in bare]
    if len(quoted) > 1:
        sys.exit('only one face name may need quotes')
    for n in quoted + bare:
        bmp8(os.path.join(faces, n + '.bmp'), place(draw(DESIGN_FACES[n]), 20))
        name = n if n in bare else '"%s"' % n
        lines.append('%s BITMAP "resources/bitmaps/tools/%s.bmp"' % (name, n))
    lines.append('stop CURSOR "resources/cursors/stop.cur"')
    strip = [[] for _ in range(18)]
    for fn in RUNTIME_STRIP:
        face = place(draw(fn), 18)
        for y in range(18):
            strip[y] += face[y]
    bmp8(os.path.join(out, 'resources', 'bitmaps', 'top_menu.bmp'), strip)
    picture = [[FACE if c is None else c for c in row] for row in draw(batch_print, 32)]
    bmp8(os.path.join(out, 'resources', 'bitmaps', 'batchprt.bmp'), picture)
    # "paste" is named in the shared resources (the page view uses it too);
    # "stop" only here.
    cursor(os.path.join(cursors, 'paste.cur'), paste_cursor(), (0, 0))
    cursor(os.path.join(cursors, 'stop.cur'), stop_cursor(), (15, 15))
    # "move" is the page view's cursor over the selection it can move.
    cursor(os.path.join(cursors, 'move.cur'), move_cursor(), (15, 15))
    # "linesel" is the brush tool's cursor over a stroke in edit mode.
    cursor(os.path.join(cursors, 'linesel.cur'), linesel_cursor(), (0, 0))
    # The crop mode's cursors: "crop" over the page, "cut" inside the region.
    cursor(os.path.join(cursors, 'crop.cur'), crop_cursor(), (7, 7))
    cursor(os.path.join(cursors, 'cut.cur'), cut_cursor(), (15, 15))
    # Node editing: over a side handle ("shr_ns" left and right, "shr_ew"
    # top and bottom) and inside the selected nodes' box ("rcsel").
    cursor(os.path.join(cursors, 'shr_ns.cur'), shear_cursor(True), (15, 15))
    cursor(os.path.join(cursors, 'shr_ew.cur'), shear_cursor(False), (15, 15))
    cursor(os.path.join(cursors, 'rcsel.cur'), rcsel_cursor(), (0, 0))
    text = '\n'.join(lines) + '\n'
    rc = os.path.join(out, 'resources', 'tools.rc')
    # Rewritten only when it changes, so the programs' resources are not
    # rebuilt for nothing.
    if not os.path.exists(rc) or open(rc).read() != text:
        with open(rc, 'w') as f:
            f.write(text)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: toolfaces.py OUTDIR')
    main(sys.argv[1])
