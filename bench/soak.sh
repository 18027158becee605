#!/usr/bin/env bash
# Long run of the client against the demo installation: resident memory,
# threads and descriptors once a minute, to see whether anything grows
# without bound.
#
#   bench/soak.sh [MINUTES]          (default 60)
#
# Inside a private pair of network namespaces (tests/fakemanager/netns.sh) the
# fake manager plays demo.json and pushes a sync notice (21000, cycling
# through window, preset, OSD and matrix changes on every wall) every
# PUSH_EVERY_MS (default 900 ms, about 1.1 a second). The client runs on a
# private Xvfb with an empty home folder, logs in as admin (the login dialog
# is typed into with xdotool, installed when missing) and keeps its own polls
# running. With SOAK_PREVIEWS=1 the live previews are on from the start and
# the demo's streams are served on the client's loopback, so the windows of
# the wall and the preview strip play: by default moving H.264 clips of
# realistic size, 1080p and 720p in turn (bench/makeclip.sh, looped to
# outlast the run), or with SOAK_STREAMS=solid the small solid-colour test
# streams (320 x 180). Every minute one line:
#
#   minute  rss_mb  anon_mb  hwm_mb  heap_mb  arenas_mb  narena  mmap_mb  threads  fds  cpu_pct  link  load
#
# rss_mb/anon_mb/hwm_mb: VmRSS and its anonymous part RssAnon of
# /proc/PID/status, each the mean of a sample every SOAK_SAMPLE_S seconds
# (default 5) over the minute, and VmHWM; heap_mb, arenas_mb and mmap_mb split the anonymous
# resident memory by mapping (/proc/PID/smaps): the allocator's main heap,
# the per-thread arenas (64 MiB-aligned heaps, narena of them) and the rest
# (large blocks mapped on their own, thread stacks, the GL and X buffers);
# fds: open descriptors; cpu_pct: the client's
# CPU over the minute before, in % of one core (a GUI thread caught in a
# loop shows as 100 and more); link: the client's TCP
# link to the manager is established ("up") or not ("DOWN": the figures of
# that minute do not count); load: the machine's load average over the last
# minute. The last lines sum up start (minute 1, once the
# main window has loaded the installation), end and peak, and the slope of
# the resident memory, its anonymous part and that part's split (least
# squares, MiB a minute) over the last 40 and the last 20 minutes (from
# minute 1 in a shorter run).
#
# Environment:
#   PUSH_EVERY_MS   push interval (0: no pushes)
#   PUSH_TYPES      the sync types the pushes cycle through, comma-separated
#                   (default: the fake manager's own cycle)
#   SOAK_PREVIEWS=1 live previews on, with the demo's streams served
#   SOAK_STREAMS    clips (default: 1080p and 720p in turn) or solid
#   SOAK_SAMPLE_S   seconds between the samples a minute's memory is the
#                   mean of (default 5; 60: one reading a minute)
#   SOAK_SLOPE_FROM also the slopes from this minute to the end (with the
#                   standard error of the anonymous memory's)
#   SOAK_MALLOC=1   also ask the allocator once a minute (gdb calls
#                   malloc_stats() in the client, which stops it for about a
#                   second): in_use_mb, the bytes it hands out, against
#                   system_mb, what it holds from the system; for looking
#                   into growth, not for the figures
#   SOAK_WRAP       put a profiler in front of the client, e.g.
#                   SOAK_WRAP="heaptrack -o /tmp/soak.heaptrack"
#   KORVANE_BIN     client executable (default build/Korvane)
#   SOAK_SHOT       a PNG file: the screen is saved there when the login fails,
#                   and at the end of the run
#   SKIP_BUILD=1    do not run scripts/build.sh first
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --inner ]; then
    minutes=${1:-60}
    [ "${SKIP_BUILD:-0}" = 1 ] || scripts/build.sh
    if [ "$(id -u)" -ne 0 ]; then
        exec sudo --preserve-env=PUSH_EVERY_MS,PUSH_TYPES,SOAK_PREVIEWS,SOAK_STREAMS,SOAK_SAMPLE_S,SOAK_SLOPE_FROM,SOAK_MALLOC,SOAK_WRAP,SOAK_SHOT,KORVANE_BIN,SKIP_BUILD "$0" "$minutes"
    fi
    if ! command -v xdotool >/dev/null; then
        apt-get install -y -q xdotool >/dev/null
    fi
    exec tests/fakemanager/netns.sh --no-manager -- "$0" --inner "$minutes"
fi

