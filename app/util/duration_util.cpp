/*
 * Splits a length of time into hours, minutes, seconds and microseconds by whole-number division,
 * and cuts the short form out of the long text.
 */
#include "util/duration_util.h"

#include <cstdlib>

QString DurationUtil::standardText(qint64 microseconds)
{
    const bool negative = microseconds < 0;
    // Adding 1 before negating keeps the lowest qint64 from overflowing: -1 gives 0, then 1.
    const quint64 us = negative ? quint64(-(microseconds + 1)) + 1 : quint64(microseconds);
    const quint64 hours = us / 3600000000ULL;
    const quint64 minutes = us / 60000000ULL % 60;
    const quint64 seconds = us / 1000000ULL % 60;
    const quint64 fraction = us % 1000000ULL;
    return QStringLiteral("%1%2:%3:%4.%5")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(fraction, 6, 10, QLatin1Char('0'));
}

QString DurationUtil::mmss(qint64 milliseconds)
{
    // 205000 ms gives "0:03:25.000000", from which "03:25" is taken.
    return standardText(milliseconds * 1000).mid(2, 5);
}
