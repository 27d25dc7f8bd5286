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
# The search rows: srhFieldText (mode 2, case off) over databases of 12,500
# to 200,000 records against the sqlite3 command-line program (run natively,
# the same rows loaded from a text file, LIKE '%word%' on the notes) and
# against the same-process floor (the same rows read and compared by a plain
# loop); the notes give mode 0, srhAllFields (against LIKE on every text
# column), microseconds per record and the hit counts.
# Below the table, benchparts shows where a 200-page round spends its time,
# step by step (ms and microseconds per record).
set -uo pipefail
source "$(dirname "$0")/env.sh"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw32.cmake" >/dev/null
cmake --build "$BUILD" --target benchpages benchparts benchpaint benchstart benchrecalc benchsearch benchdv zolt >/dev/null || exit 1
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
mkdir -p "$BUILD/bench/search"
wine "$BUILD/bench/benchsearch.exe" "$(winepath -w "$BUILD/bench/search" 2>/dev/null)" \
  >"$out/search" 2>"$out/search.err" </dev/null
mkdir -p "$BUILD/bench/dv"
wine "$BUILD/bench/benchdv.exe" "$(winepath -w "$BUILD/bench/dv" 2>/dev/null)" \
  >"$out/dv" 2>"$out/dv.err" </dev/null
stop_wine
# The reference: sqlite3 loads each size's rows and times the two queries
# five times each; medians in ms, then the two counts.
sqlite_times() {
  local q1="select count(*) from r where notes like '%harbour%';"
  local q2="select count(*) from r where name like '%harbour%' or notes like '%harbour%';"
  { printf '.mode tabs\ncreate table r(name text, notes text, num real);\n.import %s r\n.timer on\n' "$1"
    for i in 1 2 3 4 5; do echo "$q1"; done
    for i in 1 2 3 4 5; do echo "$q2"; done; } | sqlite3 :memory: 2>&1 | awk '
    /^Run Time/ { t[n++] = $4 * 1000; next } /^[0-9]+$/ { c[m++] = $1 }
    function med(a, from,   i, j, v, s) { for (i = 0; i < 5; i++) v[i] = a[from + i]
      for (i = 0; i < 5; i++) for (j = i + 1; j < 5; j++) if (v[j] < v[i]) { s = v[i]; v[i] = v[j]; v[j] = s }
      return v[2] }
    END { printf "%.3f\t%.3f\t%s\t%s\n", med(t, 0), med(t, 5), c[0], c[5] }'
}
: >"$out/sqlite"
if command -v sqlite3 >/dev/null; then
  tr -d '\r' <"$out/search" | while IFS=$'\t' read -r _ n _; do
    printf '%s\t%s\n' "$n" "$(sqlite_times "$BUILD/bench/search/search_$n.txt")" >>"$out/sqlite"
  done
fi
rm -rf "$BUILD/bench/search"
# The DataView's reference: sqlite3 over the same rows (name, notes, qty,
# day): the three sorts and the word searched down the notes, each the
# median of three runs in ms, then the first and last names it gives.
dv_sqlite() {
  local q="$1"
  { printf '.mode tabs\ncreate table r(name text, notes text, qty real, day text);\n.import %s r\n.timer on\n' "$2"
    for i in 1 2 3; do echo "select count(*) from (select name from r $q);"; done
    echo ".timer off"
    echo "select name from r $q limit 1;"
    echo "select name from r $q limit 1 offset (select count(*) - 1 from (select name from r $q));"; } | sqlite3 :memory: 2>&1 | awk '
    /^Run Time/ { t[n++] = $4 * 1000; next } { v[m++] = $0 }
    END { a = t[0]; b = t[1]; c = t[2]; if (a > b) { s = a; a = b; b = s } if (b > c) { s = b; b = c; c = s } if (a > b) { s = a; a = b; b = s }
          printf "%.3f\t%s\t%s\n", b, v[3], v[4] }'
}
: >"$out/dvsqlite"
dvtxt="$BUILD/bench/dv/dv_100000.txt"
if command -v sqlite3 >/dev/null && [ -s "$dvtxt" ]; then
  printf 'sort-text\t%s\n' "$(dv_sqlite 'order by notes collate nocase' "$dvtxt")" >>"$out/dvsqlite"
  printf 'sort-number\t%s\n' "$(dv_sqlite 'order by qty' "$dvtxt")" >>"$out/dvsqlite"
  printf 'find-text\t%s\n' "$(dv_sqlite "where instr(lower(notes), 'harbour') > 0" "$dvtxt")" >>"$out/dvsqlite"
fi
rm -rf "$BUILD/bench/dv"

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
tr -d '\r' <"$out/search" | awk -F'\t' -v sq="$out/sqlite" '
  BEGIN { while ((getline l < sq) > 0) { split(l, f, "\t"); s1[f[1]] = f[2]; s2[f[1]] = f[3]; h1[f[1]] = f[4]; h2[f[1]] = f[5] } }
  { n = $2; r = (n in s1) ? s1[n] : "-"; ra = (n in s1 && s1[n] > 0) ? sprintf("%.1f", $3 / s1[n]) : "-"
    printf "%-38s %10s %12s %7s %9s %7s  %s\n", "search, " n " records, mode 2", $3, r, ra, $6,
           sprintf("%.1f", $6 > 0 ? $3 / $6 : 0),
           sprintf("%.2f us/rec (sqlite %s, floor %.2f); mode 0 %s ms (x floor %.1f); all fields %s ms (sqlite %s, x %s, x floor %.1f); hits %s/%s/%s/%s, sqlite %s/%s",
                   $3 * 1000 / n, (n in s1) ? sprintf("%.2f", s1[n] * 1000 / n) : "-", $6 * 1000 / n, $4,
                   $6 > 0 ? $4 / $6 : 0, $5, (n in s2) ? s2[n] : "-",
                   (n in s2 && s2[n] > 0) ? sprintf("%.1f", $5 / s2[n]) : "-", $6 > 0 ? $5 / $6 : 0,
                   $7, $8, $9, $10, (n in h1) ? h1[n] : "-", (n in h2) ? h2[n] : "-") }'
tr -d '\r' <"$out/dv" | awk -F'\t' -v sq="$out/dvsqlite" '
  BEGIN { while ((getline l < sq) > 0) { split(l, f, "\t"); st[f[1]] = f[2]; sf[f[1]] = f[3]; sl[f[1]] = f[4] } }
  { op = $2; r = (op in st) ? st[op] : "-"; ra = (op in st && st[op] > 0) ? sprintf("%.1f", $4 / st[op]) : "-"
    printf "%-38s %10s %12s %7s %9s %7s  %s\n", "dataview " op ", " $3 " records", $4, r, ra, $5,
           sprintf("%.1f", $5 > 0 ? $4 / $5 : 0),
           "first/last " $6 "/" $7 ", floor " $8 "/" $9 ((op in sf) ? ", sqlite " sf[op] "/" sl[op] : "") }'
echo
tr -d '\r' <"$out/parts" | awk -F'\t' '{ printf "%-44s %10s %10s\n", $1, $2, $3 }'
for f in pages parts paint start recalc search dv; do
  if [ -s "$out/$f.err" ]; then echo "--- $f:"; tr -d '\r' <"$out/$f.err" | head -5; fi
done
rm -rf "$out"
