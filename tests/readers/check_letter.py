"""Compares the letter the report program test merged (letter.out) with the
expected lines, reading both in text mode, line by line. Exit 0 when they
match, 1 with the differences otherwise.
  check_letter.py <folder>          the program test's letter.out
  check_letter.py --file <path>     any file, against the same lines"""
import re
import sys

EXPECTED = [
    "Dear Ann,",
    "",
    "Thank you for your order of 3 items at 4.00 each.",
    "Total: 12.00 (100% of the price, no discount)",
    "Notes: none",
    "",
    # The date box starts with the day the letter was merged.
    re.compile(r"Order date: (January|February|March|April|May|June|July|August|September|October|November|December)"
               r" [1-9][0-9]?, [0-9]{4}"),
]


def matches(got, want):
    if isinstance(want, str):
        return got == want
    return want.fullmatch(got) is not None


def compare(path):
    faults = []
    try:
        with open(path, "r", encoding="latin-1") as f:
            lines = f.read().split("\n")
    except OSError as e:
        return [str(e)]
    if lines and lines[-1] == "":
        lines.pop()
    for i in range(max(len(lines), len(EXPECTED))):
        got = lines[i] if i < len(lines) else "<missing>"
        want = EXPECTED[i] if i < len(EXPECTED) else "<none>"
        if not matches(got, want):
            faults.append("line %d: %r, expected %r" % (i + 1, got, getattr(want, "pattern", want)))
    return faults


def main(argv):
    path = argv[2] if len(argv) > 2 and argv[1] == "--file" else argv[1] + "/letter.out"
    faults = compare(path)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
