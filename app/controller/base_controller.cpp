/*
 * Keeps a page's value, status and message as one state and drives its loading over its life.
 * onInit starts the first load and then listens for sign-ins, each of which calls onReload again;
 * onClose or the destructor ends that. Every setLoadState raises the serial, which is how a
 * waiting load notices that it has been overtaken.
 */
#include "controller/base_controller.h"

#include "session/user_util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcController, "varuno.controller")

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

BaseController::BaseController(QObject *parent) : QObject(parent)
{
}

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
    // Raised even when value and status are the same as before, so of two loads in a row the older
    // still drops its answer.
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
    UserUtil *user = m_user;
    if (!user)
        return;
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
    // The base has nothing to load, so the state stays as it is.
    co_return;
}
