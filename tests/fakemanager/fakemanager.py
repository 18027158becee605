#!/usr/bin/env python3
"""Fake manager: plays the manager device over real sockets for tests and try-outs.

Serves the TCP link (18-byte little-endian header + JSON body), answers the
UDP discovery broadcast (60 -> 10060), takes picture packets (201) over UDP,
replies per request code from a scenario, and records every frame it gets.
Tests steer it through a line-based JSON control channel; see README.md.

Standard library only. Single-threaded: one selector loop with timers.
"""

import argparse
import base64
import binascii
import collections
import copy
import heapq
import itertools
import ipaddress
import json
import math
import random
import os
import selectors
import signal
import socket
import struct
import sys
import time

from installation import HANDLERS, SYNC_PUSH, Installation, as_id

HEADER_SIZE = 18
PROTOCOL_VERSION = 0x11
FRAME_JSON = 0
DEFAULT_MAX_FRAME_BYTES = 16 * 1024 * 1024
MAX_DATAGRAM_BYTES = 65535
MAX_CONTROL_LINE_BYTES = 64 * 1024 * 1024
MAX_RECORDED_FRAMES = 20000
MAX_RECORDED_BYTES = 256 * 1024 * 1024
MAX_CHUNKS = 100000
UDP_RECEIVE_BUFFER_BYTES = 64 * 1024 * 1024  # beyond the tests' 20 MiB picture (27 MiB of packets)
SO_RCVBUFFORCE = getattr(socket, "SO_RCVBUFFORCE", 33)  # Linux values, not exported by every Python
SO_RXQ_OVFL = getattr(socket, "SO_RXQ_OVFL", 40)
MAX_PICTURE_CHARS = 64 * 1024 * 1024
# A reply that waits for the pictures its request named goes out after this
# long even when they never came whole.
PICTURE_WAIT_MS = 5000

CODE_DISCOVERY = 60
CODE_PICTURE_PACKET = 201
CODE_PICTURE_RESEND = 202
CODE_PICTURE_CONFIRM = 10201
REPLY_OFFSET = 10000
LOGIN_CODE = 3001

# Request codes that have no reply in the protocol (window move, layer, lock).
CODES_WITHOUT_REPLY = (1524, 1525, 1526)

# Reads of one wall (body "scrnID") that "refuseReads" refuses or answers
# unreadably: description, presets, loops, OSD in use, background switch.
WALL_READ_CODES = (1502, 1503, 1504, 1542, 1543)
# The unreadable answer's "data", of the wrong type; 1502 instead keeps the
# wall's description with its windows ("wndInfo") as an object.
UNREADABLE_DATA = {1503: [], 1504: {}, 1542: [], 1543: []}

DEFAULT_RIGHTS = {
    "scrnRights": 0, "matrixRights": 0, "centerCtrlRights": 0, "ipcCtrlRights": 0,
    "signalRights": 0, "IPCRights": 0, "scrnCtrlRights": 0, "kvmCtrlRights": 0,
    "permissionRights": 0, "deviceStatusRights": 0, "loginRights": True,
}


def default_scenario():
    tcp = {
        "3001": {"reply": {"res": 0, "data": {
            "loginStatus": 0, "userID": 1, "role": 0,
            "KorvaneResRights": dict(DEFAULT_RIGHTS)}}},
        "default": {"reply": {"res": 0}},
    }
    for code in CODES_WITHOUT_REPLY:
        tcp[str(code)] = "noreply"
    udp = {
        str(CODE_DISCOVERY): {"reply": {"res": 0, "data": {
            "managerIP": "${managerIP}", "macAddress": "${macAddress}",
            "id": "${deviceId}", "version": "${version}"}}},
        str(CODE_PICTURE_PACKET): "noreply",
        "default": "noreply",
    }
    return {"tcp": tcp, "udp": udp, "autoConfirmPictures": False}


def picture_digest(raw):
    """The manager's picture digest: MD5 with every byte widened as a signed
    8-bit value when packed into its 32-bit word (equal to MD5 only when every
    byte is below 0x80). Streams block by block."""
    state = [0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476]

    def words_of(chunk):
        words = [0] * 16
        for i, byte in enumerate(chunk):
            value = byte - 256 if byte >= 0x80 else byte
            words[i >> 2] |= (value << ((i & 3) * 8)) & 0xFFFFFFFF
        return words

    def transform(x):
        a, b, c, d = state
        for i in range(64):
            if i < 16:
                f, g = (b & c) | (~b & d), i
            elif i < 32:
                f, g = (b & d) | (c & ~d), (5 * i + 1) % 16
            elif i < 48:
                f, g = b ^ c ^ d, (3 * i + 5) % 16
            else:
                f, g = c ^ (b | ~d), (7 * i) % 16
            f = (f + a + _MD5_SINE[i] + x[g]) & 0xFFFFFFFF
            a, d, c = d, c, b
            b = (b + (((f << _MD5_SHIFT[i]) | (f >> (32 - _MD5_SHIFT[i]))) & 0xFFFFFFFF)) & 0xFFFFFFFF
        state[0] = (state[0] + a) & 0xFFFFFFFF
        state[1] = (state[1] + b) & 0xFFFFFFFF
        state[2] = (state[2] + c) & 0xFFFFFFFF
        state[3] = (state[3] + d) & 0xFFFFFFFF

    length = len(raw)
    full = length - length % 64
    for offset in range(0, full, 64):
        transform(words_of(raw[offset:offset + 64]))
    tail = words_of(raw[full:])
    rest = length - full
    tail[rest >> 2] |= 0x80 << ((rest & 3) * 8)
    if rest >= 56:
        transform(tail)
        tail = [0] * 16
    tail[14] = (length * 8) & 0xFFFFFFFF
    transform(tail)
    return b"".join(struct.pack("<I", word) for word in state).hex()


_MD5_SINE = [int(abs(math.sin(i + 1)) * 2 ** 32) & 0xFFFFFFFF for i in range(64)]
_MD5_SHIFT = [7, 12, 17, 22] * 4 + [5, 9, 14, 20] * 4 + [4, 11, 16, 23] * 4 + [6, 10, 15, 21] * 4


# Rules a scenario did not set itself; an installation answers in their place.
BUILTIN_TCP_RULES = default_scenario()["tcp"]


class ControlError(Exception):
    pass


def build_frame(code, body=b"", sub=0, version=PROTOCOL_VERSION, frame_type=FRAME_JSON,
                length=None):
    """Header + body; `length` overrides the header's frame length (malformed frames)."""
    if length is None:
        length = HEADER_SIZE + len(body)
    header = struct.pack("<HHIBB8s", code & 0xFFFF, sub & 0xFFFF, length & 0xFFFFFFFF,
                         version & 0xFF, frame_type & 0xFF, b"\0" * 8)
    return header + body


def parse_header(data):
    code, sub, length, version, frame_type = struct.unpack_from("<HHIBB", data, 0)
    return code, sub, length, version, frame_type


