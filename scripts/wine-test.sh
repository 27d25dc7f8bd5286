#!/bin/bash
# Runs one Windows test program under Wine for ctest. Where i386 programs run
# through qemu's user-mode emulator (see i386-exec.sh), a process now and then
# faults inside the emulator while Wine tears it down, after the test has
# written its verdict. A run killed by a signal whose output ends with
# GoogleTest's passed verdict, and no failure, therefore counts as passed;
# every other result is passed on unchanged, except a run without a verdict.
# Each start is counted in the build folder's wine-starts.log (ctest-wine.sh
# reports the count).
[ -n "${WINE_STARTS_LOG:-}" ] && echo "$*" >> "$WINE_STARTS_LOG"
# A shard that takes a screen (QUILLVANE_SCREEN names it, set by ctest) runs
# on that screen's display and prefix when ctest-wine.sh has started them.
if [ -n "${QUILLVANE_SCREEN:-}" ]; then
  display="SCREEN_DISPLAY_$QUILLVANE_SCREEN"
  prefix="SCREEN_PREFIX_$QUILLVANE_SCREEN"
  if [ -n "${!display:-}" ]; then
    export DISPLAY=${!display} WINEPREFIX=${!prefix}
  fi
fi
out=$(mktemp)
wine "$@" >"$out" 2>&1
rc=$?
cat "$out"
if [ $rc -ge 128 ] && grep -aq '^\[  PASSED  \]' "$out" && ! grep -aq '^\[  FAILED  \]' "$out"; then
  echo "(the process faulted after its verdict, status $rc: counted as passed)"
  rc=0
fi
# A run that ended without GoogleTest's verdict (its Wine server gone, the
# process killed) has not passed, whatever its status.
if [ $rc -eq 0 ] && ! grep -aq '^\[  PASSED  \]' "$out"; then
  echo "(the process ended without a verdict: counted as failed)"
  rc=1
fi
rm -f "$out"
exit $rc
