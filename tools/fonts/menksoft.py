"""Menksoft presentation code points: the glyph table, the interface texts and the
conversion to standard Unicode Mongolian shared by the font build, the font check and
the generator of the C++ table. Standard library only."""
import os
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
GLYPHS_TSV = os.path.join(HERE, "menksoft_glyphs.tsv")
TEXTS_TSV = os.path.join(HERE, "interface_texts.tsv")

FIRST, LAST = 0xE234, 0xE34F
FIRST_LETTER = 0xE264
NNBSP, ZWJ, MVS, FVS1 = 0x202F, 0x200D, 0x180E, 0x180B
SUFFIX_SPACE = 0xE263

# Glyphs a font only draws in their suffix shape after U+202F; a word that starts with
# one of them is a suffix or particle written apart from its stem.
SUFFIX_INITIAL = frozenset(
    [0xE267, 0xE27E, 0xE280, 0xE282, 0xE289, 0xE28D, 0xE291, 0xE2AB, 0xE321])

# Codes whose glyph depends on a neighbouring letter in a way that the plain letter
# cannot express in Unicode.
STRAIGHT_Y = 0xE321      # after a letter: the straight medial y, 1836 FVS1
LOOP_D_ISOL = 0xE310     # before a letter: the loop initial d, 1833 FVS1
CONTEXT_AFTER_LETTER = {STRAIGHT_Y: (0x1836, FVS1)}
CONTEXT_BEFORE_LETTER = {LOOP_D_ISOL: (0x1833, FVS1)}

Row = namedtuple("Row", "cp seq form letter")


def load_glyphs(path=GLYPHS_TSV):
    """code point -> Row, for every code point FIRST..LAST."""
    rows = {}
    with open(path, encoding="utf-8") as fh:
        header = fh.readline().rstrip("\n").split("\t")
        if header[:4] != ["code", "unicode", "form", "letter"]:
            raise ValueError("%s: unexpected header %r" % (path, header))
        for line in fh:
            if not line.strip():
                continue
            code, uni, form, letter = line.rstrip("\n").split("\t")[:4]
            cp = int(code, 16)
            rows[cp] = Row(cp, tuple(int(x, 16) for x in uni.split()), form, letter)
    missing = [cp for cp in range(FIRST, LAST + 1) if cp not in rows]
    if missing or len(rows) != LAST - FIRST + 1:
        raise ValueError("%s: code points missing or extra: %s" % (
            path, " ".join("%04X" % c for c in missing)))
    return rows


def load_texts(path=TEXTS_TSV):
    """[(key, text)] in file order."""
    out = []
    with open(path, encoding="utf-8") as fh:
        fh.readline()
        for line in fh:
            if not line.strip():
                continue
            key, hexes = line.rstrip("\n").split("\t")[:2]
            out.append((key, "".join(chr(int(h, 16)) for h in hexes.split())))
    return out


def is_letter(ch):
    return FIRST_LETTER <= ord(ch) <= LAST


def is_menksoft(ch):
    return FIRST <= ord(ch) <= LAST


def to_unicode(text, rows):
    """Menksoft text -> standard Unicode Mongolian; other characters pass through.

    A suffix-initial glyph that does not continue a word gets U+202F in front of it,
    taking the place of a plain space before it (the suffix space E263 already is one)."""
    out = []
    n = len(text)
    for i, ch in enumerate(text):
        cp = ord(ch)
        if not FIRST <= cp <= LAST:
            out.append(cp)
            continue
        prev_letter = i > 0 and is_letter(text[i - 1])
        next_letter = i + 1 < n and is_letter(text[i + 1])
        if cp in SUFFIX_INITIAL and not prev_letter:
            if out and out[-1] == 0x20:
                out[-1] = NNBSP
            elif not out or out[-1] != NNBSP:
                out.append(NNBSP)
        if prev_letter and cp in CONTEXT_AFTER_LETTER:
            out.extend(CONTEXT_AFTER_LETTER[cp])
        elif next_letter and cp in CONTEXT_BEFORE_LETTER:
            out.extend(CONTEXT_BEFORE_LETTER[cp])
        else:
            out.extend(rows[cp].seq)
    return "".join(chr(c) for c in out)


def split_words(text):
    """Runs of Menksoft code points between spaces, line breaks and other characters,
    each as (start index, word)."""
    words, start = [], None
    for i, ch in enumerate(text + "\n"):
        inside = is_menksoft(ch) and ord(ch) not in (SUFFIX_SPACE, 0xE262)
        if inside and start is None:
            start = i
        elif not inside and start is not None:
            words.append((start, text[start:i]))
            start = None
    return words


def hexs(s):
    return " ".join("%04X" % ord(c) for c in s)
