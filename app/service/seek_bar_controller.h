#pragma once

#include <QMetaObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

class QQmlEngine;
class QJSEngine;
class PlayService;

// Backs the seek bars: while the user drags, the bar shows the dragged position; the seek
// happens once, on release. One is shared by every playing bar.
class SeekBarController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(bool isSeeking READ isSeeking NOTIFY isSeekingChanged)
public:
    explicit SeekBarController(PlayService *play, QObject *parent = nullptr);
    ~SeekBarController() override;

    qint64 position() const { return m_position; }
    bool isSeeking() const { return m_isSeeking; }

    Q_INVOKABLE void startSeek(double value);
    // The bar's value in seconds.
    Q_INVOKABLE void seeking(double seconds);
    Q_INVOKABLE void endSeek(double value);
    QCoro::Task<> endSeekTask();

    void onInit();
    void onClose();

Q_SIGNALS:
    void positionChanged();
    void isSeekingChanged();

private:
    void setPosition(qint64 ms);
    void setSeeking(bool seeking);
    qint64 m_position = 0;
    bool m_isSeeking = false;
    QMetaObject::Connection m_observer;
    PlayService *m_play;
};
