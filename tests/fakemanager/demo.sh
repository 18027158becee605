#!/usr/bin/env bash
# Try the client without hardware: starts the fake manager in a private
# network namespace and runs the given command (normally the client) in a
# second one, joined by a veth pair so that the discovery broadcast finds the
# fake manager at 192.0.2.1. Nothing is sent on this machine's network.
#
# Usage (as root; scripts/run.sh does this for you):
#   tests/fakemanager/demo.sh [xvfb-run -a] build/Korvane [args...]
# Environment:
#   KORVANE_DEMO_SCENARIO  scenario file for the fake manager (see README.md);
#                          default demo.json (the demo installation), set it
#                          empty for the bare defaults (any account logs in)
#
# The client runs as the user who called sudo, so its configuration files stay
# that user's. The display is reached through the /tmp/.X11-unix socket path,
# which works across network namespaces; a TCP display (ssh -X) does not:
# leave DISPLAY unset to get Xvfb from scripts/run.sh. The fake manager's log
# stays in /tmp/korvane-demo.*/ after the run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ $# -eq 0 ]; then
    echo "usage: demo.sh [xvfb-run -a] command [args...]" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=DISPLAY,XAUTHORITY,HOME,KORVANE_DEMO_SCENARIO "$0" "$@"
fi
case "${DISPLAY:-}" in
    ""|:*|unix:*) ;;
    *) echo "demo.sh: DISPLAY=$DISPLAY is a network display and cannot be reached from the private namespace." >&2 ;;
esac

demo_dir="$(mktemp -d /tmp/korvane-demo.XXXXXX)"
chmod 755 "$demo_dir"
log="$demo_dir/fakemanager.log"
control="$demo_dir/control.sock"
args=(--manager-log "$log" --control-socket "$control")
scenario="${KORVANE_DEMO_SCENARIO-$here/demo.json}"
[ -n "$scenario" ] && args+=(--scenario "$scenario")
if [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    args+=(--as-user "$SUDO_USER")
fi

if [ -n "$scenario" ]; then
    accounts="scenario: $scenario (demo accounts admin/admin123, operator/operator123)"
else
    accounts="bare defaults: any user name and password log in"
fi
cat >&2 <<INFO
Fake manager at 192.0.2.1 (TCP 18888, UDP 17799); $accounts.
  log:      $log
  control:  $here/fakemanager.py --control $control '{"cmd":"frames"}'
            (commands in $here/README.md, e.g. a sync push:
             '{"cmd":"send","code":21000,"body":{"res":0,"data":{"syncType":1506}}}',
             a rights change: '{"cmd":"setRights","username":"operator","rights":{"scrnRights":0}}',
             or wall 101's description refused: '{"cmd":"refuseReads","code":1502,"scrnID":101}')
INFO
exec "$here/netns.sh" "${args[@]}" -- "$@"
