#!/usr/bin/env bash
# Runs a command beside the local test streams of the demo installation:
# solid-colour RTSP streams on 127.0.0.1:8554 (the demo's streamBase), one
# per input and camera stream the demo lists. Meant to run inside the
# private namespace of the client (scripts/run.sh does that); nothing listens
# beyond loopback. The streams stop when the command ends.
#   scripts/teststreams.sh command [args...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mounts=(
    signal301=c0392b signal302=27ae60 signal303=2980b9 signal304=f39c12 signal305=8e44ad signal306=16a085
    camera401-main=d35400 camera401-sub=e67e22 camera402-main=2c3e50 camera402-sub=34495e
    camera403-main=7f8c8d camera403-sub=95a5a6 camera405-main=16a085 camera405-sub=1abc9c
)
for n in 31 32 33 34 35; do
    mounts+=("onvif$n-main=1abc9c" "onvif$n-sub=48c9b0")
done
ready="$(mktemp -u /tmp/korvane-streams.XXXXXX)"
mkfifo "$ready"
/usr/bin/python3 "$here/tests/common/rtspserver.py" --port 8554 --size 320x180 "${mounts[@]}" \
    >"$ready" </dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$ready"' EXIT
if read -r state port <"$ready" && [ "$state" = ready ]; then
    echo "Test streams at rtsp://127.0.0.1:$port/<name> (${#mounts[@]} streams)." >&2
else
    echo "teststreams.sh: the test streams did not start; previews stay empty." >&2
fi
"$@"
