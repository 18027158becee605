#!/usr/bin/env bash
# Link faults with the product's timings: how long a frame header that
# announces more than follows, or a frame that drips, holds the link, until
# the warning, the new connection and the next poll reply. Runs
# build/bench/linkfaultbench against the fake manager inside a private
# network namespace (loopback only; asks for root through sudo).
#   bench/linkfaults.sh [RUNS]     (default 3 per fault)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
[ -x build/bench/linkfaultbench ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
"${as_root[@]}" unshare --net bash -c 'ip link set lo up && exec "$@"' bash build/bench/linkfaultbench "$runs"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
