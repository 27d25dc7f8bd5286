#!/usr/bin/env python3
"""Reads two text-merge configuration files (*.mcf) with the struct module
and compares every field: the shipped sample and the copy the runtime saved
(tests/programs/zolttextmerge_test.cpp). Exit 0 when they agree, 1 when a
field differs or a file is not a sound configuration, 77 when the copy is
missing (the program test did not run)."""
import os
import struct
import sys


def read(path):
    data = open(path, "rb").read()
    if len(data) < 40 + 128:
        raise ValueError("%s: %d bytes" % (path, len(data)))
    logo, version, kind, _time, build, zero = struct.unpack_from("<8s8s12sii4s", data, 0)
    head = dict(logo=logo.rstrip(b"\0"), version=version.rstrip(b"\0"), type=kind.rstrip(b"\0"),
                build=build, zero=zero)
    block = data[40:]
    (size, left, top, width, height) = struct.unpack_from("<iiiii", block, 0)
    if size != len(block):
        raise ValueError("%s: block size %d of %d bytes" % (path, size, len(block)))
    font = struct.unpack_from("<iiiiiBBBBBBBB32s", block, 20)
    (one,) = struct.unpack_from("<i", block, 90)
    (option, test, state) = struct.unpack_from("<hih", block, 98)
    (mask, count, nbytes) = struct.unpack_from("<Ihh", block, 120)
    strings = []
    at = 128
    for _ in range(count):
        tag, n = struct.unpack_from("<ih", block, at)
        text = block[at + 6:at + 6 + n]
        if n < 1 or text[-1:] != b"\0":
            raise ValueError("%s: string of tag %d not ended" % (path, tag))
        strings.append((tag, text[:-1].decode("latin-1")))
        at += 6 + n
    if at != len(block) or nbytes != len(block) - 128:
        raise ValueError("%s: string list of %d bytes ends at %d" % (path, nbytes, at))
    if mask != sum(t for t, _ in strings):
        raise ValueError("%s: mask %d" % (path, mask))
    zeros = (block[80:90], block[94:98], block[106:120])
    return dict(head=head, left=left, top=top, width=width, height=height, font=font, one=one, option=option,
                test=test, state=state, mask=mask, count=count, bytes=nbytes, strings=strings, zeros=zeros)


def main():
    if len(sys.argv) != 3:
        print("usage: mtxcheck.py <shipped.mcf> <copy.mcf>")
        return 2
    if not os.path.exists(sys.argv[2]):
        print("no copy: %s" % sys.argv[2])
        return 77
    try:
        a = read(sys.argv[1])
        b = read(sys.argv[2])
    except ValueError as e:
        print(e)
        return 1
    bad = [k for k in a if a[k] != b[k]]
    for k in bad:
        print("%s: %r != %r" % (k, a[k], b[k]))
    if a["head"]["type"] != b"mtxconf" or a["head"]["version"] != b"1.0" or a["head"]["build"] != 0:
        print("header: %r" % (a["head"],))
        bad.append("head")
    if not bad:
        print("every field agrees: %d strings" % a["count"])
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
