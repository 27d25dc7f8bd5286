#!/bin/bash
# Runs one test program (or some of its tests) in one process under Wine,
# on a virtual display when none is set, and prints GoogleTest's output:
#   bash scripts/run-test.sh designer_tests --gtest_filter=DocTitle.*
#   bash scripts/run-test.sh foundation_tests --gtest_filter=Geometry.Rectangles
# The tree must be built (scripts/test.sh, or cmake --build build).
set -uo pipefail
source "$(dirname "$0")/env.sh"
if [ $# -lt 1 ]; then
  echo "usage: $0 <test program, e.g. designer_tests> [GoogleTest arguments]" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
name="$1"
shift
exe=$(ls "$BUILD"/tests/*/"$name.exe" 2>/dev/null | head -1)
[ -n "$exe" ] || { echo "no $name.exe under $BUILD/tests" >&2; exit 2; }
export TZ=UTC LANG=C.UTF-8
unset LC_ALL
start_wine
start_screen_wm "$DISPLAY"
cd "$(dirname "$exe")"
bash "$ROOT/scripts/wine-test.sh" "./$name.exe" "$@" </dev/null
rc=$?
stop_screen_wms
stop_wine
exit $rc
