"""Checks what the DataView program test left: the layout file order.DVE
(header "DATAVIEW", an instance block of 232 bytes, flags without the
temporary bit 0x8000, columns Customer and Qty, Customer dragged 60 pixels
wider than Qty) and the database order.xdb (three valid records, each a
record image). Exit 0 when all holds, 1 with the reasons otherwise.
  check_dataview.py <folder>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dveread import layout  # noqa: E402
from qzread import ReadError, container, image_fields, record, value_text  # noqa: E402


def check_layout(b):
    faults = []
    l = layout(b)
    inst = l["instance"]
    if l["header"]["type"] != "DATAVIEW":
        faults.append("type %r" % l["header"]["type"])
    if l["blockSize"] != 232 or inst["size"] != 232:
        faults.append("instance block %d bytes, size word %d" % (l["blockSize"], inst["size"]))
    if inst["kind"] != 305 or inst["version"] != 1:
        faults.append("kind %d version %d" % (inst["kind"], inst["version"]))
    if inst["flags"] & 0x8000:
        faults.append("flags 0x%04x carry the temporary bit" % inst["flags"])
    names = [c["name"] for c in l["columns"]]
    if names[:2] != ["Customer", "Qty"]:
        faults.append("columns %r" % names)
    elif l["columns"][0]["width"] - l["columns"][1]["width"] != 60:
        faults.append("Customer %d wide, Qty %d" % (l["columns"][0]["width"], l["columns"][1]["width"]))
    return faults


def check_database(b):
    faults = []
    c = container(b)
    if c["header"]["type"] != "FORMDB":
        faults.append("database type %r" % c["header"]["type"])
    valid = [e for e in c["entries"] if e["valid"]]
    if [e["name"] for e in valid] != ["First", "Second", "Third"]:
        faults.append("records %r" % [e["name"] for e in valid])
    for e in valid:
        fields = image_fields(record(b, e))
        if not fields or value_text(fields[0][1]) is None:
            faults.append("record %s: first field %r" % (e["name"], fields[:1]))
    return faults


def main(folder):
    faults = []
    try:
        with open(os.path.join(folder, "order.DVE"), "rb") as f:
            faults += check_layout(f.read())
        with open(os.path.join(folder, "order.xdb"), "rb") as f:
            faults += check_database(f.read())
    except (OSError, ReadError) as e:
        faults.append(str(e))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
