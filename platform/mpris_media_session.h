/*
 * Declares the session object and the two D-Bus adaptors through which an MPRIS client sees the
 * program. The owner creates an MprisMediaSession and calls start() with a handler; that creates
 * the adaptors, one for the application as a whole and one for the player. Both adaptors point
 * back to the session and reach the handler or the raise function through it. Their property and
 * slot names are the bus interface itself, so renaming one changes what clients see.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include "platform/media_session_handler.h"

// The system media session on Linux: an MPRIS 2 player on the session bus, so that media
// keys, desktop now-playing widgets and playerctl drive the program.
class MprisMediaSession : public QObject
{
    Q_OBJECT
public:
    explicit MprisMediaSession(QObject *parent = nullptr);
    ~MprisMediaSession() override;

    // Publishes the handler on the bus; returns the bus name taken, or an empty text.
    QString start(MediaSessionHandler *handler);
    QString serviceName() const { return m_serviceName; }
    MediaSessionHandler *handler() const { return m_handler; }
    // What brings the program's window forward when the desktop asks; without it the
    // session says it cannot.
    void setRaiser(std::function<void()> raise) { m_raise = std::move(raise); }

    // Static and shared, so that the path published in the metadata and the one checked in
    // SetPosition() are built alike.
    static QDBusObjectPath trackPath(const QString &songId);
    // A text as published: at most maxTextLength characters, cut with an ellipsis.
    static QString bounded(const QString &text);
    static constexpr qsizetype maxTextLength = 500;
    // Longer picture addresses are not published.
    static constexpr qsizetype maxAddressLength = 4096;

private:
    void emitChanged(const QString &interface, const QVariantMap &changed);
    // Not owned; it turns null by itself when the handler is destroyed.
    QPointer<MediaSessionHandler> m_handler;
    std::function<void()> m_raise;
    // Set once a name has been taken, as the last step before the signals are connected.
    QString m_serviceName;
    // Stands for the session on the bus and carries the adaptors; owned by the session as its
    // child.
    QObject *m_root = nullptr;
    friend class MprisPlayerAdaptor;
    // The root adaptor reads m_raise directly, which has no public getter.
    friend class MprisRootAdaptor;
};

// The application side of MPRIS. What it cannot do it declares as such, so clients can hide the
// matching controls.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    MprisRootAdaptor(QObject *parent, MprisMediaSession *session) : QDBusAbstractAdaptor(parent), m_session(session) {}
    bool canQuit() const { return false; }
    // Follows the raise function, so it is true only after setRaiser() was given one.
    bool canRaise() const { return bool(m_session->m_raise); }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Varuno"); }
    QString desktopEntry() const;
    // Both lists are empty, in keeping with OpenUri() on the player, which does nothing.
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }
public Q_SLOTS:
    void Raise();
    // Present because the interface requires it; CanQuit is false.
    void Quit() {}

private:
    MprisMediaSession *m_session;
};

// The player side of MPRIS. Setters pass a wish to the handler and store nothing, so a getter
// shows the new value only after the handler has published it.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    MprisPlayerAdaptor(QObject *parent, MprisMediaSession *session);
    QString playbackStatus() const;
    // Serves the current, lowest and highest rate alike, which tells clients that the speed is
    // fixed; setRate() accordingly ignores what it is given.
    double rate() const { return 1.0; }
    void setRate(double) {}
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    QString loopStatus() const;
    void setLoopStatus(const QString &status);
    bool shuffle() const;
    void setShuffle(bool shuffle);
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    bool canControl() const { return true; }

public Q_SLOTS:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offsetUs);
    void SetPosition(const QDBusObjectPath &trackId, qlonglong positionUs);
    void OpenUri(const QString &) {}

Q_SIGNALS:
    // Emitted from the handler's seeked signal, with the position already turned into
    // microseconds.
    void Seeked(qlonglong positionUs);

private:
    MediaSessionHandler *handler() const;
    MprisMediaSession *m_session;
};
