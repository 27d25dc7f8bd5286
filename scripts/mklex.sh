#!/bin/bash
# Turns a plain word list (one word a line, UTF-8 with Latin-1 letters only,
# as the Debian lists wamerican and wbritish are) into a spelling lexicon of
# ours: the line "QZLEX 1", then the words in code page 1252.
#   bash scripts/mklex.sh /usr/share/dict/american-english build/lex/en_us.qzl
set -euo pipefail
src="$1"
out="$2"
mkdir -p "$(dirname "$out")"
tmp="$out.tmp"
{
  printf 'QZLEX 1\n'
  # A letter outside code page 1252 would fail the whole list: such lines
  # are dropped instead.
  iconv -f UTF-8 -t CP1252 "$src" 2>/dev/null || grep -a -v -P '[^\x00-\x{ff}]' "$src" | iconv -c -f UTF-8 -t CP1252
} > "$tmp"
mv "$tmp" "$out"
