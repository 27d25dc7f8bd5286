#!/bin/bash
# Holds the floors of cmake/floors.txt: a library's sources (and its tests under
# tests/<library>/) include only from their own folder and the libraries
# below it that cmake/floors.txt lets it use. Prints every other #include with its
# file and line, then the count of them; fails when there is one.
#   bash scripts/check-layers.sh [tree]        (default: this checkout)
# Lines of scripts/floor-exceptions.txt ("path:line") are let through; the
# list is kept empty.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
floors="$root/cmake/floors.txt"
exceptions="$root/scripts/floor-exceptions.txt"
[ -f "$floors" ] || { echo "check-layers: no $floors"; exit 2; }

cd "$root"
find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \
     -type f \( -name '*.cpp' -o -name '*.h' \) -print |
  sed 's|^\./||' | sort |
  awk -v floors="$floors" -v exceptions="$exceptions" '
    BEGIN {
      while ((getline line < floors) > 0) {
        sub(/#.*/, "", line)
        if (line !~ /^[a-z]/) continue
        name = line; sub(/:.*/, "", name); gsub(/[ \t]/, "", name)
        uses[name] = ""
        if (index(line, ":")) { rest = line; sub(/^[^:]*:[ \t]*/, "", rest); sub(/[ \t]+$/, "", rest); uses[name] = rest }
        order[++nfloors] = name
      }
      # Everything a library may use: its own uses and theirs.
      for (i = 1; i <= nfloors; i++) {
        f = order[i]; n = split(uses[f], u, /[ \t]+/)
        for (j = 1; j <= n; j++) {
          if (u[j] == "") continue
          if (!(u[j] in listed)) { printf "cmake/floors.txt: %s uses %s, which is not a floor below it\n", f, u[j]; bad++ }
          may[f, u[j]] = 1
          for (k = 1; k <= nfloors; k++) if ((u[j], order[k]) in may) may[f, order[k]] = 1
        }
        listed[f] = 1
      }
      while ((getline line < exceptions) > 0) if (line !~ /^#/ && line != "") allowed[line] = 1
    }
    {
      path = $0; n = split(path, part, "/")
      # A library folder, or the tests of one; other folders (bench, tools,
      # the program tests) stand above every floor.
      lib = part[1]
      if (lib == "tests" && n > 2) lib = part[2]
      if (!(lib in listed)) next
      lineno = 0
      while ((getline text < path) > 0) {
        lineno++
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*"[a-z]+\//) continue
        target = text; sub(/^[^"]*"/, "", target); sub(/\/.*/, "", target)
        if (target == lib || target == "tests" || !(target in listed)) continue
        if ((lib, target) in may) continue
        if ((path ":" lineno) in allowed) continue
        inc = text; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
        printf "%s:%d: %s includes %s (%s may use: %s)\n", path, lineno, lib, inc, lib, uses[lib] == "" ? "nothing" : uses[lib]
        bad++
      }
      close(path)
    }
    END {
      printf "upward includes: %d\n", bad + 0
      exit bad > 0 ? 1 : 0
    }'
