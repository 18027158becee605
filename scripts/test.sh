#!/usr/bin/env bash
# Builds and runs every test. The tests run inside a private network namespace
# (only loopback, plus the namespaces the tests make themselves), so nothing
# they send can reach a real network.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" unshare --net --mount bash -c '
    set -e
    ip link set lo up
    # Namespaces made by tests stay private to this run.
    mount --make-rprivate / 2>/dev/null || true
    mkdir -p /run/netns && mount -t tmpfs tmpfs /run/netns
    cd build
    ctest --output-on-failure --parallel "$(nproc)" "$@"
' bash "$@"
