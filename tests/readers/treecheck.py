#!/usr/bin/env python3
"""Reads the library tree file the design program wrote (tests/programs/
libtree_test.cpp copies it to <build>/libtree-out/clipart.dat) with Python's
struct: the 40-byte header with type word QZPROJECT, then node records in
pre-order, each {int32 length, int16 type, int32 parent, first child,
previous, next, key mask, key count, key bytes, flags, view state, keys}.
Only first child and next sibling say that a record follows. Expects project
"Shapes" > group "Basic" > item "shapes" naming "shapes.olb" relative.
Exit 77 (skipped) when the program test has not written the file.
    python3 tests/readers/treecheck.py build/libtree-out/clipart.dat
"""
import os
import struct
import sys

NODE = struct.Struct('<ihiiiiiiiii')


def read_chain(data, pos, depth, out):
    while True:
        if pos + NODE.size > len(data):
            raise ValueError('record past the end at %d' % pos)
        (length, kind, _parent, child, _prev, nxt, mask, count, keybytes, flags,
         state) = NODE.unpack_from(data, pos)
        if length < 42 or pos + length > len(data) or keybytes != length - 42:
            raise ValueError('bad record at %d' % pos)
        keys = {}
        at = pos + 42
        for _ in range(count):
            size, key = struct.unpack_from('<ii', data, at)
            keys[key] = data[at + 8:at + size].rstrip(b'\0').decode('latin-1')
            at += size
        if at != pos + length or sum(keys) != mask or flags != 0:
            raise ValueError('keys do not fill record at %d' % pos)
        out.append((depth, kind, child, nxt, keys, state))
        pos += length
        if child:
            pos = read_chain(data, pos, depth + 1, out)
        if not nxt:
            return pos


def main(path):
    if not os.path.exists(path):
        print('no tree file: %s' % path)
        return 77
    with open(path, 'rb') as f:
        data = f.read()
    if data[16:25] != b'QZPROJECT':
        print('type word: %r' % data[16:28])
        return 1
    nodes = []
    end = read_chain(data, 40, 0, nodes)
    if end != len(data):
        print('bytes after the tree: %d of %d' % (end, len(data)))
        return 1
    got = [(d, k, c, n, keys.get(2), keys.get(8)) for d, k, c, n, keys, _ in nodes]
    want = [(0, 1050, 1, 0, 'Shapes', None), (1, 1051, 1, 0, 'Basic', None),
            (2, 1052, 0, 0, 'shapes', 'shapes.olb')]
    if got != want:
        print('tree: %r' % (got,))
        return 1
    print('tree file read: %d nodes' % len(nodes))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