# ---- inside the client namespace (root) ----
minutes=$2
bin=${KORVANE_BIN:-build/Korvane}
push_ms=${PUSH_EVERY_MS:-900}
previews=${SOAK_PREVIEWS:-0}
work=$(mktemp -d /tmp/korvane-soak.XXXXXX)
manager_pid=""
streams_pid=""
xvfb_pid=""
client_pid=""
cleanup() {
    set +e
    [ -n "$client_pid" ] && kill -TERM "$client_pid" 2>/dev/null && wait "$client_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
    [ -n "$streams_pid" ] && kill "$streams_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 130" INT
trap "exit 143" TERM

ip netns exec "$KORVANE_NETNS_MANAGER" python3 tests/fakemanager/fakemanager.py \
    --host 0.0.0.0 --udp-host 0.0.0.0 --tcp-port 18888 --udp-port 17799 --control-port -1 \
    --manager-ip "$KORVANE_NETNS_MANAGER_IP" --scenario tests/fakemanager/demo.json \
    --push-every-ms "$push_ms" ${PUSH_TYPES:+--push-sync-types "$PUSH_TYPES"} --quiet \
    </dev/null >"$work/manager.ready" &
manager_pid=$!
# Waits up to TENTHS tenths of a second for PATTERN in FILE; else says WHAT did not start.
wait_ready() {
    local file=$1 pattern=$2 tenths=$3 what=$4
    for _ in $(seq "$tenths"); do
        grep -q "$pattern" "$file" && return 0
        sleep 0.1
    done
    grep -q "$pattern" "$file" || { echo "soak: $what did not start" >&2; exit 1; }
}
wait_ready "$work/manager.ready" '"ready"' 100 "the fake manager"

if [ "$previews" = 1 ]; then
    # The demo's streams on this namespace's loopback (as scripts/teststreams.sh).
    mapfile -t stream_args < <(python3 tests/fakemanager/demostreams.py tests/fakemanager/demo.json)
    if [ "${SOAK_STREAMS:-clips}" = clips ]; then
        # Every mount serves a moving clip instead of a solid colour, 1080p
        # and 720p in turn: 30 s encoded once, then repeated without
        # re-encoding to outlast the run (each client plays from the start).
        bench/makeclip.sh 30 "$work/short1080.mp4" 1920x1080
        bench/makeclip.sh 30 "$work/short720.mp4" 1280x720
        loops=$(((minutes + 15) * 2))
        for size in 1080 720; do
            ffmpeg -nostdin -v error -y -stream_loop "$loops" -i "$work/short$size.mp4" -c copy "$work/clip$size.mp4"
            rm -f "$work/short$size.mp4"
        done
        turn=0
        for i in "${!stream_args[@]}"; do
            case ${stream_args[$i]} in
            *=*)
                size=$([ $((turn % 2)) = 0 ] && echo 1080 || echo 720)
                stream_args[$i]="${stream_args[$i]%%=*}=@$work/clip$size.mp4"
                turn=$((turn + 1))
                ;;
            esac
        done
    fi
    /usr/bin/python3 tests/common/rtspserver.py --size 320x180 "${stream_args[@]}" </dev/null >"$work/streams.ready" &
    streams_pid=$!
    wait_ready "$work/streams.ready" '^ready' 300 "the test streams"
fi

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME/Documents" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
if [ "$previews" = 1 ]; then
    # The client's own setting, as the tool bar's Preview box stores it.
    mkdir -p "$HOME/Documents/Marrowin/Korvane/config"
    echo '{"bPreview": true}' >"$HOME/Documents/Marrowin/Korvane/config/config.json"
fi
export QT_QPA_PLATFORM=xcb QT_XCB_NO_XI2=1

# The client's own process (under a SOAK_WRAP profiler it is a child).
# shellcheck disable=SC2086
${SOAK_WRAP:-} "$bin" >"$work/client.out" 2>&1 &
wrapper_pid=$!
client_pid=$wrapper_pid  # signals go to the wrapper, which passes them on
exe=$(readlink -f "$bin")
find_client() {
    local pid
    for pid in $wrapper_pid $(pgrep -P "$wrapper_pid" || true); do
        [ "$(readlink -f /proc/"$pid"/exe 2>/dev/null)" = "$exe" ] && echo "$pid"
    done
    return 0
}
measured_pid=""
for _ in $(seq 300); do
    measured_pid=$(find_client | head -n1)
    [ -n "$measured_pid" ] && break
    sleep 0.1
done
[ -n "${measured_pid:-}" ] || { echo "soak: the client did not start" >&2; cat "$work/client.out" >&2; exit 1; }

