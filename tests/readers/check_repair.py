"""Checks what the repair program test left in its folder: the recovered
database recovered.xdb against the sound original.xdb (the damaged copy's
source). Every valid record of the original comes back byte for byte, each
under the text of its Customer field (a text field of the record); the
recovered file is a "FORMDB" "2.0" container with the original's
identification block, one slot per record and no more records than found.
Exit 0 when all holds, 1 with the reasons otherwise.
  check_repair.py <folder>
  check_repair.py --bad     (a recovered file that lacks a record: fails)"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qzread import ReadError, container, image_fields, record, value_text  # noqa: E402


def valid(c):
    return [e for e in c["entries"] if e["valid"]]


def check(recovered_b, original_b):
    faults = []
    rec, orig = container(recovered_b), container(original_b)
    if rec["header"]["type"] != "FORMDB" or rec["header"]["version"] != "2.0":
        faults.append("header %r" % rec["header"])
    if rec["id"] != orig["id"]:
        faults.append("identification block differs from the original's")
    got = {}
    for e in valid(rec):
        got.setdefault(record(recovered_b, e), []).append(e["name"])
    if rec["slots"] != len(valid(rec)) or rec["used"] != len(valid(rec)):
        faults.append("%d slots, used %d for %d records" % (rec["slots"], rec["used"], len(valid(rec))))
    for e in valid(orig):
        img = record(original_b, e)
        if img not in got:
            faults.append("record %s missing or changed" % e["name"])
            continue
        texts = [value_text(b) for k, b in image_fields(img) if k == 300]
        for name in got[img]:
            if name not in texts:
                faults.append("record %s recovered as %r, none of its texts %r" % (e["name"], name, texts))
    return faults


def main(folder):
    try:
        files = {}
        for n in ("recovered.xdb", "original.xdb"):
            with open(os.path.join(folder, n), "rb") as f:
                files[n] = f.read()
        faults = check(files["recovered.xdb"], files["original.xdb"])
    except (OSError, ReadError) as e:
        faults = [str(e)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def database(records):
    """A small container of (name, image) records."""
    ident = struct.pack("<I", 8) + b"ID!!"
    hdr = bytearray(68 + 48 * len(records))
    struct.pack_into("<Ih", hdr, 0, len(hdr), 332)
    struct.pack_into("<ii", hdr, 28, len(records), len(records))
    body = b""
    at = 40 + len(ident) + len(hdr)
    for i, (name, img) in enumerate(records):
        e = 68 + 48 * i
        hdr[e:e + len(name)] = name
        struct.pack_into("<i", hdr, e + 32, at + len(body))
        body += img
    head = b"Quvane\0\0" + b"2.0" + bytes(5) + b"FORMDB" + bytes(6) + bytes(12)
    return head + ident + bytes(hdr) + body


def image(t):
    v = struct.pack("<Ih", 7 + len(t), 300) + t + b"\0"
    p = struct.pack("<Ih", 6 + len(v), 301) + v
    return struct.pack("<Ih", 6 + len(p), 310) + p


def bad():
    original = database([(b"a", image(b"A")), (b"b", image(b"B"))])
    recovered = database([(b"A", image(b"A"))])
    faults = check(recovered, original)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(bad() if sys.argv[1] == "--bad" else main(sys.argv[1]))
