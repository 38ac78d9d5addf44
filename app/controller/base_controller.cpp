#include "controller/base_controller.h"

#include "util/user_util.h"

#include <QLoggingCategory>
#include <QMultiHash>

Q_LOGGING_CATEGORY(lcController, "varuno.controller")

namespace {
QString key(const QString &type, const QString &tag)
{
    return tag.isEmpty() ? type : type + QLatin1Char('#') + tag;
}
QHash<QString, QPointer<BaseController>> &byKey()
{
    static QHash<QString, QPointer<BaseController>> index;
    return index;
}
QMultiHash<QString, QPointer<BaseController>> &byOwner()
{
    static QMultiHash<QString, QPointer<BaseController>> index;
    return index;
}
}

QString toString(LoadStatus status)
{
    switch (status) {
    case LoadStatus::loading:
        return QStringLiteral("loading");
    case LoadStatus::success:
        return QStringLiteral("success");
    case LoadStatus::empty:
        return QStringLiteral("empty");
    case LoadStatus::error:
        return QStringLiteral("error");
    }
    return {};
}

BaseController::BaseController(QObject *parent) : QObject(parent) {}

BaseController::~BaseController()
{
    // Removed without onClose (the registry cleared in one go): at least stop listening.
    disconnect(m_userSubscription);
}

void BaseController::setLoadState(const QVariant &value, LoadStatus status, std::optional<QString> message)
{
    m_value = value;
    m_status = status;
    m_errorMessage = std::move(message);
    ++m_stateSerial;
    Q_EMIT stateChanged();
}

void BaseController::onInit()
{
    if (m_started)
        return;
    m_started = true;
    onReload();
    // Only a sign-in reloads; a sign-out leaves the content as it is.
    UserUtil *user = UserUtil::instance();
    m_userSubscription = connect(user, &UserUtil::userIdChanged, this, [this, user] {
        if (!user->userId().isEmpty())
            onReload();
    });
}

void BaseController::onClose()
{
    if (m_closed)
        return;
    m_closed = true;
    disconnect(m_userSubscription);
}

QCoro::Task<> BaseController::onReload()
{
    co_return;
}

void BaseController::track(const QString &type, const QString &tag, const QString &owner,
                           BaseController *controller)
{
    byKey().insert(key(type, tag), controller);
    if (!owner.isEmpty())
        byOwner().insert(owner, controller);
}

void BaseController::closeOwnedBy(const QString &owner)
{
    if (owner.isEmpty())
        return;
    const QList<QPointer<BaseController>> owned = byOwner().values(owner);
    byOwner().remove(owner);
    for (const auto &c : owned) {
        if (!c)
            continue;
        for (auto it = byKey().begin(); it != byKey().end();) {
            it = it.value() == c ? byKey().erase(it) : std::next(it);
        }
        c->onClose();
    }
}

BaseController *BaseController::lookup(const QString &type, const QString &tag)
{
    return byKey().value(key(type, tag));
}
