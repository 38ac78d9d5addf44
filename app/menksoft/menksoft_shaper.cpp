#include "menksoft/menksoft_shaper.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

#include <hb.h>

#include <memory>

Q_LOGGING_CATEGORY(lcShaper, "varuno.menksoft")

namespace {

bool isMongolian(char16_t c)
{
    return (c >= 0x1800 && c <= 0x18AF) || c == 0x202F || c == 0x200C || c == 0x200D;
}

// Marks that shape their neighbours but are no letter themselves.
bool isFormatMark(char16_t c)
{
    return (c >= 0x180B && c <= 0x180F) || c == 0x200C || c == 0x200D;
}

struct Glyphs
{
    QList<uint> gids;
    char16_t code;
    char16_t letter;
};

struct Ligature
{
    char16_t first;
    char16_t second;
};

class Shaper
{
public:
    Shaper()
    {
        QFile font(QStringLiteral(":/fonts/OnonSans.ttf"));
        QFile table(QStringLiteral(":/fonts/OnonSans.shapes.tsv"));
        if (!font.open(QIODevice::ReadOnly) || !table.open(QIODevice::ReadOnly)) {
            qCWarning(lcShaper) << "the font or its glyph table is missing; Unicode Mongolian stays as it is";
            return;
        }
        m_fontData = font.readAll();
        hb_blob_t *blob = hb_blob_create(m_fontData.constData(), uint(m_fontData.size()), HB_MEMORY_MODE_READONLY,
                                         nullptr, nullptr);
        hb_face_t *face = hb_face_create(blob, 0);
        m_font = hb_font_create(face);
        hb_face_destroy(face);
        hb_blob_destroy(blob);

        for (const QByteArray &line : table.readAll().split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() == 4 && f[0] == "glyph") {
                Glyphs g{{}, char16_t(f[1].toUInt(nullptr, 16)), char16_t(f[3].toUInt(nullptr, 16))};
                for (const QByteArray &id : f[2].split(' '))
                    g.gids << id.toUInt();
                m_glyphs[g.gids.first()] << g;
                m_letterOf[g.code] = g.letter;
                if (!m_drawing.contains(g.code)) // a code's own glyph comes before its alternates
                    m_drawing.insert(g.code, g.gids);
            } else if (f.size() == 4 && f[0] == "before") {
                m_before.insert(key(char16_t(f[1].toUInt(nullptr, 16)), char16_t(f[2].toUInt(nullptr, 16))),
                                f[3].toUInt());
            } else if (f.size() == 3 && f[0] == "same") {
                m_same.insert(f[1].toUInt(), f[2].toUInt());
            } else if (f.size() == 3 && f[0] == "lig") {
                const QList<QByteArray> codes = f[1].split(' ');
                m_ligatures[f[2].toUInt()] << Ligature{char16_t(codes.value(0).toUInt(nullptr, 16)),
                                                       char16_t(codes.value(1).toUInt(nullptr, 16))};
            }
        }
    }
    ~Shaper()
    {
        if (m_font)
            hb_font_destroy(m_font);
    }

    QString convert(const QString &text)
    {
        if (!m_font)
            return text;
        QString out;
        out.reserve(text.size());
        qsizetype i = 0;
        while (i < text.size()) {
            if (!isMongolian(text[i].unicode())) {
                out += text[i++];
                continue;
            }
            qsizetype end = i;
            while (end < text.size() && isMongolian(text[end].unicode()))
                ++end;
            out += shapeRun(text, i, end);
            i = end;
        }
        return out;
    }

    // Each code point's glyphs (the first of each set drawn alike); other characters as they are.
    QList<uint> drawing(const QString &menksoft) const
    {
        QList<uint> out;
        for (QChar c : menksoft) {
            const auto it = m_drawing.constFind(c.unicode());
            if (it != m_drawing.cend())
                out << *it;
            else
                out << (0x80000000u | c.unicode());
        }
        return out;
    }

private:
    static quint32 key(char16_t code, char16_t next) { return quint32(code) << 16 | next; }

    // The longest run of glyphs wins; among code points drawn alike, the one whose letter is
    // the one written, then the one written most often before the letter that follows, then
    // the one written most often (first in the table).
    bool better(const Glyphs &candidate, const Glyphs *best, char16_t written, char16_t next) const
    {
        if (!best)
            return true;
        if (candidate.gids.size() != best->gids.size())
            return candidate.gids.size() > best->gids.size();
        if ((candidate.letter == written) != (best->letter == written))
            return candidate.letter == written;
        return m_before.value(key(candidate.code, next)) > m_before.value(key(best->code, next));
    }

    // Noto joins some letter pairs into one glyph that no code point pair stands for; such a
    // run is shaped again with the ligatures off, letter by letter.
    QString shapeRun(const QString &text, qsizetype from, qsizetype to)
    {
        bool complete = true;
        const QString whole = shapeRun(text, from, to, true, &complete);
        return complete ? whole : shapeRun(text, from, to, false, nullptr);
    }

