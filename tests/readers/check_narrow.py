"""Checks the query results the narrowing program test saved: hits.xdb holds
exactly the records whose Customer is Harbour (R05, R10, R15, R20), each a
record image. Exit 0 when all holds, 1 with the reasons otherwise.
  check_narrow.py <folder>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qzread import ReadError, container, image_fields, record, value_text  # noqa: E402


def check(b):
    faults = []
    c = container(b)
    if c["header"]["type"] != "FORMDB":
        faults.append("database type %r" % c["header"]["type"])
    valid = [e for e in c["entries"] if e["valid"]]
    names = sorted(e["name"] for e in valid)
    if names != ["R05", "R10", "R15", "R20"]:
        faults.append("records %r" % names)
    for e in valid:
        fields = image_fields(record(b, e))
        if not fields or value_text(fields[0][1]) != "Harbour":
            faults.append("record %s: first field %r" % (e["name"], fields[:1]))
    return faults


def main(folder):
    try:
        with open(os.path.join(folder, "hits.xdb"), "rb") as f:
            faults = check(f.read())
    except (OSError, ReadError) as e:
        faults = [str(e)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
