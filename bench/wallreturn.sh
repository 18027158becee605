#!/usr/bin/env bash
# Runs the wall return benchmark inside a private network namespace: makes a
# 1080p H.264 clip, serves it over RTSP on 127.0.0.1 and runs
# build/bench/wallreturnbench on it (a 2 x 2 wall on a private Xvfb, hidden
# and shown again RETURNS times, AWAY seconds away each time).
#   bench/wallreturn.sh [RETURNS] [AWAY_SECONDS]
# BENCH_BIN runs another build of the benchmark (to compare two versions).
set -euo pipefail
cd "$(dirname "$0")/.."
returns=${1:-12}
away=${2:-5.5}
[ "${SKIP_BUILD:-0}" = 1 ] || scripts/build.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip=$work/clip1080.mp4
# Each viewer is served the clip from its start: it only has to outlast one
# showing of the wall.
bench/makeclip.sh 20 "$clip"

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" unshare --net bash -c '
    set -e
    ip link set lo up
    mkfifo "$2/ready"
    /usr/bin/python3 tests/common/rtspserver.py --port 8554 "clip=@$1" >"$2/ready" 2>/dev/null </dev/null &
    server=$!
    trap "kill $server 2>/dev/null || true" EXIT
    read -r _ port <"$2/ready"
    echo "load average at the start: $(cat /proc/loadavg)"
    "$5" "rtsp://127.0.0.1:$port/clip" "$3" "$4"
' bash "$clip" "$work" "$returns" "$away" "${BENCH_BIN:-build/bench/wallreturnbench}"
