#include "service/lrc_service.h"

#include "util/duration_util.h"
#include "service/play_service.h"
#include "main/services.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcLrc, "varuno.lrc")

QString LrcLineBo::toString() const
{
    return QStringLiteral("LrcLineBo{time: ") + DurationUtil::standardText(timeUs) + QStringLiteral(", text: ") + text
           + QStringLiteral("}");
}

size_t qHash(const LrcLineBo &line, size_t seed)
{
    return (qHash(line.timeUs, seed) ^ qHash(line.text, seed));
}

LrcService::LrcService(PlayService *play, QObject *parent) : QObject(parent), m_play(play)
{
    onInit();
}

LrcService::~LrcService()
{
    onClose();
}

LrcService *LrcService::create(QQmlEngine *engine, QJSEngine *)
{
    Services *services = Services::of(engine);
    auto *self = services ? services->lrc() : nullptr;
    if (self)
        QQmlEngine::setObjectOwnership(self, QQmlEngine::CppOwnership);
    return self;
}

QVariantList LrcService::linesForView() const
{
    QVariantList out;
    for (const LrcLineBo &l : m_lines)
        out << QVariant::fromValue(l);
    return out;
}

int LrcService::currentIndex() const
{
    const int i = int(m_lines.indexOf(m_currentLine));
    return i < 0 ? 0 : i;
}

int LrcService::highlightedIndex() const
{
    return int(m_lines.indexOf(m_currentLine));
}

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

void LrcService::fillLrc(const SongDetailBo &song)
{
    if (!song.lrc || song.lrc->isEmpty()) {
        LrcLineBo name;
        name.text = song.name;
        LrcLineBo singer;
        singer.text = song.sn;
        m_lines = {name, singer};
    } else {
        m_lines = parse(*song.lrc);
    }
    Q_EMIT linesChanged();
    qCDebug(lcLrc) << "fillLrc";
}

void LrcService::setCurrentLine(const LrcLineBo &line)
{
    if (m_currentLine == line)
        return;
    m_currentLine = line;
    Q_EMIT currentLineChanged();
}

void LrcService::onInit()
{
    PlayService *play = m_play;
    m_observers << connect(play, &PlayService::currentSongChanged, this,
                           [this, play] { fillLrc(play->currentSong()); });
    fillLrc(play->currentSong());
    m_observers << connect(play, &PlayService::positionChanged, this,
                           [this, play] { setCurrentLine(lineAt(m_lines, play->position() * 1000)); });
}

void LrcService::onClose()
{
    for (const auto &c : std::as_const(m_observers))
        disconnect(c);
    m_observers.clear();
}
