#!/usr/bin/env bash
# Runs the signal tree benchmark (build/bench/treebench) on the offscreen
# platform inside a private network namespace (the panel's job may create
# the link to the manager, which must never reach a real network).
#   bench/tree.sh [REPEATS] [N ...]     (default 3 repeats, 5000 and 20000)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_BUILD:-0}" = 1 ] || BUILD_TARGET=treebench scripts/build.sh
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" unshare --net bash -c 'ip link set lo up; exec "$@"' bash \
    env QT_QPA_PLATFORM=offscreen build/bench/treebench "$@"
