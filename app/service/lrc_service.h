#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SongDetailBo;
class QQmlEngine;
class QJSEngine;

// One lyric line: when it starts (microseconds from the song's start) and its words.
class LrcLineBo
{
    Q_GADGET
    Q_PROPERTY(qint64 timeMs READ timeMs)
    Q_PROPERTY(QString text MEMBER text)
public:
    qint64 timeUs = 0;
    QString text;

    static LrcLineBo empty() { return {}; }
    qint64 timeMs() const { return timeUs / 1000; }
    bool operator==(const LrcLineBo &o) const { return timeUs == o.timeUs && text == o.text; }
    QString toString() const;
};
size_t qHash(const LrcLineBo &line, size_t seed = 0);

class PlayService;

// The current song's lyrics as timed lines, and the line being sung.
class LrcService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList lines READ linesForView NOTIFY linesChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentLineChanged)
    Q_PROPERTY(int highlightedIndex READ highlightedIndex NOTIFY currentLineChanged)
public:
    explicit LrcService(PlayService *play, QObject *parent = nullptr);
    ~LrcService() override;

    const QList<LrcLineBo> &lines() const { return m_lines; }
    const LrcLineBo &currentLine() const { return m_currentLine; }
    QVariantList linesForView() const;
    // The first line equal to the current one, or 0.
    int currentIndex() const;
    // The first line equal to the current one, or -1 when no line is being sung.
    int highlightedIndex() const;

    static QList<LrcLineBo> parse(const QString &text);
    static qint64 parseDuration(const QString &tag);
    // The line being sung at a position (microseconds).
    static LrcLineBo lineAt(const QList<LrcLineBo> &lines, qint64 positionUs);

    void fillLrc(const SongDetailBo &song);
    void onInit();
    void onClose();

Q_SIGNALS:
    void linesChanged();
    void currentLineChanged();

private:
    void setCurrentLine(const LrcLineBo &line);
    QList<LrcLineBo> m_lines;
    LrcLineBo m_currentLine;
    QList<QMetaObject::Connection> m_observers;
    PlayService *m_play;
};
