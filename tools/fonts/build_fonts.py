#!/usr/bin/python3
"""Builds OnonSans.ttf and MenkQagan.ttf (and OFL.txt) from Debian's Noto Sans Mongolian.

Every Menksoft code point U+E234..U+E34F gets its own glyph: a one-component composite of
the Noto glyph that Noto draws for the code point's Unicode equivalent in its joining
position. Where Noto joins two letters into one glyph, a ligature rule does the same for
the code point pair. Everything Noto already had keeps its glyph ids and its lookups, so
ordinary Unicode text shapes exactly as with Noto.

Usage: build_fonts.py [--out DIR] [--list]
Needs python3-fonttools, hb-shape (libharfbuzz-bin) and fonts-noto-core.
"""
import argparse
import io
import json
import os
import subprocess
import sys

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables import otTables
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent

import menksoft as mk

NOTO_DIR = "/usr/share/fonts/truetype/noto"
NOTO = os.path.join(NOTO_DIR, "NotoSansMongolian-Regular.ttf")
NOTO_LATIN = os.path.join(NOTO_DIR, "NotoSans-Regular.ttf")
NOTO_PHAGSPA = os.path.join(NOTO_DIR, "NotoSansPhagsPa-Regular.ttf")
DEBIAN_COPYRIGHT = "/usr/share/doc/fonts-noto-core/copyright"
REPO = os.path.normpath(os.path.join(mk.HERE, "..", ".."))
DEFAULT_OUT = os.path.join(REPO, "assets", "fonts")
FAMILIES = ["OnonSans", "MenkQagan"]

Z, MVS, FVS1, FVS3, NNBSP = mk.ZWJ, mk.MVS, mk.FVS1, 0x180D, mk.NNBSP

# Rows whose glyph Noto only draws in a particular neighbourhood, or where the code names
# an outline that Noto's own contextual choice would not give: (text, index of the letter).
CONTEXTS = {
    # consonant + vowel separator + a/e: the consonant's pre-separator shape, the vowel's
    # separated final
    0xE2B6: ([Z, 0x1828, MVS, 0x1820], 1),
    0xE2E9: ([Z, 0x182D, MVS, 0x1820], 1),
    0xE31C: ([Z, 0x1835, MVS, 0x1820], 1),
    0xE32B: ([Z, 0x1838, MVS, 0x1820], 1),
    0xE26A: ([Z, 0x1828, MVS, 0x1820], 3),
    0xE274: ([Z, 0x1828, MVS, 0x1821], 3),
    # i after a vowel
    0xE281: ([Z, 0x1820, 0x1822, Z], 2),
    # oe/ue of the first syllable keep their tooth
    0xE29C: ([0x182E, 0x1825, Z], 1),
    0xE29D: ([0x182E, 0x1825, Z], 1),
    0xE2A9: ([0x182E, 0x1826, Z], 1),
    0xE2AA: ([0x182E, 0x1826, Z], 1),
    # undotted n before a consonant
    0xE2B8: ([Z, 0x1828, 0x1830, Z], 1),
    0xE2BA: ([Z, 0x1828, 0x1830, Z], 1),
    0xE2C0: ([Z, 0x1828, 0x1830, Z], 1),
    # masculine g before a consonant
    0xE2EE: ([0x1820, 0x182D, 0x1830, Z], 1),
    # particle i after the suffix space
    0xE282: ([NNBSP, 0x1822], 1),
    # suffix-initial a and i: single tooth, long tooth
    0xE267: ([0x1820, FVS1, Z], 0),
    0xE280: ([Z, 0x1822, Z], 1),
    # the input method offers the loop d and the o-like d as different spellings, so
    # they keep their outlines (Noto swaps the two by context)
    0xE313: ([Z, 0x1833, FVS1, Z], 1),
    0xE314: ([Z, 0x1833, Z], 1),
    # straight y (Noto's plain y is hooked)
    0xE321: ([0x1836, FVS1, Z], 0),
    # feminine g/q before a consonant: the rounded shape
    0xE2EB: ([Z, 0x182D, FVS3, Z], 1),
    0xE2EF: ([Z, 0x182D, FVS3, Z], 1),
    0xE2F0: ([Z, 0x182D, FVS3, Z], 1),
    0xE2DF: ([Z, 0x182C, FVS1, Z], 1),
}

