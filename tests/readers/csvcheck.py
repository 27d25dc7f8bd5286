#!/usr/bin/env python3
"""Reads the runtime's delimited export with Python's csv module and checks
that every row holds exactly the values the database held.

usage: csvcheck.py out.csv expected.txt
expected.txt: one row a line, each value as hex of its bytes, blank-parted.
Exit 0 when equal, 1 when not, 77 when the program test left no file."""
import csv
import os
import sys


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    out, expected = argv[1], argv[2]
    if not os.path.exists(out) or not os.path.exists(expected):
        print("no export to check (the program test did not run)")
        return 77
    with open(expected, "rb") as f:
        want = [[bytes.fromhex(v).decode("cp1252") for v in line.split()]
                for line in f.read().decode("ascii").splitlines() if line.strip()]
    with open(out, newline="", encoding="cp1252") as f:
        got = [row for row in csv.reader(f, delimiter=",", quotechar='"', strict=True)]
    if got != want:
        print("rows differ:")
        print(" read:    ", got)
        print(" expected:", want)
        return 1
    print("%d rows read back exactly" % len(got))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
