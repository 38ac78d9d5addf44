/*
 * Runs the name dialog as a question that coroutines can wait on, and hands out the controller
 * behind the album picker. createAlbum raises the shown flag and waits for createClosed;
 * submitCreate and dismissCreate both end in closeCreate, which stores the result and emits that
 * signal.
 */
#include "controller/album_dialogs.h"

#include "controller/controllers.h"
#include "controller/my_create_album_controller.h"

#include <QCoroSignal>
#include <QPointer>
#include <QQmlEngine>

QCoro::Task<std::optional<QString>> AlbumDialogs::createAlbum()
{
    // A second request while the dialog is open waits for the same answer.
    if (!m_createShown) {
        m_result.reset();
        m_createShown = true;
        Q_EMIT createShownChanged();
    }
    QPointer<AlbumDialogs> self(this);
    co_await qCoro(this, &AlbumDialogs::createClosed);
    if (!self)
        co_return std::nullopt;
    co_return m_result;
}

bool AlbumDialogs::submitCreate(const QString &text)
{
    const QString name = text.trimmed();
    if (name.isEmpty() || !m_createShown)
        return false;
    closeCreate(name);
    return true;
}

void AlbumDialogs::dismissCreate()
{
    if (m_createShown)
        closeCreate(std::nullopt);
}

void AlbumDialogs::closeCreate(std::optional<QString> result)
{
    // The result has to be in place before createClosed goes out, because each waiting createAlbum
    // reads it when it resumes.
    m_result = std::move(result);
    m_createShown = false;
    Q_EMIT createShownChanged();
    Q_EMIT createClosed();
}

MyCreateAlbumController *AlbumDialogs::pickerController()
{
    // Albums made or deleted since the last opening, or a failed load, show fresh.
    if (auto *open = m_controllers->find<MyCreateAlbumController>()) {
        open->reload();
        return open;
    }
    auto *controller = m_controllers->bind<MyCreateAlbumController>(QString(), QString(), m_albumApi);
    // Without this the QML engine could take ownership of an object returned from an invokable and
    // collect it while it is still registered.
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}
