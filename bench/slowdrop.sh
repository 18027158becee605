#!/usr/bin/env bash
# Runs the slow drop benchmark (build/bench/slowdropbench: every answer 3 s
# late, a signal dropped on the wall and a second drop started 2.5 s later;
# how long the GUI thread leaves a ping every 150 ms unanswered, and whether
# both windows reach the manager) against the fake manager inside a private
# network namespace, on a private Xvfb.
#   bench/slowdrop.sh [ROUNDS]     (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_BUILD:-0}" = 1 ] || BUILD_TARGET=slowdropbench scripts/build.sh
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" unshare --net bash -c 'ip link set lo up; exec "$@"' bash \
    env KORVANE_PYTHON=python3 build/bench/slowdropbench "$@"
