#!/usr/bin/env bash
# Runs the preset burst benchmark (build/bench/presetburstbench: every answer
# 3 s late, six presets double-clicked within 3 s; how long the GUI thread
# leaves a ping every 150 ms unanswered, the blocking waits, and whether
# every recall reached the manager or was withdrawn) against the fake
# manager inside a private network namespace, on a private Xvfb.
#   bench/presetburst.sh [ROUNDS]     (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_BUILD:-0}" = 1 ] || BUILD_TARGET=presetburstbench scripts/build.sh
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" unshare --net bash -c 'ip link set lo up; exec "$@"' bash \
    env KORVANE_PYTHON=python3 build/bench/presetburstbench "$@"
