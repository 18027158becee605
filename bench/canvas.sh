#!/usr/bin/env bash
# Runs the wall canvas benchmark inside a private network namespace: makes a
# 1080p H.264 clip, serves it over RTSP on 127.0.0.1 and runs
# build/bench/canvasbench (the wall of 16 windows and the preview strip in one
# window on a private Xvfb, the ffmpeg reference beside it) on it.
#   bench/canvas.sh [SECONDS]
# BENCH_WRAP puts a profiler in front of the benchmark, e.g.
#   BENCH_WRAP="perf record -g -o /tmp/canvas.perf" bench/canvas.sh
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
[ "${SKIP_BUILD:-0}" = 1 ] || scripts/build.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip=$work/clip1080.mp4
# Longer than the three phases with their warm-ups.
bench/makeclip.sh "$((3 * seconds + 60))" "$clip"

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
    $4 build/bench/canvasbench "rtsp://127.0.0.1:$port/clip" "$3" 30
' bash "$clip" "$work" "$seconds" "${BENCH_WRAP:-}"
