/*
 * Keeps the lyric lines of the player's current song and picks the one being sung as playback
 * moves. A song change refills the lines and then looks up the position; a position change only
 * looks it up. Both end in setCurrentLine, which signals only when the line differs.
 */
#include "service/lrc_service.h"

#include "util/duration_util.h"
#include "service/play_service.h"

#include <QLoggingCategory>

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

void LrcService::fillLrc(const SongDetailBo &song)
{
    if (!song.lrc || song.lrc->isEmpty()) {
        // Without lyrics the name and singer stand in as two lines, both at time 0. lineAt keeps
        // the last line not later than the position, so the singer's line becomes the current one.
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
    // The sung line is known at once, also when the lyrics open mid-song or while paused.
    const auto follow = [this, play] { setCurrentLine(lineAt(m_lines, play->position() * 1000)); };
    m_observers << connect(play, &PlayService::currentSongChanged, this, [this, play, follow] {
        fillLrc(play->currentSong());
        follow();
    });
    // Done once by hand: the song the player already holds sends no currentSongChanged.
    fillLrc(play->currentSong());
    follow();
    m_observers << connect(play, &PlayService::positionChanged, this, follow);
}

void LrcService::onClose()
{
    for (const auto &c : std::as_const(m_observers))
        disconnect(c);
    m_observers.clear();
}
