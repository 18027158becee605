#!/usr/bin/env python3
"""Prints the arguments of tests/common/rtspserver.py that serve every preview
stream a scenario's installation hands out: the stream of each input signal and
the main and sub stream of each camera (those a scan finds included), one
solid colour per stream, on the port of the loopback URLs. One argument a line.

    demostreams.py SCENARIO.json

The installation's own list (`Installation.stream_urls`) is read, so an input
or camera added to the scenario gets its stream without a second list. URLs
that do not point at this machine's loopback cannot be served here; they are
named on stderr and left out. Exit status 1 when the file cannot be read.
"""
import json
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installation import Installation  # noqa: E402

# Distinct solid colours, so that neighbouring tiles can be told apart.
COLOURS = (
    "c0392b", "27ae60", "2980b9", "f39c12", "8e44ad", "16a085", "d35400", "2c3e50",
    "7f8c8d", "e67e22", "1abc9c", "34495e", "9b59b6", "3498db", "2ecc71", "e74c3c",
)
LOOPBACK = ("127.0.0.1", "localhost")


def mounts_of(state):
    """(port, [mount names]) of the loopback streams the installation names, and the URLs left out."""
    port = None
    names = []
    skipped = []
    for url in Installation(state).stream_urls():
        parts = urllib.parse.urlsplit(url)
        name = parts.path.lstrip("/")
        try:
            url_port = parts.port or 554
        except ValueError:
            url_port = None
        if parts.scheme != "rtsp" or parts.hostname not in LOOPBACK or not name or "=" in name \
                or url_port is None or (port is not None and url_port != port):
            skipped.append(url)
            continue
        port = url_port
        if name not in names:
            names.append(name)
    return port, names, skipped


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            scenario = json.load(f)
    except (OSError, ValueError) as e:
        print("demostreams.py: cannot read %s: %s" % (argv[1], e), file=sys.stderr)
        return 1
    state = scenario.get("installation") if isinstance(scenario, dict) else None
    if not isinstance(state, dict):
        state = scenario if isinstance(scenario, dict) and "signals" in scenario else {}
    port, names, skipped = mounts_of(state)
    for url in skipped:
        print("demostreams.py: not served here: %s" % url, file=sys.stderr)
    if port is None:
        return 0
    print("--port")
    print(port)
    for i, name in enumerate(names):
        print("%s=%s" % (name, COLOURS[i % len(COLOURS)]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
