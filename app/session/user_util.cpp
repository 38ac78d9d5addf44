#include "session/user_util.h"

#include "platform/credential_store.h"
#include "session/shared_util.h"
#include "util/string_util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUser, "varuno.user")

UserUtil::UserUtil(SharedUtil *settings, CredentialStore *store, QObject *parent)
    : QObject(parent), m_settings(settings), m_store(store)
{
}

QString UserUtil::userId()
{
    if (!m_userId)
        m_userId = m_settings->getString(SharedKey::userId, QString());
    return *m_userId;
}

QString UserUtil::cover()
{
    if (!m_cover) {
        const QString stored = m_settings->getString(SharedKey::cover, QString());
        m_cover = StringUtil::isWebAddress(QUrl(stored)) ? stored : QString();
    }
    return *m_cover;
}

bool UserUtil::isLogin()
{
    return !userId().isEmpty();
}

void UserUtil::setUserId(const QString &value)
{
    if (m_userId && *m_userId == value)
        return;
    m_userId = value;
    Q_EMIT userIdChanged();
}

void UserUtil::setCover(const QString &value)
{
    if (m_cover && *m_cover == value)
        return;
    m_cover = value;
    Q_EMIT coverChanged();
}

void UserUtil::login(const QString &userId, const QString &givenCover, const QString &token)
{
    // The avatar is shown at every start: only a web address is kept.
    const QString cover = StringUtil::isWebAddress(QUrl(givenCover)) ? givenCover : QString();
    m_settings->put(SharedKey::userId, userId);
    m_settings->put(SharedKey::cover, cover);
    setKnownToken(token);
    writeToken(token);
    setCover(cover);
    setUserId(userId);
}

QCoro::Task<> UserUtil::logout()
{
    if (m_navigateHome)
        co_await m_navigateHome();
    m_settings->remove(SharedKey::userId);
    setKnownToken(std::nullopt);
    co_await removeToken();
    m_settings->remove(SharedKey::cover);
    setUserId(QString());
    setCover(QString());
}

void UserUtil::setKnownToken(std::optional<QString> token)
{
    m_tokenKnown = true;
    m_token = std::move(token);
}

void UserUtil::fallBackToMemory(const QString &why)
{
    if (!m_memoryOnly) {
        m_memoryOnly = true;
        qCWarning(lcUser) << "no credential store answered; the session token is kept in memory"
                             " for this run only:"
                          << why;
    }
}

QCoro::Task<> UserUtil::writeToken(QString token)
{
    const QString key = storedName(SharedKey::token);
    if (m_memoryOnly || !store()) {
        fallBackToMemory(QStringLiteral("no credential store plug-in"));
        co_return;
    }
    const auto r = co_await store()->write(key, token);
    if (r.status == CredentialResult::Unavailable)
        fallBackToMemory(r.error);
}

QCoro::Task<> UserUtil::removeToken()
{
    const QString key = storedName(SharedKey::token);
    // A token an earlier version left in the settings file goes too.
    m_settings->remove(SharedKey::token);
    if (m_memoryOnly || !store())
        co_return;
    const auto r = co_await store()->remove(key);
    if (r.status == CredentialResult::Unavailable)
        fallBackToMemory(r.error);
}

QCoro::Task<std::optional<QString>> UserUtil::token()
{
    if (m_tokenKnown)
        co_return knownToken();
    const QString key = storedName(SharedKey::token);
    const std::optional<QString> legacy = m_settings->getStringNullable(SharedKey::token);
    // Nobody signed in: no token to read, and asking the keyring would hold up the first
    // call of a start by several turns of the event loop.
    if (!legacy && userId().isEmpty())
        co_return std::nullopt;

    if (!m_memoryOnly && store()) {
        const auto r = co_await store()->read(key);
        if (m_tokenKnown) // a login or logout happened while we waited
            co_return knownToken();
        if (r.status == CredentialResult::Ok) {
            setKnownToken(r.value);
            co_return knownToken();
        }
        if (r.status == CredentialResult::NotFound) {
            if (legacy) {
                const auto w = co_await store()->write(key, *legacy);
                // Out of the file in every case: a secret is never left there in plain text.
                m_settings->remove(SharedKey::token);
                if (w.status == CredentialResult::Ok) {
                    qCInfo(lcUser) << "moved the session token into the credential store";
                } else {
                    fallBackToMemory(w.error);
                    qCWarning(lcUser) << "the session token was taken out of the settings file; without a keyring it "
                                         "lasts for this run only";
                }
                if (!m_tokenKnown)
                    setKnownToken(legacy);
                co_return knownToken();
            }
            setKnownToken(std::nullopt);
            co_return knownToken();
        }
        fallBackToMemory(r.error);
    } else {
        fallBackToMemory(QStringLiteral("no credential store plug-in"));
    }
    // Without a credential store a token an older version left in the settings file is used
    // for this run and taken out of the file: a secret is never left there in plain text,
    // at the cost of signing in again on a later run without a keyring.
    if (legacy) {
        m_settings->remove(SharedKey::token);
        qCWarning(lcUser)
            << "the session token was taken out of the settings file; without a keyring it lasts for this run only";
    }
    if (!m_tokenKnown)
        setKnownToken(legacy);
    co_return knownToken();
}