# Isolate codes that the input method also puts at the start of a word: before a letter
# they take Noto's initial glyph, whose narrower advance joins the next letter.
WORD_START_ISOLATES = {
    0xE2B3: [0x1828], 0xE2D2: [0x182C], 0xE2E4: [0x182D], 0xE2F2: [0x182E],
    0xE2F8: [0x182F], 0xE2FE: [0x1830], 0xE304: [0x1831], 0xE309: [0x1832],
    0xE310: [0x1833, FVS1], 0xE318: [0x1835], 0xE322: [0x1837],
}
# After a letter the straight y is the straight medial.
AFTER_LETTER = {0xE321: ([Z, 0x1836, FVS1, Z], 1)}

# Punctuation Noto Sans Mongolian lacks: outlines from sibling Noto fonts (same licence).
BORROWED = {
    0xE243: (NOTO_LATIN, 0x00B7), 0xE252: (NOTO_LATIN, 0x003B),
    0xE255: (NOTO_PHAGSPA, 0x3008), 0xE256: (NOTO_PHAGSPA, 0x3009),
    0xE257: (NOTO_PHAGSPA, 0x3014), 0xE258: (NOTO_PHAGSPA, 0x3015),
    0xE25D: (NOTO_LATIN, 0x002C), 0xE25E: (NOTO_LATIN, 0x00D7),
    0xE25F: (NOTO_LATIN, 0x203B),
}

ARGS_ARE_XY_VALUES, ROUND_XY_TO_GRID, USE_MY_METRICS = 0x0002, 0x0004, 0x0200


def glyph_name(cp, suffix=""):
    return "uni%04X%s" % (cp, suffix)


class Shaper:
    """Batches texts through one hb-shape run; each line is shaped on its own."""

    def __init__(self, font):
        self.font = font

    def run(self, texts, script="Mong"):
        if not texts:
            return []
        data = "\n".join("".join(chr(c) for c in t) for t in texts) + "\n"
        out = subprocess.run(
            ["hb-shape", self.font, "--script=" + script, "--output-format=json",
             "--no-glyph-names"],
            input=data, capture_output=True, text=True, check=True).stdout
        res = [json.loads(line) for line in out.splitlines()]
        if len(res) != len(texts):
            raise RuntimeError("hb-shape returned %d results for %d texts" % (len(res), len(texts)))
        return res


def visible(glyphs, ignorable_gids):
    return [g for g in glyphs if not (g["g"] in ignorable_gids and g["ax"] == 0)]


def default_context(row):
    seq = list(row.seq)
    if row.form in ("isol", "punct"):
        return seq, 0
    if row.form == "init":
        return seq + [Z], 0
    if row.form == "medi":
        return [Z] + seq + [Z], 1
    return [Z] + seq, 1


def pick(glyphs, start, end, ignorable):
    """Visible glyphs whose cluster lies in [start, end)."""
    return [g for g in visible(glyphs, ignorable) if start <= g["cl"] < end]


def resolve_rows(rows, noto, shaper):
    """code point -> list of (noto glyph name, x offset, y offset) drawing it, plus the
    contextual alternates {(cp, tag): [...]}; codes Noto cannot draw are left out."""
    order = noto.getGlyphOrder()
    cmap = noto.getBestCmap()
    ignorable = {noto.getGlyphID(cmap[c]) for c in (0x200C, Z, FVS1, 0x180C, FVS3, MVS)}
    ignorable.add(noto.getGlyphID("space"))
    jobs = []
    for cp, row in sorted(rows.items()):
        text, idx = CONTEXTS.get(cp) or default_context(row)
        jobs.append((cp, "", text, idx))
    for cp, seq in WORD_START_ISOLATES.items():
        jobs.append((cp, ".init", seq + [Z], 0))
    for cp, (text, idx) in AFTER_LETTER.items():
        jobs.append((cp, ".med", text, idx))
    results = shaper.run([j[2] for j in jobs])
    mapping, problems = {}, []
    for (cp, tag, text, idx), glyphs in zip(jobs, results):
        # the selectors after the letter belong to its cluster
        end = idx + 1
        while end < len(text) and text[end] in (FVS1, 0x180C, FVS3, MVS):
            end += 1
        found = pick(glyphs, idx, end, ignorable)
        if any(g["g"] == 0 for g in found) or not found:
            if not tag and cp in BORROWED:
                continue
            problems.append("%04X%s: Noto has no glyph (%s)" % (cp, tag, glyphs))
            continue
        parts, x = [], 0
        for g in found:
            parts.append((order[g["g"]], x + g["dx"], g["dy"]))
            x += g["ax"]
        mapping[(cp, tag)] = parts
    return mapping, problems


