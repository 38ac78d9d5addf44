#!/usr/bin/python3
"""Writes assets/fonts/OnonSans.shapes.tsv: which Menksoft code point each glyph run of the
built font stands for, read back from the font itself.

Every Menksoft glyph of the font is a composite of the Noto glyphs drawn for its Unicode
form, and Noto's glyph ids are kept, so shaping Unicode text with the font gives glyph ids
that this table turns into code points. Rows:
  glyph<TAB>CODE<TAB>gid[ gid...]<TAB>letter   one code point (CODE hex; letter: the first
                                              letter of its Unicode form, hex)
  lig<TAB>CODE CODE<TAB>gid                    a Noto ligature drawing two code points
  same<TAB>gid<TAB>gid                          a glyph drawn exactly as another (Noto has
                                              separate glyphs for letters that look alike)
  before<TAB>CODE<TAB>letter<TAB>count          how often the code point is written before that
                                              letter (0000: at a word's end)
Glyph ids are those of the first glyph of each such set. Among code points drawn alike,
the one used most in the dictionary and the interface texts comes first; the "before"
counts pick between them by the letter that follows (stem variants before o/u, ...).

Usage: gen_shape_map.py [--check]   (--check fails when the committed table is stale)
"""
import os
import sqlite3
import sys
from collections import Counter

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.ttLib import TTFont

import menksoft as mk

REPO = os.path.normpath(os.path.join(mk.HERE, "..", ".."))
FONT = os.path.join(REPO, "assets", "fonts", "OnonSans.ttf")
OUT = os.path.join(REPO, "assets", "fonts", "OnonSans.shapes.tsv")
DICTIONARY = os.path.join(REPO, "assets", "ime.sqlite")


def usage(letters):
    """How often each code point is written in the dictionary and the interface texts, in
    all and before each letter (0: at the end of a word)."""
    counts, before = Counter(), Counter()

    def count(text):
        codes = [ord(c) for c in text]
        counts.update(codes)
        for i, code in enumerate(codes):
            nxt = codes[i + 1] if i + 1 < len(codes) else 0
            before[(code, letters.get(nxt, 0))] += 1

    db = sqlite3.connect("file:%s?mode=ro" % DICTIONARY, uri=True)
    for (table,) in db.execute("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"):
        for (word,) in db.execute('SELECT word FROM "%s"' % table.replace('"', '""')):
            count(word)
    db.close()
    for _, text in mk.load_texts():
        count(text)
    return counts, before


def outlines(font):
    """glyph name -> the first glyph name drawn exactly the same."""
    glyphs = font.getGlyphSet()
    first, same = {}, {}
    for name in font.getGlyphOrder():
        pen = DecomposingRecordingPen(glyphs)
        glyphs[name].draw(pen)
        key = (glyphs[name].width, repr(pen.value))
        same[name] = first.setdefault(key, name) if pen.value else name
    return same


def table():
    font = TTFont(FONT)
    order = font.getGlyphOrder()
    gid = {name: i for i, name in enumerate(order)}
    glyf = font["glyf"]
    same = outlines(font)
    letters = {}
    for r in mk.load_glyphs().values():
        named = [c for c in r.seq if 0x1820 <= c <= 0x1842]
        letters[r.cp] = named[0] if named else r.seq[0]
    used, before = usage(letters)
    plain, alternates = [], []
    for name in order:
        if not name.startswith("uniE") or name.endswith(".pua"):
            continue
        base, _, tag = name.partition(".")
        cp = int(base[3:], 16)
        if not mk.FIRST <= cp <= mk.LAST or not glyf[name].isComposite():
            continue
        parts = " ".join(str(gid[same[c.glyphName]]) for c in glyf[name].components)
        row = (-used[cp], "glyph\t%04X\t%s\t%04X" % (cp, parts, letters.get(cp, 0)))
        (alternates if tag else plain).append(row)
    plain = [r for _, r in sorted(plain, key=lambda r: r[0])]
    alternates = [r for _, r in sorted(alternates, key=lambda r: r[0])]
    ligatures = set()
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for sub in lookup.SubTable:
            sub = getattr(sub, "ExtSubTable", sub)
            for first, ligs in getattr(sub, "ligatures", {}).items():
                for lig in ligs:
                    names = [first] + list(lig.Component)
                    if not lig.LigGlyph.endswith(".pua") or len(names) != 2:
                        continue
                    codes = [int(n[3:7], 16) for n in names]
                    ligatures.add("lig\t%04X %04X\t%d" % (codes[0], codes[1], gid[same[lig.LigGlyph[:-4]]]))
    alike = ["same\t%d\t%d" % (gid[n], gid[f]) for n, f in same.items() if n != f and not n.startswith("uniE")]
    menksoft = set(letters)
    follow = ["before\t%04X\t%04X\t%d" % (code, nxt, n) for (code, nxt), n in sorted(before.items())
              if code in menksoft]
    return "\n".join(plain + alternates + sorted(ligatures) + alike + follow) + "\n"


def main():
    text = table()
    if "--check" in sys.argv:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                raise SystemExit("%s is stale: run tools/fonts/gen_shape_map.py" % OUT)
        return
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("%d rows" % text.count("\n"))


main()
