"""Checks what the shopping-cart program test left in its folder: the order
form's database after Cart was pressed twice and Commit once (commit.xdb)
holds exactly two valid entries, SC_0001 and SC_0002, each a record image
(kind 310) whose field blocks fill it exactly; after dbtest_save 100
(test.xdb) the same two are followed by Test_000002 ... Test_000101, 102
valid entries, each a record image. Both files are record databases
("FORMDB", version 2.0) with the same identification block.
Exit 0 when all holds, 1 with the reasons otherwise.
  check_cart.py <folder>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qzread import ReadError, container, i16, image_fields, record  # noqa: E402

COMMITTED = ["SC_0001", "SC_0002"]
TESTED = COMMITTED + ["Test_%06d" % n for n in range(2, 102)]


def check_db(b, names, label):
    faults = []
    c = container(b)
    if c["header"]["type"] != "FORMDB" or c["header"]["version"] != "2.0":
        faults.append("%s: header %r" % (label, c["header"]))
    valid = [e for e in c["entries"] if e["valid"]]
    got = [e["name"] for e in valid]
    if got != names:
        faults.append("%s: entries %r, expected %r" % (label, got[:5] + (["..."] if len(got) > 5 else []),
                                                        names[:5] + (["..."] if len(names) > 5 else [])))
    if c["used"] != len(valid):
        faults.append("%s: used count %d for %d valid entries" % (label, c["used"], len(valid)))
    for e in valid:
        img = record(b, e)
        if i16(img, 4) != 310:
            faults.append("%s: %s is of kind %d" % (label, e["name"], i16(img, 4)))
            continue
        if not image_fields(img):
            faults.append("%s: %s holds no field" % (label, e["name"]))
    return c, faults


def check(commit_b, test_b):
    first, faults = check_db(commit_b, COMMITTED, "commit.xdb")
    second, more = check_db(test_b, TESTED, "test.xdb")
    faults += more
    if first["id"] != second["id"]:
        faults.append("identification blocks differ")
    return faults


def main(folder):
    try:
        files = {}
        for n in ("commit.xdb", "test.xdb"):
            with open(os.path.join(folder, n), "rb") as f:
                files[n] = f.read()
        faults = check(files["commit.xdb"], files["test.xdb"])
    except (OSError, ReadError) as e:
        faults = [str(e)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
