#!/usr/bin/python3
"""Writes the two small fonts built into the program beside the Mongolian ones:
- assets/fonts/VarunoIcons.ttf: the icons the interface draws (tools/fonts/icons.tsv), taken
  from Debian's Material Icons font (fonts-material-design-icons-iconfont, Apache-2.0) and moved
  to our own code points under the family "Varuno Icons";
- assets/fonts/VarunoSans.ttf: printable ASCII and the ellipsis from Debian's Noto Sans
  (fonts-noto-core, OFL) under the family "Varuno Sans", for times, the title and the Latin
  letters and digits inside Mongolian names.

Shipping these glyphs under names no other font has means the program draws the same on any
system, whatever fonts it has.

Usage: build_bundled_fonts.py [--check]   (--check fails when a committed font is stale)
"""
import io
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SOURCE = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
LATIN_SOURCE = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"
TABLE = os.path.join(HERE, "icons.tsv")
OUT = os.path.join(REPO, "assets", "fonts", "VarunoIcons.ttf")
LATIN_OUT = os.path.join(REPO, "assets", "fonts", "VarunoSans.ttf")
FAMILY = "Varuno Icons"
LATIN_FAMILY = "Varuno Sans"
LATIN = list(range(0x20, 0x7F)) + [0xA0, 0x2026]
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

    # No ligatures: text in this family stays text.
    keep_only(font, sorted({s for _, s, _ in rows}), layout_features=[])

    glyph_of = {s: cmap[s] for _, s, _ in rows}
    mapping = {ours: glyph_of[s] for ours, s, _ in rows}
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap = dict(mapping)
    font["cmap"].tables = [t for t in font["cmap"].tables if t.isUnicode() and t.format == 4]
    os2 = font["OS/2"]
    os2.usFirstCharIndex, os2.usLastCharIndex = min(mapping), max(mapping)

    return save(font, FAMILY, "VarunoIcons-Regular",
                "Icons from Material Icons, Copyright 2014-2020 Material Design Authors",
                "Licensed under the Apache License, Version 2.0",
                "http://www.apache.org/licenses/LICENSE-2.0")


def build_latin():
    font = TTFont(LATIN_SOURCE, recalcTimestamp=False)
    keep_only(font, LATIN)
    return save(font, LATIN_FAMILY, "VarunoSans-Regular",
                "Glyphs of Noto Sans, Copyright 2015 Google LLC",
                "Licensed under the SIL Open Font License, Version 1.1",
                "https://openfontlicense.org")


def keep_only(font, unicodes, **settings):
    options = subset.Options(name_IDs=[], notdef_outline=True, recalc_timestamp=False, **settings)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)


def save(font, family, postscript, copyright, licence, licence_url):
    name = font["name"]
    name.names = []
    for name_id, text in ((0, copyright), (1, family), (2, "Regular"), (3, family + " Regular"),
                          (4, family + " Regular"), (5, "Version 1.0"), (6, postscript),
                          (13, licence), (14, licence_url)):
        name.setName(text, name_id, 3, 1, 0x409)
    font["head"].created = font["head"].modified = TIMESTAMP
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main():
    for path, data in ((OUT, build()), (LATIN_OUT, build_latin())):
        if "--check" in sys.argv:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                sys.exit(f"{path} is stale: run tools/fonts/build_bundled_fonts.py")
            print(f"{os.path.basename(path)} current")
            continue
        with open(path, "wb") as f:
            f.write(data)
        print(f"wrote {path} ({len(data)} bytes)")


if __name__ == "__main__":
    main()
