#!/bin/bash
# Installs every Debian package the build, the tests and the run need.
# Safe to run again: it only calls apt when something is missing.
set -euo pipefail
PKGS="cmake ninja-build googletest g++-mingw-w64-i686 mingw-w64-i686-dev
      wine wine32:i386 wine64 xvfb xauth imagemagick fonts-liberation ccache"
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
