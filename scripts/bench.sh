#!/bin/bash
# Builds the bench programs and runs them under Wine; prints one table.
#   bash scripts/bench.sh
#   BENCH_ONLY="save dv" bash scripts/bench.sh   (only those rows: pages parts
#   paint start recalc search dv save)
#   BENCH_ROW=20000 ...   (saves in a row; 100,000 unless given)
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
# The save rows: one record stored (olbAppendObj through a descriptor kept
# open) into databases of 1,000, 10,000 and 100,000 records, the median of
# 200, against the floor (open, append, flush, write an entry and the head,
# flush, close) and against the sqlite3 peer (a row inserted in a
# transaction of its own into a file database, full sync); "x 1k" is the
# save over the save into 1,000 records. "saves in a row": ms per save over
# 100,000 saves into a new database against the same over its first tenth.
# The DataView rows: each operation in rounds taking turns with its
# same-process floor (medians), the peak memory of each (its own process,
# working set) per record; the sort of 1,000 rows with its progress window
# offered (it shows once work has run half a second) against the same sort
# with the window kept from opening.
# The reference of the search, DataView and save rows is the sqlite3 peer:
# the library built 32-bit with the project's compilers from the
# amalgamation the npm package better-sqlite3 carries
# (scripts/sqlite-peer.sh), run under the same Wine on file databases. When
# it cannot be had, the sqlite3 command-line program runs natively on an
# in-memory table instead and the notes say "native, in memory".
# Below the table, benchparts shows where a 200-page round spends its time,
# step by step (ms and microseconds per record).
set -uo pipefail
source "$(dirname "$0")/env.sh"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw32.cmake" >/dev/null
only="${BENCH_ONLY:-}"
want() { [ -z "$only" ] || [[ " $only " == *" $1 "* ]]; }
targets=""
for b in pages parts paint start recalc search dv save; do want "$b" && targets="$targets bench$b"; done
want start && targets="$targets zolt"
# shellcheck disable=SC2086
cmake --build "$BUILD" --target $targets >/dev/null || exit 1
peer="$(bash "$ROOT/scripts/sqlite-peer.sh" 2>/dev/null | tail -1)"
start_wine
out="$(mktemp -d)"
# The forms the benches write go to the build folder, never the checkout.
folder="$(winepath -w "$BUILD/bench" 2>/dev/null)"
for f in pages parts paint start recalc search dv save; do : >"$out/$f"; done
want pages && wine "$BUILD/bench/benchpages.exe" "$folder" >"$out/pages" 2>"$out/pages.err" </dev/null
want parts && wine "$BUILD/bench/benchparts.exe" 200 "$folder" >"$out/parts" 2>"$out/parts.err" </dev/null
want paint && wine "$BUILD/bench/benchpaint.exe" >"$out/paint" 2>"$out/paint.err" </dev/null
want start && wine "$BUILD/bench/benchstart.exe" "$(winepath -w "$BUILD/zolt.exe" 2>/dev/null)" \
  >"$out/start" 2>"$out/start.err" </dev/null
want recalc && wine "$BUILD/bench/benchrecalc.exe" >"$out/recalc" 2>"$out/recalc.err" </dev/null
mkdir -p "$BUILD/bench/search"
want search && wine "$BUILD/bench/benchsearch.exe" "$(winepath -w "$BUILD/bench/search" 2>/dev/null)" \
  >"$out/search" 2>"$out/search.err" </dev/null
mkdir -p "$BUILD/bench/dv"
# Wine keeps a top-level window "managed" for a window manager, and on this
# display (Xvfb) there is none: each window it hides is then waited on for
# two seconds that no desktop pays (wait_for_withdrawn_state). The progress
# windows of the DataView's sort and export open and close in each round, so
# benchdv alone (by its own AppDefaults key) runs with unmanaged windows.
want dv && wine reg add 'HKCU\Software\Wine\AppDefaults\benchdv.exe\X11 Driver' /v Managed /t REG_SZ /d N /f \
  >/dev/null 2>&1 </dev/null
want dv && wine "$BUILD/bench/benchdv.exe" "$(winepath -w "$BUILD/bench/dv" 2>/dev/null)" \
  >"$out/dv" 2>"$out/dv.err" </dev/null
mkdir -p "$BUILD/bench/save"
savedir="$(winepath -w "$BUILD/bench/save" 2>/dev/null)"
want save && wine "$BUILD/bench/benchsave.exe" "$savedir" "${BENCH_ROW:-100000}" >"$out/save" 2>"$out/save.err" </dev/null
: >"$out/sqlite"; : >"$out/dvsqlite"; : >"$out/peersave"
if [ -n "$peer" ] && [ -x "$peer" ]; then
  want save && wine "$peer" save "$savedir" 2>>"$out/peer.err" </dev/null | tr -d '\r' | cut -f2- >"$out/peersave"
  tr -d '\r' <"$out/search" | while IFS=$'\t' read -r _ n _; do
    wine "$peer" search "$savedir" "$(winepath -w "$BUILD/bench/search/search_$n.txt" 2>/dev/null)" "$n" \
      2>>"$out/peer.err" </dev/null | tr -d '\r' | cut -f2- >>"$out/sqlite"
  done
  if [ -s "$BUILD/bench/dv/dv_100000.txt" ]; then
    wine "$peer" dv "$savedir" "$(winepath -w "$BUILD/bench/dv/dv_100000.txt" 2>/dev/null)" \
      2>>"$out/peer.err" </dev/null | tr -d '\r' | cut -f2- >"$out/dvsqlite"
  fi
  peerlabel="sqlite3 under Wine, file"