def find_ligatures(rows, mapping, noto, shaper):
    """Code point pairs that Noto draws as one glyph: {(a, b): noto glyph name}."""
    order = noto.getGlyphOrder()
    cmap = noto.getBestCmap()
    ignorable = {noto.getGlyphID(cmap[c]) for c in (0x200C, Z, FVS1, 0x180C, FVS3, MVS)}
    ignorable.add(noto.getGlyphID("space"))
    firsts = [r for r in rows.values() if r.form in ("init", "medi") and (r.cp, "") in mapping]
    seconds = [r for r in rows.values() if r.form in ("medi", "fina") and (r.cp, "") in mapping]
    jobs = []
    for a in firsts:
        for b in seconds:
            pre = [Z] if a.form == "medi" else []
            post = [Z] if b.form == "medi" else []
            a0 = len(pre)
            b0 = a0 + len(a.seq)
            jobs.append((a.cp, b.cp, a0, b0, b0 + len(b.seq), pre + list(a.seq) + list(b.seq) + post))
    results = shaper.run([j[5] for j in jobs])
    ligs = {}
    for (acp, bcp, a0, b0, b1, _), glyphs in zip(jobs, results):
        if pick(glyphs, b0, b1, ignorable):
            continue
        first = pick(glyphs, a0, b0, ignorable)
        if len(first) == 1 and first[0]["g"] != 0:
            ligs[(acp, bcp)] = order[first[0]["g"]]
    return ligs


def composite(parts):
    g = Glyph()
    g.numberOfContours = -1
    g.components = []
    for name, x, y in parts:
        c = GlyphComponent()
        c.glyphName = name
        c.x, c.y = x, y
        c.flags = ARGS_ARE_XY_VALUES | ROUND_XY_TO_GRID
        if len(parts) == 1:
            c.flags |= USE_MY_METRICS
        g.components.append(c)
    return g


def borrowed_glyph(path, cp, upem, cache={}):
    src = cache.get(path)
    if src is None:
        src = cache[path] = TTFont(path)
    name = src.getBestCmap()[cp]
    gs = src.getGlyphSet()
    rec = DecomposingRecordingPen(gs)
    gs[name].draw(rec)
    pen = TTGlyphPen(None)
    scale = upem / src["head"].unitsPerEm
    rec.replay(TransformPen(pen, (scale, 0, 0, scale, 0, 0)))
    return pen.glyph(), round(src["hmtx"][name][0] * scale)


def feature_text(rows, mapping, ligs, lig_names):
    letters = sorted(glyph_name(cp, tag) for (cp, tag) in mapping if cp >= mk.FIRST_LETTER)
    isol = sorted(cp for cp in WORD_START_ISOLATES if (cp, ".init") in mapping)
    lines = ["@PUALETTER = [%s];" % " ".join(letters), "lookup puaContext {"]
    lines.append("  sub [%s]' @PUALETTER by [%s];" % (
        " ".join(glyph_name(c) for c in isol), " ".join(glyph_name(c, ".init") for c in isol)))
    for cp in sorted(AFTER_LETTER):
        lines.append("  sub @PUALETTER %s' by %s;" % (glyph_name(cp), glyph_name(cp, ".med")))
    lines.append("} puaContext;")
    lines.append("lookup puaLigatures {")
    for (a, b), noto_name in sorted(ligs.items()):
        lines.append("  sub %s %s by %s;" % (glyph_name(a), glyph_name(b), lig_names[noto_name]))
    lines.append("} puaLigatures;")
    lines.append("feature rlig { lookup puaContext; lookup puaLigatures; } rlig;")
    return "\n".join(lines) + "\n"


def shift_nested(subtable, offset):
    """Chaining rules refer to other lookups by index; move them with the graft."""
    for rec in getattr(subtable, "SubstLookupRecord", None) or []:
        rec.LookupListIndex += offset
    for attr, rule_attr in (("ChainSubRuleSet", "ChainSubRule"),
                            ("ChainSubClassSet", "ChainSubClassRule")):
        for rule_set in getattr(subtable, attr, None) or []:
            for rule in getattr(rule_set, rule_attr, None) or [] if rule_set else []:
                shift_nested(rule, offset)