# Log in: click into the account and password fields of the login dialog,
# type, and click "Log in". The places are fractions of the dialog's size
# (574 x 390 before display scaling). Qt's XInput2 path does not take the
# XTEST clicks of xdotool; its core-event path does.
window=$(xdotool search --sync --onlyvisible --pid "$measured_pid" | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"
click_at() { xdotool mousemove --window "$window" "$((WIDTH * $1 / 1000))" "$((HEIGHT * $2 / 1000))" click 1; }
sleep 1
click_at 730 325
xdotool type --delay 30 admin
click_at 730 485
xdotool type --delay 30 admin123
click_at 730 740
log="$HOME/Documents"
logged_in=0
for _ in $(seq 600); do
    if grep -rqs "Login_Result SetRes: 1, Return: success" "$log"; then
        logged_in=1
        break
    fi
    kill -0 "$measured_pid" 2>/dev/null || break
    sleep 0.1
done
if [ "$logged_in" != 1 ]; then
    echo "soak: the login did not succeed" >&2
    grep -rh "Login_Result" "$log" >&2 || true
    tail -n 20 "$work/client.out" >&2
    if [ -n "${SOAK_SHOT:-}" ]; then
        ffmpeg -nostdin -v error -y -f x11grab -video_size 1920x1080 -i "$DISPLAY" -frames:v 1 "$SOAK_SHOT" \
            && echo "soak: screen saved in $SOAK_SHOT" >&2
    fi
    exit 1
fi

mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
status_kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$measured_pid/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$measured_pid/stat"; }
clk_tck=$(getconf CLK_TCK)
link_state() {
    if ss -Htn state established dst "$KORVANE_NETNS_MANAGER_IP" dport = :18888 | grep -q .; then
        echo up
    else
        echo DOWN
    fi
}
fds() { find "/proc/$measured_pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l; }
# Anonymous resident memory by mapping, MB: main heap, per-thread arenas
# (anonymous mappings starting on a 64 MiB boundary, as the allocator places
# its arena heaps) and their count, and the rest.
anon_split() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / {
            split($1, range, "-"); start = range[1]; n = length(start)
            # A mapping that changes while the file is read can be listed twice.
            if (start in seen) { kind = "seen"; next }
            seen[start] = 1
            if ($6 == "[heap]") kind = "heap"
            else if (NF == 5 && substr(start, n - 5) == "000000" && index("048c", substr(start, n - 6, 1)) > 0) {
                kind = "arena"; arenas++
            } else kind = "other"
            next
        }
        $1 == "Anonymous:" { kb[kind] += $2 }
        END { printf "%.1f %.1f %d %.1f\n", kb["heap"] / 1024, kb["arena"] / 1024, arenas, kb["other"] / 1024 }' \
        "/proc/$measured_pid/smaps"
}
# What the allocator hands out and what it holds, MB (SOAK_MALLOC=1): its
# own totals over all arenas, printed by malloc_stats() on the client's
# standard error.
malloc_split() {
    local before
    before=$(wc -l <"$work/client.out")
    gdb -nx -batch -p "$measured_pid" -ex 'call (void) malloc_stats()' >/dev/null 2>&1 || true
    tail -n +"$((before + 1))" "$work/client.out" | awk '
        /^Total \(incl. mmap\):/ { total = 1; next }
        total && /system bytes/ { held = $NF }
        total && /in use bytes/ { inuse = $NF }
        END { printf "%.1f %.1f\n", inuse / 1048576, held / 1048576 }'
}
echo "soak: ${minutes} min, pushes every ${push_ms} ms${PUSH_TYPES:+ (types $PUSH_TYPES)}," \
    "previews $([ "$previews" = 1 ] && echo on || echo off), client pid $measured_pid, $(date -u +%FT%TZ)," \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"
malloc_head=""
[ "${SOAK_MALLOC:-0}" = 1 ] && malloc_head=$(printf ' %9s %9s' in_use_mb system_mb)
printf '%6s %8s %8s %8s %8s %9s %6s %8s %8s %6s %8s %5s %6s%s\n' minute rss_mb anon_mb hwm_mb heap_mb arenas_mb narena \
    mmap_mb threads fds cpu_pct link load "$malloc_head"
first_rss=""
peak_rss=0
min_threads=""
max_threads=0
min_fds=""
max_fds=0
max_cpu=0
last_ticks=$(cpu_ticks)
sample_s=${SOAK_SAMPLE_S:-5}
for minute in $(seq 0 "$minutes"); do
    # The minute's memory is the mean of a sample every SOAK_SAMPLE_S
    # seconds over it: a single reading a minute catches the preview
    # queues and the allocator's trim wherever they happen to stand.
    rss_sum=0 anon_sum=0 samples=0
    if [ "$minute" -gt 0 ]; then
        for _ in $(seq $((60 / sample_s))); do
            sleep "$sample_s"
            kill -0 "$measured_pid" 2>/dev/null || { echo "soak: the client ended" >&2; exit 1; }
            rss_sum=$((rss_sum + $(status_kb VmRSS)))
            anon_sum=$((anon_sum + $(status_kb RssAnon)))
            samples=$((samples + 1))
        done
    fi
    kill -0 "$measured_pid" 2>/dev/null || { echo "soak: the client ended" >&2; exit 1; }
    rss=$(status_kb VmRSS)
    anon=$(status_kb RssAnon)
    if [ "$samples" -gt 0 ]; then
        rss=$((rss_sum / samples))
        anon=$((anon_sum / samples))
    fi
    hwm=$(status_kb VmHWM)
    threads=$(status_kb Threads)
    ticks=$(cpu_ticks)
    cpu=$(awk -v d="$((ticks - last_ticks))" -v t="$clk_tck" -v m="$minute" 'BEGIN { printf "%.1f", (m > 0 ? 100 * d / t / 60 : 0) }')
    last_ticks=$ticks
    read -r heap_mb arenas_mb narena mmap_mb < <(anon_split)
    malloc_cols=""
    if [ "${SOAK_MALLOC:-0}" = 1 ]; then
        read -r in_use_mb system_mb < <(malloc_split)
        malloc_cols=$(printf ' %9s %9s' "$in_use_mb" "$system_mb")
    fi
    nfds=$(fds)
    printf '%6d %8s %8s %8s %8s %9s %6s %8s %8d %6d %8s %5s %6s%s\n' "$minute" "$(mb "$rss")" "$(mb "$anon")" "$(mb "$hwm")" \
        "$heap_mb" "$arenas_mb" "$narena" "$mmap_mb" "$threads" "$nfds" "$cpu" "$(link_state)" \
        "$(cut -d' ' -f1 /proc/loadavg)" "$malloc_cols"
    [ "$minute" -ge 1 ] && echo "$minute $rss $anon $heap_mb $arenas_mb $mmap_mb" >>"$work/series"
    # Minute 0 is taken just after the login, before the main window has
    # loaded the installation: the run's start is minute 1.
    [ "$minute" -le 1 ] && first_rss=$rss
    [ "$rss" -gt "$peak_rss" ] && peak_rss=$rss
    [ -z "$min_threads" ] || [ "$threads" -lt "$min_threads" ] && min_threads=$threads
    [ "$threads" -gt "$max_threads" ] && max_threads=$threads
    if [ "$minute" -ge 1 ]; then
        [ -z "$min_fds" ] || [ "$nfds" -lt "$min_fds" ] && min_fds=$nfds
        [ "$nfds" -gt "$max_fds" ] && max_fds=$nfds
    fi
    max_cpu=$(awk -v a="$max_cpu" -v b="$cpu" 'BEGIN { print (b > a ? b : a) }')
done
printf 'soak: RSS start %s MB, end %s MB, peak (per-minute) %s MB, high-water %s MB; threads %d..%d; descriptors %d..%d; CPU per minute at most %s %%\n' \
    "$(mb "$first_rss")" "$(mb "$rss")" "$(mb "$peak_rss")" "$(mb "$hwm")" "$min_threads" "$max_threads" "$min_fds" "$max_fds" "$max_cpu"
# Least-squares slopes, MiB a minute, over the last 40 and the last 20
# minutes (from minute 1 in a shorter run), and from SOAK_SLOPE_FROM: the
# resident memory, its anonymous part (with its slope's standard error) and
# that part's split by mapping.
froms=()
for span in 40 20; do
    froms+=($((minutes - span)))
done
[ -n "${SOAK_SLOPE_FROM:-}" ] && froms+=("$SOAK_SLOPE_FROM")
for from in "${froms[@]}"; do
    awk -v last="$minutes" -v from="$from" 'BEGIN { if (from < 1) from = 1 }
        $1 >= from { n++; x[n] = $1; a[n] = $3; sx += $1; sxx += $1 * $1; for (c = 2; c <= 6; c++) { sy[c] += $c; sxy[c] += $1 * $c } }
        END {
            d = n * sxx - sx * sx
            if (n < 3 || d == 0) { print "soak: too few minutes for a slope"; exit }
            for (c = 2; c <= 6; c++) k[c] = (n * sxy[c] - sx * sy[c]) / d
            # The standard error of the anonymous slope, from the residuals.
            b = (sy[3] - k[3] * sx) / n
            for (i = 1; i <= n; i++) { r = a[i] - b - k[3] * x[i]; ss += r * r }
            se = sqrt(ss / (n - 2) * n / d)
            printf "soak: slope over minutes %d to %d: RSS %+.3f MiB/min, anonymous %+.3f MiB/min (standard error %.3f)" \
                " (heap %+.3f, arenas %+.3f, rest %+.3f)\n", from, last, k[2] / 1024, k[3] / 1024, se / 1024, k[4], k[5], k[6]
        }' "$work/series"
done
echo "soak: load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "${SOAK_SHOT:-}" ]; then
    ffmpeg -nostdin -v error -y -f x11grab -video_size 1920x1080 -i "$DISPLAY" -frames:v 1 "$SOAK_SHOT" \
        && echo "soak: screen at the end saved in $SOAK_SHOT"
fi
