/*
 * Lets tests spell glyphs and invisible selectors as readable hex and compare results the same
 * way.
 */
#pragma once

#include <QString>
#include <QStringList>

// Texts written as hexadecimal code points, "E2B1 0020 1820", both ways.
inline QString fromHex(const QString &hex)
{
    QString out;
    for (const QString &h : hex.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const char32_t cp = h.toUInt(&ok, 16);
        Q_ASSERT(ok);
        out.append(QString::fromUcs4(&cp, 1));
    }
    return out;
}

inline QString toHex(const QString &text)
{
    QStringList out;
    // Pads to four digits but cuts nothing: U+0020 gives 0020, U+11660 gives 11660.
    for (const char32_t cp : text.toUcs4())
        out << QStringLiteral("%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper();
    return out.join(u' ');
}
