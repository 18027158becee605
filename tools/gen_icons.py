#!/usr/bin/env python3
"""Draws the program's icons from tools/icons.txt into res/.

Every icon is a simple flat picture of our own: one shape from SHAPES, drawn
on a 24 x 24 grid with round strokes and scaled to the size the manifest
gives. PNG entries are rasterised here (plain zlib, no imaging library).

Usage: tools/gen_icons.py [manifest] [res-folder]
"""
import math
import re
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
DEFAULT_MANIFEST = HERE / "icons.txt"
DEFAULT_RES = HERE.parent / "res"

S = 'stroke="{c}" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" fill="none"'
F = 'fill="{c}"'


def line(x1, y1, x2, y2):
    return '<path d="M%g %gL%g %g" %s/>' % (x1, y1, x2, y2, S)


def poly(points, closed=False, filled=False):
    d = "M" + "L".join("%g %g" % p for p in points) + ("Z" if closed else "")
    return '<path d="%s" %s/>' % (d, F if filled else S)


def rect(x, y, w, h, r=0, filled=False):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>' % (x, y, w, h, r, F if filled else S)


def circle(cx, cy, r, filled=False):
    return '<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, r, F if filled else S)


def text(t, size=14, y=17):
    return ('<text x="12" y="%g" font-family="sans-serif" font-size="%g" font-weight="bold" '
            'text-anchor="middle" %s>%s</text>' % (y, size, F, t))


def port(label):
    return rect(2, 5, 20, 14, 2) + text(label, 7, 14.5)


def spinner(index):
    parts = []
    for k in range(6):
        a = math.radians(k * 60 - 90)
        alpha = 1.0 - ((k - index) % 6) * 0.15
        parts.append('<circle cx="%.2f" cy="%.2f" r="2.2" fill="{c}" fill-opacity="%.2f"/>'
                     % (12 + 8 * math.cos(a), 12 + 8 * math.sin(a), alpha))
    return "".join(parts)