def graft_gsub(font, fea):
    """Compiles the feature code against a scratch copy (feaLib replaces the whole GSUB)
    and appends its lookups to the font's own GSUB."""
    buf = io.BytesIO()
    font.save(buf)
    buf.seek(0)
    scratch = TTFont(buf)
    for tag in ("GSUB", "GPOS", "GDEF"):
        if tag in scratch:
            del scratch[tag]
    addOpenTypeFeaturesFromString(scratch, fea, tables=["GSUB"])
    new = scratch["GSUB"].table
    gsub = font["GSUB"].table
    offset = len(gsub.LookupList.Lookup)
    for lookup in new.LookupList.Lookup:
        for st in lookup.SubTable:
            shift_nested(st, offset)
        gsub.LookupList.Lookup.append(lookup)
    gsub.LookupList.LookupCount = len(gsub.LookupList.Lookup)
    ours = sorted({i + offset for fr in new.FeatureList.FeatureRecord if fr.FeatureTag == "rlig"
                   for i in fr.Feature.LookupListIndex})

    # Mixed with Unicode Mongolian the code points are shaped as Mongolian: extend its
    # existing rlig (HarfBuzz only honours the first record of a tag in a language system).
    records = gsub.FeatureList.FeatureRecord
    mong = [sr for sr in gsub.ScriptList.ScriptRecord if sr.ScriptTag == "mong"][0]
    mong_idx = [i for i in mong.Script.DefaultLangSys.FeatureIndex if records[i].FeatureTag == "rlig"]
    for i in mong_idx:
        records[i].Feature.LookupListIndex += ours
        records[i].Feature.LookupCount = len(records[i].Feature.LookupListIndex)

    # On their own they are script Common (and Latin beside Latin): a separate rlig for
    # those scripts, which Noto does not list at all.
    rec = otTables.FeatureRecord()
    rec.FeatureTag = "rlig"
    rec.Feature = otTables.Feature()
    rec.Feature.FeatureParams = None
    rec.Feature.LookupListIndex = list(ours)
    rec.Feature.LookupCount = len(ours)
    pos = max(i for i, r in enumerate(records) if r.FeatureTag <= "rlig") + 1
    records.insert(pos, rec)
    gsub.FeatureList.FeatureCount = len(records)
    for sr in gsub.ScriptList.ScriptRecord:
        langs = [sr.Script.DefaultLangSys] + [l.LangSys for l in sr.Script.LangSysRecord]
        for ls in langs:
            if ls is None:
                continue
            ls.FeatureIndex = [i + 1 if i >= pos else i for i in ls.FeatureIndex]
            if ls.ReqFeatureIndex != 0xFFFF and ls.ReqFeatureIndex >= pos:
                ls.ReqFeatureIndex += 1
    for tag in ("DFLT", "latn"):
        if any(sr.ScriptTag == tag for sr in gsub.ScriptList.ScriptRecord):
            raise RuntimeError("base font already lists script %s" % tag)
        sr = otTables.ScriptRecord()
        sr.ScriptTag = tag
        sr.Script = otTables.Script()
        sr.Script.LangSysRecord = []
        sr.Script.LangSysCount = 0
        ls = sr.Script.DefaultLangSys = otTables.LangSys()
        ls.LookupOrder = None
        ls.ReqFeatureIndex = 0xFFFF
        ls.FeatureIndex = [pos]
        ls.FeatureCount = 1
        gsub.ScriptList.ScriptRecord.append(sr)
    gsub.ScriptList.ScriptRecord.sort(key=lambda s: s.ScriptTag)
    gsub.ScriptList.ScriptCount = len(gsub.ScriptList.ScriptRecord)
    return len(new.LookupList.Lookup)


def set_names(font, family):
    name = font["name"]
    version = "Version %.3f" % font["head"].fontRevision
    ps = family + "-Regular"
    for rec in list(name.names):
        if rec.nameID in (16, 17, 18, 21, 22, 25):
            name.removeNames(nameID=rec.nameID)
    plats = {(r.platformID, r.platEncID, r.langID) for r in name.names}
    values = {
        1: family, 2: "Regular", 3: "%s;%s" % (version.split()[1], ps), 4: family,
        5: version, 6: ps,
        10: "Noto Sans Mongolian with glyphs at the Menksoft code points U+E234-U+E34F.",
    }
    for (p, e, l) in plats:
        for nid, val in values.items():
            name.setName(val, nid, p, e, l)


