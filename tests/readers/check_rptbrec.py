"""Checks the record the report-table program test saved: order.xdb holds a
record "First" whose image carries a report-table data block (kind 140)
with ten rows whose first values are the Customers in key order, each
followed by its subtotal row. Every
length and count of the block is checked against the bytes it lies in.
Exit 0 when all holds, 1 with the reasons otherwise.
  check_rptbrec.py <folder>
  check_rptbrec.py --selftest       the check shown failing on bad blocks"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qzread import ReadError, container, i16, i32, image_fields, record, u32, value_text  # noqa: E402

SORTED = ["Ann", "Subtotal", "Bob", "Subtotal", "Cid", "Subtotal", "Dan", "Subtotal", "Eve", "Subtotal"]


def rows_of(block):
    """The rows of a kind-140 block as lists of value blocks."""
    if len(block) < 18:
        raise ReadError("data block of %d bytes" % len(block))
    total = u32(block, 0)
    if total != len(block) or i16(block, 4) != 140:
        raise ReadError("data block length %d kind %d" % (total, i16(block, 4)))
    count = i32(block, 10)
    if count < 0:
        raise ReadError("row count %d" % count)
    listed = u32(block, 18) if total >= 22 else 0
    if listed < 8 or 18 + listed > total:
        raise ReadError("field list of %d bytes" % listed)
    at = 18 + listed
    rows = []
    for r in range(count):
        if total - at < 8:
            raise ReadError("row %d past the block" % r)
        n = u32(block, at)
        if n < 8 or at + n > total or i16(block, at + 4) != 141:
            raise ReadError("row %d: length %d kind %d" % (r, n, i16(block, at + 4)))
        values = []
        v = at + 8
        for k in range(i16(block, at + 6)):
            if at + n - v < 6:
                raise ReadError("row %d value %d past the row" % (r, k))
            m = u32(block, v)
            if m < 6 or v + m > at + n:
                raise ReadError("row %d value %d of length %d" % (r, k, m))
            values.append(block[v:v + m])
            v += m
        rows.append(values)
        at += n
    if at != total:
        raise ReadError("%d bytes after the last row" % (total - at))
    return rows


def check_block(block):
    faults = []
    try:
        rows = rows_of(block)
    except ReadError as e:
        return [str(e)]
    firsts = [value_text(r[0]) if r else None for r in rows]
    if firsts != SORTED:
        faults.append("rows %r" % firsts)
    return faults


def check(b):
    c = container(b)
    named = [e for e in c["entries"] if e["valid"] and e["name"] == "First"]
    if len(named) != 1:
        return ["records named First: %d" % len(named)]
    blocks = [blk for kind, blk in image_fields(record(b, named[0])) if kind == 140]
    if len(blocks) != 1:
        return ["kind-140 blocks in the record: %d" % len(blocks)]
    return check_block(blocks[0])


def made(names, cut=0):
    """A kind-140 block of one text value per row (for the self test)."""
    rows = b""
    for n in names:
        v = n.encode("latin-1") + b"\0"
        value = struct.pack("<Ih", 6 + len(v), 300) + v
        rows += struct.pack("<Ihh", 8 + len(value), 141, 1) + value
    head = struct.pack("<Ihiii", 0, 140, 1, len(names), 0) + struct.pack("<Ihh", 8, 0, 0)
    b = bytearray(head + rows)
    struct.pack_into("<I", b, 0, len(b) - cut)
    return bytes(b[:len(b) - cut])


def selftest():
    faults = []
    if check_block(made(SORTED)):
        faults.append("a sound block failed: %r" % check_block(made(SORTED)))
    for bad in (made(list(reversed(SORTED))), made(SORTED[:4]), made(SORTED, cut=3), made(SORTED)[:-1]):
        if not check_block(bad):
            faults.append("a bad block passed")
    return faults


def main(argv):
    if len(argv) > 1 and argv[1] == "--selftest":
        faults = selftest()
    else:
        try:
            with open(os.path.join(argv[1], "order.xdb"), "rb") as f:
                faults = check(f.read())
        except (OSError, ReadError) as e:
            faults = [str(e)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