SHAPES = {
    "plus": lambda i: line(12, 5, 12, 19) + line(5, 12, 19, 12),
    "minus": lambda i: line(5, 12, 19, 12),
    "cross": lambda i: line(6, 6, 18, 18) + line(18, 6, 6, 18),
    "check": lambda i: poly([(5, 12), (10, 17), (19, 7)]),
    "chevron-up": lambda i: poly([(6, 15), (12, 9), (18, 15)]),
    "chevron-down": lambda i: poly([(6, 9), (12, 15), (18, 9)]),
    "chevron-left": lambda i: poly([(15, 6), (9, 12), (15, 18)]),
    "chevron-right": lambda i: poly([(9, 6), (15, 12), (9, 18)]),
    "arrow-up": lambda i: line(12, 19, 12, 5) + poly([(6, 11), (12, 5), (18, 11)]),
    "arrow-down": lambda i: line(12, 5, 12, 19) + poly([(6, 13), (12, 19), (18, 13)]),
    "to-top": lambda i: line(5, 4, 19, 4) + line(12, 20, 12, 8) + poly([(7, 13), (12, 8), (17, 13)]),
    "to-bottom": lambda i: line(5, 20, 19, 20) + line(12, 4, 12, 16) + poly([(7, 11), (12, 16), (17, 11)]),
    "triangle-down": lambda i: poly([(4, 6), (20, 6), (12, 18)], True, True),
    "triangle-right": lambda i: poly([(6, 4), (18, 12), (6, 20)], True, True),
    "corner": lambda i: poly([(0, 0), (24, 0), (0, 24)], True, True),
    "radio": lambda i: circle(12, 12, 8) + (circle(12, 12, 4, True) if i in (1, 3) else ""),
    "checkbox": lambda i: rect(4, 4, 16, 16, 3) + (poly([(8, 12), (11, 15), (16, 9)]) if i in (1, 3) else ""),
    "checker": lambda i: rect(4, 4, 16, 16) + rect(4, 4, 8, 8, 0, True) + rect(12, 12, 8, 8, 0, True),
    "letterA": lambda i: text("A"),
    "letterT": lambda i: text("T"),
    "letterS": lambda i: text("S"),
    # Menu icons drawn with strokes: a glyph of the icon font reads too small
    # at 16 px beside the other menu icons.
    "screen-title": lambda i: rect(2, 4, 20, 16, 2) + line(7, 9, 17, 9) + line(12, 9, 12, 16),
    "screen-upscale": lambda i: rect(2, 4, 20, 16, 2) + line(12, 16, 12, 8) + poly([(8, 12), (12, 8), (16, 12)]),
    "eye": lambda i: '<path d="M2 12C5 6 19 6 22 12C19 18 5 18 2 12Z" %s/>' % S + circle(12, 12, 3),
    "eye-off": lambda i: '<path d="M2 12C5 6 19 6 22 12C19 18 5 18 2 12Z" %s/>' % S + line(4, 20, 20, 4),
    "badge-cross": lambda i: circle(12, 12, 11, True) + line(8, 8, 16, 16).replace("{c}", "#FFFFFF") + line(16, 8, 8, 16).replace("{c}", "#FFFFFF"),
    "badge-check": lambda i: circle(12, 12, 11, True) + poly([(7, 12), (11, 16), (17, 8)]).replace("{c}", "#FFFFFF"),
    "badge-info": lambda i: circle(12, 12, 11, True) + line(12, 11, 12, 17).replace("{c}", "#FFFFFF") + circle(12, 7.5, 1.2, True).replace("{c}", "#FFFFFF"),
    "badge-question": lambda i: circle(12, 12, 11, True) + text("?", 14, 17).replace("{c}", "#FFFFFF"),
    "badge-warning": lambda i: poly([(12, 1.5), (23, 21.5), (1, 21.5)], True, True) + line(12, 9, 12, 14).replace("{c}", "#FFFFFF") + circle(12, 17.5, 1.2, True).replace("{c}", "#FFFFFF"),
    "wordmark": lambda i: text("KORVANE", 7, 15),
    "screens": lambda i: rect(2, 4, 9, 7, 1) + rect(13, 4, 9, 7, 1) + rect(2, 13, 9, 7, 1) + rect(13, 13, 9, 7, 1),
    "gradient": None,
    "loginpanel": None,
    "logo": lambda i: rect(2, 2, 20, 20, 5, True) + text("K", 14, 17).replace("{c}", "#FFFFFF"),
    "folder": lambda i: poly([(3, 6), (9, 6), (11, 8), (21, 8), (21, 19), (3, 19)], True),
    "folder-plus": lambda i: poly([(3, 6), (9, 6), (11, 8), (21, 8), (21, 19), (3, 19)], True) + line(12, 11, 12, 16) + line(9.5, 13.5, 14.5, 13.5),
    "folder-minus": lambda i: poly([(3, 6), (9, 6), (11, 8), (21, 8), (21, 19), (3, 19)], True) + line(9.5, 13.5, 14.5, 13.5),
    "speaker": lambda i: poly([(4, 9), (8, 9), (13, 5), (13, 19), (8, 15), (4, 15)], True) + '<path d="M16 9C18 11 18 13 16 15M18.5 6.5C22 10 22 14 18.5 17.5" %s/>' % S,
    "play": lambda i: poly([(7, 5), (19, 12), (7, 19)], True, True),
    "stop": lambda i: rect(6, 6, 12, 12, 1, True),
    "crop": lambda i: poly([(6, 2), (6, 18), (22, 18)]) + poly([(2, 6), (18, 6), (18, 22)]),
    "copy": lambda i: rect(8, 8, 12, 12, 2) + poly([(16, 8), (16, 4), (4, 4), (4, 16), (8, 16)]),
    "trash": lambda i: line(4, 6, 20, 6) + poly([(6, 6), (7, 20), (17, 20), (18, 6)]) + poly([(9, 6), (9, 3), (15, 3), (15, 6)]),
    "lock": lambda i: rect(5, 11, 14, 10, 2) + '<path d="M8 11V8a4 4 0 0 1 8 0v3" %s/>' % S,
    "unlock": lambda i: rect(5, 11, 14, 10, 2) + '<path d="M8 11V8a4 4 0 0 1 8 0" %s/>' % S,
    "list": lambda i: line(9, 7, 20, 7) + line(9, 12, 20, 12) + line(9, 17, 20, 17) + circle(5, 7, 1, True) + circle(5, 12, 1, True) + circle(5, 17, 1, True),
    "pencil": lambda i: poly([(4, 20), (5, 15), (16, 4), (20, 8), (9, 19)], True),
    "save": lambda i: poly([(4, 4), (17, 4), (20, 7), (20, 20), (4, 20)], True) + rect(8, 4, 8, 5) + rect(7, 13, 10, 7),
    "gear": lambda i: circle(12, 12, 3) + "".join(line(12 + 6 * math.cos(math.radians(a)), 12 + 6 * math.sin(math.radians(a)), 12 + 9 * math.cos(math.radians(a)), 12 + 9 * math.sin(math.radians(a))) for a in range(0, 360, 45)),
    "restore": lambda i: rect(4, 8, 12, 12, 1) + poly([(8, 8), (8, 4), (20, 4), (20, 16), (16, 16)]),
    "max": lambda i: rect(4, 4, 16, 16, 1),
    "min": lambda i: line(5, 12, 19, 12),
    "fit": lambda i: poly([(4, 9), (4, 4), (9, 4)]) + poly([(15, 4), (20, 4), (20, 9)]) + poly([(20, 15), (20, 20), (15, 20)]) + poly([(9, 20), (4, 20), (4, 15)]),
    "zoom-in": lambda i: circle(10, 10, 6) + line(15, 15, 20, 20) + line(10, 7, 10, 13) + line(7, 10, 13, 10),
    "zoom-out": lambda i: circle(10, 10, 6) + line(15, 15, 20, 20) + line(7, 10, 13, 10),
    "picture": lambda i: rect(3, 5, 18, 14, 2) + poly([(5, 17), (10, 11), (14, 15), (16, 13), (19, 17)]) + circle(16, 9, 1.5, True),
    "picture-plus": lambda i: rect(3, 5, 14, 14, 2) + poly([(5, 17), (9, 12), (12, 15), (15, 17)]) + line(20, 2, 20, 8) + line(17, 5, 23, 5),
    "toggle-on": lambda i: rect(2, 7, 20, 10, 5, True) + circle(17, 12, 3, True).replace("{c}", "#FFFFFF"),
    "toggle-off": lambda i: rect(2, 7, 20, 10, 5) + circle(7, 12, 3, True),
    "ratio-lock": lambda i: rect(3, 6, 18, 12, 1) + poly([(7, 10), (7, 14), (11, 14)]) + poly([(17, 14), (17, 10), (13, 10)]),
    "ratio-free": lambda i: rect(3, 6, 18, 12, 1, ) + line(7, 14, 17, 10),
    "grid": lambda i: rect(3, 3, 18, 18, 1) + line(9, 3, 9, 21) + line(15, 3, 15, 21) + line(3, 9, 21, 9) + line(3, 15, 21, 15),
    "dots": lambda i: "".join(circle(6 + 6 * x, 6 + 6 * y, 1.6, True) for x in range(3) for y in range(3)),
    "dots-h": lambda i: circle(5, 12, 1.6, True) + circle(12, 12, 1.6, True) + circle(19, 12, 1.6, True),
    "port-hdmi": lambda i: port("HDMI"),
    "port-dp": lambda i: port("DP"),
    "port-dvi": lambda i: port("DVI"),
    "camera": lambda i: rect(2, 7, 14, 10, 2) + poly([(16, 10), (22, 7), (22, 17), (16, 14)], True),
    "monitor": lambda i: rect(2, 4, 20, 13, 2) + line(8, 21, 16, 21) + line(12, 17, 12, 21),
    "monitor-off": lambda i: rect(2, 4, 20, 13, 2) + line(8, 21, 16, 21) + line(12, 17, 12, 21) + line(7, 7, 17, 14),
    "import": lambda i: line(12, 3, 12, 14) + poly([(8, 10), (12, 14), (16, 10)]) + poly([(4, 15), (4, 20), (20, 20), (20, 15)]),
    "export": lambda i: line(12, 14, 12, 3) + poly([(8, 7), (12, 3), (16, 7)]) + poly([(4, 15), (4, 20), (20, 20), (20, 15)]),
    "key": lambda i: circle(8, 12, 4) + line(12, 12, 21, 12) + line(18, 12, 18, 16) + line(21, 12, 21, 15),
    "refresh": lambda i: '<path d="M19 12a7 7 0 1 1-2.05-4.95" %s/>' % S + poly([(17, 3), (17, 7.5), (12.5, 7.5)]),
    "send": lambda i: poly([(3, 11), (21, 3), (13, 21), (11, 13)], True),
    "user": lambda i: circle(12, 8, 4) + '<path d="M4 21c0-4 4-6 8-6s8 2 8 6" %s/>' % S,
    "sliders": lambda i: line(4, 7, 20, 7) + line(4, 17, 20, 17) + circle(9, 7, 2, True) + circle(15, 17, 2, True),
    "spinner": spinner,
    # A downward pointer filling a 2:1 box (drawn over the 48 x 24 view box).
    "pointer-down": lambda i: poly([(-12, 0), (36, 0), (12, 24)], True, True),
    # Paging handle of the preview strip, drawn over the tall 24 x 84 view box of 28 x 98.
    "page-prev": lambda i: ('<rect x="1" y="-29" width="22" height="82" rx="4" fill="{c}" fill-opacity="0.12"/>'
                            + poly([(14, 6), (8, 12), (14, 18)])),
    "page-next": lambda i: ('<rect x="1" y="-29" width="22" height="82" rx="4" fill="{c}" fill-opacity="0.12"/>'
                            + poly([(10, 6), (16, 12), (10, 18)])),
    # Empty loop list: two arrows chasing each other round a list sheet.
    "loop-empty": lambda i: (rect(7, 6, 10, 12, 1.5) + line(9.5, 10, 14.5, 10) + line(9.5, 13.5, 13, 13.5)
                             + '<path d="M4 9A9 9 0 0 1 17 3.5M20 15A9 9 0 0 1 7 20.5" %s/>' % S
                             + poly([(15, 1.5), (17.5, 3.5), (15.5, 6)]) + poly([(9, 18.5), (6.5, 20.5), (8.5, 23)])),
    # Empty preview strip: an empty tray.
    "empty-tray": lambda i: poly([(3, 13), (7, 5), (17, 5), (21, 13), (21, 19), (3, 19)], True)
                            + poly([(3, 13), (9, 13), (10, 15), (14, 15), (15, 13), (21, 13)]),
    # Lock opening over six frames: 0 closed, 5 open with the shackle raised.
    "lock-step": lambda i: ('<circle cx="12" cy="12" r="11" fill="#000000" fill-opacity="0.45"/>'
                            + rect(7, 11.5, 10, 7.5, 1.5)
                            + '<path d="M9.5 %gV%ga2.5 2.5 0 0 1 5 0%s" %s/>'
                            % (11.5 - i * 0.7, 8.5 - i * 0.7, "V11.5" if i == 0 else "", S)),
    # OSD text tools: alignment bars, bold and italic letters.
    "align-left": lambda i: line(4, 6, 20, 6) + line(4, 10, 14, 10) + line(4, 14, 20, 14) + line(4, 18, 14, 18),
    "align-hcenter": lambda i: line(4, 6, 20, 6) + line(7, 10, 17, 10) + line(4, 14, 20, 14) + line(7, 18, 17, 18),
    "align-right": lambda i: line(4, 6, 20, 6) + line(10, 10, 20, 10) + line(4, 14, 20, 14) + line(10, 18, 20, 18),
    "align-vcenter": lambda i: line(4, 12, 20, 12) + poly([(9, 3), (12, 7), (15, 3)]) + poly([(9, 21), (12, 17), (15, 21)]),
    "letterB": lambda i: text("B", 16),
    "letterI": lambda i: text("I", 16).replace('font-weight="bold"', 'font-style="italic"'),
}


