#!/bin/bash
# Installs what is needed, builds the two programs (not the tests) and runs
# the main job: the runtime opens under Wine (on a virtual display when none
# is set) with the sample form on its command line (or the given
# arguments), a screenshot is taken to zolt-screenshot.png and the runtime
# is closed; then qzedit shows the sample of texts with its paragraph open
# for editing in qzedit-screenshot.png.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/install.sh"
BUILD_TARGETS="qzedit zolt winctl" build_tree -DQUILLVANE_DEBUG_INFO=OFF -DQUILLVANE_UNITY=ON
export SHOT="${SHOT:-$ROOT/zolt-screenshot.png}"
export DESIGN_SHOT="${DESIGN_SHOT:-$ROOT/qzedit-screenshot.png}"
# The sample form, by the path Wine gives the repository (drive Z: is /).
if [ $# -eq 0 ]; then
  set -- "Z:$(printf '%s' "$ROOT/samples/sample.qz" | tr '/' '\\')"
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$ROOT/scripts/run-wine.sh" "$@"
else
  exec bash "$ROOT/scripts/run-wine.sh" "$@"
fi
