#!/bin/bash
# Prints the wall times of a build from nothing and of the whole test run,
# as CI meets them on a fresh clone. A figure, not a test:
#   bash scripts/ci-time.sh                   # this machine's cores
#   taskset -c 0,1 bash scripts/ci-time.sh    # two cores
#   WARM=1 taskset -c 0,1 bash scripts/ci-time.sh
# The build goes to its own folder (BUILD_DIR, default build-citime), which
# is emptied first; the compiler cache is a new, empty one unless WARM=1,
# which keeps the usual cache (run it twice to see a warm figure). The
# install step is done first and not counted. Also prints how many test
# processes ctest started and how many Wine processes were seen in all (the
# programs that the program tests start included; sampled once a second).
set -uo pipefail
export BUILD_DIR="${BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build-citime}"
source "$(dirname "$0")/env.sh"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
bash "$ROOT/scripts/install.sh" >/dev/null
rm -rf "$BUILD"
mkdir -p "$BUILD"
if [ "${WARM:-0}" != 1 ]; then
  export CCACHE_DIR="$(mktemp -d)"
  trap 'rm -rf "$CCACHE_DIR"' EXIT
fi

# Every Windows process seen while the tests run, by pid and start time.
seen="$(mktemp)"
watch_wine() {
  while :; do
    ps -eo pid=,lstart=,args= | grep -iE '[.]exe( |$)' \
      | awk '$7 !~ /(^|\/)(ba)?sh$/ && $7 != "grep" { print $1 "-" $3 $4 $5 $6 }' >> "$seen"
    sleep 1
  done
}

t0=$(date +%s)
build_tree -DQUILLVANE_TESTS=ON -DQUILLVANE_DEBUG_INFO=OFF -DQUILLVANE_UNITY=ON > "$BUILD/build.log" 2>&1 || { tail -20 "$BUILD/build.log"; exit 1; }
t1=$(date +%s)
watch_wine &
watcher=$!
bash "$ROOT/scripts/ctest-wine.sh" "$@"
rc=$?
kill $watcher 2>/dev/null
t2=$(date +%s)
echo "cores: $(nproc)  compiler cache: $([ "${WARM:-0}" = 1 ] && echo warm || echo empty)"
echo "build: $((t1 - t0)) s  tests: $((t2 - t1)) s  together: $((t2 - t0)) s"
echo "test processes started by ctest: $(wc -l < "$BUILD/wine-starts.log" 2>/dev/null || echo 0)"
echo "Windows processes seen: $(sort -u "$seen" | wc -l)"
rm -f "$seen"
exit $rc