def expand(path, colours):
    m = re.search(r"\{([^}]*)\}", path)
    if not m:
        return [(path, colours[0], 0)]
    alts = m.group(1).split(",")
    return [(path[:m.start()] + a + path[m.end():], colours[min(k, len(colours) - 1)], k)
            for k, a in enumerate(alts)]


def svg(shape, colour, index, w, h):
    body = SHAPES[shape](index).replace("{c}", colour)
    # Keep the 24-unit drawing square and centred in a non-square box.
    if w >= h:
        vw, vh = 24.0 * w / h, 24.0
    else:
        vw, vh = 24.0, 24.0 * h / w
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%g %g %g %g">%s</svg>\n'
            % (w, h, -(vw - 24) / 2, -(vh - 24) / 2, vw, vh, body))


def login_panel_pixel(x, y, w, h, colour):
    """The login dialog's background at any scale: a blue gradient panel on
    the left (279 of 574 units), the dark form panel on the right, rounded
    corners of 8 units."""
    unit = w / 574.0
    radius = 8 * unit
    cx = min(max(x + 0.5, radius), w - radius)
    cy = min(max(y + 0.5, radius), h - radius)
    dist = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
    alpha = max(0.0, min(1.0, radius - dist + 0.5))
    if x < 279 * unit:
        t = (x / (279 * unit) + y / h) / 2
        r, g, b = colour
        px = (int(r * (1 - 0.5 * t)), int(g * (1 - 0.5 * t)), int(b * (1 - 0.45 * t)))
    else:
        px = (33, 35, 38)
    return px + (int(255 * alpha),)


