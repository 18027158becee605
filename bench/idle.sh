#!/usr/bin/env bash
# Idle cost of the client after login, as an operator leaves it: the demo
# installation (fake manager and local test streams) in private network
# namespaces, the client on a private Xvfb of 1920x1080, logged in as admin;
# the workspace opens on the demo's LED wall, whose OSD banner scrolls.
# Five rows, each a client of its own:
#   previews off, banner off   the demo with every OSD disabled (reference);
#   previews off, banner on    the demo as it is;
#   previews on, test streams  the demo's 320x180 solid-colour streams;
#   previews on, 1080p clip    every stream serves the 1080p test clip;
#   2 x 2 wall, 1080p clip     the LED wall made a 2 x 2 wall of 3840 x 2160
#                              (four 1920 x 1080 windows, four signals, no
#                              banner), every stream the 1080p clip.
# Over a window of SECONDS after a settling time: the client's CPU (all its
# threads, % of one core), the X server's (the private Xvfb, from /proc over
# the same window) and both together, the client's resident memory and
# threads. With the previews on, ffmpeg -f null decodes as many of the
# same streams as the client holds open, started before the window and
# measured over the same window (CPU between two samples of each process,
# frames counted from its progress output between the same two samples), as
# the reference for what decoding alone costs; a reference that got less than
# 90 % of its frames in the window is flagged as fallen behind. The client's
# own decoded frames are counted over the same window (build/bench/
# libframecount.so in front of it), so with previews on both sides are also
# given per decoded frame, with their ratio; a side that got less than 90 %
# of its streams' frames is flagged (FELL BEHIND), its ratio not comparable;
# the client's CPU per frame is also split by thread name (decoding,
# conversion, reading, GUI).
#   bench/idle.sh [SECONDS]
# KORVANE_BIN runs another client binary (default build/Korvane);
# KORVANE_DRAWING=gl|painter forces the drawing road; IDLE_SHOT=DIR keeps a
# screenshot of each row there; IDLE_ROWS picks rows by number (e.g. "1 2");
# IDLE_FFMPEG_THREADS=T gives the reference T decoder threads (1: as the
# client decodes; default: ffmpeg's own, about one per core);
# IDLE_CPUS=LIST keeps the client and the X server on those cores during
# the window (taskset's list, e.g. 5): on a virtual machine each wake-up of
# an idle core is dear, and a tick's wake-ups spread over idle cores cost
# the same work about twice as much;
# IDLE_FFMPEG_PRIORITY=preview runs the reference at the priority of the
# client's decoders (SCHED_BATCH, niceness +5): on a loaded machine they
# otherwise fall behind a reference at the normal priority.
set -euo pipefail
cd "$(dirname "$0")/.."

