#!/usr/bin/env bash
# Idle cost of the client after login, as an operator leaves it: the demo
# installation (fake manager and local test streams) in private network
# namespaces, the client on a private Xvfb of 1920x1080, logged in as admin;
# the workspace opens on the demo's LED wall, whose OSD banner scrolls. The
# client's CPU (all its threads, % of one core), resident memory and threads are
# measured over SECONDS after a settling time, once with the live previews
# off and once on. With the previews on, ffmpeg -f null decodes as many of
# the test streams as the client plays, side by side in the same window of
# time, as the reference for what decoding alone costs; a reference that got
# less than 90 % of its frames is flagged as fallen behind.
#   bench/idle.sh [SECONDS]
# KORVANE_BIN runs another client binary (default build/Korvane);
# KORVANE_DRAWING=gl|painter forces the drawing road; IDLE_SHOT=DIR keeps a
# screenshot of each run there.
set -euo pipefail
cd "$(dirname "$0")/.."

# Inside the namespaces, on the Xvfb display: one measured run.
if [ "${1:-}" = --inside ]; then
    preview=$2 seconds=$3 bin=$4
    settleSec=8
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    # The login dialog (no window manager: fields are clicked, at their
    # places relative to the dialog): user name, password, log in. A client
    # that found no manager in time (a busy machine) is started again.
    loggedIn=0
    for _ in 1 2 3; do
        HOME=$home "$bin" >"$home/client.log" 2>&1 &
        pid=$!
        wid=
        deadline=$((SECONDS + 60))
        while [ -z "$wid" ] && [ $SECONDS -lt $deadline ]; do
            sleep 0.2
            wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
        done
        sleep 1
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        at() { xdotool mousemove --sync $((X + WIDTH * $1 / ${3:-1000})) $((Y + HEIGHT * $2 / ${3:-1000})) click 1; }
        at 744 309 && xdotool type --delay 20 admin
        at 678 466 && xdotool type --delay 20 admin123
        at 744 717
        # The main window: a large visible window of the client.
        deadline=$((SECONDS + 30))
        while [ $SECONDS -lt $deadline ]; do
            for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$wid" || true); do
                # The main window, not a message box.
                if [ "$(xdotool getwindowgeometry --shell "$w" | sed -n 's/^WIDTH=//p')" -gt 1000 ]; then
                    main=$w
                    loggedIn=1
                fi
            done
            [ $loggedIn = 1 ] && break
            sleep 0.2
        done
        [ $loggedIn = 1 ] && break
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ $loggedIn != 1 ]; then
        echo "no login" >&2
        exit 1
    fi
    if [ "$preview" = true ]; then
        # The tool bar's Preview box, at its place in the main window.
        sleep 2
        eval "$(xdotool getwindowgeometry --shell "$main")"
        at 4755 8435 10000
    fi
    sleep "$settleSec"
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the client ended before the measurement" >&2
        exit 1
    fi
    tck=$(getconf CLK_TCK)
    cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
    xvfb=$(pgrep -n -f "Xvfb :${DISPLAY#:} " || true)
    streams=$(ss -tnpH state established '( dport = :8554 )' 2>/dev/null | grep -c "pid=$pid," || true)
    mounts=(signal301 signal302 signal303 signal304 signal305 signal306)
    ref=$(mktemp -d)
    # CPU of this shell's waited-for children, from `times` run in this shell.
    childCpu() { tail -1 "$1" | awk '{split($1, u, /[ms]/); split($2, s, /[ms]/); print u[1] * 60 + u[2] + s[1] * 60 + s[2]}'; }
    times >"$ref/times0"
    tools=()
    for ((i = 0; i < streams; i++)); do
        ffmpeg -nostdin -v error -nostats -progress "$ref/$i.progress" -rtsp_transport tcp \
            -i "rtsp://127.0.0.1:8554/${mounts[i % ${#mounts[@]}]}" -t "$seconds" -f null - &
        tools+=($!)
    done
    c0=$(cpu "$pid")
    x0=$([ -n "$xvfb" ] && cpu "$xvfb" || echo 0)
    sleep "$seconds"
    c1=$(cpu "$pid")
    x1=$([ -n "$xvfb" ] && cpu "$xvfb" || echo 0)
    rss=$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status")
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
    for tool in ${tools[@]+"${tools[@]}"}; do wait "$tool" || true; done
    times >"$ref/times1"
    refCpu=$(awk -v a="$(childCpu "$ref/times0")" -v b="$(childCpu "$ref/times1")" 'BEGIN {print b - a}')
    refFrames=0
    for f in "$ref"/*.progress; do
        [ -e "$f" ] || continue
        refFrames=$((refFrames + $(grep '^frame=' "$f" | tail -1 | cut -d= -f2)))
    done
    [ -n "${IDLE_SHOT:-}" ] && import -window root "$IDLE_SHOT/idle-preview-$preview.png" 2>/dev/null || true
    renderer=$(grep -rhao 'GL renderer: [^;]*; previews drawn with [A-Za-z]*' "$home" 2>/dev/null | tail -1 || true)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v p="$preview" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v t="$tck" -v s="$seconds" -v m="$rss" -v th="$threads" \
        -v n="$streams" -v rc="$refCpu" -v rf="$refFrames" -v r="${renderer:-GL renderer: (not logged)}" 'BEGIN {
        printf "previews %s: client %.1f %% of a core, Xvfb %.1f %%, %d MiB resident, %d threads; %s\n",
            p == "true" ? "on " : "off", 100 * c / t / s, 100 * x / t / s, m, th, r
        if (n > 0) {
            printf "  %d streams; ffmpeg -f null beside it: %.1f %% of a core (%d of %d frames)%s\n",
                n, 100 * rc / s, rf, n * 30 * s, rf < n * 30 * s * 0.9 ? "  FELL BEHIND" : ""
        }
    }'
    rm -rf "$ref"
    exit 0
fi

seconds=${1:-10}
bin=$(readlink -f "${KORVANE_BIN:-build/Korvane}")
[ -n "${KORVANE_BIN:-}" ] || [ "${SKIP_BUILD:-0}" = 1 ] || scripts/build.sh
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo --preserve-env=KORVANE_DRAWING,IDLE_SHOT)
for preview in false true; do
    "${as_root[@]}" tests/fakemanager/demo.sh scripts/teststreams.sh \
        xvfb-run -a -s '-screen 0 1920x1080x24' "$0" --inside "$preview" "$seconds" "$bin" 2>/dev/null ||
        echo "previews $preview: the run failed ($?)"
done
