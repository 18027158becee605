#!/usr/bin/env bash
# Runs the dropped list benchmark (build/bench/droppedlistbench: one list
# request of the shown wall dropped or garbled, then the list requests and
# warnings of the next minute counted) against the fake manager inside a
# private network namespace, on a private Xvfb.
#   bench/droppedlist.sh [SECONDS]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_BUILD:-0}" = 1 ] || BUILD_TARGET=droppedlistbench scripts/build.sh
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" unshare --net bash -c 'ip link set lo up; exec "$@"' bash \
    env KORVANE_PYTHON=python3 build/bench/droppedlistbench "$@"
