#!/usr/bin/env python3
"""Builds res/pinyin/pinyin.txt, the table of Mandarin readings used by the
name order, from the Unihan readings that Debian's unicode-data package ships.

Line format: "U+4E00: yī,yí,yì  # 一". The first reading decides where a
character sorts, so the most common reading (kMandarin) comes first, followed
by the other readings of the dictionaries, without duplicates.

Usage: tools/gen_pinyin.py [Unihan_Readings.txt(.bz2)] [output]
"""
import bz2
import re
import sys
from pathlib import Path

DEFAULT_SOURCE = "/usr/share/unicode/Unihan_Readings.txt.bz2"
DEFAULT_OUTPUT = Path(__file__).resolve().parent.parent / "res" / "pinyin" / "pinyin.txt"

# Fields in order of preference.
FIELDS = ("kMandarin", "kHanyuPinlu", "kHanyuPinyin", "kXHC1983", "kTGHZ2013")


def readings_of(field, value):
    """Splits one Unihan value into plain readings."""
    out = []
    for item in value.split():
        if field == "kHanyuPinlu":
            item = re.sub(r"\(\d+\)$", "", item)  # "yī(32747)"
        if ":" in item:  # "10001.010:yī" or "1351.020:yī,yí"
            item = item.split(":", 1)[1]
        out.extend(r for r in item.split(",") if r)
    return out


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SOURCE
    output = Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_OUTPUT
    opener = bz2.open if source.endswith(".bz2") else open
    per_char = {}
    with opener(source, "rt", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3 or parts[1] not in FIELDS:
                continue
            code = int(parts[0][2:], 16)
            per_char.setdefault(code, {})[parts[1]] = readings_of(parts[1], parts[2])

    lines = []
    for code in sorted(per_char):
        seen = []
        for field in FIELDS:
            for r in per_char[code].get(field, []):
                if r not in seen:
                    seen.append(r)
        if seen:
            lines.append("U+%04X: %s  # %s\n" % (code, ",".join(seen), chr(code)))

    output.parent.mkdir(parents=True, exist_ok=True)
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.writelines(lines)
    print("%s: %d characters" % (output, len(lines)))


if __name__ == "__main__":
    main()
