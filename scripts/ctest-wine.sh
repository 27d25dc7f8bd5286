#!/bin/bash
# Runs ctest against a warm, detached wineserver; prints the failed shards,
# the failed tests in them and the summary line; exits with ctest's status.
# Arguments go to ctest (e.g. -R designer_tests, or -L program_tests).
set -uo pipefail
source "$(dirname "$0")/env.sh"
# Every test sees the same clock rules and locale: dates and times are
# checked against fixed texts.
export TZ=UTC LANG=C.UTF-8
unset LC_ALL
export WINE_STARTS_LOG="$BUILD/wine-starts.log"
: > "$WINE_STARTS_LOG"
start_wine
start_screen_wm "$DISPLAY"
start_screen_wine
# The tests mostly wait (timers, dialogs, programs starting) rather than
# compute, so the shards of the program tests (one a "programs" screen) run
# beside as many other test processes as there are cores.
program_shards=$(echo "$SCREEN_NAMES" | tr ' ' '\n' | grep -c '^programs')
jobs=$(( $(nproc) + program_shards ))
ctest --test-dir "$BUILD" --output-on-failure -j "$jobs" --timeout 120 "$@" > "$BUILD/ctest.log" 2>&1
rc=$?
stop_screen_wine
stop_wine
if [ $rc -ne 0 ]; then
  sed -n '/The following tests FAILED/,$p' "$BUILD/ctest.log"
  # A shard runs many tests: name the ones that failed (or hung, or crashed).
  echo "Failed tests:"
  grep -aoE '^\[  FAILED  \] [A-Za-z_][A-Za-z_0-9/]*\.[A-Za-z_0-9/]+' "$BUILD/ctest.log" | awk '{ print "  " $4 }' | sort -u
  grep -aE '^\[  (TIMEOUT|CRASHED) \]' "$BUILD/ctest.log"
  # Each failure with the few lines after it: the values and what the test
  # said of them.
  awk '/\.cpp:[0-9]+: Failure/ { n = 8 } n > 0 { if (/^\[/) { n = 0; next } print; n-- }' "$BUILD/ctest.log" | head -80
fi
grep -aE 'tests passed, [0-9]+ tests failed out of' "$BUILD/ctest.log" || echo "ctest produced no summary (status $rc)"
exit $rc
