#include "controller/playing.h"

#include "api/album_provider.h"
#include "api/base_api_provider.h"
#include "api/providers.h"
#include "controller/album_dialogs.h"
#include "main/app_strings.h"
#include "main/registry.h"
#include "main/services.h"
#include "service/download_service.h"
#include "util/get_util.h"
#include "util/toast_util.h"

#include <QQmlEngine>

PlayingController::PlayingController(Services *services, QObject *parent)
    : BaseController(parent), m_services(services)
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
    QPointer<PlayingController> self(this);
    auto *albums = provider<AlbumProvider>();
    if (!albumId) {
        const std::optional<QString> name = co_await AlbumDialogs::instance()->createAlbum();
        if (!self || !name || name->isEmpty())
            co_return;
        albumId = co_await albums->addAlbum(*name);
        if (!self || !albumId || albumId->isEmpty())
            co_return;
    }
    const std::optional<QString> added = co_await albums->addMusic(songId, *albumId);
    if (added)
        ToastUtil::show(Strings::get(QStringLiteral("did_favorite")));
}

void PlayingController::addAlbumNow(const QString &albumId, const QString &songId)
{
    if (songId.isEmpty())
        return;
    addAlbum(albumId.isEmpty() ? std::nullopt : std::optional<QString>(albumId), songId);
}

void PlayingController::signInFirst()
{
    BaseApiProvider::showSignIn();
}

QCoro::Task<> PlayingController::download(QString songId)
{
    if (songId.isEmpty() || !m_services)
        co_return;
    QPointer<PlayingController> self(this);
    DialogOptions o;
    o.onConfirm = GetUtil::closeWithYes();
    o.textConfirm = Strings::get(QStringLiteral("download"));
    o.onCancel = GetUtil::close();
    o.textCancel = Strings::get(QStringLiteral("cancel"));
    const QVariant answer = co_await GetUtil::defaultMongolDialog(Strings::get(QStringLiteral("download_warning")), o);
    if (!self || answer.typeId() != QMetaType::Bool || !answer.toBool())
        co_return;
    co_await m_services->downloads()->addDownload(songId);
}

QVariantMap PlayingController::lrcScrollTarget(int current, int first, int last, int count)
{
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

Playing *Playing::instance()
{
    static Playing *self = new Playing();
    return self;
}

Playing *Playing::create(QQmlEngine *engine, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    if (Services *services = Services::of(engine))
        instance()->setServices(services);
    return instance();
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
        if (auto *page = qobject_cast<PlayingController *>(BaseController::lookup(QStringLiteral("PlayingController"))))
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
    return BaseController::bind<PlayingController>(QString(), QString::fromLatin1(owner), m_services);
}

void Playing::pageClosed()
{
    setPlayingShowing(false);
    setPageOpen(false);
    BaseController::closeOwnedBy(QString::fromLatin1(owner));
    Registry::instance().removeOwnedBy(QString::fromLatin1(owner));
}
