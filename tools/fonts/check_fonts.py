#!/usr/bin/python3
"""Checks the built OnonSans and MenkQagan fonts against Noto Sans Mongolian.

1. every code point U+E234..U+E34F draws a real glyph, and the family names are right;
2. every code point pair that Noto joins into one glyph (as Unicode) is one glyph, the
   same outline, in the built font, and no other pair is joined;
3. ordinary Unicode Mongolian (and the few Latin signs Noto has) shapes exactly as in Noto;
4. each interface text drawn with the built font looks like its Unicode conversion drawn
   with Noto, word by word;
5. with --rebuild: building again gives the same bytes (needs the same fontTools and
   Noto as the committed build).

Usage: check_fonts.py [--fonts DIR] [--rebuild] [--verbose]   exit 0 only if all pass.
Needs python3-fonttools, hb-shape and hb-view (libharfbuzz-bin) and fonts-noto-core.
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

from fontTools.ttLib import TTFont

import menksoft as mk

NOTO = "/usr/share/fonts/truetype/noto/NotoSansMongolian-Regular.ttf"
DEFAULT_FONTS = os.path.normpath(os.path.join(mk.HERE, "..", "..", "assets", "fonts"))
FAMILIES = ["OnonSans", "MenkQagan"]
Z = mk.ZWJ
IGNORABLE = {0x200C, Z, 0x180B, 0x180C, 0x180D, mk.MVS}

# Qt shapes Menksoft text as Common on its own, as Latin beside Latin letters and as
# Mongolian beside Unicode Mongolian; the rules must fire in all three.
PUA_SCRIPTS = ["Zyyy", "Latn", "Mong"]

# Pairs that must join whatever Noto's rules say: bowed consonants with a vowel.
MUST_JOIN = [
    (0xE2C5, 0xE26C), (0xE2C1, 0xE26B), (0xE2C2, 0xE292), (0xE2C5, 0xE27F),
    (0xE2C8, 0xE26B), (0xE2CB, 0xE277), (0xE32D, 0xE26B), (0xE330, 0xE26D),
    (0xE333, 0xE26B), (0xE336, 0xE292), (0xE2DA, 0xE27F), (0xE2EB, 0xE277),
]

# Codes whose outline the font takes from the code where Noto's context rules choose
# another one: the loop and the o-like medial d (Noto swaps them), the straight y, the
# rounded feminine g/q before a consonant. A word starting with a suffix-initial code
# departs too: Noto has no suffix forms of o, u, i and y after U+202F.
DEPARTING = {0xE313, 0xE314, 0xE321, 0xE2EB, 0xE2EF, 0xE2F0, 0xE2DF}

# Every other word must be pixel-identical to Noto's drawing of its Unicode conversion:
# the font draws the same outlines at the same advances, so any difference is a fault.
# Departing words are compared by similarity (1 - L1 ink difference / total ink, best
# horizontal offset). Measured at 48 px over the interface texts: 53 of 245 words depart
# (46 differ from Noto), similarity 0.553 (E2F1 E276 E313 E276 E2F0 ..., two departures)
# to 1.0, mean 0.88.
# Replacing one letter of a word by another letter's code of the same position measured
# 0.32-1.0 (median 0.76), so the floor below only catches gross faults in those words
# (an empty or .notdef glyph, a lost joint, a wrong word); single-glyph faults there are
# left to the code point and ligature checks.
WORD_MIN = 0.50
FONT_SIZE = 48


class Checker:
    def __init__(self, verbose):
        self.failures = []
        self.verbose = verbose

    def fail(self, msg):
        self.failures.append(msg)

    def say(self, msg):
        print(msg)


def shape(font, texts, script):
    if not texts:
        return []
    data = "\n".join(texts) + "\n"
    out = subprocess.run(
        ["hb-shape", font, "--script=" + script, "--output-format=json", "--no-glyph-names"],
        input=data, capture_output=True, text=True, check=True).stdout
    res = [json.loads(line) for line in out.splitlines()]
    assert len(res) == len(texts)
    return res


def glyph_names(font_path):
    return TTFont(font_path, lazy=True).getGlyphOrder()


def component_source(font, name):
    """The Noto glyph that a one-component composite of the built font draws."""
    g = font["glyf"][name]
    if g.isComposite() and len(g.components) == 1:
        return g.components[0].glyphName
    return name


def check_coverage(ck, fonts, rows):
    texts = [chr(cp) for cp in range(mk.FIRST, mk.LAST + 1)]
    for path in fonts:
        font = TTFont(path, lazy=True)
        family = font["name"].getDebugName(1)
        want = os.path.splitext(os.path.basename(path))[0]
        if family != want:
            ck.fail("%s: family name %r, expected %r" % (path, family, want))
        order = font.getGlyphOrder()
        res = shape(path, texts, "Zyyy")
        bad = [t for t, r in zip(texts, res) if len(r) != 1 or r[0]["g"] == 0]
        for t in bad:
            ck.fail("%s: U+%04X draws .notdef or several glyphs" % (want, ord(t)))
        # A letter code must draw one of Noto's glyphs of that letter (Noto names its
        # glyphs after the letter, e.g. u1820.med).
        for t, r in zip(texts, res):
            row = rows[ord(t)]
            if row.form == "punct" or t in bad:
                continue
            letter = [c for c in row.seq if 0x1820 <= c <= 0x1842][0]
            src = component_source(font, order[r[0]["g"]])
            if not src.startswith("u%04X" % letter):
                ck.fail("%s: U+%04X (%s %s) draws %s" % (want, ord(t), row.letter, row.form, src))
        ck.say("%s: %d of %d code points map to a glyph" % (want, len(texts) - len(bad), len(texts)))


def letter_pairs(rows):
    firsts = [r for r in rows.values() if r.form in ("init", "medi")]
    seconds = [r for r in rows.values() if r.form in ("medi", "fina")]
    return [(a, b) for a in firsts for b in seconds]


def noto_joined(pairs):
    """For each pair: the Noto glyph id that joins both letters, else None."""
    noto = TTFont(NOTO, lazy=True)
    cmap = noto.getBestCmap()
    ignorable = {noto.getGlyphID(cmap[c]) for c in IGNORABLE} | {noto.getGlyphID("space")}
    texts, spans = [], []
    for a, b in pairs:
        pre = [Z] if a.form == "medi" else []
        post = [Z] if b.form == "medi" else []
        a0 = len(pre)
        b0 = a0 + len(a.seq)
        spans.append((a0, b0, b0 + len(b.seq)))
        texts.append("".join(chr(c) for c in pre + list(a.seq) + list(b.seq) + post))
    out = []
    for (a0, b0, b1), res in zip(spans, shape(NOTO, texts, "Mong")):
        vis = [g for g in res if not (g["g"] in ignorable and g["ax"] == 0)]
        if any(b0 <= g["cl"] < b1 for g in vis):
            out.append(None)
            continue
        first = [g for g in vis if a0 <= g["cl"] < b0]
        out.append(first[0]["g"] if len(first) == 1 else None)
    return out, noto.getGlyphOrder()


def check_ligatures(ck, fonts, rows):
    pairs = letter_pairs(rows)
    joined, noto_order = noto_joined(pairs)
    expected = sum(1 for j in joined if j is not None)
    by_cp = {(a.cp, b.cp): j for (a, b), j in zip(pairs, joined)}
    for a, b in MUST_JOIN:
        if by_cp.get((a, b)) is None:
            ck.fail("U+%04X U+%04X: Noto does not join this pair (facts or Noto changed?)" % (a, b))
    texts = [chr(a.cp) + chr(b.cp) for a, b in pairs]
    for path in fonts:
        font = TTFont(path)
        order = font.getGlyphOrder()
        name = os.path.basename(path)
        for script in PUA_SCRIPTS:
            wrong = 0
            for (a, b), want, res in zip(pairs, joined, shape(path, texts, script)):
                if want is None:
                    ok = len(res) == 2
                else:
                    ok = len(res) == 1 and component_source(font, order[res[0]["g"]]) == noto_order[want]
                if not ok:
                    wrong += 1
                    if wrong <= 10:
                        ck.fail("%s (%s): U+%04X U+%04X gives %s, Noto joins it into %s" % (
                            name, script, a.cp, b.cp, [order[g["g"]] for g in res],
                            noto_order[want] if want is not None else "nothing"))
            if wrong > 10:
                ck.fail("%s (%s): %d more pairs wrong" % (name, script, wrong - 10))
            if ck.verbose or wrong:
                ck.say("%s (%s): %d pairs, %d joined, %d wrong" % (name, script, len(pairs), expected, wrong))
    ck.say("ligatures: %d of %d letter pairs join, in every font and script" % (expected, len(pairs))
           if not ck.failures else "ligatures: see failures")


def unicode_sample(rows, texts):
    """Unicode Mongolian that must shape exactly as in Noto."""
    letters = list(range(0x1820, 0x1843))
    fvs = ["", "\u180b", "\u180c", "\u180d"]
    out = []
    for c in letters:
        for v in fvs:
            s = chr(c) + v
            out += [s, s + chr(Z), chr(Z) + s + chr(Z), chr(Z) + s, "\u202f" + s]
    for a in letters:
        for b in letters:
            s = chr(a) + chr(b)
            out += [s, chr(Z) + s + chr(Z), chr(Z) + s, chr(0x1820) + s + "\u180e\u1820"]
    out += [mk.to_unicode(t, rows).replace("\n", " ") for _, t in texts]
    out += ["\u1828\u1820\u182d\u180e\u1820", "\u182e\u1823\u1829\u182d\u1823\u182f \u1801 \u1803",
            "\u1810\u1811\u1812 (\u1820) ! ?", "\u182c\u1823\u1832\u1820\u202f\u1836\u1822\u1828"]
    return out


def check_unicode_untouched(ck, fonts, rows, texts):
    sample = unicode_sample(rows, texts)
    ref = shape(NOTO, sample, "Mong")
    noto_order = glyph_names(NOTO)
    for path in fonts:
        order = glyph_names(path)
        got = shape(path, sample, "Mong")
        diff = 0
        for s, r, g in zip(sample, ref, got):
            a = [(noto_order[x["g"]], x["cl"], x["ax"], x["dx"], x["dy"]) for x in r]
            b = [(order[x["g"]], x["cl"], x["ax"], x["dx"], x["dy"]) for x in g]
            if a != b:
                diff += 1
                if diff <= 5:
                    ck.fail("%s: %s shapes differently from Noto" % (os.path.basename(path), mk.hexs(s)))
        ck.say("%s: %d Unicode Mongolian samples, %d shape differently from Noto" % (
            os.path.basename(path), len(sample), diff))


# --- pictures ---------------------------------------------------------------------

def read_png_gray(path):
    """8-bit grey or RGB(A) PNG, as rows of ink values (0 = paper)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG: " + path)
    pos, idat, hdr = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            hdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    w, h, depth, ctype, _, _, interlace = hdr
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[ctype]
    if depth != 8 or interlace:
        raise ValueError("unsupported PNG layout: " + path)
    raw = zlib.decompress(b"".join(idat))
    stride = w * channels
    prev = bytearray(stride)
    rows, i = [], 0
    for _ in range(h):
        ftype = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = prev[x]
            if ftype == 1:
                line[x] = (line[x] + left) & 255
            elif ftype == 2:
                line[x] = (line[x] + up) & 255
            elif ftype == 3:
                line[x] = (line[x] + ((left + up) >> 1)) & 255
            elif ftype == 4:
                ul = prev[x - channels] if x >= channels else 0
                p = left + up - ul
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - ul)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else ul)
                line[x] = (line[x] + pred) & 255
        prev = line
        if ctype in (0, 4):
            rows.append([255 - line[x] for x in range(0, stride, channels)])
        else:
            rows.append([255 - (line[x] + line[x + 1] + line[x + 2]) // 3
                         for x in range(0, stride, channels)])
    return rows


