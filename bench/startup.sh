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
# From the login's answer on, build/bench/guiping pings the client's windows
# every 5 ms for PROBE_SECONDS (default 8) as a window manager asks whether a
# window answers: the longest wait for an answer is the longest stall of the
# GUI thread after the login (the dialog's progress run, the main window's
# construction and entry, the first signal and camera lists); the first
# answer after the main window is mapped says when it answers at all.
#   bench/startup.sh [RUNS]     (default 11)
# KORVANE_BIN runs another client binary (default build/Korvane);
# STARTUP_SIGNALS=N adds N input signals to the demo installation (in 20
# input groups, a fifth of them clips), e.g. 10000.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --inner ]; then
    # Runs in the client's namespace under xvfb-run: $2 work folder, $3 runs,
    # $4 password key, $5 binary, $6 probe (empty: none), $7 probe seconds.
    work=$2; runs=$3; key=$4; bin=$5; probe=$6; probe_s=$7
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
        probe_pid=
        if [ -n "$probe" ]; then
            wait_line "$log" "start-up: login request answered"
            "$probe" "$pid" "$probe_s" >"$work/probe$run.txt" 2>&1 &
            probe_pid=$!
        fi
        wait_line "$log" "start-up: main window painted"
        [ -n "$probe_pid" ] && wait "$probe_pid" 2>/dev/null || true
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        login_ms=$(at "login dialog painted" "$log")
        requested=$(at "login requested" "$log")
        painted=$(at "main window painted" "$log")
        main_ms=-1
        [ -n "$requested" ] && [ -n "$painted" ] && main_ms=$(( painted - requested ))
        stall=-1; answer=-1
        if [ -n "$probe" ]; then
            stall=$(sed -n 's/.*longest wait \([0-9-]*\) ms.*/\1/p' "$work/probe$run.txt")
            answer=$(sed -n 's/^first answer after map.*: \([0-9-]*\) ms after.*/\1/p' "$work/probe$run.txt")
            grep '^stall' "$work/probe$run.txt" | sed 's/^/    /' || true
        fi
        echo "run $run: start -> login dialog ${login_ms:--1} ms, Return -> main window ${main_ms} ms," \
            "longest GUI stall after the login ${stall:--1} ms, main window mapped -> first answer ${answer:--1} ms"
        echo "${login_ms:--1} $main_ms ${stall:--1} ${answer:--1}" >>"$work/times"
    done
    median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
    echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
    echo "median of $runs: start -> login dialog $(cut -d' ' -f1 "$work/times" | median) ms," \
        "Return -> main window $(cut -d' ' -f2 "$work/times" | median) ms," \
        "longest GUI stall after the login $(cut -d' ' -f3 "$work/times" | median) ms" \
        "(longest of all $(cut -d' ' -f3 "$work/times" | sort -n | tail -n1) ms)," \
        "main window mapped -> first answer $(cut -d' ' -f4 "$work/times" | median) ms"
    echo "client's $(grep -o 'GL renderer: [^;]*' "$log" | head -n1 || echo 'GL renderer: not logged')"
    echo "client trace of the last run:"
    grep -o "start-up: .*" "$log" || true
    exit 0
fi

runs=${1:-11}
bin=$(readlink -f "${KORVANE_BIN:-build/Korvane}")
signals=${STARTUP_SIGNALS:-0}
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run; $(date -u '+%Y-%m-%d %H:%M UTC')"
[ -n "${KORVANE_BIN:-}" ] || [ "${SKIP_BUILD:-0}" = 1 ] || BUILD_TARGET=Korvane scripts/build.sh
[ "${SKIP_BUILD:-0}" = 1 ] || BUILD_TARGET=guiping scripts/build.sh
probe=$(readlink -f build/bench/guiping 2>/dev/null || true)
[ -x "$probe" ] || { echo "no build/bench/guiping (libxcb missing?): stalls are not measured"; probe=; }
key=$(sed -n 's/^KORVANE_PASSWORD_KEY:[A-Z]*=//p' build/CMakeCache.txt)
work=$(mktemp -d /tmp/korvane-startup.XXXXXX)
chmod 755 "$work"
[ -n "${STARTUP_KEEP:-}" ] && echo "work folder kept: $work" || trap 'rm -rf "$work"' EXIT
export KORVANE_DEMO_SCENARIO=${KORVANE_DEMO_SCENARIO-$PWD/tests/fakemanager/demo.json}
if [ "$signals" -gt 0 ]; then
    # The demo installation with N more input signals, as a large site has.
    python3 - "$KORVANE_DEMO_SCENARIO" "$work/scenario.json" "$signals" <<'PY'
import json, sys
source, target, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
scenario = json.load(open(source))
inst = scenario["installation"]
groups = [{"groupID": 800000 + g, "groupName": "输入组 %02d" % g, "signalID": []} for g in range(20)]
last_main = 0
for i in range(count):
    sid = 1000000 + i
    clip = i % 5 == 4 and last_main
    inst["signals"].append({
        "signalID": sid, "sourceID": last_main if clip else 0, "signalName": "信号源 %06d" % i,
        "signalType": 0, "status": 2 if i % 7 else 0, "streamUrl": "${streamBase}/bulk%d" % i,
        "sourceWidth": 1920, "sourceHeight": 1080, "clipEnable": bool(clip),
        "x": 0, "y": 0, "w": 960 if clip else 0, "h": 540 if clip else 0,
        "nodeName": "编码器-%06d" % i, "signalIP": "10.%d.%d.%d" % (i >> 16, (i >> 8) & 255, i & 255),
        "audioType": 0, "volume": 50})
    if not clip:
        last_main = sid
        groups[i % 20]["signalID"].append(sid)
inst["signalGroups"].extend(groups)
json.dump(scenario, open(target, "w"), ensure_ascii=False)
PY
    chmod 644 "$work/scenario.json"
    KORVANE_DEMO_SCENARIO=$work/scenario.json
    echo "installation: the demo's and $signals more input signals"
fi
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo --preserve-env=HOME,KORVANE_DEMO_SCENARIO)
"${as_root[@]}" tests/fakemanager/demo.sh xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$PWD/bench/startup.sh" --inner "$work" "$runs" "$key" "$bin" "$probe" "${PROBE_SECONDS:-8}"
