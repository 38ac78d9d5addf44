#pragma once

#include <QString>
#include <optional>
#include <qcorotask.h>

class StringUtil
{
public:
    static bool notEmpty(const std::optional<QString> &text);
    // A playable source for an address: the downloaded file when there is one, else the
    // address with its spaces escaped.
    static QCoro::Task<QString> source(QString address, QString idsText);
};
