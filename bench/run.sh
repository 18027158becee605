#!/usr/bin/env bash
# Runs the preview benchmark inside a private network namespace: makes a
# 1080p H.264 clip, serves it over RTSP on 127.0.0.1 and runs
# build/bench/previewbench on it for 1, 4 and 16 streams.
#   bench/run.sh [SECONDS] [N ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(1 4 16)
[ "${SKIP_BUILD:-0}" = 1 ] || scripts/build.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip=$work/clip1080.mp4
# Longer than a run, so every client watches a live clip throughout.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=s=1920x1080:r=30:d=$((seconds + 10))" \
    -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p "$clip"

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
    shift 2
    build/bench/previewbench "rtsp://127.0.0.1:$port/clip" "$@"
' bash "$clip" "$work" "$seconds" "${counts[@]}"
