#!/usr/bin/env bash
# A slow but live manager that asks a login on every connection, renewed:
# every answer DELAY late, one read held past its patience so that the
# connection is renewed, and the login on the new connection answered as
# late as the rest. Counts the runs in which the client kept the link (the
# read that waited behind the login answered on the new connection) and
# those in which it took the link as lost (the login dialog's road). Runs the
# renewal test's case (tests/link/tst_renewal.cpp,
# slowManagerKeepsTheRenewedLink) RUNS times per delay, inside a private
# network namespace (loopback only; asks for root through sudo).
#   bench/slowrenewal.sh [RUNS] [BINARY]   (default 3, build/tests/tst_renewal)
# BINARY may be a build of another revision with the same test case.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
binary=$(realpath "${2:-build/tests/tst_renewal}")
[ -x "$binary" ] || { echo "build first: BUILD_TARGET=tst_renewal scripts/build.sh" >&2; exit 1; }
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %5s %5s %5s\n' delay kept lost other
for row in "0.8 s" "2.5 s" "3 s" "5 s"; do
    kept=0 lost=0 other=0
    for _ in $(seq "$runs"); do
        out=$("${as_root[@]}" unshare --net bash -c 'ip link set lo up && exec "$@"' bash \
            env QT_QPA_PLATFORM=offscreen KORVANE_PYTHON=python3 "$binary" \
            "slowManagerKeepsTheRenewedLink:$row" 2>&1 || true)
        if grep -q "^PASS   : TestRenewal::slowManagerKeepsTheRenewedLink" <<<"$out"; then
            kept=$((kept + 1))
        elif grep -q "taken as lost" <<<"$out"; then
            lost=$((lost + 1))
        else
            other=$((other + 1))
        fi
    done
    printf '%-8s %5d %5d %5d\n' "$row" "$kept" "$lost" "$other"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
