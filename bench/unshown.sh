#!/usr/bin/env bash
# Runs the unshown-previews benchmark inside a private network namespace:
# makes a 1080p H.264 clip, serves it over RTSP on 127.0.0.1 and runs
# build/bench/unshownbench: SHOWN previews painted, with none, UNSHOWN live
# and DEAD unreachable inputs beside them, each case in a process of its own.
#   bench/unshown.sh [SECONDS] [SHOWN] [UNSHOWN] [DEAD]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shown=${2:-7}
unshown=${3:-200}
dead=${4:-2000}
[ "${SKIP_BUILD:-0}" = 1 ] || scripts/build.sh
bin=${UNSHOWN_BIN:-build/bench/unshownbench}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip=$work/clip1080.mp4
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=s=1920x1080:r=30:d=$((seconds + 60))" \
    -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p "$clip"

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run"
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
    url=rtsp://127.0.0.1:$port/clip
    dead=rtsp://127.0.0.1:9/none
    "$4" "$url" "$dead" "$3" "$5" 0 0
    "$4" "$url" "$dead" "$3" "$5" "$6" 0
    "$4" "$url" "$dead" "$3" "$5" 0 "$7"
' bash "$clip" "$work" "$seconds" "$bin" "$shown" "$unshown" "$dead"
