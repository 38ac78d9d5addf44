// The pure half of the lyrics service: kept out of lrc_service.cpp so it builds without
// the player behind the service.
#include "service/lrc_service.h"

#include <algorithm>
#include <cmath>

qint64 LrcService::parseDuration(const QString &tag)
{
    const QStringList parts = tag.split(QLatin1Char(':'));
    const int n = int(parts.size());
    const double seconds = parts.last().toDouble();
    const double minutes = n >= 2 ? double(parts.at(n - 2).toLongLong()) : 0.0;
    const double hours = n >= 3 ? double(parts.at(n - 3).toLongLong()) : 0.0;
    // In doubles and bounded, so an absurd tag from the server cannot overflow; exact for
    // any real song length. std::llround rounds halves away from zero.
    const double total = seconds * 1000000.0 + minutes * 60000000.0 + hours * 3600000000.0;
    constexpr double bound = 4.0e18;
    if (std::isnan(total))
        return 0;
    return std::llround(std::clamp(total, -bound, bound));
}

QList<LrcLineBo> LrcService::parse(const QString &text)
{
    QList<LrcLineBo> out;
    // A byte-order mark would hide the first line's tag.
    const QStringView body = text.startsWith(QChar(0xFEFF)) ? QStringView(text).mid(1) : QStringView(text);
    for (const QStringView piece : body.split(QLatin1Char('\n'))) {
        if (!piece.startsWith(QLatin1Char('[')))
            continue;
        const int k = int(piece.indexOf(QLatin1Char(']')));
        if (k < 0)
            continue;
        LrcLineBo line;
        line.timeUs = parseDuration(piece.mid(1, k - 1).toString());
        line.text = piece.mid(k + 1).toString();
        out << line;
    }
    return out;
}

LrcLineBo LrcService::lineAt(const QList<LrcLineBo> &lines, qint64 positionUs)
{
    LrcLineBo candidate = LrcLineBo::empty();
    for (const LrcLineBo &line : lines) {
        if (line.timeUs > positionUs)
            return candidate;
        candidate = line;
    }
    return candidate;
}
