#!/usr/bin/env bash
# Runs the unanswered read benchmark (build/bench/unansweredbench: a read the
# manager leaves unanswered while the installation changes without a push,
# then the time until the page is right once the manager answers again)
# against the fake manager inside a private network namespace, on a private
# Xvfb.
#   bench/unanswered.sh [ROUNDS]     (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_BUILD:-0}" = 1 ] || BUILD_TARGET=unansweredbench scripts/build.sh
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" unshare --net bash -c 'ip link set lo up; exec "$@"' bash \
    env KORVANE_PYTHON=python3 build/bench/unansweredbench "$@"