def build(out_dir, list_only=False):
    rows = mk.load_glyphs()
    noto = TTFont(NOTO, recalcTimestamp=False)
    for tag in noto.keys():
        noto[tag]  # decompile everything before the glyph order grows
    shaper = Shaper(NOTO)
    mapping, problems = resolve_rows(rows, noto, shaper)
    if problems:
        raise SystemExit("\n".join(problems))
    ligs = find_ligatures(rows, mapping, noto, shaper)
    if list_only:
        for (cp, tag), parts in sorted(mapping.items()):
            print("%04X%-5s %s" % (cp, tag, " ".join(p[0] for p in parts)))
        for (a, b), g in sorted(ligs.items()):
            print("lig %04X %04X %s" % (a, b, g))
        print("%d glyph rows, %d ligature pairs onto %d glyphs" % (
            len(mapping), len(ligs), len(set(ligs.values()))), file=sys.stderr)
        return

    glyf, hmtx, vmtx = noto["glyf"], noto["hmtx"], noto["vmtx"]
    order = list(noto.getGlyphOrder())
    upem = noto["head"].unitsPerEm
    ascent = noto["hhea"].ascent
    new = []  # (name, glyph, advance, vertical metrics)

    def add(name, g, adv, vtsb_src=None):
        new.append((name, g, adv, vtsb_src))

    for cp in range(mk.FIRST, mk.LAST + 1):
        if (cp, "") in mapping:
            parts = mapping[(cp, "")]
            adv = sum(hmtx[p[0]][0] for p in parts) if len(parts) > 1 else hmtx[parts[0][0]][0]
            add(glyph_name(cp), composite(parts), adv, parts[0][0])
        else:
            path, src_cp = BORROWED[cp]
            g, adv = borrowed_glyph(path, src_cp, upem)
            add(glyph_name(cp), g, adv)
    for (cp, tag), parts in sorted(mapping.items()):
        if tag:
            add(glyph_name(cp, tag), composite(parts), hmtx[parts[0][0]][0], parts[0][0])
    lig_names = {}
    for noto_name in sorted(set(ligs.values())):
        lig_names[noto_name] = noto_name + ".pua"
        add(lig_names[noto_name], composite([(noto_name, 0, 0)]), hmtx[noto_name][0], noto_name)

    order += [n for n, *_ in new]
    noto.setGlyphOrder(order)
    glyf.setGlyphOrder(order)
    for name, g, adv, src in new:
        glyf[name] = g
        g.recalcBounds(glyf)
        hmtx.metrics[name] = (adv, getattr(g, "xMin", 0))
        if src is not None:
            vmtx.metrics[name] = vmtx.metrics[src]
        else:
            vmtx.metrics[name] = (0, ascent - getattr(g, "yMax", 0))
    for table in noto["cmap"].tables:
        if table.isUnicode():
            for cp in range(mk.FIRST, mk.LAST + 1):
                table.cmap[cp] = glyph_name(cp)
    gdef = noto["GDEF"].table
    for name, *_ in new:
        gdef.GlyphClassDef.classDefs[name] = 1
    graft_gsub(noto, feature_text(rows, mapping, ligs, lig_names))
    os2 = noto["OS/2"]
    os2.setUnicodeRanges(os2.getUnicodeRanges() | {60})
    if "DSIG" in noto:
        del noto["DSIG"]

    os.makedirs(out_dir, exist_ok=True)
    for family in FAMILIES:
        set_names(noto, family)
        noto.save(os.path.join(out_dir, family + ".ttf"))
    write_ofl(os.path.join(out_dir, "OFL.txt"), noto)
    print("%d code points (%d from other Noto fonts), %d contextual alternates, "
          "%d ligature pairs onto %d glyphs" % (
              mk.LAST - mk.FIRST + 1, len(BORROWED), sum(1 for k in mapping if k[1]),
              len(ligs), len(lig_names)))


def write_ofl(path, font):
    """The OFL 1.1 text as Debian ships it in the copyright file, unwrapped from its
    stanza, after the copyright line of the base font."""
    with open(DEBIAN_COPYRIGHT, encoding="utf-8") as fh:
        lines = fh.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line == "License: OFL-1.1"
                 and i + 1 < len(lines) and lines[i + 1].startswith(" ")) + 1
    body = []
    for line in lines[start:]:
        if not line.startswith(" "):
            break
        body.append("" if line.strip() == "." else line.strip())
    notices = []
    for f in [font] + [TTFont(p, lazy=True) for p in sorted({p for p, _ in BORROWED.values()})]:
        n = f["name"].getDebugName(0)
        if n not in notices:
            notices.append(n)
    head = notices + [
        "OnonSans and MenkQagan are Modified Versions of Noto Sans Mongolian, Noto Sans",
        "and Noto Sans Phags-Pa (Debian fonts-noto-core).",
        "",
        "This Font Software is licensed under the SIL Open Font License, Version 1.1.",
        "",
    ]
    with open(path, "w", encoding="utf-8") as fh:
        fh.write("\n".join(head + body).rstrip("\n") + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--list", action="store_true", help="print the glyph choices and stop")
    args = ap.parse_args()
    build(args.out, args.list)


if __name__ == "__main__":
    main()
