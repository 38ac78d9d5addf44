#pragma once

#include "controller/base_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AlbumDialogs;
class AlbumProvider;
class Controllers;
class DownloadService;
class GetUtil;
class ToastUtil;

// The now-playing page's state while it is open: whether it is slid in, and adding the
// current song to a personal album.
class PlayingController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the now-playing page")
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
public:
    struct Collaborators
    {
        AlbumProvider *albumApi = nullptr;
        AlbumDialogs *albumDialogs = nullptr;
        GetUtil *dialogs = nullptr;
        ToastUtil *toasts = nullptr;
        DownloadService *downloads = nullptr;
        // Opens the sign-in dialog.
        std::function<void()> signIn;
    };
    explicit PlayingController(Collaborators with, QObject *parent = nullptr);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // Into that album, or (no album) into a new one named through the name dialog.
    QCoro::Task<> addAlbum(std::optional<QString> albumId, QString songId);
    // An empty album id stands for "a new album".
    Q_INVOKABLE void addAlbumNow(const QString &albumId, const QString &songId);
    // Asks first, then hands the song to the download service.
    QCoro::Task<> download(QString songId);
    Q_INVOKABLE void downloadNow(const QString &songId) { download(songId); }
    // Personal albums need an account: the sign-in dialog.
    Q_INVOKABLE void signInFirst();

    // Where the lyrics list scrolls so the sung line stays in view: {index, alignment}
    // (0 leading edge, 0.5 middle, 1 trailing edge), or an empty map to stay put. first and
    // last are the visible lines' lowest and highest indices.
    Q_INVOKABLE static QVariantMap lrcScrollTarget(int current, int first, int last, int count);

Q_SIGNALS:
    void visibleChanged();

private:
    Collaborators m_with;
    bool m_visible = false;
};

// The now-playing page's program-wide side: whether it is showing, and the one way to open
// or close it.
class Playing : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool playingShowing READ playingShowing WRITE setPlayingShowing NOTIFY playingShowingChanged)
    Q_PROPERTY(bool pageOpen READ pageOpen NOTIFY pageOpenChanged)
public:
    Playing(Controllers *controllers, PlayingController::Collaborators page, QObject *parent = nullptr)
        : QObject(parent), m_controllers(controllers), m_page(std::move(page))
    {
    }
    static constexpr const char *owner = "playingPage";

    bool playingShowing() const { return m_showing; }
    void setPlayingShowing(bool showing);
    // The page exists: opening, open or sliding out.
    bool pageOpen() const { return m_pageOpen; }

    // Opens the page, or slides it out when it is open.
    Q_INVOKABLE void show();
    // The page's controller, made on its first build and removed when it closes.
    Q_INVOKABLE PlayingController *controller();
    // The page has slid out.
    Q_INVOKABLE void pageClosed();

Q_SIGNALS:
    void playingShowingChanged();
    void pageOpenChanged();

private:
    void setPageOpen(bool open);
    Controllers *m_controllers;
    PlayingController::Collaborators m_page;
    bool m_showing = false;
    bool m_pageOpen = false;
};
