#!/bin/bash
# Installs every Debian package the build, the tests and the run need.
# Safe to run again: it only calls apt when something is missing.
set -euo pipefail
# fonts-wine: the font Wine draws caption buttons with; fonts-wqy-microhei:
# the Traditional Chinese glyphs of the Chinese menus (scripts/env.sh links
# both into each Wine prefix); python3: the build draws the tool faces;
# sqlite3: the reference program of the search bench (run natively by
# scripts/bench.sh, never linked into the programs); imagemagick: identify
# reads the pictures the program tests export (scripts/check-picexport.sh);
# wamerican, wbritish: the word lists the build turns into the spelling
# lexicons (scripts/mklex.sh); libxml2-utils: xmllint reads the XML record
# file a program test exports (tests/readers/xmlcheck.py); gcc, libx11-dev:
# the small native window manager of the test screens (scripts/screenwm.c).
PKGS="cmake ninja-build googletest g++-mingw-w64-i686 mingw-w64-i686-dev
      wine wine32:i386 wine64 xvfb xauth imagemagick fonts-liberation ccache
      fonts-wine fonts-wqy-microhei python3 sqlite3 wamerican wbritish libxml2-utils
      gcc libc6-dev libx11-dev"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  dpkg --add-architecture i386
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
bash "$(dirname "$0")/i386-exec.sh"
