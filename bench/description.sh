#!/usr/bin/env bash
# Runs the wall description benchmark (build/bench/descriptionbench): the
# GUI time one description of the shown 16-window wall costs when one
# window of it changed, on a private Xvfb. No socket is opened.
#   bench/description.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-300}
[ "${SKIP_BUILD:-0}" = 1 ] || BUILD_TARGET=descriptionbench scripts/build.sh
build/bench/descriptionbench "$rounds"
