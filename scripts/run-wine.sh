#!/bin/bash
# Starts zolt (with the given arguments), waits for its frame, takes the
# screenshot, closes it and reports its exit code.
set -uo pipefail
source "$(dirname "$0")/env.sh"
start_wine
wine "$BUILD/zolt.exe" "$@" >/dev/null 2>&1 </dev/null &
pid=$!
wine "$BUILD/tools/winctl.exe" wait Zolt 30 >/dev/null 2>&1 </dev/null
sleep 5
import -window root "$SHOT"
wine "$BUILD/tools/winctl.exe" close Zolt 5 >/dev/null 2>&1 </dev/null
wait $pid
code=$?
stop_wine
echo "zolt exited with code $code; screenshot: $SHOT"
exit $code
