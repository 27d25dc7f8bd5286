#!/bin/bash
# Keeps the test suite within a two-core machine's reach; run by ctest as
# suite_shape, natively (no Wine).
#   bash scripts/check-suite.sh <build folder>
# - ctest starts at most MAX_ENTRIES test processes in one run: tests are
#   grouped into shards of their programs, never one process per test;
# - no test program is discovered test by test (gtest_discover_tests);
# - every test program is built with its precompiled header.
set -uo pipefail
build="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
MAX_ENTRIES=300
fail=0

entries=$(ctest --test-dir "$build" -N 2>/dev/null | sed -n 's/^Total Tests: //p')
if [ -z "$entries" ] || [ "$entries" -gt "$MAX_ENTRIES" ]; then
  echo "ctest has ${entries:-no} entries; at most $MAX_ENTRIES test processes may run (raise TESTS_PER_SHARD)"
  fail=1
fi

if grep -rn --include=CMakeLists.txt -e 'gtest_discover_tests' -e 'gtest_add_tests' "$root/tests" "$root/CMakeLists.txt"; then
  echo "test programs are run as shards (project_tests), not discovered test by test"
  fail=1
fi

for exe in "$build"/tests/*/*_tests.exe; do
  name=$(basename "$exe" .exe)
  if ! ls "$(dirname "$exe")/CMakeFiles/$name.dir/cmake_pch.hxx.gch" >/dev/null 2>&1; then
    echo "$name is built without its precompiled header (project_tests adds it)"
    fail=1
  fi
done

[ $fail -eq 0 ] && echo "suite shape: $entries test processes, every test program precompiled"
exit $fail