def json_bytes(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def describe_body(body):
    """Recorded form of a body: parsed JSON when it is JSON text, else its text."""
    out = {}
    try:
        out["body"] = json.loads(body.decode("utf-8")) if body else None
        if not body:
            out["bodyError"] = "empty body"
    except (UnicodeDecodeError, ValueError) as exc:
        out["body"] = None
        out["bodyText"] = body.decode("utf-8", errors="replace")
        out["bodyError"] = str(exc)
    return out


def int_arg(command, key, default=None, minimum=None, maximum=None):
    value = command.get(key, default)
    if value is None:
        raise ControlError("missing integer '%s'" % key)
    if isinstance(value, bool) or not isinstance(value, int):
        raise ControlError("'%s' must be an integer" % key)
    if minimum is not None and value < minimum:
        raise ControlError("'%s' below %d" % (key, minimum))
    if maximum is not None and value > maximum:
        raise ControlError("'%s' above %d" % (key, maximum))
    return value


class LineChannel:
    """One control client: reads JSON lines, writes JSON lines."""

    def __init__(self, manager, rfile, wfile, sock=None, name="control"):
        self.manager = manager
        self.rfd = rfile
        self.wfd = wfile
        self.sock = sock
        self.name = name
        self.inbuf = bytearray()
        self.outbuf = bytearray()
        self.closed = False

    def on_readable(self):
        try:
            data = self.sock.recv(65536) if self.sock else os.read(self.rfd, 65536)
        except (BlockingIOError, InterruptedError):
            return
        except OSError:
            data = b""
        if not data:
            self.manager.close_control(self)
            return
        self.inbuf += data
        while True:
            pos = self.inbuf.find(b"\n")
            if pos < 0:
                break
            line = bytes(self.inbuf[:pos])
            del self.inbuf[:pos + 1]
            if line.strip():
                self.write_line(self.manager.handle_control_line(line))
            if self.closed:
                return
        if len(self.inbuf) > MAX_CONTROL_LINE_BYTES:
            self.inbuf.clear()
            self.write_line({"ok": False, "error": "control line too long"})

    def write_line(self, obj):
        self.outbuf += json_bytes(obj) + b"\n"
        self.flush()

    def flush(self):
        while self.outbuf and not self.closed:
            try:
                if self.sock:
                    sent = self.sock.send(self.outbuf)
                else:
                    sent = os.write(self.wfd, self.outbuf)  # stdout stays blocking
            except (BlockingIOError, InterruptedError):
                break
            except OSError:
                self.manager.close_control(self)
                return
            del self.outbuf[:sent]
        self.manager.update_control_interest(self)


class ClientLink:
    """One accepted TCP connection of a client."""

    def __init__(self, conn_id, sock, peer):
        self.id = conn_id
        self.sock = sock
        self.peer = peer
        self.inbuf = bytearray()
        self.outbuf = bytearray()
        self.closed = False
        self.close_when_flushed = False
        self.user_id = None  # the installation's user logged in on this link
        self.logged_in = False  # a login answered with loginStatus 0 went out on this link
        # setOrdered: the answers of the requests taken, oldest first, each
        # [frames, answered]; an answer leaves once those before it left.
        self.slots = collections.deque()


class FakeManager:
    def __init__(self, args):
        self.args = args
        self.selector = selectors.DefaultSelector()
        self.timers = []
        self.timer_seq = 0
        self.start_time = time.monotonic()
        self.running = True
        self.scenario = default_scenario()
        self.queued = collections.defaultdict(collections.deque)  # (transport, code) -> rules
        self.held = []  # (code, callable) replies withheld until "release"
        # A manager that sends one answer too many (answerTwice): request code ->
        # when the copy of its next answer goes ("now" or "beforeNext"), and
        # request code -> (link, bytes) of a copy waiting for the next request.
        self.twice = {}
        self.copies = {}
        # requireLogin: the result every request other than the login gets on
        # a link no login was accepted on (None: requests are answered anyway).
        self.login_required_res = None
        self.login_refusals = 0  # requests refused so far for want of a login
        self.reply_delay_ms = 0  # a slow manager: every TCP answer this late, in order
        self.ordered = False  # a manager answering one request after another (setOrdered)
        # A lossy manager (setLossy): every dropEvery-th request neither carried
        # out nor answered, every delayEvery-th answered delayMinMs..delayMaxMs
        # late; one code's answers on one link keep their order.
        self.lossy = None
        self.lossy_count = 0
        self.lossy_due = {}  # (link id, code) -> monotonic time its last answer is due
        # Late answers of the lossy mode not written yet (they outlive the
        # mode's end: a test waits for them, so that none reaches the next
        # test's requests); resetScenario drops them.
        self.lossy_late = 0
        self.lossy_epoch = 0
        self.frames = collections.deque()
        self.recorded_bytes = 0
        self.dropped_frames = 0
        self.frame_seq = 0
        self.pictures = collections.OrderedDict()
        self.drop_packets = {}  # "id/picFunc" -> packet indexes to lose once
        self.links = collections.OrderedDict()
        self.next_conn_id = 1
        self.accepted = 0
        self.closed_links = 0
        self.controls = []
        self.tcp_listener = None
        self.paused = False  # stopped as a hung process is: nothing read, accepted or written
        self.black_hole = []
        self.control_listeners = []
        self.stdin_channel = None
        self.max_frame_bytes = args.max_frame_bytes
        self.installation = None  # state kept in memory when a scenario brings one
        self.picture_waits = []  # replies of the installation waiting for their pictures

        if args.scenario:
            self.load_scenario(self.read_scenario_file(args.scenario))
        if getattr(args, "push_every_ms", 0) > 0:
            self.start_periodic_pushes(args.push_every_ms, args.push_sync_types)

        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.udp.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        self.udp.bind((args.udp_host or args.host, args.udp_port))
        self.widen_udp_receive_buffer()
        self.udp_lost = 0  # datagrams the kernel dropped because the buffer was full
        self.udp.setblocking(False)
        self.selector.register(self.udp, selectors.EVENT_READ, ("udp", None))
        self.udp_port = self.udp.getsockname()[1]

        self.tcp_port = args.tcp_port
        self.open_listener()

        self.control_port = None
        if args.control_port is not None and args.control_port >= 0:
            lst = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            lst.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            lst.bind(("127.0.0.1", args.control_port))
            lst.listen(8)
            lst.setblocking(False)
            self.selector.register(lst, selectors.EVENT_READ, ("control-accept", None))
            self.control_listeners.append(lst)
            self.control_port = lst.getsockname()[1]
        self.control_socket_path = None
        if args.control_socket:
            path = args.control_socket
            if os.path.exists(path):
                os.unlink(path)
            lst = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            lst.bind(path)
            lst.listen(8)
            lst.setblocking(False)
            self.selector.register(lst, selectors.EVENT_READ, ("control-accept", None))
            self.control_listeners.append(lst)
            self.control_socket_path = path
        if args.control_stdin or args.exit_on_stdin_eof:
            fd = sys.stdin.fileno()
            self.stdin_channel = LineChannel(self, fd, sys.stdout.fileno(), name="stdin")
            self.selector.register(fd, selectors.EVENT_READ, ("control", self.stdin_channel))

    # ---------------------------------------------------------------- logging

    def log(self, text):
        if not self.args.quiet:
            sys.stderr.write("[fakemanager %.3f] %s\n" % (self.now_ms() / 1000.0, text))
            sys.stderr.flush()

    def now_ms(self):
        return int((time.monotonic() - self.start_time) * 1000)

    # ---------------------------------------------------------------- timers

    def call_later(self, delay_ms, func):
        self.timer_seq += 1
        heapq.heappush(self.timers, (time.monotonic() + max(0, delay_ms) / 1000.0,
                                     self.timer_seq, func))

    def run(self):
        ready = {"event": "ready", "ready": True, "host": self.args.host,
                 "tcpPort": self.tcp_port, "udpPort": self.udp_port,
                 "controlPort": self.control_port,
                 "controlSocket": self.control_socket_path, "pid": os.getpid()}
        sys.stdout.write(json.dumps(ready) + "\n")
        sys.stdout.flush()
        self.log("ready: tcp %s:%d udp %s:%d control %s" % (
            self.args.host, self.tcp_port, self.args.udp_host or self.args.host,
            self.udp_port, self.control_socket_path or self.control_port))
        while self.running:
            timeout = None
            if self.timers:
                timeout = max(0.0, self.timers[0][0] - time.monotonic())
            for key, mask in self.selector.select(timeout):
                kind, obj = key.data
                try:
                    self.dispatch_event(kind, obj, key, mask)
                except Exception as exc:  # never die on one bad event
                    self.log("error handling %s: %r" % (kind, exc))
            now = time.monotonic()
            while self.timers and self.timers[0][0] <= now:
                _, _, func = heapq.heappop(self.timers)
                try:
                    func()
                except Exception as exc:
                    self.log("error in timer: %r" % (exc,))
        self.shutdown()

    def dispatch_event(self, kind, obj, key, mask):
        if kind == "udp":
            self.on_udp()
        elif kind == "tcp-accept":
            self.on_tcp_accept()
        elif kind == "link":
            if mask & selectors.EVENT_READ:
                self.on_link_readable(obj)
            if mask & selectors.EVENT_WRITE and not obj.closed:
                self.flush_link(obj)
        elif kind == "control-accept":
            sock, _ = key.fileobj.accept()
            sock.setblocking(False)
            channel = LineChannel(self, None, None, sock=sock)
            self.controls.append(channel)
            self.selector.register(sock, selectors.EVENT_READ, ("control", channel))
        elif kind == "control":
            if mask & selectors.EVENT_READ:
                obj.on_readable()
            if mask & selectors.EVENT_WRITE and not obj.closed:
                obj.flush()

    def shutdown(self):
        for link in list(self.links.values()):
            self.close_link(link)
        if self.control_socket_path:
            try:
                os.unlink(self.control_socket_path)
            except OSError:
                pass

    # ---------------------------------------------------------------- control plumbing

    def close_control(self, channel):
        if channel.closed:
            return
        channel.closed = True
        try:
            self.selector.unregister(channel.sock if channel.sock else channel.rfd)
        except (KeyError, ValueError):
            pass
        if channel.sock:
            channel.sock.close()
            if channel in self.controls:
                self.controls.remove(channel)
        else:
            self.log("stdin closed: quitting")
            self.running = False

    def update_control_interest(self, channel):
        if channel.closed:
            return
        events = selectors.EVENT_READ | (selectors.EVENT_WRITE if channel.outbuf else 0)
        target = channel.sock if channel.sock else channel.rfd
        if channel.sock is None:
            return  # stdin/stdout: written blocking in flush()
        self.selector.modify(target, events, ("control", channel))

    # ---------------------------------------------------------------- TCP link

    def open_listener(self):
        lst = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        lst.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        lst.bind((self.args.host, self.tcp_port))
        lst.listen(16)
        lst.setblocking(False)
        if not self.paused:
            self.selector.register(lst, selectors.EVENT_READ, ("tcp-accept", None))
        self.tcp_listener = lst
        self.tcp_port = lst.getsockname()[1]

    def close_listener(self):
        if self.tcp_listener is not None:
            if not self.paused:
                self.selector.unregister(self.tcp_listener)
            self.tcp_listener.close()
            self.tcp_listener = None

    def on_tcp_accept(self):
        try:
            sock, peer = self.tcp_listener.accept()
        except (BlockingIOError, InterruptedError):
            return
        sock.setblocking(False)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        link = ClientLink(self.next_conn_id, sock, "%s:%d" % peer[:2])
        self.next_conn_id += 1
        self.accepted += 1
        self.links[link.id] = link
        self.selector.register(sock, selectors.EVENT_READ, ("link", link))
        self.log("link %d accepted from %s" % (link.id, link.peer))

    def close_link(self, link, reset=False):
        if link.closed:
            return
        link.closed = True
        try:
            self.selector.unregister(link.sock)
        except (KeyError, ValueError):
            pass
        if reset:
            link.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        link.sock.close()
        self.links.pop(link.id, None)
        self.closed_links += 1
        self.log("link %d closed%s" % (link.id, " (reset)" if reset else ""))

    def on_link_readable(self, link):
        try:
            data = link.sock.recv(262144)
        except (BlockingIOError, InterruptedError):
            return
        except OSError:
            data = b""
        if not data:
            self.close_link(link)
            return
        link.inbuf += data
        while not link.closed and len(link.inbuf) >= HEADER_SIZE:
            code, sub, length, version, frame_type = parse_header(link.inbuf)
            if length < HEADER_SIZE or length > self.max_frame_bytes:
                self.record({"transport": "tcp", "conn": link.id, "peer": link.peer,
                             "code": code, "length": length,
                             "malformed": "frame length %d out of range" % length})
                self.log("link %d: frame length %d out of range: closing" % (link.id, length))
                self.close_link(link)
                return
            if len(link.inbuf) < length:
                break
            body = bytes(link.inbuf[HEADER_SIZE:length])
            del link.inbuf[:length]
            entry = {"transport": "tcp", "conn": link.id, "peer": link.peer, "code": code,
                     "sub": sub, "version": version, "type": frame_type, "length": length}
            entry.update(describe_body(body))
            self.record(entry)
            self.log("link %d: got %d (%d bytes)" % (link.id, code, length))
            if self.refused_for_login(link, code):
                continue
            if self.lossy is not None and self.lossy_answer(link, code, entry):
                continue
            if self.ordered:
                slot = [bytearray(), False, False]  # frames, answered, released
                link.slots.append(slot)
                self.answer("tcp", code, entry, lambda frames, l=link, s=slot: self.answer_in_order(l, s, frames))
                continue
            self.answer("tcp", code, entry, lambda frames, l=link: self.write_link_late(l, frames))

    def answer_in_order(self, link, slot, frames):
        """setOrdered: the answer of one request; it leaves after the answers of
        the requests taken before it on its link (at once when the mode ended
        before it came)."""
        if slot[2]:
            self.write_link_late(link, frames)
            return
        slot[0] += frames
        slot[1] = True
        while link.slots and link.slots[0][1]:
            self.write_link_late(link, bytes(link.slots.popleft()[0]))

    def cmd_setOrdered(self, command):
        self.ordered = bool(command.get("enabled", True))
        if not self.ordered:
            for link in list(self.links.values()):
                while link.slots:
                    slot = link.slots.popleft()
                    if slot[1]:
                        self.write_link_late(link, bytes(slot[0]))
                    else:
                        slot[2] = True  # its answer leaves when it comes
        return {"ordered": self.ordered}

    def lossy_answer(self, link, code, entry):
        """Drops or delays the answer of a request as setLossy says; True when it
        was dropped or is answered later."""
        lossy = self.lossy
        codes = lossy.get("codes")
        if codes and code not in codes:
            return False
        self.lossy_count += 1
        n = self.lossy_count
        if lossy["dropEvery"] and n % lossy["dropEvery"] == 0:
            self.log("lossy: request %d on link %d dropped" % (code, link.id))
            return True
        key = (link.id, code)
        now = time.monotonic()
        delayed = lossy["delayEvery"] and n % lossy["delayEvery"] == 0
        delay_s = lossy["rng"].uniform(lossy["delayMinMs"], lossy["delayMaxMs"]) / 1000.0 if delayed else 0.0
        due = max(now + delay_s, self.lossy_due.get(key, 0.0))
        if due <= now:
            return False
        self.lossy_due[key] = due

        def later(frames, l=link, k=key):
            wait_ms = int(max(0.0, self.lossy_due.get(k, 0.0) - time.monotonic()) * 1000)
            self.lossy_late += 1
            epoch = self.lossy_epoch

            def write():
                if epoch != self.lossy_epoch:
                    return  # dropped by a reset
                self.lossy_late -= 1
                self.write_link(l, frames)
            self.call_later(wait_ms, write)
        # The request is carried out now; its answer is written when due.
        self.answer("tcp", code, entry, later)
        return True

    def cmd_setLossy(self, command):
        if not command.get("enabled", True):
            self.lossy = None
            self.lossy_due.clear()
            return {"lossy": False, "late": self.lossy_late}
        codes = command.get("codes")
        if codes is not None and (not isinstance(codes, list) or not all(isinstance(c, int) for c in codes)):
            raise ControlError("'codes' must be a list of request codes")
        self.lossy = {
            "dropEvery": int_arg(command, "dropEvery", default=0, minimum=0, maximum=1000),
            "delayEvery": int_arg(command, "delayEvery", default=0, minimum=0, maximum=1000),
            "delayMinMs": int_arg(command, "delayMinMs", default=0, minimum=0, maximum=600000),
            "delayMaxMs": int_arg(command, "delayMaxMs", default=0, minimum=0, maximum=600000),
            "codes": set(codes) if codes else None,
            "rng": random.Random(int_arg(command, "seed", default=1, minimum=0, maximum=2 ** 31)),
        }
        if self.lossy["delayMaxMs"] < self.lossy["delayMinMs"]:
            raise ControlError("'delayMaxMs' below 'delayMinMs'")
        self.lossy_count = 0
        return {"lossy": True, "late": self.lossy_late}

    def cmd_lossyLate(self, command):
        return {"late": self.lossy_late}

    def write_link_late(self, link, data):
        """Writes an answer after the slow-manager delay (timers of equal delay keep their order)."""
        if self.reply_delay_ms > 0:
            self.call_later(self.reply_delay_ms, lambda: self.write_link(link, data))
        else:
            self.write_link(link, data)

    def write_link(self, link, data):
        if link.closed:
            return
        link.outbuf += data
        if not self.paused:
            self.flush_link(link)

    def flush_link(self, link):
        while link.outbuf and not link.closed:
            try:
                sent = link.sock.send(link.outbuf)
            except (BlockingIOError, InterruptedError):
                break
            except OSError:
                self.close_link(link)
                return
            del link.outbuf[:sent]
        if link.closed:
            return
        if not link.outbuf and link.close_when_flushed:
            self.close_link(link)
            return
        events = selectors.EVENT_READ | (selectors.EVENT_WRITE if link.outbuf else 0)
        self.selector.modify(link.sock, events, ("link", link))

    def target_links(self, command):
        if "conn" in command:
            link = self.links.get(int_arg(command, "conn"))
            return [link] if link else []
        return list(self.links.values())

    # ---------------------------------------------------------------- UDP

    def widen_udp_receive_buffer(self):
        """Picture packets come in a burst, one 30000-character slice every
        2 ms, while a busy machine may leave this process unscheduled for
        longer than the burst lasts. The kernel's default buffer (about
        200 KiB) holds less than one test picture, and a full buffer loses
        packets no test asked to lose: the buffer holds a whole picture of
        the tests instead, so only dropPackets loses one."""
        if not sys.platform.startswith("linux"):
            return
        try:
            # Beyond net.core.rmem_max, where the process may (root).
            self.udp.setsockopt(socket.SOL_SOCKET, SO_RCVBUFFORCE, UDP_RECEIVE_BUFFER_BYTES)
        except OSError:
            self.udp.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, UDP_RECEIVE_BUFFER_BYTES)
        try:
            # Each datagram then tells how many the kernel dropped so far.
            self.udp.setsockopt(socket.SOL_SOCKET, SO_RXQ_OVFL, 1)
        except OSError:
            pass

    def on_udp(self):
        for _ in range(64):
            try:
                data, ancillary, _flags, peer = self.udp.recvmsg(MAX_DATAGRAM_BYTES, socket.CMSG_SPACE(4))
            except (BlockingIOError, InterruptedError):
                return
            except OSError as exc:
                self.log("udp receive error: %r" % (exc,))
                return
            for level, kind, value in ancillary:
                if level == socket.SOL_SOCKET and kind == SO_RXQ_OVFL and len(value) >= 4:
                    lost = struct.unpack("=I", value[:4])[0]
                    if lost != self.udp_lost:
                        # Packets lost here, not by dropPackets: say so, a test may count on them.
                        self.log("udp: %d datagram(s) lost, the receive buffer was full" % (lost - self.udp_lost))
                        self.udp_lost = lost
            self.on_datagram(data, peer)

    def on_datagram(self, data, peer):
        peer_text = "%s:%d" % peer[:2]
        if len(data) < HEADER_SIZE:
            self.record({"transport": "udp", "peer": peer_text, "length": len(data),
                         "malformed": "datagram of %d bytes" % len(data)})
            return
        code, sub, length, version, frame_type = parse_header(data)
        entry = {"transport": "udp", "peer": peer_text, "code": code, "sub": sub,
                 "version": version, "type": frame_type, "length": length}
        if length != len(data):
            entry["malformed"] = "frame length %d, datagram %d bytes" % (length, len(data))
            self.record(entry)
            return
        entry.update(describe_body(data[HEADER_SIZE:]))
        self.record(entry)
        body = entry.get("body")
        if code == CODE_PICTURE_PACKET and isinstance(body, dict) \
                and body.get("packIndex") not in (0, body.get("packCount", 0) - 1):
            pass  # a picture's first and last packets say it came; the record keeps every one
        else:
            self.log("udp %s: got %d (%d bytes)" % (peer_text, code, length))
        if code == CODE_PICTURE_PACKET:
            self.take_picture_packet(entry.get("body"))

        def send(frames, p=peer):
            try:
                self.udp.sendto(frames, p)
            except OSError as exc:
                self.log("udp send error: %r" % (exc,))
        self.answer("udp", code, entry, send, peer=peer, per_frame_datagrams=True)

    def advertised_ip(self, peer):
        if self.args.manager_ip:
            return self.args.manager_ip
        host = self.args.udp_host or self.args.host
        if host not in ("", "0.0.0.0"):
            return host
        # The source address the kernel would use towards the asker; a UDP
        # connect sends nothing.
        probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            probe.connect((peer[0], peer[1] or 9))
            return probe.getsockname()[0]
        except OSError:
            return "127.0.0.1"
        finally:
            probe.close()

    # ---------------------------------------------------------------- pictures

    def take_picture_packet(self, body):
        if not isinstance(body, dict):
            return
        key = "%s/%s" % (body.get("id"), body.get("picFunc"))
        count = body.get("packCount")
        index = body.get("packIndex")
        if not isinstance(count, int) or not isinstance(index, int) or count < 1 or count > MAX_CHUNKS:
            return
        pic = self.pictures.get(key)
        if pic is None or pic["md5"] != body.get("md5") or pic["packCount"] != count:
            pic = {"id": body.get("id"), "picFunc": body.get("picFunc"), "md5": body.get("md5"),
                   "packCount": count, "slices": {}, "chars": 0, "confirmed": False}
            self.pictures[key] = pic
            while len(self.pictures) > 256:
                self.pictures.popitem(last=False)
        data = body.get("data")
        drops = self.drop_packets.get(key)
        if drops and index in drops:
            drops.discard(index)  # lost once: a re-send of it is taken
            return
        if 0 <= index < count and isinstance(data, str):
            old = len(pic["slices"].get(index, ""))
            if pic["chars"] - old + len(data) <= MAX_PICTURE_CHARS:
                pic["slices"][index] = data  # a re-sent packet replaces the earlier one
                pic["chars"] += len(data) - old
        if self.scenario.get("autoConfirmPictures") and not pic["confirmed"]:
            summary = self.picture_summary(pic)
            if summary["complete"] and summary["md5Matches"]:
                pic["confirmed"] = True
                self.send_to_links([], build_frame(CODE_PICTURE_CONFIRM, json_bytes({"res": 0})))
        if self.installation is not None and len(pic["slices"]) == pic["packCount"] \
                and self.picture_summary(pic)["md5Matches"]:
            self.installation.picture_arrived(pic["md5"], "".join(pic["slices"][i] for i in range(pic["packCount"])))
            self.answer_picture_waits()

    def picture_summary(self, pic):
        count = pic["packCount"]
        received = sorted(pic["slices"])
        missing = [i for i in range(count) if i not in pic["slices"]]
        summary = {"id": pic["id"], "picFunc": pic["picFunc"], "md5": pic["md5"],
                   "packCount": count, "received": received, "missing": missing,
                   "complete": not missing, "md5Matches": False}
        if not missing:
            text = "".join(pic["slices"][i] for i in range(count))
            try:
                raw = base64.b64decode(text, validate=True)
                summary["sizeBytes"] = len(raw)
                summary["md5Matches"] = picture_digest(raw) == pic["md5"]
            except (binascii.Error, ValueError):
                summary["base64Error"] = True
        return summary

    # ---------------------------------------------------------------- replies

    def rule_for(self, transport, code):
        queue = self.queued.get((transport, code))
        if queue:
            rule = queue.popleft()
            if not queue:
                del self.queued[(transport, code)]
            return rule
        table = self.scenario.get(transport, {})
        if str(code) in table:
            return table[str(code)]
        return table.get("default", "noreply")

    def substitutions(self, peer):
        values = {"${managerIP}": self.advertised_ip(peer) if peer else (self.args.manager_ip or self.args.host),
                  "${macAddress}": self.args.mac, "${deviceId}": self.args.device_id,
                  "${version}": self.args.version}
        return values

    def substitute(self, value, values):
        if isinstance(value, str) and value in values:
            return values[value]
        if isinstance(value, dict):
            return {k: self.substitute(v, values) for k, v in value.items()}
        if isinstance(value, list):
            return [self.substitute(v, values) for v in value]
        return value

    def has_own_rule(self, code):
        """A queued reply or a TCP rule the scenario set (one that differs from the built-in defaults)."""
        rule = self.scenario["tcp"].get(str(code))
        return bool(self.queued.get(("tcp", code))) or (
            rule is not None and rule != BUILTIN_TCP_RULES.get(str(code)))

    def answer(self, transport, code, entry, send, peer=None, per_frame_datagrams=False):
        if transport == "tcp":
            send = self.answered_twice(code, entry, send)
            link = self.links.get(entry.get("conn"))
            if code == LOGIN_CODE and link is not None:
                def send_login(frames, send=send, link=link):
                    self.note_login(link, frames)
                    send(frames)
                send = send_login
        if transport == "tcp" and not self.has_own_rule(code) and (
                self.answer_refused_read(code, entry, send)
                or self.answer_from_installation(code, entry, send)):
            return
        rule = self.rule_for(transport, code)
        if rule == "noreply" or rule is None:
            return
        if not isinstance(rule, dict):
            self.log("bad rule for %s %d: %r" % (transport, code, rule))
            return
        values = self.substitutions(peer)
        reply_code = rule.get("code", code + REPLY_OFFSET)
        frames = []
        if not rule.get("noreply"):
            if "rawHex" in rule:
                frames.append(bytes.fromhex(str(rule["rawHex"])))
            elif "replyText" in rule:
                frames.append(build_frame(reply_code, str(rule["replyText"]).encode("utf-8")))
            elif "replies" in rule and isinstance(rule["replies"], list):
                for body in rule["replies"]:
                    frames.append(build_frame(reply_code, json_bytes(self.substitute(body, values))))
            elif "reply" in rule:
                frames.append(build_frame(reply_code, json_bytes(self.substitute(rule["reply"], values))))
        if rule.get("installation") and transport == "tcp":
            if rule.get("noreply"):
                # The manager carries the request out, but its answer is lost.
                def send(_frame):
                    self.log("installation: the answer to %d is lost" % code)

            # A slow manager: the installation carries the request out and
            # answers only once the rule's delay (or hold) has passed.
            def carry_out():
                if not self.answer_from_installation(code, entry, send):
                    self.log("installation: %d not handled" % code)
            if rule.get("readNow"):
                # A slow manager that answers from the state it had when the
                # request came (a read taken, then sent late).
                frames_now = []
                if not self.answer_from_installation(code, entry, frames_now.append):
                    self.log("installation: %d not handled" % code)

                def carry_out():
                    for frame in frames_now:
                        send(frame)
            if rule.get("hold"):
                self.held.append((code, carry_out))
            elif isinstance(rule.get("delayMs", 0), int) and rule.get("delayMs", 0) > 0:
                self.call_later(rule["delayMs"], carry_out)
            else:
                carry_out()
            return
        close_after = bool(rule.get("close")) and transport == "tcp"
        # A slow manager: the reply written in pieces, some time apart (TCP).
        chunk_size = rule.get("chunkSize", 0) if transport == "tcp" else 0
        chunk_delay = rule.get("chunkDelayMs", 10)

        def close():
            if close_after and entry.get("conn") in self.links:
                link = self.links[entry["conn"]]
                if link.outbuf:
                    link.close_when_flushed = True
                else:
                    self.close_link(link)

        def deliver():
            if per_frame_datagrams:
                for frame in frames:
                    send(frame)
            elif frames:
                payload = b"".join(frames)
                if 0 < chunk_size < len(payload) and len(payload) <= chunk_size * MAX_CHUNKS:
                    pieces = [payload[i:i + chunk_size] for i in range(0, len(payload), chunk_size)]
                    send(pieces[0])
                    for n, piece in enumerate(pieces[1:], 1):
                        self.call_later(chunk_delay * n, lambda p=piece: send(p))
                    self.call_later(chunk_delay * (len(pieces) - 1), close)
                    return
                send(payload)
            close()

        if rule.get("hold"):
            self.held.append((code, deliver))
            return
        delay = rule.get("delayMs", 0)
        if isinstance(delay, int) and delay > 0:
            self.call_later(delay, deliver)
        else:
            deliver()

    def refused_for_login(self, link, code):
        """requireLogin: a request on a link with no accepted login is refused
        (True); the login's answers mark the link logged in."""
        if self.login_required_res is None:
            return False
        if code == LOGIN_CODE:
            return False
        if link.logged_in:
            return False
        self.login_refusals += 1
        self.log("link %d: %d refused, no login accepted on it" % (link.id, code))
        self.write_link_late(link, build_frame(code + REPLY_OFFSET, json_bytes({"res": self.login_required_res})))
        return True

    def note_login(self, link, frames):
        """Marks `link` logged in when an answer to its login accepts it."""
        data = bytes(frames)
        while len(data) >= HEADER_SIZE:
            code, _, length, _, _ = parse_header(data)
            if length < HEADER_SIZE or length > len(data):
                return
            if code == LOGIN_CODE + REPLY_OFFSET:
                try:
                    body = json.loads(data[HEADER_SIZE:length].decode("utf-8"))
                except (UnicodeDecodeError, ValueError):
                    body = None
                if isinstance(body, dict) and body.get("res") == 0 and isinstance(body.get("data"), dict) \
                        and body["data"].get("loginStatus") == 0:
                    link.logged_in = True
            data = data[length:]

    def cmd_requireLogin(self, command):
        if not command.get("enabled", True):
            self.login_required_res = None
            return {"requireLogin": False}
        self.login_required_res = int_arg(command, "res", default=-1, minimum=-(2 ** 31), maximum=2 ** 31 - 1)
        return {"requireLogin": True, "res": self.login_required_res}

    def answered_twice(self, code, entry, send):
        """answerTwice: a copy of the code's next answer held back for the next
        request of that code goes out just before that request is answered;
        the send of an answer to be sent twice is wrapped."""
        pending = self.copies.pop(code, None)
        if pending is not None:
            link, data = pending
            self.log("link %d: the copy of an answer of %d sent again" % (link.id, code))
            self.write_link_late(link, data)
        mode = self.twice.pop(code, None)
        if mode is None:
            return send
        link = self.links.get(entry.get("conn"))
        done = [False]

        def send_twice(frames):
            if done[0]:
                send(frames)
                return
            done[0] = True
            data = bytes(frames)
            if mode == "now" or link is None:
                send(data + data)
            elif mode == "held":
                # Written only at "release": a copy that comes after the
                # manager's state has moved on.
                send(data)
                self.held.append((code, lambda: self.write_link_late(link, data)))
            else:
                send(data)
                self.copies[code] = (link, data)
        return send_twice

    def cmd_answerTwice(self, command):
        code = int_arg(command, "code", minimum=0, maximum=0xFFFF)
        copy = command.get("copy", "now")
        if copy not in ("now", "beforeNext", "held"):
            raise ControlError("'copy' is \"now\", \"beforeNext\" or \"held\"")
        self.twice[code] = copy
        return {"code": code, "copy": copy}

    # ---------------------------------------------------------------- refused reads

    @staticmethod
    def refusal(asked):
        """Checks one "refuseReads" entry: (key, entry or None when it stops refusing)."""
        code = int_arg(asked, "code", 1502)
        if code not in WALL_READ_CODES:
            raise ControlError("'code' must be one of %s" % ", ".join(map(str, WALL_READ_CODES)))
        entry = {"code": code}
        if asked.get("scrnID") is not None:
            entry["scrnID"] = int_arg(asked, "scrnID")
        key = (code, entry.get("scrnID"))
        if not asked.get("enabled", True):
            return key, None
        entry["mode"] = asked.get("mode", "refused")
        if entry["mode"] not in ("refused", "unreadable"):
            raise ControlError("'mode' is \"refused\" or \"unreadable\"")
        if entry["mode"] == "refused":
            entry["res"] = int_arg(asked, "res", -1)
        return key, entry

    def set_refusals(self, scenario, asked_list):
        if not isinstance(asked_list, list) or not all(isinstance(asked, dict) for asked in asked_list):
            raise ControlError("'refuseReads' must be a list of objects")
        entries = collections.OrderedDict(
            ((e["code"], e.get("scrnID")), e) for e in scenario.get("refuseReads", []))
        for asked in asked_list:
            key, entry = self.refusal(asked)
            entries.pop(key, None)
            if entry is not None:
                entries[key] = entry
        scenario["refuseReads"] = list(entries.values())

    def answer_refused_read(self, code, entry, send):
        """A read of a wall that "refuseReads" names: refused with its res, or res 0 with data
        the client cannot read. An entry for the wall comes before one for every wall."""
        refusals = self.scenario.get("refuseReads")
        if not refusals or code not in WALL_READ_CODES:
            return False
        body = entry.get("body") if isinstance(entry.get("body"), dict) else {}
        scrn_id = as_id(body.get("scrnID"))
        match = {e.get("scrnID"): e for e in refusals if e["code"] == code}
        refusal = match.get(scrn_id, match.get(None))
        if refusal is None:
            return False
        if refusal["mode"] == "refused":
            reply = {"res": refusal["res"]}
        elif code == 1502:
            inst = self.installation
            scrn = inst.screens.get(scrn_id) if inst is not None else None
            link = self.links.get(entry.get("conn"))
            user_id = as_id(body.get("userID")) or (link.user_id if link else None)
            view = inst.screen_view(scrn, user_id) if scrn is not None else {"scrnID": scrn_id}
            windows = view.get("wndInfo") if isinstance(view.get("wndInfo"), list) else []
            view["wndInfo"] = {str(i): wnd for i, wnd in enumerate(windows)}
            reply = {"res": 0, "data": view}
        else:
            reply = {"res": 0, "data": copy.deepcopy(UNREADABLE_DATA[code])}
        self.log("read %d %s" % (code, refusal["mode"]))
        send(build_frame(code + REPLY_OFFSET, json_bytes(reply)))
        return True

    def cmd_refuseReads(self, command):
        if command.get("clear"):
            self.scenario["refuseReads"] = []
        else:
            self.set_refusals(self.scenario, [command])
        return {"refuseReads": copy.deepcopy(self.scenario["refuseReads"])}

    # ---------------------------------------------------------------- installation

    def answer_from_installation(self, code, entry, send):
        """The installation answers the codes it handles (when the code has no rule of its own)."""
        if self.installation is None or not self.installation.handles(code):
            return False
        link = self.links.get(entry.get("conn"))
        reply, call, pushes = self.installation.handle(code, entry.get("body"),
                                                       link.user_id if link else None)
        if call.error:
            self.log("installation: %d refused: %s" % (code, call.error))
        if link is not None and call.login_user is not None:
            link.user_id = call.login_user
        if reply is not None:
            frame = build_frame(code + REPLY_OFFSET, json_bytes(reply))
            if call.awaits_pictures and reply.get("res") == 0:
                self.wait_for_pictures(code, call.awaits_pictures, lambda: send(frame))
            else:
                send(frame)
        # The sync push tells the other clients what this one changed.
        others = [l for l in self.links.values() if l is not link]
        for body in pushes:
            if others:
                self.send_to_links(others, build_frame(SYNC_PUSH, json_bytes(body)))
        for user_id, push_code, body in call.user_pushes:
            self.push_to_user(user_id, push_code, body)
        for delay_ms, step in call.later:
            self.run_installation_step(self.installation, delay_ms, step)
        return True

    def wait_for_pictures(self, code, digests, deliver):
        """Delivers a reply once the installation holds every picture named by `digests`
        (packets 201 arrived whole), or after PICTURE_WAIT_MS without them."""
        wait = {"code": code, "inst": self.installation, "digests": set(digests), "deliver": deliver}
        self.picture_waits.append(wait)
        self.answer_picture_waits()

        def give_up():
            if wait in self.picture_waits:
                self.picture_waits.remove(wait)
                self.log("installation: %d answered without its pictures" % code)
                deliver()
        if wait in self.picture_waits:
            self.call_later(PICTURE_WAIT_MS, give_up)

    def answer_picture_waits(self):
        ready = [w for w in self.picture_waits
                 if w["inst"] is self.installation and w["digests"] <= set(self.installation.pictures)]
        for wait in ready:
            self.picture_waits.remove(wait)
            wait["deliver"]()

    def run_installation_step(self, inst, delay_ms, step):
        """Runs a later step of the installation (a running loop) while it is still loaded."""
        def run():
            if inst is not self.installation:
                return
            frames, following = step()
            for code, body in frames:
                self.send_to_links([], build_frame(code, json_bytes(body)))
            if following is not None:
                self.run_installation_step(inst, *following)
        self.call_later(delay_ms, run)

    def start_periodic_pushes(self, every_ms, sync_types):
        """Pushes 21000 to every link every `every_ms`, cycling through the sync types and the
        installation's walls, as another busy client would make a manager do (soak runs)."""
        counter = itertools.count()

        def push():
            n = next(counter)
            data = {"syncType": sync_types[n % len(sync_types)]}
            walls = self.installation.kinds["screens"].records if self.installation is not None else []
            if walls:
                data["scrnID"] = walls[(n // len(sync_types)) % len(walls)]["scrnID"]
            if self.links:
                self.send_to_links([], build_frame(SYNC_PUSH, json_bytes({"res": 0, "data": data})))
            self.call_later(every_ms, push)
        self.call_later(every_ms, push)

    def push_to_user(self, user_id, code, body):
        links = [l for l in self.links.values() if l.user_id == user_id]
        if links:
            self.send_to_links(links, build_frame(code, json_bytes(body)))
        return len(links)

    def need_installation(self):
        if self.installation is None:
            raise ControlError("no installation loaded")
        return self.installation

    def cmd_getInstallation(self, command):
        try:
            return {"installation": self.need_installation().state(command.get("kind"))}
        except KeyError as exc:
            raise ControlError("unknown kind %s" % exc)

    def cmd_loadInstallation(self, command):
        state = self.read_scenario_file(str(command["path"])) if "path" in command else command.get("state")
        if isinstance(state, dict) and isinstance(state.get("installation"), dict):
            state = state["installation"]  # a whole scenario file
        if not isinstance(state, dict):
            raise ControlError("'state' must be an object of kind -> records")
        if "loopTickMs" in command:
            state = dict(state, loopTickMs=int_arg(command, "loopTickMs", minimum=1))
        self.installation = Installation(state)

    def cmd_putRecord(self, command):
        """Changes the installation as another client would; `syncType` also pushes 21000;
        `afterMs` makes the change (and its push) that much later."""
        inst = self.need_installation()
        record = command.get("record")
        if command.get("kind") not in inst.kinds or not isinstance(record, dict):
            raise ControlError("needs a known 'kind' and a 'record' object")

        def change():
            inst.kinds[command["kind"]].put(record)
            return self.push_sync(command)
        return self.change_later(inst, command, change)

    def cmd_removeRecord(self, command):
        inst = self.need_installation()
        if command.get("kind") not in inst.kinds:
            raise ControlError("needs a known 'kind'")

        def change():
            removed = inst.kinds[command["kind"]].remove(command.get("key"))
            result = self.push_sync(command)
            result["removed"] = removed
            return result
        return self.change_later(inst, command, change)

    def change_later(self, inst, command, change):
        """Another client's change now, or `afterMs` later (answer `scheduled`): a
        change still to come is dropped when the installation is replaced."""
        after_ms = int_arg(command, "afterMs", 0, 0, 60000)
        if after_ms == 0:
            return change()

        def later():
            if self.installation is inst:
                change()
        self.call_later(after_ms, later)
        return {"scheduled": True}

    def push_sync(self, command):
        if "syncType" not in command:
            return {"pushed": 0}
        data = {"syncType": int_arg(command, "syncType")}
        if "scrnID" in command:
            data["scrnID"] = int_arg(command, "scrnID")
        links = list(self.links.values())
        if links:
            self.send_to_links(links, build_frame(SYNC_PUSH, json_bytes({"res": 0, "data": data})))
        return {"pushed": len(links)}

    def cmd_setRights(self, command):
        """Changes an account's module rights and pushes its 10527 to the links it is logged in on."""
        inst = self.need_installation()
        user = inst.user_named(command.get("username"))
        if user is None or not isinstance(command.get("rights"), dict):
            raise ControlError("needs a known 'username' and a 'rights' object")
        try:
            inst.set_rights(user, command["rights"])
        except ValueError as exc:
            raise ControlError(str(exc))
        user_id = user["basicInfo"]["userID"]
        return {"pushed": self.push_to_user(user_id, 10527, {"res": 0, "data": inst.profile(user)})}

    # ---------------------------------------------------------------- recording

    def record(self, entry):
        self.frame_seq += 1
        entry["seq"] = self.frame_seq
        entry["timeMs"] = self.now_ms()
        size = len(entry.get("bodyText", "")) + (len(json_bytes(entry["body"])) if entry.get("body") is not None else 0)
        entry["_size"] = size
        self.frames.append(entry)
        self.recorded_bytes += size
        while self.frames and (len(self.frames) > MAX_RECORDED_FRAMES or self.recorded_bytes > MAX_RECORDED_BYTES):
            old = self.frames.popleft()
            self.recorded_bytes -= old["_size"]
            self.dropped_frames += 1

    # ---------------------------------------------------------------- scenarios

    def read_scenario_file(self, path):
        with open(path, "r", encoding="utf-8") as handle:
            return json.load(handle)

    def load_scenario(self, scenario, replace=False):
        if not isinstance(scenario, dict):
            raise ControlError("scenario must be a JSON object")
        base = {"tcp": {}, "udp": {}, "autoConfirmPictures": False} if replace else self.scenario
        merged = copy.deepcopy(base)
        for transport in ("tcp", "udp"):
            table = scenario.get(transport, {})
            if not isinstance(table, dict):
                raise ControlError("'%s' must be an object of code -> rule" % transport)
            for code, rule in table.items():
                self.check_rule(rule)
                if rule is None:
                    merged[transport].pop(str(code), None)
                else:
                    merged[transport][str(code)] = rule
        if "autoConfirmPictures" in scenario:
            merged["autoConfirmPictures"] = bool(scenario["autoConfirmPictures"])
        if "refuseReads" in scenario:
            self.set_refusals(merged, scenario["refuseReads"])
        installation = scenario.get("installation", self.installation if not replace else None)
        if installation is not None and not isinstance(installation, (dict, Installation)):
            raise ControlError("'installation' must be an object of kind -> records")
        self.scenario = merged
        self.installation = Installation(installation) if isinstance(installation, dict) else installation

    @staticmethod
    def check_rule(rule):
        if rule is None or rule == "noreply":
            return
        if not isinstance(rule, dict):
            raise ControlError("a rule is \"noreply\" or an object")
        delay = rule.get("delayMs", 0)
        if isinstance(delay, bool) or not isinstance(delay, int) or delay < 0 or delay > 3600000:
            raise ControlError("'delayMs' must be an integer 0..3600000")
        code = rule.get("code", 0)
        if isinstance(code, bool) or not isinstance(code, int) or not 0 <= code <= 0xFFFF:
            raise ControlError("'code' must be an integer 0..65535")
        for key, limit in (("chunkSize", 1 << 30), ("chunkDelayMs", 60000)):
            value = rule.get(key, 0)
            if isinstance(value, bool) or not isinstance(value, int) or not 0 <= value <= limit:
                raise ControlError("'%s' must be an integer 0..%d" % (key, limit))
        if "replies" in rule and not isinstance(rule["replies"], list):
            raise ControlError("'replies' must be a list of bodies")
        if "rawHex" in rule:
            try:
                bytes.fromhex(str(rule["rawHex"]))
            except ValueError:
                raise ControlError("'rawHex' must be hexadecimal text")

    # ---------------------------------------------------------------- control commands

    def handle_control_line(self, line):
        try:
            command = json.loads(line.decode("utf-8"))
        except (UnicodeDecodeError, ValueError) as exc:
            return {"ok": False, "error": "bad JSON: %s" % exc}
        if not isinstance(command, dict) or not isinstance(command.get("cmd"), str):
            return {"ok": False, "error": "expected an object with a string 'cmd'"}
        handler = getattr(self, "cmd_" + command["cmd"], None)
        if handler is None:
            return {"ok": False, "error": "unknown command %r" % command["cmd"]}
        try:
            result = handler(command) or {}
        except ControlError as exc:
            return {"ok": False, "error": str(exc)}
        except Exception as exc:  # a bad command must still get its answer line
            return {"ok": False, "error": "%s: %s" % (type(exc).__name__, exc)}
        result["ok"] = True
        return result

    def transport_arg(self, command):
        transport = command.get("transport", "tcp")
        if transport not in ("tcp", "udp"):
            raise ControlError("'transport' is \"tcp\" or \"udp\"")
        return transport

    def cmd_ping(self, command):
        return {"tcpPort": self.tcp_port, "udpPort": self.udp_port, "host": self.args.host,
                "controlPort": self.control_port, "controlSocket": self.control_socket_path,
                "listening": self.tcp_listener is not None}

    def cmd_setReply(self, command):
        code = int_arg(command, "code", minimum=0, maximum=0xFFFF)
        rule = command.get("rule")
        self.check_rule(rule)
        self.load_scenario({self.transport_arg(command): {str(code): rule}})

    def cmd_setDefaultReply(self, command):
        rule = command.get("rule")
        self.check_rule(rule)
        self.load_scenario({self.transport_arg(command): {"default": rule}})

    def cmd_setReplyDelay(self, command):
        self.reply_delay_ms = int_arg(command, "delayMs", default=0, minimum=0, maximum=600000)
        return {"delayMs": self.reply_delay_ms}

    def cmd_queueReply(self, command):
        code = int_arg(command, "code", minimum=0, maximum=0xFFFF)
        rule = command.get("rule")
        self.check_rule(rule)
        self.queued[(self.transport_arg(command), code)].append(rule if rule is not None else "noreply")

    def cmd_loadScenario(self, command):
        if "path" in command:
            scenario = self.read_scenario_file(str(command["path"]))
        else:
            scenario = command.get("scenario")
        self.load_scenario(scenario, replace=bool(command.get("replace")))

    def cmd_resetScenario(self, command):
        self.scenario = default_scenario()
        self.reply_delay_ms = 0
        self.ordered = False
        self.lossy = None
        self.lossy_due.clear()
        self.lossy_late = 0
        self.lossy_epoch += 1
        self.installation = None
        self.queued.clear()
        self.held.clear()
        self.twice.clear()
        self.copies.clear()
        self.login_required_res = None

    def cmd_getScenario(self, command):
        return {"scenario": self.scenario}

    def cmd_release(self, command):
        code = command.get("code")
        count = int_arg(command, "count", default=len(self.held), minimum=0)
        keep, run = [], []
        for held in self.held:
            (run if (code is None or held[0] == code) and len(run) < count else keep).append(held)
        self.held = keep
        for _, deliver in run:
            deliver()
        return {"released": len(run)}

    def build_payload(self, command):
        items = command.get("frames")
        if items is None:
            items = [command]
        if not isinstance(items, list):
            raise ControlError("'frames' must be a list")
        payload = bytearray()
        for item in items:
            if not isinstance(item, dict):
                raise ControlError("each frame is an object")
            if "hex" in item:
                payload += bytes.fromhex(str(item["hex"]))
                continue
            if "text" in item and "code" not in item:
                payload += str(item["text"]).encode("utf-8")
                continue
            code = int_arg(item, "code", minimum=0, maximum=0xFFFF)
            if "bodyText" in item:
                body = str(item["bodyText"]).encode("utf-8")
            elif "bodyHex" in item:
                body = bytes.fromhex(str(item["bodyHex"]))
            elif "body" in item:
                body = json_bytes(item["body"])
            else:
                body = b"{}"
            payload += build_frame(code, body,
                                   sub=int_arg(item, "sub", 0, 0, 0xFFFF),
                                   version=int_arg(item, "version", PROTOCOL_VERSION, 0, 255),
                                   frame_type=int_arg(item, "type", FRAME_JSON, 0, 255),
                                   length=item.get("length") if isinstance(item.get("length"), int) else None)
            if len(payload) > self.max_frame_bytes * 4:
                raise ControlError("payload too large")
        return bytes(payload)

    def chunk_sizes(self, command, total):
        chunks = command.get("chunks")
        if chunks is None:
            if "chunkSize" in command:
                size = int_arg(command, "chunkSize", minimum=1)
                chunks = [size] * ((total + size - 1) // size)
            else:
                return [total]
        if not isinstance(chunks, list) or len(chunks) > MAX_CHUNKS or not all(
                isinstance(c, int) and not isinstance(c, bool) and c > 0 for c in chunks):
            raise ControlError("'chunks' must be a list of positive sizes")
        sizes, used = [], 0
        for c in chunks:
            if used >= total:
                break
            sizes.append(min(c, total - used))
            used += sizes[-1]
        if used < total:
            sizes.append(total - used)
        return sizes

    def send_to_links(self, links, payload, sizes=None, delay_ms=0):
        links = links or list(self.links.values())
        sizes = sizes or [len(payload)]
        offset = 0
        for n, size in enumerate(sizes):
            piece = payload[offset:offset + size]
            offset += size
            for link in links:
                if n == 0 or delay_ms <= 0:
                    self.write_link(link, piece)
                else:
                    self.call_later(delay_ms * n, lambda l=link, p=piece: self.write_link(l, p))
        return len(links)

    def cmd_send(self, command):
        payload = self.build_payload(command)
        links = self.target_links(command)
        if not links:
            raise ControlError("no client link")
        sizes = self.chunk_sizes(command, len(payload))
        delay = int_arg(command, "chunkDelayMs", 10 if len(sizes) > 1 else 0, 0, 60000)
        self.send_to_links(links, payload, sizes, delay)
        return {"bytes": len(payload), "writes": len(sizes), "links": [l.id for l in links]}

    def cmd_sendUdp(self, command):
        payload = self.build_payload(command)
        host = str(command.get("host", "127.0.0.1"))
        port = int_arg(command, "port", minimum=1, maximum=65535)
        # Test traffic only: loopback and the test namespaces' 192.0.2.0/24.
        try:
            address = ipaddress.ip_address(host)
        except ValueError:
            raise ControlError("'host' must be an IPv4 address")
        if not (address.is_loopback or address in ipaddress.ip_network("192.0.2.0/24")):
            raise ControlError("'host' must be loopback or in 192.0.2.0/24")
        self.udp.sendto(payload, (host, port))
        return {"bytes": len(payload)}

    def cmd_close(self, command):
        links = self.target_links(command)
        for link in links:
            self.close_link(link, reset=bool(command.get("reset")))
        return {"closed": [l.id for l in links]}

    def cmd_listen(self, command):
        enabled = command.get("enabled", True)
        self.close_black_hole()
        if enabled and self.tcp_listener is None:
            self.open_listener()
        elif not enabled:
            self.close_listener()
            if command.get("drop"):
                self.open_black_hole()
        return {"listening": self.tcp_listener is not None, "tcpPort": self.tcp_port,
                "dropping": bool(self.black_hole)}

    def cmd_pause(self, command):
        """Stops answering as a stopped process would, the connections kept:
        nothing is read, accepted or written (the kernel still completes new
        connections on the backlog) until "paused": false, after which what
        came meanwhile is read and answered, late."""
        paused = bool(command.get("paused", True))
        if paused == self.paused:
            return {"paused": paused}
        self.paused = paused
        sockets = [(l.sock, ("link", l)) for l in self.links.values()]
        if self.tcp_listener is not None:
            sockets.append((self.tcp_listener, ("tcp-accept", None)))
        for sock, data in sockets:
            if paused:
                self.selector.unregister(sock)
            else:
                self.selector.register(sock, selectors.EVENT_READ, data)
        if not paused:
            for link in list(self.links.values()):
                self.flush_link(link)
        self.log("paused" if paused else "resumed")
        return {"paused": paused}

    def open_black_hole(self):
        # A listener that never accepts, its one-slot queue filled by our own
        # connection: the kernel then drops every further connection attempt
        # unanswered, so the client's attempts time out (a manager that is
        # down or unreachable), instead of being refused at once.
        hole = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        hole.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        hole.bind((self.args.host, self.tcp_port))
        hole.listen(0)
        self.black_hole = [hole]
        address = "127.0.0.1" if self.args.host in ("0.0.0.0", "") else self.args.host
        for _ in range(2):
            filler = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            filler.setblocking(False)
            try:
                filler.connect((address, self.tcp_port))
            except (BlockingIOError, InterruptedError):
                pass
            self.black_hole.append(filler)

    def close_black_hole(self):
        for sock in reversed(self.black_hole):
            sock.close()
        self.black_hole = []

    def cmd_connections(self, command):
        return {"links": [{"conn": l.id, "peer": l.peer} for l in self.links.values()],
                "accepted": self.accepted, "closed": self.closed_links,
                "refusedForLogin": self.login_refusals}

    def cmd_resend(self, command):
        key = "%s/%s" % (command.get("id"), command.get("picFunc"))
        pic = self.pictures.get(key)
        indexes = command.get("indexes")
        if indexes is None:
            if pic is None:
                raise ControlError("no picture %s recorded; give 'indexes'" % key)
            indexes = self.picture_summary(pic)["missing"]
        if not isinstance(indexes, list) or not all(isinstance(i, int) for i in indexes):
            raise ControlError("'indexes' must be a list of integers")
        md5 = command.get("md5", pic["md5"] if pic else "")
        body = {"id": command.get("id", 0), "md5": md5,
                "picFunc": command.get("picFunc", 0),
                "protocalType": command.get("protocalType", 0),
                "repackCount": len(indexes), "repackIndex": indexes}
        links = self.target_links(command)
        if not links:
            raise ControlError("no client link")
        self.send_to_links(links, build_frame(CODE_PICTURE_RESEND, json_bytes(body)))
        return {"body": body}

    def cmd_confirm(self, command):
        body = {"res": int_arg(command, "res", 0)}
        links = self.target_links(command)
        if not links:
            raise ControlError("no client link")
        self.send_to_links(links, build_frame(CODE_PICTURE_CONFIRM, json_bytes(body)))
        return {"body": body}

    def cmd_frames(self, command):
        transport = command.get("transport")
        code = command.get("code")
        since = command.get("sinceSeq", 0)
        out = []
        for entry in self.frames:
            if transport is not None and entry.get("transport") != transport:
                continue
            if code is not None and entry.get("code") != code:
                continue
            if isinstance(since, int) and entry["seq"] <= since:
                continue
            out.append({k: v for k, v in entry.items() if k != "_size"})
        if command.get("clear"):
            self.cmd_clear({})
        return {"frames": out, "dropped": self.dropped_frames}

    def cmd_clear(self, command):
        self.frames.clear()
        self.recorded_bytes = 0
        self.dropped_frames = 0
        if command.get("pictures", True):
            self.pictures.clear()

    def cmd_pictures(self, command):
        """Each picture's packets and digest check; with "withBytes" also the
        reassembled bytes (base64) of complete pictures."""
        out = []
        for pic in self.pictures.values():
            summary = self.picture_summary(pic)
            if command.get("withBytes") and summary["complete"] and not summary.get("base64Error"):
                summary["bytes"] = "".join(pic["slices"][i] for i in range(pic["packCount"]))
            out.append(summary)
        return {"pictures": out}

    def cmd_dropPackets(self, command):
        """Lose the given packets of a picture ("id", "picFunc", "indexes") the
        next time each arrives, as a lossy network would."""
        indexes = command.get("indexes")
        if not isinstance(indexes, list) or not all(isinstance(i, int) for i in indexes):
            raise ControlError("'indexes' must be a list of integers")
        key = "%s/%s" % (command.get("id"), command.get("picFunc", 0))
        self.drop_packets[key] = set(indexes)
        return {"key": key}

    def cmd_quit(self, command):
        self.running = False


def control_client(target, lines):
    """Sends command lines to a running fake manager and prints the answers."""
    if ":" in target and not target.startswith("/"):
        host, port = target.rsplit(":", 1)
        sock = socket.create_connection((host, int(port)), timeout=10)
    else:
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sock.settimeout(10)
        sock.connect(target)
    reader = sock.makefile("rb")
    status = 0
    for line in lines:
        sock.sendall(line.encode("utf-8").strip() + b"\n")
        answer = reader.readline()
        sys.stdout.write(answer.decode("utf-8", errors="replace"))
        try:
            if not json.loads(answer).get("ok"):
                status = 1
        except ValueError:
            status = 1
    sock.close()
    return status


def main(argv=None):
    parser = argparse.ArgumentParser(description="Fake manager for tests and try-outs.")
    parser.add_argument("--host", default="127.0.0.1",
                        help="bind address of the TCP link (and UDP unless --udp-host)")
    parser.add_argument("--udp-host", default=None,
                        help="bind address of the UDP discovery/picture socket; "
                             "0.0.0.0 is needed to receive broadcasts")
    parser.add_argument("--tcp-port", type=int, default=18888, help="TCP link port (0 = free port)")
    parser.add_argument("--udp-port", type=int, default=17799, help="UDP port (0 = free port)")
    parser.add_argument("--control-port", type=int, default=0,
                        help="TCP control port on 127.0.0.1 (0 = free port, -1 = none)")
    parser.add_argument("--control-socket", default=None, help="also serve control on this Unix socket path")
    parser.add_argument("--control-stdin", action="store_true", help="also read control lines from stdin (quits when stdin closes)")
    parser.add_argument("--exit-on-stdin-eof", action="store_true",
                        help="quit when stdin closes (the parent process went away)")
    parser.add_argument("--scenario", default=None, help="JSON scenario file laid over the defaults")
    parser.add_argument("--manager-ip", default=None, help="address given in discovery answers")
    parser.add_argument("--mac", default="02:00:00:00:00:01", help="MAC text in discovery answers")
    parser.add_argument("--device-id", type=int, default=1, help="device id in discovery answers")
    parser.add_argument("--version", type=int, default=1, help="version in discovery answers")
    parser.add_argument("--max-frame-bytes", type=int, default=DEFAULT_MAX_FRAME_BYTES)
    parser.add_argument("--quiet", action="store_true", help="no log lines on stderr")
    parser.add_argument("--push-every-ms", type=int, default=0,
                        help="push a sync notice (21000) to every link this often (0 = never)")
    parser.add_argument("--push-sync-types", type=lambda text: [int(t) for t in text.split(",")],
                        default=[1505, 1524, 1522, 1518, 1506, 2501],
                        help="comma-separated sync types the periodic pushes cycle through")
    parser.add_argument("--control", metavar="TARGET", default=None,
                        help="client mode: send the command lines given as arguments to a running "
                             "fake manager (Unix socket path or host:port) and print the answers")
    parser.add_argument("commands", nargs="*", help="command lines for --control")
    parser.add_argument("--handlers", action="store_true",
                        help="print the request codes the installation answers (code, handler, whether a "
                             "change pushes 21000 to the other clients) and exit")
    args = parser.parse_args(argv)
    if args.handlers:
        for code, (func, sync) in sorted(HANDLERS.items()):
            sys.stdout.write("%d\t%s%s\n" % (code, func.__name__, "\tpushes" if sync else ""))
        return 0
    if args.control:
        return control_client(args.control, args.commands or [l for l in sys.stdin if l.strip()])
    try:
        manager = FakeManager(args)
    except (OSError, ValueError, ControlError) as exc:
        sys.stderr.write("fakemanager: cannot start: %s\n" % exc)
        return 2
    def stop_on_signal(signum, frame):
        raise SystemExit(0)
    signal.signal(signal.SIGTERM, stop_on_signal)
    try:
        manager.run()
    except (KeyboardInterrupt, SystemExit):
        manager.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
