#!/usr/bin/env bash
# Builds and starts the client.
# By default the client runs inside a private network namespace together with
# the fake manager, so a try-out never broadcasts on a real network. Set
# KORVANE_REAL_NETWORK=1 to run it on this machine's network against a real
# manager.
#   scripts/run.sh [client options, e.g. --extended-settings]
# BUILD_JOBS=N sets the number of compile jobs (default: all cores);
# KORVANE_DEMO_SCENARIO names another scenario for the fake manager.
case "${1:-}" in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh

if [ "${KORVANE_REAL_NETWORK:-0}" = 1 ]; then
    exec build/Korvane "$@"
fi

if [ -z "${DISPLAY:-}" ]; then
    echo "No display: starting the client under Xvfb." >&2
    xvfb=(xvfb-run -a)
else
    xvfb=()
fi
demo=tests/fakemanager/demo.sh
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo --preserve-env=DISPLAY,XAUTHORITY,HOME,KORVANE_DEMO_SCENARIO)
# Live previews play the local test streams, started beside the client.
streams=(scripts/teststreams.sh)
# The client restarts itself on log-out and link loss: untilgone.sh keeps
# Xvfb (and demo.sh the namespaces) until its last copy has ended.
if [ -x "$demo" ]; then
    exec "${as_root[@]}" "$demo" "${streams[@]}" "${xvfb[@]}" tests/fakemanager/untilgone.sh build/Korvane "$@"
fi
exec "${as_root[@]}" unshare --net bash -c 'ip link set lo up; exec "$@"' bash "${streams[@]}" "${xvfb[@]}" build/Korvane "$@"
