#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcorotask.h>

class CredentialStore;
class SharedUtil;

// The session: the sign-in state the views observe, kept in the settings store, and the
// session token kept in the credential store.
class UserUtil : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString userId READ userId NOTIFY userIdChanged)
    Q_PROPERTY(QString cover READ cover NOTIFY coverChanged)
    Q_PROPERTY(bool isLogin READ isLogin NOTIFY userIdChanged)
public:
    // Without a credential store the token lives in memory for the run.
    UserUtil(SharedUtil *settings, CredentialStore *store, QObject *parent = nullptr);

    QString userId();
    QString cover();
    bool isLogin();

    void setUserId(const QString &value);
    void setCover(const QString &value);

    void login(const QString &userId, const QString &cover, const QString &token);
    QCoro::Task<> logout();

    // The session token, or no value when nobody is signed in.
    QCoro::Task<std::optional<QString>> token();

    // Sign-out navigates before it touches the store; the router installs this.
    void setNavigateHome(std::function<QCoro::Task<>()> fn) { m_navigateHome = std::move(fn); }
    // True while the token lives only in memory because no credential store answered.
    bool tokenInMemoryOnly() const { return m_memoryOnly; }

Q_SIGNALS:
    void userIdChanged();
    void coverChanged();

private:
    CredentialStore *store() const { return m_store; }
    QCoro::Task<> writeToken(QString token);
    QCoro::Task<> removeToken();
    void setKnownToken(std::optional<QString> token);
    // A copy: co_return of a member would be moved from by the task's promise.
    std::optional<QString> knownToken() const { return m_token; }
    void fallBackToMemory(const QString &why);

    std::optional<QString> m_userId;
    std::optional<QString> m_cover;
    // What the store holds, once known; keeps reads consistent with writes still in flight.
    bool m_tokenKnown = false;
    std::optional<QString> m_token;
    bool m_memoryOnly = false;
    SharedUtil *m_settings;
    CredentialStore *m_store;
    std::function<QCoro::Task<>()> m_navigateHome;
};
