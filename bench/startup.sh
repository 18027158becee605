#!/usr/bin/env bash
# Start-up and login benchmark: starts the client RUNS times on a private
# Xvfb inside the fake manager's network namespaces (tests/fakemanager/demo.sh,
# demo installation), each time with a fresh configuration folder that
# remembers the demo account, and reads two times per run:
#   start -> login dialog: from starting the program until its log shows the
#       trace line "start-up: login dialog painted" (first picture on screen);
#   Return -> main window: from pressing Return in the dialog (xdotool) until
#       the line "start-up: main window painted".
# Both are wall-clock times seen from outside (the log is polled every 10 ms),
# so they include loading the program; medians are printed at the end, and
# the client's own trace (milliseconds since main) of the last run.
#   bench/startup.sh [RUNS]     (default 11)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --inner ]; then
    # Runs in the client's namespace under xvfb-run: $2 work folder, $3 runs, $4 password key.
    work=$2; runs=$3; key=$4
    export HOME=$work/home
    config=$HOME/Documents/Korvane/config
    now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
    wait_line() { # file pattern -> ms when seen; 0 after 60 s
        local deadline=$(( $(now_ms) + 60000 ))
        while ! grep -q "$2" "$1" 2>/dev/null; do
            [ "$(now_ms)" -lt "$deadline" ] || { echo 0; return; }
            sleep 0.01
        done
        now_ms
    }
    for run in $(seq "$runs"); do
        rm -rf "$HOME"
        mkdir -p "$config"
        python3 - "$config/config.json" "$key" <<'PY'
import json, sys
path, key = sys.argv[1], sys.argv[2]
scrambled = "".join(chr(ord(c) ^ ord(key[i % len(key)])) for i, c in enumerate("admin123"))
json.dump({"user": [{"userName": "admin", "password": scrambled, "remeberPsw": True}],
           "bPreview": False, "language": "CN"}, open(path, "w"))
PY
        log=$work/client$run.log
        start=$(now_ms)
        build/Korvane >"$log" 2>&1 &
        pid=$!
        shown=$(wait_line "$log" "start-up: login dialog painted")
        wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
        [ -n "$wid" ] && xdotool windowfocus --sync "$wid" 2>/dev/null || true
        sleep 0.3 # the dialog settles (no WM: focus is set directly)
        pressed=$(now_ms)
        xdotool key Return
        main=$(wait_line "$log" "start-up: main window painted")
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        login_ms=$(( shown ? shown - start : -1 ))
        main_ms=$(( main ? main - pressed : -1 ))
        echo "run $run: start -> login dialog ${login_ms} ms, Return -> main window ${main_ms} ms"
        echo "$login_ms $main_ms" >>"$work/times"
    done
    median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
    echo "median of $runs: start -> login dialog $(cut -d' ' -f1 "$work/times" | median) ms," \
        "Return -> main window $(cut -d' ' -f2 "$work/times" | median) ms"
    echo "client trace of the last run:"
    grep -o "start-up: .*" "$log" || true
    exit 0
fi

runs=${1:-11}
[ "${SKIP_BUILD:-0}" = 1 ] || BUILD_TARGET=Korvane scripts/build.sh
key=$(sed -n 's/^KORVANE_PASSWORD_KEY:[A-Z]*=//p' build/CMakeCache.txt)
work=$(mktemp -d /tmp/korvane-startup.XXXXXX)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo --preserve-env=HOME)
"${as_root[@]}" tests/fakemanager/demo.sh xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$PWD/bench/startup.sh" --inner "$work" "$runs" "$key"
