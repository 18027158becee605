#!/usr/bin/env bash
# Runs the sync push benchmark (build/bench/syncburstbench: a burst of pushes
# in one write, then a dropped link after an unannounced change) against the
# fake manager inside a private network namespace, on a private Xvfb.
#   bench/syncburst.sh [BURST]     (default 1000)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_BUILD:-0}" = 1 ] || BUILD_TARGET=syncburstbench scripts/build.sh
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" unshare --net bash -c 'ip link set lo up; exec "$@"' bash \
    env KORVANE_PYTHON=python3 build/bench/syncburstbench "$@"
