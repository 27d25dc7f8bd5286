"""Checks what the DataView record-commands program test left in its
folder: the merged database order.xdb against the target before the merge
(before.xdb) and the source (more.xdb), and the exported name list
dups.txt. The merged file holds the target's records in their order, then
the source's records whose names the target lacked, with 64 spare slots;
every record's bytes equal its source's; the list names the one duplicate.
Exit 0 when all holds, 1 with the reasons otherwise.
  check_dvops.py <folder>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qzread import ReadError, container, record  # noqa: E402


def valid(c):
    return [e for e in c["entries"] if e["valid"]]


def check(merged_b, before_b, source_b, names_b):
    faults = []
    merged, before, source = container(merged_b), container(before_b), container(source_b)
    if merged["header"]["type"] != before["header"]["type"] or merged["header"]["version"] != "2.0":
        faults.append("header %r" % merged["header"])
    if merged["id"] != before["id"]:
        faults.append("identification block differs from the target's")
    own = {e["name"].lower() for e in valid(before)}
    added = [e for e in valid(source) if e["name"].lower() not in own]
    dups = [e for e in valid(source) if e["name"].lower() in own]
    expected = [(before_b, e) for e in valid(before)] + [(source_b, e) for e in added]
    got = valid(merged)
    if [e["name"] for e in got] != [e["name"] for _, e in expected]:
        faults.append("records %r, expected %r" % ([e["name"] for e in got], [e["name"] for _, e in expected]))
    if merged["slots"] != len(got) + 64:
        faults.append("%d slots for %d records" % (merged["slots"], len(got)))
    if merged["used"] != len(got):
        faults.append("used count %d for %d records" % (merged["used"], len(got)))
    for (src, e), m in zip(expected, got):
        if record(src, e) != record(merged_b, m):
            faults.append("record %s differs from its source" % m["name"])
    want = "\r\n".join(e["name"] for e in dups).encode("latin-1")
    if names_b != want:
        faults.append("name list %r, expected %r" % (names_b, want))
    return faults


def main(folder):
    try:
        files = {}
        for n in ("order.xdb", "before.xdb", "more.xdb", "dups.txt"):
            with open(os.path.join(folder, n), "rb") as f:
                files[n] = f.read()
        faults = check(files["order.xdb"], files["before.xdb"], files["more.xdb"], files["dups.txt"])
    except (OSError, ReadError) as e:
        faults = [str(e)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
