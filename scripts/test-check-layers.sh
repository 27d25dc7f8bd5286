#!/bin/bash
# Shows that scripts/check-layers.sh catches what it is for: in a small tree
# with this checkout's cmake/floors.txt it passes, then fails naming the file and
# line of an upward include, of a sibling include and of a test's upward
# include, and lets through a line of the exceptions list. Run by ctest
# (floors_check), natively.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
fail=0
expect() {  # expect <what> <exit code wanted> <text wanted, or empty>
  local out rc
  out=$(bash "$root/scripts/check-layers.sh" "$tree" 2>&1); rc=$?
  if [ "$rc" != "$2" ] || { [ -n "$3" ] && ! grep -qF -- "$3" <<<"$out"; }; then
    echo "FAILED: $1 (exit $rc, wanted $2${3:+ and \"$3\"})"; echo "$out"; fail=1
  else
    echo "ok: $1"
  fi
}

mkdir -p "$tree/scripts" "$tree/cmake" "$tree/model" "$tree/workspace" "$tree/designer" "$tree/runtime" "$tree/tests/model"
cp "$root/cmake/floors.txt" "$tree/cmake/"
printf '#include "foundation/gm.h"\n#include "model/obj.h"\n' > "$tree/model/obj.cpp"
printf '// page view\n#include "model/obj.h"\n#include "editor/txedit.h"\n' > "$tree/workspace/ws.cpp"
printf '#include "shell/mwframe.h"\n' > "$tree/designer/mw.cpp"
printf '#include "tests/support/msgrecorder.h"\n#include "model/obj.h"\n' > "$tree/tests/model/obj_test.cpp"
expect "a tree that keeps its floors passes" 0 "upward includes: 0"

printf '#include "model/obj.h"\n\n#include "workspace/ws.h"\n' > "$tree/model/pgs.cpp"
expect "an upward include fails with its file and line" 1 "model/pgs.cpp:3: model includes workspace/ws.h"
expect "the count of upward includes is printed" 1 "upward includes: 1"

echo 'model/pgs.cpp:3' >> "$tree/scripts/floor-exceptions.txt"
expect "a listed exception is let through" 0 "upward includes: 0"
: > "$tree/scripts/floor-exceptions.txt"
rm "$tree/model/pgs.cpp"

printf '#include "designer/mwcmd.h"\n' > "$tree/runtime/rmw.cpp"
expect "one program including the other fails" 1 "runtime/rmw.cpp:1: runtime includes designer/mwcmd.h"
rm "$tree/runtime/rmw.cpp"

printf '#include "graphics/grshape.h"\n' >> "$tree/tests/model/obj_test.cpp"
expect "a test including above its folder's floor fails" 1 "tests/model/obj_test.cpp:3: model includes graphics/grshape.h"

exit $fail
