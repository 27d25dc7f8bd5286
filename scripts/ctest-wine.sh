#!/bin/bash
# Runs ctest against a warm, detached wineserver; prints failures and the
# summary line; exits with ctest's status.
set -uo pipefail
source "$(dirname "$0")/env.sh"
# Every test sees the same clock rules and locale: dates and times are
# checked against fixed texts.
export TZ=UTC LANG=C.UTF-8
unset LC_ALL
start_wine
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 120 "$@" > "$BUILD/ctest.log" 2>&1
rc=$?
stop_wine
if [ $rc -ne 0 ]; then
  sed -n '/The following tests FAILED/,$p' "$BUILD/ctest.log"
  grep -E '^\s*(Failure|Expected|Which is|  Actual|Value of)|\.cpp:[0-9]+: Failure' "$BUILD/ctest.log" | head -60
fi
grep -E 'tests passed, [0-9]+ tests failed out of' "$BUILD/ctest.log" || echo "ctest produced no summary (status $rc)"
exit $rc