    QString shapeRun(const QString &text, qsizetype from, qsizetype to, bool ligatures, bool *complete)
    {
        hb_buffer_t *buffer = hb_buffer_create();
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), uint(from),
                            int(to - from));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_MONGOLIAN);
        hb_buffer_set_language(buffer, hb_language_from_string("mn", -1));
        hb_buffer_set_flags(buffer, hb_buffer_flags_t(HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES));
        static const hb_feature_t noLigatures[] = {
            {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            {HB_TAG('r', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            {HB_TAG('d', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        };
        hb_shape(m_font, buffer, ligatures ? nullptr : noLigatures, ligatures ? 0 : 3);
        unsigned count = 0;
        hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer, &count);
        // Letters that look alike have glyphs of their own; the table names one of each set.
        for (unsigned g = 0; g < count; ++g)
            info[g].codepoint = m_same.value(info[g].codepoint, info[g].codepoint);

        // The first letter written in a cluster (a cluster may start with a mark).
        const auto writtenAt = [&](unsigned cluster) -> char16_t {
            for (qsizetype k = cluster; k < to; ++k)
                if (!isFormatMark(text[k].unicode()))
                    return text[k].unicode();
            return 0;
        };
        // The letter after the glyphs up to g, 0 at the end of the run.
        const auto nextWritten = [&](unsigned g) -> char16_t { return g < count ? writtenAt(info[g].cluster) : 0; };
        QString out;
        for (unsigned g = 0; g < count;) {
            const uint gid = info[g].codepoint;
            const char16_t written = writtenAt(info[g].cluster);
            if (const auto lig = m_ligatures.constFind(gid); lig != m_ligatures.cend()) {
                const Ligature *best = &lig->first();
                for (const Ligature &l : *lig) {
                    if (m_letterOf.value(l.first) == written) {
                        best = &l;
                        break;
                    }
                }
                out += QChar(best->first);
                out += QChar(best->second);
                ++g;
                continue;
            }
            const Glyphs *best = nullptr;
            static const QList<Glyphs> none;
            const auto found = m_glyphs.constFind(gid);
            // best points into the table itself, never into a copy that dies with the loop.
            for (const Glyphs &candidate : found == m_glyphs.cend() ? none : *found) {
                if (g + unsigned(candidate.gids.size()) > count)
                    continue;
                bool same = true;
                for (qsizetype k = 1; k < candidate.gids.size() && same; ++k)
                    same = info[g + k].codepoint == candidate.gids[k];
                if (same && better(candidate, best, written, nextWritten(g + unsigned(candidate.gids.size()))))
                    best = &candidate;
            }
            if (best) {
                out += QChar(best->code);
                g += unsigned(best->gids.size());
                continue;
            }
            // No code point draws this glyph: keep what was written for it.
            if (complete) {
                *complete = false;
                hb_buffer_destroy(buffer);
                return {};
            }
            const unsigned cluster = info[g].cluster;
            const unsigned next = g + 1 < count ? info[g + 1].cluster : unsigned(to);
            for (unsigned k = cluster; k < next && k < unsigned(to); ++k) {
                const char16_t c = text[k].unicode();
                if (isFormatMark(c))
                    continue;
                out += QChar(c);
                QMutexLocker lock(&m_logged);
                if (!m_loggedLetters.contains(c)) {
                    m_loggedLetters.insert(c);
                    qCInfo(lcShaper, "U+%04X in this context has no Menksoft code point; kept as it is", unsigned(c));
                }
            }
            ++g;
        }
        hb_buffer_destroy(buffer);
        return out;
    }

    QByteArray m_fontData;
    hb_font_t *m_font = nullptr;
    QHash<uint, QList<Glyphs>> m_glyphs; // by first glyph id
    QHash<uint, QList<Ligature>> m_ligatures;
    QHash<uint, uint> m_same; // glyph -> the first glyph drawn exactly like it
    QHash<quint32, uint> m_before; // (code point, next letter) -> times written so
    QHash<char16_t, char16_t> m_letterOf;
    QHash<char16_t, QList<uint>> m_drawing;
    QMutex m_logged;
    QSet<char16_t> m_loggedLetters;
};

Shaper &shaper()
{
    static Shaper instance;
    return instance;
}

}

QString MenksoftShaper::fromUnicode(const QString &text)
{
    return hasUnicodeMongolian(text) ? shaper().convert(text) : text;
}

QList<uint> MenksoftShaper::drawing(const QString &menksoft)
{
    return shaper().drawing(menksoft);
}

bool MenksoftShaper::hasUnicodeMongolian(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x1800 && c.unicode() <= 0x18AF)
            return true;
    return false;
}