def png(shape, colour, w, h):
    r, g, b = (int(colour[k:k + 2], 16) for k in (1, 3, 5))
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            if shape == "loginpanel":
                px = login_panel_pixel(x, y, w, h, (r, g, b))
            elif shape == "gradient":
                t = y / max(1, h - 1)
                px = (int(r * (1 - 0.6 * t)), int(g * (1 - 0.6 * t)), int(b * (1 - 0.6 * t)), 255)
            else:
                inside = 1 <= x < w - 1 and 1 <= y < h - 1
                px = (r, g, b, 255) if inside else (0, 0, 0, 0)
            row += bytes(px)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def entries(manifest):
    for n, raw in enumerate(Path(manifest).read_text(encoding="utf-8").splitlines(), 1):
        raw = raw.split("#", 1)[0] if raw.lstrip().startswith("#") else raw
        parts = raw.split()
        if not parts:
            continue
        if len(parts) != 4:
            sys.exit("%s:%d: expected 'path WxH shape colours'" % (manifest, n))
        path, size, shape, colours = parts
        if shape not in SHAPES:
            sys.exit("%s:%d: unknown shape %s" % (manifest, n, shape))
        w, h = (int(v) for v in size.split("x"))
        for p, c, k in expand(path, colours.split(",")):
            yield p, w, h, shape, c, k