# Inside the namespaces, on the Xvfb display: one measured row.
if [ "${1:-}" = --inside ]; then
    label=$2 preview=$3 seconds=$4 bin=$5 counterLib=$6
    settleSec=8
    home=$(mktemp -d)
    ref=$(mktemp -d)
    tools=()
    stopTools() {
        for tool in ${tools[@]+"${tools[@]}"}; do kill "$tool" 2>/dev/null || true; done
        for tool in ${tools[@]+"${tools[@]}"}; do wait "$tool" 2>/dev/null || true; done
        tools=()
    }
    trap 'stopTools; rm -rf "$home" "$ref"' EXIT
    # The login dialog (no window manager: fields are clicked, at their
    # places relative to the dialog): user name, password, log in. A client
    # that found no manager in time (a busy machine) is started again.
    loggedIn=0
    for _ in 1 2 3; do
        # The decoded-frame counter starts at 0 with each client.
        rm -f "$home/frames.count"
        KORVANE_FRAMECOUNT_FILE=$home/frames.count LD_PRELOAD=$counterLib HOME=$home "$bin" >"$home/client.log" 2>&1 &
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
    cpu() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
    xvfb=$(pgrep -n -f "Xvfb :${DISPLAY#:} " || true)
    if [ -z "$xvfb" ]; then
        echo "the X server of display $DISPLAY was not found" >&2
        exit 1
    fi
    if [ -n "${IDLE_CPUS:-}" ]; then
        # Client and X server on the given cores (every thread), so that a
        # tick's wake-ups do not each wake an idle core.
        taskset -a -p -c "$IDLE_CPUS" "$pid" >/dev/null
        taskset -a -p -c "$IDLE_CPUS" "$xvfb" >/dev/null
        sleep 1
    fi
    # The streams the client holds open, and their names (the reference
    # decodes the same ones).
    streams=$(ss -tnpH state established '( dport = :8554 )' 2>/dev/null | grep -c "pid=$pid," || true)
    mapfile -t mounts < <(grep -ho 'rtsp://127\.0\.0\.1:8554/[A-Za-z0-9_]*' "$home/client.log" 2>/dev/null |
                              sed 's|.*/||' | sort -u || true)
    [ ${#mounts[@]} -gt 0 ] || mounts=(signal301)
    priority=()
    [ "${IDLE_FFMPEG_PRIORITY:-}" = preview ] && priority=(chrt --batch 0 nice -n 5)
    for ((i = 0; i < streams; i++)); do
        ${priority[@]+"${priority[@]}"} ffmpeg -nostdin -v error -nostats -stats_period 0.5 -progress "$ref/$i.progress" -rtsp_transport tcp \
            ${IDLE_FFMPEG_THREADS:+-threads "$IDLE_FFMPEG_THREADS"} -i "rtsp://127.0.0.1:8554/${mounts[i % ${#mounts[@]}]}" -f null - 2>/dev/null &
        tools+=($!)
    done
    frames() { # frames decoded so far by every reference tool
        local sum=0 f n
        for f in "$ref"/*.progress; do
            [ -e "$f" ] || continue
            n=$(grep '^frame=' "$f" | tail -1 | cut -d= -f2)
            sum=$((sum + ${n:-0}))
        done
        echo "$sum"
    }
    toolsCpu() { local sum=0 t; for t in ${tools[@]+"${tools[@]}"}; do sum=$((sum + $(cpu "$t"))); done; echo "$sum"; }
    # The window opens once every reference tool decodes, plus 2 s.
    deadline=$((SECONDS + 30))
    while [ $SECONDS -lt $deadline ]; do
        started=0
        for f in "$ref"/*.progress; do
            [ -e "$f" ] && grep -q '^frame=[1-9]' "$f" && started=$((started + 1))
        done
        [ "$started" -ge "$streams" ] && break
        sleep 0.2
    done
    [ "$streams" -gt 0 ] && sleep 2
    now_ns() { date +%s%N; }
    # The GUI thread (the main thread, its id the process's) waiting in the
    # run queue for a core, in ns (second field of its schedstat).
    queued() { awk '{print $2}' "/proc/$pid/task/$pid/schedstat" 2>/dev/null || echo 0; }
    # Frames the client has decoded so far (the counter in front of it).
    clientFrames() { od -An -t u8 -N8 "$home/frames.count" 2>/dev/null | tr -d ' ' | grep . || echo 0; }
    # CPU ticks of the client's threads so far, summed by thread name (the
    # main thread carries the program's name).
    threadsCpu() {
        awk '{ match($0, /\(.*\)/); name = substr($0, RSTART + 1, RLENGTH - 2)
               split(substr($0, RSTART + RLENGTH + 1), f, " "); cpu[name] += f[12] + f[13] }
             END { for (n in cpu) printf "%s\t%d\n", n, cpu[n] }' "/proc/$pid/task/"*/stat 2>/dev/null || true
    }
    threadsCpu >"$ref/threads0"
    t0=$(now_ns) c0=$(cpu "$pid") x0=$(cpu "$xvfb") r0=$(toolsCpu) f0=$(frames) q0=$(queued) k0=$(clientFrames)
    sleep "$seconds"
    t1=$(now_ns) c1=$(cpu "$pid") x1=$(cpu "$xvfb") r1=$(toolsCpu) f1=$(frames) q1=$(queued) k1=$(clientFrames)
    threadsCpu >"$ref/threads1"
    # Where the client's CPU went, per decoded frame: its threads by name,
    # as shares of the client's CPU per frame (the threads are read around
    # the other samples, over a slightly longer time; threads that ended
    # inside the window are missing).
    split=$(awk -F'\t' -v t="$tck" -v k="$((k1 - k0))" -v c="$((c1 - c0))" 'NR == FNR { before[$1] = $2; next }
        $1 != "" { d = $2 - before[$1]; if (d > 0) { used[$1] = d; sum += d } }
        END { if (sum > 0 && k > 0) for (n in used) { printf "%s%s %.2f", sep, n, 1000 * c / t / k * used[n] / sum; sep = ", " } }' \
        "$ref/threads0" "$ref/threads1")
    alive=0
    for tool in ${tools[@]+"${tools[@]}"}; do kill -0 "$tool" 2>/dev/null && alive=$((alive + 1)); done
    rss=$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status")
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
    stopTools
    if [ -n "${IDLE_SHOT:-}" ]; then
        # The whole screen, and three more pictures a render period apart
        # (how the banner moves), through ffmpeg, which the script needs anyway.
        ffmpeg -nostdin -v error -y -f x11grab -framerate 30 -video_size 1920x1080 -i "$DISPLAY" -frames:v 4 \
            "$IDLE_SHOT/idle-${label// /-}-%d.png" ||
            echo "no screenshot of the row $label" >&2
    fi
    renderer=$(grep -rhao 'GL renderer: [^;]*; previews drawn with [A-Za-z]*' "$home" 2>/dev/null | tail -1 || true)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v l="$label" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v t="$tck" -v s="$(((t1 - t0) / 1000000))" \
        -v m="$rss" -v th="$threads" -v n="$streams" -v rc="$((r1 - r0))" -v rf="$((f1 - f0))" -v al="$alive" \
        -v q="$((q1 - q0))" -v k="$((k1 - k0))" -v ld="$(cut -d' ' -f1-3 /proc/loadavg)" \
        -v sp="$split" -v ft="${IDLE_FFMPEG_THREADS:-default} threads${IDLE_FFMPEG_PRIORITY:+, $IDLE_FFMPEG_PRIORITY priority}" -v r="${renderer:-GL renderer: (not logged)}" -v pin="${IDLE_CPUS:-}" 'BEGIN {
        s /= 1000
        printf "%-26s client %5.1f %% of a core, Xvfb %4.1f %%, both %5.1f %%, %4d MiB resident, %3d threads; %s\n",
            l ":", 100 * c / t / s, 100 * x / t / s, 100 * (c + x) / t / s, m, th, r
        printf "%-26s GUI thread waiting for a core (run queue): %.2f ms per 33 ms tick\n", "", q / 1e6 / (s * 30)
        if (pin != "") printf "%-26s client and Xvfb kept on core(s) %s\n", "", pin
        if (n > 0) {
            printf "%-26s %d streams; ffmpeg -f null on the same streams, same window: %.1f %% of a core, %d of %d frames%s%s\n",
                "", n, 100 * rc / t / s, rf, n * 30 * s, rf < n * 30 * s * 0.9 ? "  FELL BEHIND" : "",
                al < n ? "  (a reference tool ended early)" : ""
            # Per decoded frame, each side by its own frames; the X server
            # per frame of the client, whose pictures it draws.
            want = n * 30 * s
            if (k > 0 && rf > 0) {
                printf "%-26s per decoded frame: client %.2f ms (%d of %d frames%s), ffmpeg (%s) %.2f ms%s, ratio %.2f;\n",
                    "", 1000 * c / t / k, k, want, k < want * 0.9 ? ", FELL BEHIND" : "", ft, 1000 * rc / t / rf,
                    rf < want * 0.9 ? " (FELL BEHIND)" : "", (c / k) / (rc / rf)
                printf "%-26s Xvfb %.2f ms, client and Xvfb %.2f ms (ratio %.2f); load %s at the end\n",
                    "", 1000 * x / t / k, 1000 * (c + x) / t / k, ((c + x) / k) / (rc / rf), ld
                printf "%-26s client threads, ms per decoded frame: %s\n", "", sp
            } else {
                printf "%-26s per decoded frame: not measured (client %d frames, ffmpeg %d)\n", "", k, rf
            }
        }
    }'
    exit 0
fi

seconds=${1:-10}
bin=$(readlink -f "${KORVANE_BIN:-build/Korvane}")
[ -n "${KORVANE_BIN:-}" ] || [ "${SKIP_BUILD:-0}" = 1 ] || scripts/build.sh
work=$(mktemp -d /tmp/korvane-idle.XXXXXX)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
# The banner-off reference: the demo with every OSD disabled.
python3 - tests/fakemanager/demo.json "$work/nobanner.json" <<'PY'
import json, sys
demo = json.load(open(sys.argv[1]))
def walk(node):
    if isinstance(node, dict):
        if "osdEnable" in node:
            node["osdEnable"] = False
        for value in node.values():
            walk(value)
    elif isinstance(node, list):
        for value in node:
            walk(value)
walk(demo)
json.dump(demo, open(sys.argv[2], "w"), ensure_ascii=False)
PY
chmod 644 "$work/nobanner.json"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run; $(date -u '+%Y-%m-%d %H:%M UTC')"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo --preserve-env=KORVANE_DRAWING,IDLE_SHOT,KORVANE_DEMO_SCENARIO,TESTSTREAMS_CLIP,IDLE_FFMPEG_THREADS,IDLE_FFMPEG_PRIORITY)
counterLib=$(readlink -f "${FRAMECOUNT_LIB:-build/bench/libframecount.so}")
[ -e "$counterLib" ] || { echo "no $counterLib (built with the program)" >&2; exit 1; }
# The 2 x 2 wall: the wall the workspace opens on (the LED wall) made
# 3840 x 2160 with four 1920 x 1080 windows of four signals, without banner.
python3 - tests/fakemanager/demo.json "$work/wall2x2.json" <<'PY'
import json, sys
demo = json.load(open(sys.argv[1]))
for screen in demo["installation"]["screens"]:
    if screen["scrnID"] != 102:
        continue
    screen.update(width=3840, height=2160, rowCount=2, colCount=2, osdEnable=False, curOSDID=0)
    screen["channelInfo"] = [{"index": 6 + i, "decoderID": -1, "decoderIP": "", "x": 1920 * (i % 2),
                              "y": 1080 * (i // 2), "w": 1920, "h": 1080} for i in range(4)]
    screen["wndInfo"] = [{"wndID": 1502001 + i, "signalID": 301 + i, "x": 1920 * (i % 2), "y": 1080 * (i // 2),
                          "w": 1920, "h": 1080, "index": i + 1, "layer": i + 1, "isLocked": False,
                          "keepRatio": False, "isAudioOutput": False, "isSvep": False, "contrastLine": False}
                         for i in range(4)]
json.dump(demo, open(sys.argv[2], "w"), ensure_ascii=False)
PY
chmod 644 "$work/wall2x2.json"
rows=${IDLE_ROWS:-1 2 3 4 5}
for row in $rows; do
    scenario=$PWD/tests/fakemanager/demo.json clip= preview=true
    case $row in
        1) label="previews off, banner off" preview=false scenario=$work/nobanner.json ;;
        2) label="previews off, banner on" preview=false ;;
        3) label="previews on, test streams" ;;
        4) label="previews on, 1080p clip" clip=$work/clip1080.mp4
           [ -e "$clip" ] || bench/makeclip.sh "$((seconds + 90))" "$clip" ;;
        5) label="2 x 2 wall, 1080p clip" clip=$work/clip1080.mp4 scenario=$work/wall2x2.json
           [ -e "$clip" ] || bench/makeclip.sh "$((seconds + 90))" "$clip" ;;
        *) continue ;;
    esac
    KORVANE_DEMO_SCENARIO=$scenario TESTSTREAMS_CLIP=$clip "${as_root[@]}" tests/fakemanager/demo.sh \
        scripts/teststreams.sh xvfb-run -a -s '-screen 0 1920x1080x24' \
        "$0" --inside "$label" "$preview" "$seconds" "$bin" "$counterLib" 2>/dev/null ||
        echo "$label: the run failed ($?)"
done
