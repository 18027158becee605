#!/usr/bin/env bash
# Runs a program and then waits until no copy of it is left in this network
# namespace, so that a display server started around it (xvfb-run) stays up
# for a copy the program started of itself (the client restarts itself on
# log-out and when the link is lost).
#
# Usage: untilgone.sh program [args...]
set -u
program="$(readlink -f "$1")"
netns="$(readlink /proc/self/ns/net)"
"$@"
status=$?
while true; do
    found=0
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/ns/net" 2>/dev/null)" = "$netns" ] || continue
        [ "$(readlink "$proc/exe" 2>/dev/null)" = "$program" ] || continue
        found=1
        break
    done
    [ "$found" = 1 ] || break
    sleep 0.2
done
exit "$status"
