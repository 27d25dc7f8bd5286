#!/bin/bash
# Installs what is needed, builds everything and runs every test under Wine
# on a virtual display. Ends with ctest's summary line.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/install.sh"
build_tree -DQUILLVANE_TESTS=ON
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$ROOT/scripts/ctest-wine.sh" "$@"
else
  exec bash "$ROOT/scripts/ctest-wine.sh" "$@"
fi
