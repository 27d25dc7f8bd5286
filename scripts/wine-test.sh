#!/bin/bash
# Runs one Windows test program under Wine for ctest. Where i386 programs run
# through qemu's user-mode emulator (see i386-exec.sh), a process now and then
# faults inside the emulator while Wine tears it down, after the test has
# written its verdict. A run killed by a signal whose output ends with
# GoogleTest's passed verdict, and no failure, therefore counts as passed;
# every other result is passed on unchanged.
# Each start is counted in the build folder's wine-starts.log (ctest-wine.sh
# reports the count).
[ -n "${WINE_STARTS_LOG:-}" ] && echo "$*" >> "$WINE_STARTS_LOG"
# A shard that takes the screen (QUILLVANE_SCREEN, set by ctest) runs on the
# screen display and prefix when ctest-wine.sh has started them.
if [ -n "${QUILLVANE_SCREEN:-}" ] && [ -n "${SCREEN_DISPLAY:-}" ]; then
  export DISPLAY=$SCREEN_DISPLAY WINEPREFIX=$SCREEN_PREFIX
fi
out=$(mktemp)
wine "$@" >"$out" 2>&1
rc=$?
cat "$out"
if [ $rc -ge 128 ] && grep -q '^\[  PASSED  \]' "$out" && ! grep -q '^\[  FAILED  \]' "$out"; then
  echo "(the process faulted after its verdict, status $rc: counted as passed)"
  rc=0
fi
rm -f "$out"
exit $rc
