#!/bin/bash
# Installs what is needed, checks the floors' includes, builds everything
# (the floors' link checks with it) and runs every test under Wine on a
# virtual display. Ends with ctest's summary line.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/install.sh"
# The floors first: a library that includes from above it stops the run.
bash "$ROOT/scripts/check-layers.sh"
build_tree -DQUILLVANE_TESTS=ON -DQUILLVANE_DEBUG_INFO=OFF -DQUILLVANE_UNITY=ON
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$ROOT/scripts/ctest-wine.sh" "$@"
else
  exec bash "$ROOT/scripts/ctest-wine.sh" "$@"
fi