def write_qrc(res, paths):
    """Lists the pictures in res/image.qrc under the prefixes the code uses:
    ":/res/res/image/..." and ":/dark/images/...". The file is generated."""
    groups = {"/res/res": [], "/dark": []}
    for p in sorted(set(paths)):
        if p.startswith("dark/"):
            groups["/dark"].append(('images/' + p[len("dark/images/"):], p))
        else:
            groups["/res/res"].append((p, p))
    out = ['<!-- Generated by tools/gen_icons.py from tools/icons.txt. -->', '<RCC>']
    for prefix, files in groups.items():
        out.append('    <qresource prefix="%s">' % prefix)
        for alias, p in files:
            out.append('        <file alias="%s">%s</file>' % (alias, p))
        out.append('    </qresource>')
    out.append('</RCC>')
    (res / "image.qrc").write_text("\n".join(out) + "\n", encoding="utf-8")


def main():
    manifest = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_MANIFEST
    res = Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_RES
    count = 0
    written = []
    for path, w, h, shape, colour, index in entries(manifest):
        target = res / path
        target.parent.mkdir(parents=True, exist_ok=True)
        if path.endswith(".png"):
            target.write_bytes(png(shape, colour, w, h))
        else:
            target.write_text(svg(shape, colour, index, w, h), encoding="utf-8")
        count += 1
        written.append(path)
    write_qrc(res, written)
    print("%d pictures written below %s" % (count, res))


if __name__ == "__main__":
    main()
