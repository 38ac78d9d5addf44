#pragma once

#include <QString>
#include <QStringList>

// Candidates written the way the tables of cases read best: "E2C1 E26D | E2C1 E26C".
// An empty text is an empty list; "<empty>" is one empty candidate.
inline QString codesToText(const QString &hex)
{
    QString text;
    for (const QString &code : hex.split(u' ', Qt::SkipEmptyParts))
        text.append(QChar(char16_t(code.toUShort(nullptr, 16))));
    return text;
}

inline QStringList candidateList(const QString &written)
{
    QStringList list;
    if (written.trimmed().isEmpty())
        return list;
    for (const QString &part : written.split(u'|')) {
        const QString trimmed = part.trimmed();
        list.append(trimmed == u"<empty>" ? QString() : codesToText(trimmed));
    }
    return list;
}

inline QString toHex(const QStringList &candidates)
{
    QStringList out;
    for (const QString &candidate : candidates) {
        QStringList codes;
        for (QChar c : candidate)
            codes.append(QString::number(c.unicode(), 16).toUpper());
        out.append(codes.isEmpty() ? QStringLiteral("<empty>") : codes.join(u' '));
    }
    return out.join(QStringLiteral(" | "));
}
