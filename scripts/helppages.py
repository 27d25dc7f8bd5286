#!/usr/bin/env python3
"""Writes the local help pages of both programs from the texts they already
carry: their menus (the .rc scripts), their tips and the command help file.
The build runs it; the pages land beside the programs.

For each program, OUTDIR/help/<program>/ gets:
  index.htm       the contents: links to every other page
  how-to.htm      "How to": the three main tasks step by step, then the
                  tips of the day
  menu.htm        "Menu": the menus, each linking to its page
  <name>-menu.htm one page per menu of the menu bar: its items, shortcuts
                  and submenus
  commands.htm    the commands a button or link can run
  using-help.htm  "Using Help": how these pages work
A page is named by its keyword in lower case with every other run of
characters a dash, the name the programs look for (foundation/helppage.h).

Usage: python3 scripts/helppages.py SOURCEDIR OUTDIR
"""
import html
import os
import re
import sys

PROGRAMS = [
    # folder, title, menu script, menu name, tips file
    ('qzedit', 'Quillvane Pro', 'resources/menus/qzedit_menu.rc', 'QZEDIT', 'resources/tips/qzptips.txt'),
    ('zolt', 'Zolt', 'resources/zoltframe.rc', 'Zolt', 'resources/tips/zolttips.txt'),
]


# The three things a user comes for, step by step; both programs' "How to"
# pages carry them, since the tasks go from one program to the other.
TASKS = [
    ('Author a form and save it', 'qzedit', [
        'Start Quillvane Pro (qzedit.exe). File &gt; New (Ctrl+N) makes a form; '
        'answer the page sheet with OK to take the page size offered.',
        'Choose Entry Field in the drawing-tool row and drag a box on the page. '
        'Field &gt; All Properties... gives the box its name and its data type.',
        'Choose Text in the same row and click beside the box to type its caption.',
        'File &gt; Save As... names the form (a .qz file); later File &gt; Save (Ctrl+S) saves it again. '
        'File &gt; Option &gt; Open Current File in Zolt opens it in the runtime.',
    ]),
    ('Fill in a form and keep records', 'zolt', [
        'Start Zolt (zolt.exe). File &gt; Open... (Ctrl+O) and choose order.qz in the folder '
        '<code>sample</code> beside the programs.',
        'Click the box beside "Customer" and type; Tab moves to the next box. '
        'Total and the counter No fill themselves.',
        'Database &gt; Save Record (Ctrl+S) keeps the filled form as a record in the form\'s own '
        'database, order.xdb beside the form; the one question is the record\'s name.',
        'Database &gt; New Record (Ctrl+N) clears the form for the next record: fill it in and press '
        'Ctrl+S again. Database &gt; Retrieve Record... (Ctrl+R) brings a kept record back by its name.',
    ]),
    ('Find a record, see them all, print', 'zolt', [
        'Edit &gt; Search Current Database... opens the Search Database window: type a word of a '
        'record (a customer\'s name, say) and press Search Now; the record found shows in the form.',
        'View &gt; Data View shows every record of the database as a row, one column per box.',
        'File &gt; Print... (Ctrl+P) prints the form. Without a printer (or with the setting '
        '"PrintFolder") each sheet is written as a metafile into the print folder, '
        '<code>printed</code> in the user folder.',
    ]),
]


def tasks_html():
    rows = []
    for title, _, steps in TASKS:
        rows.append('<h2>%s</h2>\n<ol>\n%s\n</ol>' % (html.escape(title), '\n'.join('<li>%s</li>' % s for s in steps)))
    return '\n'.join(rows)


def page_name(keyword):
    words = re.findall(r'[a-z0-9]+', keyword.lower())
    return '-'.join(words) + '.htm'


def rc_string(text):
    return text.replace('""', '"')


def read_menu(path, name):
    """The menu's popups as (title, items); an item is (text, key, id),
    ('-',) for a separator or (title, items) for a submenu."""
    lines = open(path, encoding='utf-8').read().split('\n')
    start = None
    for k, line in enumerate(lines):
        if re.match(r'\s*%s\s+MENU\b' % re.escape(name), line):
            start = k
            break
    if start is None:
        sys.exit('%s: no menu %s' % (path, name))
    item = re.compile(r'\s*MENUITEM\s+"((?:[^"]|"")*)"\s*,\s*(\d+)')
    popup = re.compile(r'\s*POPUP\s+"((?:[^"]|"")*)"')
    root = []
    stack = []
    pending = None
    for line in lines[start + 1:]:
        s = line.strip()
        if not s or s.startswith('//'):
            continue
        m = popup.match(line)
        if m:
            pending = rc_string(m.group(1))
            continue
        if s == 'BEGIN':
            if pending is None:
                stack.append(root)
            else:
                node = (pending, [])
                stack[-1].append(node)
                stack.append(node[1])
                pending = None
            continue
        if s == 'END':
            stack.pop()
            if len(stack) == 0:
                break
            continue
        if re.match(r'\s*MENUITEM\s+SEPARATOR', line):
            stack[-1].append(('-',))
            continue
        m = item.match(line)
        if m:
            text = rc_string(m.group(1))
            key = ''
            if '\\t' in text:
                text, key = text.split('\\t', 1)
            stack[-1].append((text, key, int(m.group(2))))
    return root


