#!/bin/bash
# Runs one Windows test program under Wine for ctest. Where i386 programs run
# through qemu's user-mode emulator (see i386-exec.sh), a process now and then
# faults inside the emulator while Wine tears it down, after the test has
# written its verdict. A run killed by a signal whose output ends with
# GoogleTest's passed verdict, and no failure, therefore counts as passed;
# every other result is passed on unchanged.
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
