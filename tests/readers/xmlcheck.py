#!/usr/bin/env python3
"""Reads the XML record file the runtime exported (tests/programs/
zoltxml_test.cpp copies it to <build>/xmlcheck-out/order.xml) on the host:
xmllint must find it well-formed, and Python's parser must see the root
Zolt_Record, valid element names and Customer's typed text in UTF-8.
Exit 77 (skipped) when the program test has not written the file.
    python3 tests/readers/xmlcheck.py build/xmlcheck-out/order.xml
"""
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

EXPECTED_CUSTOMER = 'Ann & <Bob> "Caf\u00e9"'
NAME = re.compile(r'^[A-Za-z_][A-Za-z0-9._-]*$')


def main(path):
    try:
        raw = open(path, 'rb').read()
    except OSError:
        print(f'no {path}: the program test has not run')
        return 77
    if shutil.which('xmllint') is None:
        print('xmllint is missing (scripts/install.sh installs libxml2-utils)')
        return 1
    lint = subprocess.run(['xmllint', '--noout', path], capture_output=True, text=True)
    if lint.returncode != 0:
        print('xmllint:', lint.stderr.strip())
        return 1
    raw.decode('utf-8')  # raises on bytes that are not UTF-8
    root = ET.fromstring(raw)
    bad = 0
    if root.tag != 'Zolt_Record':
        print('root is', root.tag)
        bad = 1
    for element in root.iter():
        if not NAME.match(element.tag):
            print('invalid name', element.tag)
            bad = 1
    customer = root.find('Customer')
    # Each value stands between one blank after the start tag and one before
    # the end tag.
    text = customer.text if customer is not None and customer.text else ''
    if text[1:-1] != EXPECTED_CUSTOMER or text[:1] != ' ' or text[-1:] != ' ':
        print('Customer is', repr(text))
        bad = 1
    print(f'{path}: root {root.tag}, {len(list(root))} fields, Customer {text[1:-1]!r}')
    return bad


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else 'xmlcheck-out/order.xml'))