def render_lines(font, lines, script, tmp, tag):
    """One picture per line, all from one hb-view run."""
    txt = os.path.join(tmp, tag + ".txt")
    png = os.path.join(tmp, tag + ".png")
    with open(txt, "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines) + "\n")
    subprocess.run(["hb-view", font, "--font-size=%d" % FONT_SIZE, "--margin=0",
                    "--script=" + script, "--text-file=" + txt, "-o", png], check=True)
    img = read_png_gray(png)
    pitch = len(img) // len(lines)
    return [img[k * pitch:(k + 1) * pitch] for k in range(len(lines))]


def crop_columns(img):
    cols = [x for x in range(len(img[0])) if any(r[x] for r in img)] if img and img[0] else []
    if not cols:
        return [[] for _ in img]
    return [r[cols[0]:cols[-1] + 1] for r in img]


def compare(a, b, reach):
    """(L1 difference, total ink) of two same-height pictures cropped to their ink, at the
    horizontal offset within +-reach pixels that matches their column profiles best, so
    that one wider or narrower letter does not count against all letters after it."""
    a, b = crop_columns(a), crop_columns(b)
    wa, wb = (len(a[0]) if a else 0), (len(b[0]) if b else 0)
    pa = [sum(r[x] for r in a) for x in range(wa)]
    pb = [sum(r[x] for r in b) for x in range(wb)]

    def profile_cost(s):
        return sum(abs((pa[x] if 0 <= x < wa else 0) - (pb[x - s] if 0 <= x - s < wb else 0))
                   for x in range(min(0, s), max(wa, wb + s)))

    shift = min(range(-reach, reach + 1), key=lambda s: (profile_cost(s), abs(s)))
    diff = ink = 0
    for ra, rb in zip(a, b):
        for x in range(min(0, shift), max(wa, wb + shift)):
            va = ra[x] if 0 <= x < wa else 0
            vb = rb[x - shift] if 0 <= x - shift < wb else 0
            diff += abs(va - vb)
            ink += va + vb
    return diff, ink


def check_pictures(ck, fonts, rows, texts):
    words = []  # (text key, Menksoft word, Unicode word)
    for key, text in texts:
        for _, w in mk.split_words(text):
            words.append((key, w, mk.to_unicode(w, rows)))
    with tempfile.TemporaryDirectory() as tmp:
        ref = render_lines(NOTO, [u for _, _, u in words], "Mong", tmp, "noto")
        for path in fonts:
            name = os.path.basename(path)
            got = render_lines(path, [w for _, w, _ in words], "Zyyy", tmp, "built")
            per_text, word_sims, identical, departing = {}, [], 0, 0
            for (key, w, u), ga, ra in zip(words, got, ref):
                diff, ink = compare(ga, ra, FONT_SIZE // 2)
                sim = 1 - diff / ink if ink else 0.0
                identical += diff == 0
                word_sims.append(sim)
                acc = per_text.setdefault(key, [0, 0])
                acc[0] += diff
                acc[1] += ink
                departs = ord(w[0]) in mk.SUFFIX_INITIAL or any(ord(c) in DEPARTING for c in w)
                departing += departs
                if not departs and diff:
                    ck.fail("%s: %s word %s differs from Noto (similarity %.3f)" % (
                        name, key, mk.hexs(w), sim))
                elif sim < WORD_MIN:
                    ck.fail("%s: %s word %s similarity %.3f < %.2f" % (name, key, mk.hexs(w), sim, WORD_MIN))
                if ck.verbose:
                    ck.say("  %-26s %.3f %s" % (key, sim, mk.hexs(w)))
            text_sims = {k: 1 - d / i for k, (d, i) in per_text.items() if i}
            worst = min(text_sims, key=text_sims.get)
            ck.say("%s: %d words (%d departing, %d pixel-identical), similarity min %.3f mean %.3f; "
                   "%d texts (%d pixel-identical), ink-weighted similarity min %.3f (%s) mean %.3f" % (
                       name, len(words), departing, identical, min(word_sims),
                       sum(word_sims) / len(word_sims), len(text_sims),
                       sum(1 for d, _ in per_text.values() if d == 0), text_sims[worst], worst,
                       sum(text_sims.values()) / len(text_sims)))


def check_rebuild(ck, fonts_dir):
    import build_fonts
    with tempfile.TemporaryDirectory() as tmp:
        build_fonts.build(tmp)
        for name in sorted(os.listdir(tmp)):
            with open(os.path.join(tmp, name), "rb") as a, open(os.path.join(fonts_dir, name), "rb") as b:
                same = a.read() == b.read()
            if not same:
                ck.fail("%s: rebuilding gives different bytes" % name)
            ck.say("rebuild: %s %s" % (name, "identical" if same else "DIFFERS"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--fonts", default=DEFAULT_FONTS)
    ap.add_argument("--rebuild", action="store_true", help="also check the build is reproducible")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()
    fonts = [os.path.join(args.fonts, f + ".ttf") for f in FAMILIES]
    missing = [f for f in fonts + [NOTO] if not os.path.exists(f)]
    if missing:
        print("missing: " + ", ".join(missing))
        return 2
    rows = mk.load_glyphs()
    texts = mk.load_texts()
    ck = Checker(args.verbose)
    check_coverage(ck, fonts, rows)
    check_ligatures(ck, fonts, rows)
    check_unicode_untouched(ck, fonts, rows, texts)
    check_pictures(ck, fonts, rows, texts)
    if args.rebuild:
        check_rebuild(ck, args.fonts)
    for f in ck.failures:
        print("FAIL " + f)
    print("RESULT: %s" % ("%d failure(s)" % len(ck.failures) if ck.failures else "all checks passed"))
    return 1 if ck.failures else 0


if __name__ == "__main__":
    sys.exit(main())
