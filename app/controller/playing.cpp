/*
 * Keeps the now-playing page's open and showing flags, and runs the page's album, download and
 * sign-in actions. Playing lives beside the page and binds a PlayingController to it under one
 * owner name, passing on the collaborators it was given. The order is show(), then controller()
 * while the page is open, then pageClosed(), which drops whatever that owner holds. The actions
 * are coroutines that wait on dialogs and requests.
 */
#include "controller/playing.h"

#include "api/album_provider.h"
#include "controller/album_dialogs.h"
#include "controller/controllers.h"
#include "menksoft/app_strings.h"
#include "service/download_service.h"
#include "util/get_util.h"
#include "util/toast_util.h"

#include <QQmlEngine>

PlayingController::PlayingController(Collaborators with, QObject *parent)
    : BaseController(parent), m_with(std::move(with))
{
}

void PlayingController::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged();
}

QCoro::Task<> PlayingController::addAlbum(std::optional<QString> albumId, QString songId)
{
    // The page can close while the name dialog or the request is pending, which deletes this
    // object; the guard tells after the wait.
    QPointer<PlayingController> self(this);
    auto *albums = m_with.albumApi;
    if (!albumId) {
        const std::optional<QString> name = co_await m_with.albumDialogs->createAlbum();
        // A cancelled dialog or an empty name ends here, before an album is created.
        if (!self || !name || name->isEmpty())
            co_return;
        albumId = co_await albums->addAlbum(*name);
        if (!self || !albumId || albumId->isEmpty())
            co_return;
    }
    const std::optional<QString> added = co_await albums->addMusic(songId, *albumId);
    if (added)
        m_with.toasts->show(Strings::get(QStringLiteral("did_favorite")));
}

void PlayingController::addAlbumNow(const QString &albumId, const QString &songId)
{
    if (songId.isEmpty())
        return;
    addAlbum(albumId.isEmpty() ? std::nullopt : std::optional<QString>(albumId), songId);
}

void PlayingController::signInFirst()
{
    if (m_with.signIn)
        m_with.signIn();
}

QCoro::Task<> PlayingController::download(QString songId)
{
    if (songId.isEmpty() || !m_with.downloads)
        co_return;
    QPointer<PlayingController> self(this);
    DialogOptions o;
    o.onConfirm = m_with.dialogs->closeWithYes();
    o.textConfirm = Strings::get(QStringLiteral("download"));
    o.onCancel = m_with.dialogs->close();
    o.textCancel = Strings::get(QStringLiteral("cancel"));
    const QVariant answer = co_await m_with.dialogs->defaultMongolDialog(
        Strings::get(QStringLiteral("download_warning")), o);
    // Only a bool holding true counts as consent; an answer of another type, such as an invalid
    // variant, stops here.
    if (!self || answer.typeId() != QMetaType::Bool || !answer.toBool())
        co_return;
    co_await m_with.downloads->addDownload(songId);
}

QVariantMap PlayingController::lrcScrollTarget(int current, int first, int last, int count)
{
    // Both ends count: first 3 and last 9 make 7 visible lines.
    const int visible = last - first + 1;
    if (count <= 0 || visible <= 0 || first < 0)
        return {};
    const int half = visible / 2;
    const bool pastStart = first != 0 || current > half;
    const bool beforeEnd = last != count - 1 || current < last - half;
    if (!pastStart || !beforeEnd)
        return {};
    if (current < half)
        return {{QStringLiteral("index"), 0}, {QStringLiteral("alignment"), 0.0}};
    if (count - current < half)
        return {{QStringLiteral("index"), count - 1}, {QStringLiteral("alignment"), 1.0}};
    return {{QStringLiteral("index"), current}, {QStringLiteral("alignment"), 0.5}};
}

void Playing::setPlayingShowing(bool showing)
{
    if (m_showing == showing)
        return;
    m_showing = showing;
    Q_EMIT playingShowingChanged();
}

void Playing::setPageOpen(bool open)
{
    if (m_pageOpen == open)
        return;
    m_pageOpen = open;
    Q_EMIT pageOpenChanged();
}

void Playing::show()
{
    if (m_pageOpen) {
        // Uses find, not bind, so that closing does not create a controller. The page still counts
        // as open until pageClosed().
        if (auto *page = m_controllers->find<PlayingController>())
            page->setVisible(false);
        setPlayingShowing(false);
        return;
    }
    setPageOpen(true);
    setPlayingShowing(true);
}

PlayingController *Playing::controller()
{
    if (!m_pageOpen)
        return nullptr;
    auto *page = m_controllers->bind<PlayingController>(QString(), QString::fromLatin1(owner), m_page);
    // An object without a parent that an invokable returns to QML would otherwise belong to the
    // engine, whose garbage collector could delete it while the registry still holds it.
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

void Playing::pageClosed()
{
    // The flags fall before the controller is removed, so from here controller() returns null
    // instead of binding a new one.
    setPlayingShowing(false);
    setPageOpen(false);
    m_controllers->closeOwnedBy(QString::fromLatin1(owner));
}
