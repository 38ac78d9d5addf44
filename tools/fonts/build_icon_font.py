#!/usr/bin/python3
"""Writes assets/fonts/VarunoIcons.ttf: the icons the interface draws (tools/fonts/icons.tsv),
taken from Debian's Material Icons font (fonts-material-design-icons-iconfont, Apache-2.0)
and moved to our own code points under the family "Varuno Icons".

Shipping only these glyphs, under a name no other font has, means the program draws the same
icons on any system and a missing icon can never be filled in by another font.

Usage: build_icon_font.py [--check]   (--check fails when the committed font is stale)
"""
import io
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SOURCE = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
TABLE = os.path.join(HERE, "icons.tsv")
OUT = os.path.join(REPO, "assets", "fonts", "VarunoIcons.ttf")
FAMILY = "Varuno Icons"
MENKSOFT = range(0xE234, 0xE34F + 1)
# A fixed date keeps the output the same from run to run (seconds since 1904, 2026-01-01).
TIMESTAMP = 3850300800


def read_table():
    rows = []
    for line in open(TABLE, encoding="utf-8"):
        if not line.strip() or line.startswith("#"):
            continue
        ours, source, name = line.rstrip("\n").split("\t")
        rows.append((int(ours, 16), int(source, 16), name))
    ours = [r[0] for r in rows]
    if len(set(ours)) != len(ours):
        sys.exit("icons.tsv: a code point of ours is used twice")
    if any(cp in MENKSOFT for cp in ours):
        sys.exit("icons.tsv: a code point of ours lies in the Menksoft block")
    return rows


def build():
    rows = read_table()
    font = TTFont(SOURCE, recalcTimestamp=False)
    cmap = font.getBestCmap()
    missing = [f"{s:04X}" for _, s, _ in rows if s not in cmap]
    if missing:
        sys.exit("the Material Icons font has no glyph at " + ", ".join(missing))

    options = subset.Options()
    options.layout_features = []      # no ligatures: text in this family stays text
    options.name_IDs = []
    options.notdef_outline = True
    options.recalc_timestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted({s for _, s, _ in rows}))
    subsetter.subset(font)

    glyph_of = {s: cmap[s] for _, s, _ in rows}
    mapping = {ours: glyph_of[s] for ours, s, _ in rows}
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap = dict(mapping)
    font["cmap"].tables = [t for t in font["cmap"].tables if t.isUnicode() and t.format == 4]
    os2 = font["OS/2"]
    os2.usFirstCharIndex, os2.usLastCharIndex = min(mapping), max(mapping)

    name = font["name"]
    name.names = []
    for name_id, text in ((0, "Icons from Material Icons, Copyright 2014-2020 Material Design Authors, Apache License 2.0"),
                          (1, FAMILY), (2, "Regular"), (3, FAMILY + " Regular"),
                          (4, FAMILY + " Regular"), (5, "Version 1.0"), (6, "VarunoIcons-Regular"),
                          (13, "Licensed under the Apache License, Version 2.0"),
                          (14, "http://www.apache.org/licenses/LICENSE-2.0")):
        name.setName(text, name_id, 3, 1, 0x409)
    font["head"].created = font["head"].modified = TIMESTAMP
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main():
    data = build()
    if "--check" in sys.argv:
        if not os.path.exists(OUT) or open(OUT, "rb").read() != data:
            sys.exit(f"{OUT} is stale: run tools/fonts/build_icon_font.py")
        print("icon font current")
        return
    with open(OUT, "wb") as f:
        f.write(data)
    print(f"wrote {OUT} ({len(data)} bytes)")


if __name__ == "__main__":
    main()
