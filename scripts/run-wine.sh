#!/bin/bash
# Starts zolt (with the given arguments), waits for its frame, takes the
# screenshot, closes it and reports its exit code.
set -uo pipefail
source "$(dirname "$0")/env.sh"
start_wine
wine "$BUILD/zolt.exe" "$@" >/dev/null 2>&1 </dev/null &
pid=$!
wine "$BUILD/tools/winctl.exe" wait Zolt 30 >/dev/null 2>&1 </dev/null
# A form takes a while to open under the emulator: wait for its page window
# (at most a minute; a start without a form has none), then for its painting.
if [ $# -gt 0 ]; then
  wine "$BUILD/tools/winctl.exe" child Zolt vxkz_ws 60 >/dev/null 2>&1 </dev/null
fi
sleep 5
import -window root "$SHOT"
wine "$BUILD/tools/winctl.exe" close Zolt 5 >/dev/null 2>&1 </dev/null
# Give the program 30 s to end after its frame has closed; a process that is
# still there then is reported and stopped, so the job never hangs.
for _ in $(seq 1 30); do
  kill -0 $pid 2>/dev/null || break
  sleep 1
done
if kill -0 $pid 2>/dev/null; then
  echo "zolt was still running 30 s after its frame closed: stopped"
  wineserver -k >/dev/null 2>&1 </dev/null
  wait $pid
  code=1
else
  wait $pid
  code=$?
fi
stop_wine
echo "zolt exited with code $code; screenshot: $SHOT"
exit $code
