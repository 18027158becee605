#!/usr/bin/env bash
# Start-up and login benchmark: starts the client RUNS times on a private
# Xvfb inside the fake manager's network namespaces (tests/fakemanager/demo.sh,
# demo installation), each time with a fresh configuration folder that
# remembers the demo account, presses Tab and Return in the login dialog
# (xdotool) once it is painted, and reads the client's own start-up trace
# (debug level, milliseconds since the process started):
#   start -> login dialog: "start-up: login dialog painted at N ms" (the
#       first picture of the dialog is on screen; loading the program counts);
#   Return -> main window: from "login requested" to "main window painted".
# The second includes the login dialog's fixed progress run (51 ticks of
# 30 ms). Medians are printed at the end, with the whole trace of the last run.
#   bench/startup.sh [RUNS]     (default 11)
# KORVANE_BIN runs another client binary (default build/Korvane).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --inner ]; then
    # Runs in the client's namespace under xvfb-run: $2 work folder, $3 runs, $4 password key, $5 binary.
    work=$2; runs=$3; key=$4; bin=$5
    export HOME=$work/home
    # The configuration folder of this edition (CConfig::getConfigPath).
    config=$HOME/Documents/Marrowin/Korvane/config
    now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
    wait_line() { # file pattern; gives up after 60 s (the log is written asynchronously)
        local deadline=$(( $(now_ms) + 60000 ))
        while ! grep -q "$2" "$1" 2>/dev/null; do
            [ "$(now_ms)" -lt "$deadline" ] || return 0
            sleep 0.01
        done
    }
    at() { grep -o "start-up: $1 at [0-9]*" "$2" | grep -o '[0-9]*$' | head -n1 || true; }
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
        "$bin" >"$log" 2>&1 &
        pid=$!
        wait_line "$log" "start-up: login dialog painted"
        wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
        [ -n "$wid" ] && xdotool windowfocus --sync "$wid" 2>/dev/null || true
        sleep 0.3 # the dialog settles (no window manager: focus is set directly)
        # From the account box to the password field, where Return logs in.
        xdotool key Tab Return
        wait_line "$log" "start-up: main window painted"
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        login_ms=$(at "login dialog painted" "$log")
        requested=$(at "login requested" "$log")
        painted=$(at "main window painted" "$log")
        main_ms=-1
        [ -n "$requested" ] && [ -n "$painted" ] && main_ms=$(( painted - requested ))
        echo "run $run: start -> login dialog ${login_ms:--1} ms, Return -> main window ${main_ms} ms"
        echo "${login_ms:--1} $main_ms" >>"$work/times"
    done
    median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
    echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
    echo "median of $runs: start -> login dialog $(cut -d' ' -f1 "$work/times" | median) ms," \
        "Return -> main window $(cut -d' ' -f2 "$work/times" | median) ms"
    echo "client trace of the last run:"
    grep -o "start-up: .*" "$log" || true
    exit 0
fi

runs=${1:-11}
bin=$(readlink -f "${KORVANE_BIN:-build/Korvane}")
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run; $(date -u '+%Y-%m-%d %H:%M UTC')"
[ -n "${KORVANE_BIN:-}" ] || [ "${SKIP_BUILD:-0}" = 1 ] || BUILD_TARGET=Korvane scripts/build.sh
key=$(sed -n 's/^KORVANE_PASSWORD_KEY:[A-Z]*=//p' build/CMakeCache.txt)
work=$(mktemp -d /tmp/korvane-startup.XXXXXX)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo --preserve-env=HOME)
"${as_root[@]}" tests/fakemanager/demo.sh xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$PWD/bench/startup.sh" --inner "$work" "$runs" "$key" "$bin"
