#pragma once

#include <QString>
#include <QStringView>

// Mongolian text as the service stores it: Menksoft presentation code points.
class StandinMongolText
{
public:
    // Each space-separated Latin word through the input method's rules, first candidate.
    // A word starting with "-" is a suffix and follows the previous word after a suffix space.
    static QString fromLatin(const QString &latin);

    // The letter board's key for a name's first letter ("" when it has no button).
    static QString letterKey(QStringView name);

    // A form for matching in which glyphs that draw alike compare equal, so a query typed
    // with another spelling of the same picture still finds the name.
    static QString matchForm(QStringView text);
};
