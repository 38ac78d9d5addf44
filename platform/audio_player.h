#pragma once

#include <QObject>
#include <QString>
#include <qcorotask.h>

// What the audio player reports about its state.
enum class PlayerStatus { stopped, playing, paused, completed };
QString toString(PlayerStatus status);

// Plays one source (a network address or a local file) at a time. Events arrive on the GUI
// thread. At the end of a source it stops and keeps the source, so resume plays it again.
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void play(const QString &source) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual QCoro::Task<> seek(qint64 positionMs) = 0;
    virtual void setVolume(double volume) = 0;
    virtual void release() = 0;
    // Gets ready to play without holding up the caller (a player with nothing to prepare
    // ignores it).
    virtual void prepare() {}
    virtual PlayerStatus status() const = 0;

Q_SIGNALS:
    void durationChanged(qint64 ms);
    void positionChanged(qint64 ms);
    void statusChanged(PlayerStatus status);
    void completed();
    // A source that could not be played; the player is stopped.
    void failed(const QString &reason);
};
