#!/usr/bin/python3
# Serves solid-colour H.264 test streams over RTSP on 127.0.0.1, for the
# preview tests and the try-out. Run with Debian's own python3 (python3-gi).
#
#   rtspserver.py [--port N] [--size WxH] MOUNT=RRGGBB [MOUNT=RRGGBB ...]
#
# MOUNT=@/path/clip.mp4 serves an H.264 MP4 clip instead, in real time, from
# its start for each client (for the preview benchmark).
#
# Port 0 picks a free port. Prints "ready <port>" once it listens; stops on
# SIGTERM, SIGINT or when its standard input closes.
import argparse
import os
import signal
import sys

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtspServer  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8554)
    parser.add_argument("--size", default="320x240")
    parser.add_argument("--stdin-watch", action="store_true",
                        help="stop when standard input closes")
    parser.add_argument("mounts", nargs="+")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service(str(args.port))
    points = server.get_mount_points()
    for mount in args.mounts:
        name, source = mount.split("=", 1)
        factory = GstRtspServer.RTSPMediaFactory()
        if source.startswith("@"):
            factory.set_launch(
                "( filesrc location=\"%s\" ! qtdemux ! h264parse "
                "! rtph264pay name=pay0 pt=96 config-interval=1 )" % source[1:])
            factory.set_shared(False)
        else:
            factory.set_launch(
                "( videotestsrc is-live=true pattern=solid-color foreground-color=0xff%s "
                "! video/x-raw,width=%d,height=%d,framerate=30/1 "
                "! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=15 "
                "! rtph264pay name=pay0 pt=96 config-interval=1 )" % (source, width, height))
            # One pipeline per client: shared media can abort the server when
            # clients come and go quickly.
            factory.set_shared(False)
        points.add_factory("/" + name, factory)
    if server.attach(None) == 0:
        print("cannot listen on port %d" % args.port, file=sys.stderr)
        return 1

    loop = GLib.MainLoop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, sig, loop.quit)
    if args.stdin_watch:
        GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN | GLib.IO_ERR,
                          lambda *a: (loop.quit(), False)[1])
    print("ready %d" % server.get_bound_port(), flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
