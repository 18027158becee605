#!/usr/bin/env bash
# Runs a command in a private "client" network namespace joined by a veth pair
# to a "manager" namespace in which the fake manager answers on its real ports
# (TCP 18888, UDP 17799, bound to 0.0.0.0 so the discovery broadcast arrives):
#
#   manager namespace  192.0.2.1/24 --veth-- 192.0.2.2/24  client namespace
#
# Both namespaces are new; the namespace this script is started in (the
# machine's own network, or the private one of scripts/test.sh) is never
# touched. Everything is removed again when the command ends.
#
# Usage: netns.sh [options] [--] command [args...]
#   --no-manager        do not start the fake manager; the command starts its
#                       own with `ip netns exec $KORVANE_NETNS_MANAGER ...`
#   --scenario FILE     scenario file for the fake manager
#   --manager-log FILE  fake manager log (default: this script's stderr)
#   --control-socket P  control socket path of the fake manager (default: in a
#                       temporary directory that is removed afterwards)
#   --as-user USER      run the command as USER (privileges dropped); the
#                       control socket becomes USER's
#
# The command gets these environment variables:
#   KORVANE_NETNS_MANAGER / KORVANE_NETNS_CLIENT  namespace names (ip netns)
#   KORVANE_NETNS_MANAGER_IP=192.0.2.1, KORVANE_NETNS_CLIENT_IP=192.0.2.2
#   KORVANE_FAKEMGR_CONTROL  control socket of the fake manager (unless --no-manager)
# The exit status is the command's. Needs root (CAP_NET_ADMIN, CAP_SYS_ADMIN).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
start_manager=1
scenario=""
manager_log=""
as_user=""
control=""
while [ $# -gt 0 ]; do
    case "$1" in
        --no-manager) start_manager=0; shift ;;
        --scenario) scenario="$2"; shift 2 ;;
        --manager-log) manager_log="$2"; shift 2 ;;
        --as-user) as_user="$2"; shift 2 ;;
        --control-socket) control="$2"; shift 2 ;;
        --) shift; break ;;
        -*) echo "netns.sh: unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "usage: netns.sh [--no-manager] [--scenario FILE] [--manager-log FILE] [--control-socket PATH] [--as-user USER] [--] command [args...]" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "netns.sh: must run as root (network namespaces)" >&2
    exit 2
fi

python="${KORVANE_PYTHON:-python3}"
suffix="$$-${RANDOM}"
ns_manager="korv-m-${suffix}"
ns_client="korv-c-${suffix}"
manager_ip=192.0.2.1
client_ip=192.0.2.2
workdir="$(mktemp -d /tmp/korvane-netns.XXXXXX)"
manager_pid=""

cleanup() {
    set +e
    if [ -n "$manager_pid" ]; then
        kill "$manager_pid" 2>/dev/null
        wait "$manager_pid" 2>/dev/null
    fi
    # Deleting a namespace removes its end of the veth pair, and with it the pair.
    ip netns delete "$ns_client" 2>/dev/null
    ip netns delete "$ns_manager" 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

ip netns add "$ns_manager"
ip netns add "$ns_client"
ip -n "$ns_manager" link set lo up
ip -n "$ns_client" link set lo up
# The pair is created inside the manager namespace and its peer goes straight
# into the client namespace: it never exists in the caller's namespace.
ip -n "$ns_manager" link add veth-m type veth peer name veth-c netns "$ns_client"
ip -n "$ns_manager" addr add "${manager_ip}/24" broadcast + dev veth-m
ip -n "$ns_client" addr add "${client_ip}/24" broadcast + dev veth-c
ip -n "$ns_manager" link set veth-m up
ip -n "$ns_client" link set veth-c up
# Clients only use interfaces that are up and running: wait for the carrier.
for _ in $(seq 100); do
    ip -n "$ns_client" -o link show veth-c | grep -q 'state UP' \
        && ip -n "$ns_manager" -o link show veth-m | grep -q 'state UP' && break
    sleep 0.05
done

export KORVANE_NETNS_MANAGER="$ns_manager"
export KORVANE_NETNS_CLIENT="$ns_client"
export KORVANE_NETNS_MANAGER_IP="$manager_ip"
export KORVANE_NETNS_CLIENT_IP="$client_ip"

if [ "$start_manager" = 1 ]; then
    [ -n "$control" ] || control="$workdir/control.sock"
    args=(--host 0.0.0.0 --udp-host 0.0.0.0 --tcp-port 18888 --udp-port 17799
          --control-port -1 --control-socket "$control" --manager-ip "$manager_ip")
    [ -n "$scenario" ] && args+=(--scenario "$scenario")
    if [ -n "$manager_log" ]; then
        exec 3>>"$manager_log"
    else
        exec 3>&2
    fi
    ip netns exec "$ns_manager" "$python" "$here/fakemanager.py" "${args[@]}" \
        </dev/null >"$workdir/ready" 2>&3 &
    manager_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        grep -q '"ready"' "$workdir/ready" 2>/dev/null && break
        kill -0 "$manager_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -q '"ready"' "$workdir/ready" 2>/dev/null; then
        echo "netns.sh: the fake manager did not start" >&2
        exit 1
    fi
    # The command's user may steer the fake manager too: connecting to the
    # socket needs write access, which root's socket does not give others.
    if [ -n "$as_user" ]; then
        chown "$as_user" "$control"
    fi
    export KORVANE_FAKEMGR_CONTROL="$control"
fi

run=(ip netns exec "$ns_client")
if [ -n "$as_user" ]; then
    run+=(setpriv --reuid="$(id -u "$as_user")" --regid="$(id -g "$as_user")" --init-groups)
fi
# In the background so that a signal to this script reaches its traps at once
# and is passed on; stdin stays the caller's.
"${run[@]}" "$@" <&0 &
command_pid=$!
trap 'kill -TERM "$command_pid" 2>/dev/null' INT TERM
set +e
while true; do
    wait "$command_pid"
    status=$?
    # wait returns early (status > 128) when a trapped signal arrives.
    kill -0 "$command_pid" 2>/dev/null || break
done
# A client that restarts itself (log-out, lost link) leaves its new copy in
# the client namespace: keep the namespaces and the fake manager until the
# namespace is empty.
while [ -n "$(ip netns pids "$ns_client" 2>/dev/null)" ]; do
    sleep 0.2
done
set -e
exit "$status"
