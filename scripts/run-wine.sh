#!/bin/bash
# Starts zolt (with the given arguments), waits for its frame, takes the
# screenshot, closes it and reports its exit code; then shows qzedit with a
# text open for editing in a second screenshot.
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
# Gives a program 30 s to end after its frame has closed; a process that is
# still there then is reported and stopped, so the job never hangs. Sets
# code to the program's exit code (1 when stopped).
await_end() {
  local pid=$1 name=$2
  for _ in $(seq 1 30); do
    kill -0 $pid 2>/dev/null || break
    sleep 1
  done
  if kill -0 $pid 2>/dev/null; then
    echo "$name was still running 30 s after its frame closed: stopped"
    wineserver -k >/dev/null 2>&1 </dev/null
    wait $pid
    code=1
  else
    wait $pid
    code=$?
  fi
}
await_end $pid zolt
zcode=$code
# Then the design program with a text open for editing: the sample of
# texts at 100% from the page's upper left; a click on the wrapped
# paragraph selects it and Edit Text (700) opens it, the caret at the end
# of its text. The page view's client point of the paragraph holds for the
# 1280 x 1024 screen the script's display has.
text="Z:$(printf '%s' "$ROOT/samples/text.qz" | tr '/' '\\')"
view=qzedit/vxqz_ws
wine "$BUILD/qzedit.exe" "$text" >/dev/null 2>&1 </dev/null &
dpid=$!
wine "$BUILD/tools/winctl.exe" wait qzedit 30 >/dev/null 2>&1 </dev/null
wine "$BUILD/tools/winctl.exe" child qzedit vxqz_ws 60 >/dev/null 2>&1 </dev/null
sleep 3
wine "$BUILD/tools/winctl.exe" command $view 185 >/dev/null 2>&1 </dev/null
wine "$BUILD/tools/winctl.exe" command $view 2100 >/dev/null 2>&1 </dev/null
sleep 2
wine "$BUILD/tools/winctl.exe" click $view 420 110 >/dev/null 2>&1 </dev/null
sleep 1
wine "$BUILD/tools/winctl.exe" command $view 700 >/dev/null 2>&1 </dev/null
sleep 3
import -window root "$DESIGN_SHOT"
wine "$BUILD/tools/winctl.exe" close qzedit 5 >/dev/null 2>&1 </dev/null
await_end $dpid qzedit
echo "qzedit exited with code $code; screenshot: $DESIGN_SHOT"
dcode=$code
stop_wine
echo "zolt exited with code $zcode; screenshot: $SHOT"
[ $zcode -ne 0 ] && exit $zcode
exit $dcode
