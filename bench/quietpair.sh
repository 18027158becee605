#!/usr/bin/env bash
# Two clients side by side for MINUTES, each a bench/soak.sh run of its own
# (private namespaces, fake manager, Xvfb) with the live previews on and the
# demo's small solid-colour streams (320 x 180): a quiet one, which hears of
# no other client's change and only polls, and a told one, to which the
# manager pushes another client's change every PAIR_PUSH_MS (default 1000),
# so that it reads again. Started together on the same binary, so both see
# the same load. Prints each run's table as it goes into PAIR_OUT (default a
# temporary folder, kept), then each one's slopes: from minute PAIR_FROM
# (default 10) to the end, with the standard error of the anonymous
# memory's, and the thread and descriptor ranges.
#
#   bench/quietpair.sh [MINUTES]     (default 60)
#
# Environment: PAIR_FROM, PAIR_PUSH_MS, PAIR_OUT; SOAK_STREAMS (default
# solid), KORVANE_BIN, SKIP_BUILD and SOAK_SAMPLE_S go to both runs (see
# bench/soak.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-60}
from=${PAIR_FROM:-10}
push_ms=${PAIR_PUSH_MS:-1000}
out=${PAIR_OUT:-$(mktemp -d /tmp/korvane-pair.XXXXXX)}
mkdir -p "$out"
[ "${SKIP_BUILD:-0}" = 1 ] || scripts/build.sh
export SKIP_BUILD=1 SOAK_PREVIEWS=1 SOAK_STREAMS=${SOAK_STREAMS:-solid} SOAK_SLOPE_FROM=$from

echo "pair: ${minutes} min, quiet and told (a push every ${push_ms} ms), tables in $out, $(date -u +%FT%TZ)," \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"
PUSH_EVERY_MS=0 bench/soak.sh "$minutes" >"$out/quiet.txt" 2>&1 &
quiet_pid=$!
PUSH_EVERY_MS=$push_ms bench/soak.sh "$minutes" >"$out/told.txt" 2>&1 &
told_pid=$!
stop() {
    kill -TERM "$quiet_pid" "$told_pid" 2>/dev/null
    wait 2>/dev/null
}
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM
status=0
wait "$quiet_pid" || status=1
wait "$told_pid" || status=1

for run in quiet told; do
    echo "pair: $run"
    grep -E "^soak: (RSS start|slope over minutes $from to|too few|the client|the login|load at)" "$out/$run.txt" \
        | sed 's/^soak:/   /' || echo "    no summary: see $out/$run.txt"
done
exit "$status"
