#!/usr/bin/env bash
# Runs the preview benchmark inside a private network namespace: makes a
# 1080p H.264 clip, serves it over RTSP on 127.0.0.1 and runs
# build/bench/previewbench on it for 1, 4 and 16 streams, each count in a
# process of its own (so memory freed by one count does not hide the next
# one's growth). The preview and the ffmpeg tool run side by side, twice:
# beside ffmpeg with its default decoder threads and beside ffmpeg with one.
#   bench/run.sh [SECONDS] [N ...]
# BENCH_THREADS=T sets the preview's decoder threads per stream (0: one per core).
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
# Longer than a run (two windows, one per reference, with their warm-ups), so
# every client watches a live clip throughout.
bench/makeclip.sh "$((2 * seconds + 60))" "$clip"

threads=()
[ -n "${BENCH_THREADS:-}" ] && threads=(--threads "$BENCH_THREADS")
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
THREADS_ARGS="${threads[*]:-}" "${as_root[@]}" unshare --net bash -c '
    set -e
    ip link set lo up
    mkfifo "$2/ready"
    /usr/bin/python3 tests/common/rtspserver.py --port 8554 "clip=@$1" >"$2/ready" 2>/dev/null </dev/null &
    server=$!
    trap "kill $server 2>/dev/null || true" EXIT
    read -r _ port <"$2/ready"
    seconds=$3
    shift 3
    header=()
    for n in "$@"; do
        build/bench/previewbench "${header[@]}" ${THREADS_ARGS} "rtsp://127.0.0.1:$port/clip" "$seconds" "$n"
        header=(--no-header)
    done
' bash "$clip" "$work" "$seconds" "${counts[@]}"
