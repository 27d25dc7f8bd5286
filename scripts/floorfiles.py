#!/usr/bin/env python3
"""Rewrites the file index of every docs/floors/<library>.md page.

The index lies between the lines "<!-- files -->" and "<!-- /files -->": one
row per header of the library with the first sentence of its opening
comment, then the sources that have no header of their own. Run it after
adding, renaming or removing a module:  python3 scripts/floorfiles.py
With --check it changes nothing and fails when a page is out of date."""
import os, re, sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def libraries():
    with open(os.path.join(ROOT, 'cmake', 'floors.txt')) as f:
        return [l.split(':')[0].strip() for l in f
                if l.strip() and not l.startswith('#')]


def first_sentence(path):
    text = []
    with open(path, errors='replace') as f:
        for line in f:
            s = line.strip()
            if s.startswith('//'):
                text.append(s.lstrip('/').strip())
            elif text or (s and not s.startswith('#pragma')):
                break
    joined = ' '.join(t for t in text if t)
    m = re.match(r"(.+?[.])(\s|$)", joined)
    out = (m.group(1) if m else joined).rstrip(':;')
    if len(out) > 160:
        out = out[:157].rsplit(' ', 1)[0] + ' ...'
    return out.replace('|', '\\|')


def index(lib):
    folder = os.path.join(ROOT, lib)
    names = sorted(os.listdir(folder))
    heads = [n for n in names if n.endswith('.h')]
    stems = {n[:-2] for n in heads}
    rows = ['| file | holds |', '|---|---|']
    for h in heads:
        rows.append(f'| `{lib}/{h}` | {first_sentence(os.path.join(folder, h))} |')
    for c in names:
        if c.endswith('.cpp') and c[:-4] not in stems:
            rows.append(f'| `{lib}/{c}` | {first_sentence(os.path.join(folder, c))} |')
    return rows


def main():
    check = '--check' in sys.argv
    stale = []
    for lib in libraries():
        page = os.path.join(ROOT, 'docs', 'floors', lib + '.md')
        if not os.path.exists(page):
            stale.append(page + ' (missing)')
            continue
        with open(page) as f:
            lines = f.read().split('\n')
        try:
            a = lines.index('<!-- files -->')
            b = lines.index('<!-- /files -->')
        except ValueError:
            stale.append(page + ' (no file index markers)')
            continue
        new = lines[:a + 1] + index(lib) + lines[b:]
        if new != lines:
            stale.append(page)
            if not check:
                with open(page, 'w') as f:
                    f.write('\n'.join(new))
    if check and stale:
        print('out of date: ' + ', '.join(stale))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
