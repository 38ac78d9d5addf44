#pragma once

#include <QChar>
#include <QString>

// A text from the server as the desktop is given it: at most maxLength characters, cut with
// an ellipsis, never between the halves of a surrogate pair.
inline QString boundedText(const QString &text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    qsizetype cut = maxLength - 1;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}