def plain(label):
    """A menu text without its access-key marks."""
    return label.replace('&&', '\0').replace('&', '').replace('\0', '&')


def menu_title(label):
    return plain(label).rstrip('.')


def read_lines(path):
    out = []
    for line in open(path, encoding='utf-8').read().split('\n'):
        if line.strip() and not line.startswith(';'):
            out.append(line.strip())
    return out


def write_page(folder, name, title, program, body):
    text = ('<!DOCTYPE html>\n<html>\n<head>\n<meta charset="utf-8">\n'
            '<title>%s - %s Help</title>\n</head>\n<body>\n'
            '<p><a href="index.htm">Contents</a></p>\n<h1>%s</h1>\n%s\n</body>\n</html>\n'
            % (html.escape(title), html.escape(program), html.escape(title), body))
    path = os.path.join(folder, name)
    if not os.path.exists(path) or open(path, encoding='utf-8').read() != text:
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)


def items_html(items):
    rows = ['<ul>']
    for it in items:
        if it[0] == '-':
            continue
        if len(it) == 2:
            rows.append('<li>%s &#9656;%s</li>' % (html.escape(plain(it[0])), items_html(it[1])))
        else:
            text, key, _ = it
            shortcut = ' <kbd>%s</kbd>' % html.escape(key) if key else ''
            rows.append('<li>%s%s</li>' % (html.escape(plain(text)), shortcut))
    rows.append('</ul>')
    return '\n'.join(rows)


def write_program(source, out, folder, title, menu_path, menu_name, tips_path, commands):
    target = os.path.join(out, 'help', folder)
    os.makedirs(target, exist_ok=True)
    menus = read_menu(os.path.join(source, menu_path), menu_name)
    tips = read_lines(os.path.join(source, tips_path))

    menu_links = []
    for name, items in [m for m in menus if len(m) == 2]:
        keyword = menu_title(name) + ' Menu'
        page = page_name(keyword)
        menu_links.append('<li><a href="%s">%s</a></li>' % (page, html.escape(keyword)))
        write_page(target, page, keyword, title,
                   '<p>The items of the %s menu, with their keys.</p>\n%s'
                   % (html.escape(menu_title(name)), items_html(items)))
    menu_list = '<ul>\n%s\n</ul>' % '\n'.join(menu_links)
    write_page(target, 'menu.htm', 'Menus', title,
               '<p>Each menu of the menu bar has a page of its own.</p>\n' + menu_list)

    how = '\n'.join('<li>%s</li>' % '<br>'.join(html.escape(p) for p in tip.split('::')) for tip in tips)
    write_page(target, 'how-to.htm', 'How to', title,
               '%s\n<h2>Tips</h2>\n<ul>\n%s\n</ul>' % (tasks_html(), how))

    rows = '\n'.join('<tr><td><code>%s</code></td><td>%s</td></tr>'
                     % (html.escape(w), '<br>'.join(html.escape(x) for x in text)) for w, text in commands)
    write_page(target, 'commands.htm', 'Commands', title,
               '<p>The commands a button or a link can run, by their words.</p>\n<table>\n%s\n</table>' % rows)

    write_page(target, 'using-help.htm', 'Using Help', title,
               '<p>These pages are plain files in the folder <code>help\\%s</code> beside the program. '
               'Contents in the Help menu (or F1) opens the contents page; How to, Menus and Using Help '
               'open their own pages, and a dialog\'s Help button opens the page of its subject when there '
               'is one, else the contents.</p>\n'
               '<p>The pages open in the program\'s own help window. A link (underlined, in blue) opens its '
               'page: click it, or press Tab to pick it and Enter to follow it. Back (Backspace) returns to the '
               'page before, Contents (Alt+C) to the contents; Esc closes the window.</p>\n'
               '<p>With the setting "HelpViewer" (a command line, where "%%1" stands for the page) the pages '
               'open with that program instead.</p>' % folder)

    write_page(target, 'index.htm', 'Contents', title,
               '<ul>\n<li><a href="how-to.htm">How to</a></li>\n<li><a href="menu.htm">Menus</a>\n%s</li>\n'
               '<li><a href="commands.htm">Commands</a></li>\n<li><a href="using-help.htm">Using Help</a></li>\n'
               '</ul>' % menu_list)


def read_commands(path):
    out = []
    for line in read_lines(path):
        parts = line.split('::')
        if len(parts) >= 2:
            out.append((parts[0], parts[1:]))
    return out


def main(source, out):
    commands = read_commands(os.path.join(source, 'resources', 'help', 'cmndhelp.txt'))
    for folder, title, menu_path, menu_name, tips_path in PROGRAMS:
        write_program(source, out, folder, title, menu_path, menu_name, tips_path, commands)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit('usage: helppages.py SOURCEDIR OUTDIR')
    main(sys.argv[1], sys.argv[2])
