#!/bin/bash
# Builds the bench programs and runs them under Wine; prints one table.
#   bash scripts/bench.sh
# Rows: page files (open + load every page + save, per form size, once with
# one batch load and once page by page as page turns load them) against
# CopyFileA of the same file and against the same-process floor (the file
# read, checksummed, copied in 100-byte pieces and written by the bench
# itself, paying this process's price per byte); painting 1,000 drawn objects
# (the drawing loop against the same GDI calls made directly); and the
# runtime's start to its first frame and exit (against the system's
# notepad.exe); and recalculating 5,000 equation fields after one input
# changed (ibRecalcAll in a page window against the same expressions
# compiled as C++, which is also its floor). "ratio" is the program's time
# over the reference's, "x floor" over the floor's. Page-file rows give each time as the best of
# its rounds (the four take turns). Figures are of this machine: where 32-bit
# programs run through an emulator, CPU work is slowed, which the floor pays
# too and CopyFileA does not.
# Below the table, benchparts shows where a 200-page round spends its time,
# step by step (ms and microseconds per record).
set -uo pipefail
source "$(dirname "$0")/env.sh"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw32.cmake" >/dev/null
cmake --build "$BUILD" --target benchpages benchparts benchpaint benchstart benchrecalc zolt >/dev/null || exit 1
start_wine
out="$(mktemp -d)"
# The forms the benches write go to the build folder, never the checkout.
folder="$(winepath -w "$BUILD/bench" 2>/dev/null)"
wine "$BUILD/bench/benchpages.exe" "$folder" >"$out/pages" 2>"$out/pages.err" </dev/null
wine "$BUILD/bench/benchparts.exe" 200 "$folder" >"$out/parts" 2>"$out/parts.err" </dev/null
wine "$BUILD/bench/benchpaint.exe" >"$out/paint" 2>"$out/paint.err" </dev/null
wine "$BUILD/bench/benchstart.exe" "$(winepath -w "$BUILD/zolt.exe" 2>/dev/null)" \
  >"$out/start" 2>"$out/start.err" </dev/null
wine "$BUILD/bench/benchrecalc.exe" >"$out/recalc" 2>"$out/recalc.err" </dev/null
stop_wine

printf '%-38s %10s %12s %7s %9s %7s  %s\n' "bench" "program ms" "reference ms" "ratio" "floor ms" \
  "x floor" "notes"
tr -d '\r' <"$out/pages" | awk -F'\t' 'NR > 1 {
  printf "%-38s %10s %12s %7s %9s %7s  %s\n", "page file, " $1 " pages, batch", $3, $5, $7, $6, $9,
         $2 " bytes, one wsLoadPages"
  printf "%-38s %10s %12s %7s %9s %7s  %s\n", "page file, " $1 " pages, page by page", $4, $5, $8, $6,
         $10, "open " $11 "% load " $12 "% save " $13 "%, " $14 " pages/s" }'
tr -d '\r' <"$out/paint" | awk -F'\t' '{
  printf "%-38s %10s %12s %7s %9s %7s  %s\n", "paint, " $2, $3, $4, $5, "-", "-", "drawing loop / direct GDI" }'
tr -d '\r' <"$out/start" | awk -F'\t' '{
  printf "%-38s %10s %12s %7s %9s %7s  %s\n", "start to frame and exit", $3, $4, $5, "-", "-",
         "zolt / notepad.exe" }'
tr -d '\r' <"$out/recalc" | awk -F'\t' '{
  printf "%-38s %10s %12s %7s %9s %7s  %s\n", "recalc, " $2, $3, $4, $5, $4, $5,
         "ibRecalcAll / C++, " $6 " unequal" }'
echo
tr -d '\r' <"$out/parts" | awk -F'\t' '{ printf "%-44s %10s %10s\n", $1, $2, $3 }'
for f in pages parts paint start recalc; do
  if [ -s "$out/$f.err" ]; then echo "--- $f:"; tr -d '\r' <"$out/$f.err" | head -5; fi
done
rm -rf "$out"
