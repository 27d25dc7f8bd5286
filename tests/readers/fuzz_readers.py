"""The host-side readers over damaged input: files the readers build here
from their own layout tables (a container with records, a DataView layout
file), cut at every offset and damaged at places drawn from a fixed
pseudo-random sequence. Every read answers or raises ReadError, nothing
else; and the DataView check refuses a layout whose flags carry 0x8000."""
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_cart  # noqa: E402
import check_dataview  # noqa: E402
from dveread import layout  # noqa: E402
from qzread import ReadError, container, image_fields, record  # noqa: E402


def header(kind, version):
    return b"Quvane\0\0" + version.encode().ljust(8, b"\0") + kind.encode().ljust(12, b"\0") + bytes(12)


def value(kind, data):
    return struct.pack("<Ih", 6 + len(data), kind) + data


def image(texts):
    page = b"".join(value(300, t.encode() + b"\0") for t in texts)
    page = struct.pack("<Ih", 6 + len(page), 301) + page
    return struct.pack("<Ih", 6 + len(page), 310) + page


def formid(names):
    entries = b"".join(struct.pack("<hi", 3, 0x205) + n.encode() + b"\0" for n in names)
    block = struct.pack("<ih", 40 + len(entries), 307) + bytes(32) + struct.pack("<h", len(names)) + entries
    head = bytearray(70)
    struct.pack_into("<h", head, 40, 1)
    fid = bytes(head[4:]) + block
    return struct.pack("<I", 4 + len(fid)) + fid


def database(names, fid):
    recs = [image([n]) for n in names]
    slots = len(names) + 2
    at = 40 + len(fid) + 68 + 48 * slots
    head = bytearray(68)
    struct.pack_into("<Ih", head, 0, 68 + 48 * slots, 332)
    struct.pack_into("<ii", head, 28, slots, len(names))
    entries = b""
    offsets = []
    for r in recs:
        offsets.append(at)
        at += len(r)
    for s in range(slots):
        e = bytearray(48)
        if s < len(names):
            e[0:len(names[s])] = names[s].encode()
            struct.pack_into("<i", e, 32, offsets[s])
        entries += bytes(e)
    return header("FORMDB", "2.0") + fid + bytes(head) + entries + b"".join(recs)


def dve(fid, flags, widths):
    inst = bytearray(232)
    struct.pack_into("<Ih", inst, 0, 232, 305)
    inst[6] = 1
    struct.pack_into("<H", inst, 134, flags)
    struct.pack_into("<I", inst, 144, 1)
    cols = b""
    off = 4 + 66 + 40
    for k, w in enumerate(widths):
        cols += struct.pack("<hhihii", k, 0, w, 3, 0x205, off)
        off += 6 + len(["Customer", "Qty"][k]) + 1
    block = struct.pack("<Ih", 6 + len(cols), 307) + cols
    return header("DATAVIEW", "3.0") + bytes(inst) + fid + block


def every_read(b, reader):
    try:
        reader(b)
    except ReadError:
        pass


def read_db(b):
    c = container(b)
    for e in c["entries"]:
        if e["valid"]:
            image_fields(record(b, e))


def main():
    fid = formid(["Customer", "Qty"])
    good_db = database(["First", "Second", "Third"], fid)
    good_dve = dve(fid, 0x0002, [172, 112])
    assert check_dataview.check_database(good_db) == [], check_dataview.check_database(good_db)
    assert check_dataview.check_layout(good_dve) == [], check_dataview.check_layout(good_dve)
    # The check fails where it must.
    assert check_dataview.check_layout(dve(fid, 0x8002, [172, 112]))
    assert check_dataview.check_layout(dve(fid, 0x0002, [112, 112]))
    # The cart check: the two committed items, then the 100 test records.
    cart_db = database(check_cart.COMMITTED, fid)
    test_db = database(check_cart.TESTED, fid)
    assert check_cart.check(cart_db, test_db) == [], check_cart.check(cart_db, test_db)
    assert check_cart.check(database(["SC_0001"], fid), test_db)
    assert check_cart.check(cart_db, database(check_cart.TESTED[:-1], fid))
    rng = random.Random(9413)
    for good, reader in ((good_db, read_db), (good_dve, layout), (cart_db, lambda b: check_cart.check(b, test_db))):
        for cut in range(len(good)):
            every_read(good[:cut], reader)
        for _ in range(3000):
            b = bytearray(good)
            for _ in range(rng.randint(1, 3)):
                at = rng.randrange(len(b))
                kind = rng.randrange(4)
                v = rng.choice([0, 1, 3, 4, 6, 7, 68, 232, 301, 307, 310, 332, 0x7FFF, 0x8000, 0x7FFFFFFF, -1])
                if kind == 0:
                    b[at] ^= 1 << rng.randrange(8)
                elif kind == 1:
                    b[at] = v & 0xFF
                elif kind == 2 and at + 2 <= len(b):
                    b[at:at + 2] = struct.pack("<H", v & 0xFFFF)
                elif at + 4 <= len(b):
                    b[at:at + 4] = struct.pack("<I", v & 0xFFFFFFFF)
            every_read(bytes(b), reader)
    print("readers: every damaged file answered or was refused")
    return 0


if __name__ == "__main__":
    sys.exit(main())