fi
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
if want search && [ ! -s "$out/sqlite" ] && command -v sqlite3 >/dev/null; then
  peerlabel="sqlite3 native, in memory"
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
dvtxt="$BUILD/bench/dv/dv_100000.txt"
if [ ! -s "$out/dvsqlite" ] && command -v sqlite3 >/dev/null && [ -s "$dvtxt" ]; then
  printf 'sort-text\t%s\n' "$(dv_sqlite 'order by notes collate nocase' "$dvtxt")" >>"$out/dvsqlite"
  printf 'sort-number\t%s\n' "$(dv_sqlite 'order by qty' "$dvtxt")" >>"$out/dvsqlite"
  printf 'find-text\t%s\n' "$(dv_sqlite "where instr(lower(notes), 'harbour') > 0" "$dvtxt")" >>"$out/dvsqlite"
fi
rm -rf "$BUILD/bench/dv" "$BUILD/bench/save"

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
tr -d '\r' <"$out/dv" | awk -F'\t' -v sq="$out/dvsqlite" -v label="${peerlabel:-none}" '
  BEGIN { while ((getline l < sq) > 0) { split(l, f, "\t"); st[f[1]] = f[2]; sf[f[1]] = f[3]; sl[f[1]] = f[4] } }
  $1 == "mem" { mem[$2] = sprintf("%.0f", $3 > 0 ? $4 / $3 : 0); next }
  $1 == "progress" { pw = $3; pwo = $4; pn = $2; next }
  $1 == "dv" { n++; op[n] = $2; rec[n] = $3; ms[n] = $4; fl[n] = $5; fst[n] = $6; lst[n] = $7; ff[n] = $8; flst[n] = $9 }
  END {
    for (i = 1; i <= n; i++) { o = op[i]; r = (o in st) ? st[o] : "-"; ra = (o in st && st[o] > 0) ? sprintf("%.1f", ms[i] / st[o]) : "-"
      printf "%-38s %10s %12s %7s %9s %7s  %s\n", "dataview " o ", " rec[i] " records", ms[i], r, ra, fl[i],
             sprintf("%.1f", fl[i] > 0 ? ms[i] / fl[i] : 0),
             "peak " ((o in mem) ? mem[o] : "-") " bytes/record; first/last " fst[i] "/" lst[i] ", floor " ff[i] "/" flst[i] ((o in sf) ? ", " label " " sf[o] "/" sl[o] : "") }
    if (pn) printf "%-38s %10s %12s %7s %9s %7s  %s\n", "dataview sort-text, " pn " rows, progress", pw, pwo,
                   sprintf("%.2f", pwo > 0 ? pw / pwo : 0), "-", "-",
                   "with the progress window / without it: " (pwo > 0 && pw / pwo <= 1.5 ? "within" : "over") " 1.5x" }'
tr -d '\r' <"$out/save" | awk -F'\t' -v sq="$out/peersave" '
  BEGIN { while ((getline l < sq) > 0) { split(l, f, "\t"); ps[f[1]] = f[2] } }
  $1 == "save" { if (!base) base = $3
    r = ($2 in ps) ? ps[$2] : "-"; ra = ($2 in ps && ps[$2] > 0) ? sprintf("%.1f", $3 / ps[$2]) : "-"
    printf "%-38s %10s %12s %7s %9s %7s  %s\n", "save, " $2 " records", $3, r, ra, $4,
           sprintf("%.1f", $4 > 0 ? $3 / $4 : 0), sprintf("x 1k %.2f; mean %s ms; median of 200", base > 0 ? $3 / base : 0, $5) }
  $1 == "row" { rows[++k] = $2; per[k] = $4; tot[k] = $3 }
  END { if (k >= 2) printf "%-38s %10s %12s %7s %9s %7s  %s\n", "saves in a row, " rows[k] " (ms per save)", per[k], per[1],
                           sprintf("%.2f", per[1] > 0 ? per[k] / per[1] : 0), "-", "-",
                           "against the first " rows[1] "; " sprintf("%.1f", tot[k] / 1000) " s in all" }'
# Recalculation's verdict: within 20x of the same expressions compiled, and
# every value identical to theirs.
tr -d '\r' <"$out/recalc" | awk -F'\t' '{
  printf "recalc within 20x of its floor, every value equal: %s (%sx, %s unequal)\n",
         ($5 <= 20 && $6 == 0) ? "yes" : "NO", $5, $6 }'
echo
tr -d '\r' <"$out/parts" | awk -F'\t' '{ printf "%-44s %10s %10s\n", $1, $2, $3 }'
for f in pages parts paint start recalc search dv save peer; do
  if [ -s "$out/$f.err" ]; then echo "--- $f:"; tr -d '\r' <"$out/$f.err" | head -5; fi
done
rm -rf "$out"
