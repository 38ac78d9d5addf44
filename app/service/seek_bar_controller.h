#pragma once

#include <QMetaObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

class QQmlEngine;
class QJSEngine;

// Backs the seek bars: while the user drags, the bar shows the dragged position; the seek
// happens once, on release. Shared by every playing bar under the tag "play_bar".
class SeekBarController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(bool isSeeking READ isSeeking NOTIFY isSeekingChanged)
public:
    static inline const QString tag = QStringLiteral("play_bar");
    explicit SeekBarController(QObject *parent = nullptr);
    ~SeekBarController() override;
    static SeekBarController *instance();
    static SeekBarController *create(QQmlEngine *, QJSEngine *);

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
};
