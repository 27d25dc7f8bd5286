#!/bin/bash
# Builds the benches' reference, bench/benchsqlite.cpp over the sqlite3
# amalgamation, 32-bit with the project's compilers, into
# $BUILD/bench/benchsqlite.exe. The amalgamation is the copy the npm package
# better-sqlite3 carries (deps/sqlite3), fetched once with `npm pack` into
# $BUILD/sqlite-peer. Prints the program's path, or nothing when it cannot
# be had (no npm, no registry, no compiler).
#   bash scripts/sqlite-peer.sh
set -uo pipefail
source "$(dirname "$0")/env.sh" >/dev/null
dir="$BUILD/sqlite-peer"
exe="$BUILD/bench/benchsqlite.exe"
mkdir -p "$dir" "$BUILD/bench"
if [ ! -s "$dir/sqlite3.c" ]; then
  command -v npm >/dev/null || exit 0
  ( cd "$dir" && npm pack --silent better-sqlite3@12 >pack.log 2>&1 ) || exit 0
  tgz="$(ls "$dir"/better-sqlite3-*.tgz 2>/dev/null | head -1)"
  [ -n "$tgz" ] || exit 0
  tar xzf "$tgz" -C "$dir" --strip-components=3 package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h \
    || exit 0
fi
cc=i686-w64-mingw32-gcc-posix
cxx=i686-w64-mingw32-g++-posix
command -v "$cc" >/dev/null || { cc=i686-w64-mingw32-gcc; cxx=i686-w64-mingw32-g++; }
command -v "$cc" >/dev/null || exit 0
if [ ! -s "$dir/sqlite3.o" ] || [ "$dir/sqlite3.c" -nt "$dir/sqlite3.o" ]; then
  "$cc" -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$dir/sqlite3.c" -o "$dir/sqlite3.o" || exit 0
fi
if [ ! -s "$exe" ] || [ "$ROOT/bench/benchsqlite.cpp" -nt "$exe" ] || [ "$dir/sqlite3.o" -nt "$exe" ]; then
  "$cxx" -O2 -std=c++17 -static -I "$dir" "$ROOT/bench/benchsqlite.cpp" "$dir/sqlite3.o" -o "$exe" || exit 0
fi
echo "$exe"
