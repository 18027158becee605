#!/usr/bin/env bash
# Runs a command beside the local test streams of the demo installation:
# one solid-colour RTSP stream for every input signal and camera stream the
# demo scenario names (read from the scenario itself, so an input or camera
# added there is served too), on the loopback port of its streamBase
# (127.0.0.1:8554). Meant to run inside the private namespace of the client
# (scripts/run.sh does that); nothing listens beyond loopback. The streams
# stop when the command ends. KORVANE_DEMO_SCENARIO names another scenario
# (as for tests/fakemanager/demo.sh); empty: no streams. TESTSTREAMS_CLIP
# names an H.264 MP4 clip served on every one of those streams instead of the
# solid colours (the idle benchmark's 1080p row).
#   scripts/teststreams.sh command [args...]
case "${1:-}" in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scenario="${KORVANE_DEMO_SCENARIO-$here/tests/fakemanager/demo.json}"
args=()
if [ -n "$scenario" ]; then
    mapfile -t args < <(/usr/bin/python3 "$here/tests/fakemanager/demostreams.py" "$scenario")
    if [ -n "${TESTSTREAMS_CLIP:-}" ]; then
        for i in "${!args[@]}"; do
            case ${args[i]} in *=*) args[i]="${args[i]%%=*}=@$TESTSTREAMS_CLIP" ;; esac
        done
    fi
fi
if [ ${#args[@]} -gt 2 ]; then
    ready="$(mktemp -u /tmp/korvane-streams.XXXXXX)"
    mkfifo "$ready"
    /usr/bin/python3 "$here/tests/common/rtspserver.py" --size 320x180 "${args[@]}" >"$ready" </dev/null &
    server=$!
    trap 'kill "$server" 2>/dev/null || true; rm -f "$ready"' EXIT
    if read -r state port <"$ready" && [ "$state" = ready ]; then
        echo "Test streams at rtsp://127.0.0.1:$port/<name> ($((${#args[@]} - 2)) streams)." >&2
    else
        echo "teststreams.sh: the test streams did not start; previews stay empty." >&2
    fi
else
    echo "teststreams.sh: the scenario names no stream on this machine's loopback; previews stay empty." >&2
fi
"$@"
