/*
 * Turns Menksoft text into standard Mongolian in one pass from left to right. Each character is
 * either copied or looked up in the table by its distance from First, and the entry's flags and
 * the neighbouring characters choose between its two sequences. Neighbours are read from the
 * input, while the space before a suffix is replaced in the output already written.
 */
#include "menksoft/menksoft_converter.h"

namespace {

constexpr char16_t Space = 0x0020;
constexpr char16_t NarrowNoBreakSpace = 0x202F;

void appendCodePoint(QString &out, char32_t cp)
{
    if (QChar::requiresSurrogates(cp)) {
        out.append(QChar(QChar::highSurrogate(cp)));
        out.append(QChar(QChar::lowSurrogate(cp)));
    } else {
        out.append(QChar(char16_t(cp)));
    }
}

} // namespace

QString MenksoftConverter::toUnicode(const QString &menksoft)
{
    QString out;
    out.reserve(menksoft.size() + menksoft.size() / 2);
    const qsizetype n = menksoft.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = menksoft.at(i);
        if (!isMenksoft(c)) {
            out.append(c);
            continue;
        }
        const Entry &e = table[c.unicode() - First];
        const bool afterLetter = i > 0 && isMenksoftLetter(menksoft.at(i - 1));
        const bool beforeLetter = i + 1 < n && isMenksoftLetter(menksoft.at(i + 1));

        // Fonts give a suffix its own shape only after U+202F; the space that separated
        // it in Menksoft text becomes that U+202F rather than staying beside it.
        if ((e.flags & SuffixInitial) && !afterLetter) {
            // After "letter, space" the space ending the output turns into U+202F; at the start of
            // the text or after a line break, U+202F is added.
            if (!out.isEmpty() && out.back() == QChar(Space))
                out.back() = QChar(NarrowNoBreakSpace);
            else if (out.isEmpty() || out.back() != QChar(NarrowNoBreakSpace))
                out.append(QChar(NarrowNoBreakSpace));
        }

        const bool useAlt = ((e.flags & AltAfterLetter) && afterLetter)
            || ((e.flags & AltBeforeLetter) && beforeLetter);
        const char32_t *seq = useAlt ? e.alt : e.seq;
        const int length = useAlt ? e.altLength : e.length;
        for (int k = 0; k < length; ++k)
            appendCodePoint(out, seq[k]);
    }
    return out;
}
