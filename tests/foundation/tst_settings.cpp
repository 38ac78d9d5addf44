#include "platform/keychain_credential_store.h"
#include "support/memory_credential_store.h"
#include "util/shared_util.h"
#include "util/string_util.h"
#include "util/user_util.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QCoroTask>
#include <QCoroTimer>

namespace {
const QString service = QStringLiteral("com.varuno.pc.test");

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

int warningsSeen = 0;
QtMessageHandler previousHandler = nullptr;
void countWarnings(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (type == QtWarningMsg && msg.contains(QLatin1String("kept in memory")))
        ++warningsSeen;
    previousHandler(type, ctx, msg);
}
}

class TestSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    KeychainCredentialStore *m_store = nullptr;
    QString m_file;

    bool keyringExpected() const
    {
        return !qEnvironmentVariableIsSet("VARUNO_EXPECT_NO_KEYRING")
               && qEnvironmentVariableIsSet("VARUNO_TEST_KEYRING");
    }
    // A restart: the store reopened from its file, the session read anew.
    void restart()
    {
        SharedUtil::open(m_file);
        UserUtil::instance()->resetForRestart();
        UserUtil::instance()->setCredentialStore(m_store);
    }
    CredentialResult storedToken()
    {
        return QCoro::waitFor(m_store->read(QStringLiteral("token")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_file = m_dir.filePath(QStringLiteral("settings.ini"));
        m_store = new KeychainCredentialStore(service, this);
    }

    void init()
    {
        QFile::remove(m_file);
        restart();
        if (keyringExpected())
            QCoro::waitFor(m_store->remove(QStringLiteral("token")));
    }

    void sharedKeyNamesAndOrder()
    {
        QCOMPARE(storedName(SharedKey::playingSongId), QStringLiteral("playingSongId"));
        QCOMPARE(toString(SharedKey::deviceId), QStringLiteral("SharedKey.deviceId"));
        // By stored name, not declaration order: "cover" < "deviceId" < "volume".
        QVERIFY(SharedKey::cover < SharedKey::deviceId);
        QVERIFY(SharedKey::deviceId < SharedKey::volume);
        QVERIFY(!(SharedKey::volume < SharedKey::cover));
    }

    void gettersAndFallbacks()
    {
        QCOMPARE(SharedUtil::getString(SharedKey::playMode, QStringLiteral("loop")), QStringLiteral("loop"));
        QCOMPARE(SharedUtil::getStringNullable(SharedKey::playingSongId), std::nullopt);
        QCOMPARE(SharedUtil::getDouble(), 1.0);
        SharedUtil::put(SharedKey::volume, 0.25);
        QCOMPARE(SharedUtil::getDouble(), 0.25);
        // A stored number reads back as text too.
        QCOMPARE(SharedUtil::getString(SharedKey::volume, QString()), QStringLiteral("0.25"));
        restart();
        QCOMPARE(SharedUtil::getDouble(), 0.25);
        SharedUtil::remove(SharedKey::volume);
        QCOMPARE(SharedUtil::getDouble(), 1.0);
    }

    // A hand-edited or damaged volume plays at a sane level, and the mended value is kept.
    void volumeFromTheFileIsMended_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("volume");
        QTest::newRow("in range") << "0.4" << 0.4;
        QTest::newRow("too loud") << "5" << 1.0;
        QTest::newRow("negative") << "-0.5" << 0.0;
        QTest::newRow("not a number") << "nan" << 1.0;
        QTest::newRow("infinite") << "inf" << 1.0;
        QTest::newRow("text") << "loud" << 1.0;
    }
    void volumeFromTheFileIsMended()
    {
        QFETCH(QString, stored);
        QFETCH(double, volume);
        SharedUtil::put(SharedKey::volume, stored);
        restart();
        QCOMPARE(SharedUtil::getDouble(), volume);
        restart();
        QCOMPARE(SharedUtil::getString(SharedKey::volume, QString()).toDouble(), volume);
        SharedUtil::remove(SharedKey::volume);
    }

    void deviceIdIsCreatedOnceAndKept()
    {
        const QString first = SharedUtil::getDeviceId();
        static const QRegularExpression uuid4(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QVERIFY2(uuid4.match(first).hasMatch(), qPrintable(first));
        QCOMPARE(SharedUtil::getDeviceId(), first);
        restart();
        QCOMPARE(SharedUtil::getDeviceId(), first);
        // A stored empty identifier is replaced, and the replacement is kept.
        SharedUtil::put(SharedKey::deviceId, QString());
        const QString replaced = SharedUtil::getDeviceId();
        QVERIFY(!replaced.isEmpty());
        QVERIFY(replaced != first);
        restart();
        QCOMPARE(SharedUtil::getDeviceId(), replaced);
    }

    void notEmpty_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no value") << std::optional<QString>() << false;
        QTest::newRow("empty") << std::optional<QString>(QString()) << false;
        QTest::newRow("space") << std::optional<QString>(QStringLiteral(" ")) << true;
        QTest::newRow("word") << std::optional<QString>(QStringLiteral("a")) << true;
    }
    void notEmpty()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(bool, expected);
        QCOMPARE(StringUtil::notEmpty(text), expected);
    }

    void loginStoresAndNotifiesInOrder()
    {
        auto *user = UserUtil::instance();
        QVERIFY(!user->isLogin());
        QStringList order;
        auto c1 = connect(user, &UserUtil::coverChanged, this, [&] { order << QStringLiteral("cover"); });
        auto c2 = connect(user, &UserUtil::userIdChanged, this, [&] { order << QStringLiteral("userId"); });
        user->login(QStringLiteral("42"), QStringLiteral("http://x/c.png"), QStringLiteral("tok-login-1"));
        disconnect(c1);
        disconnect(c2);
        QCOMPARE(order, (QStringList{QStringLiteral("cover"), QStringLiteral("userId")}));
        QVERIFY(user->isLogin());
        QCOMPARE(QCoro::waitFor(user->token()), std::optional<QString>(QStringLiteral("tok-login-1")));
        restart();
        QCOMPARE(user->userId(), QStringLiteral("42"));
        QCOMPARE(user->cover(), QStringLiteral("http://x/c.png"));
        // An unchanged value does not notify.
        QSignalSpy spy(user, &UserUtil::userIdChanged);
        user->setUserId(QStringLiteral("42"));
        QCOMPARE(spy.count(), 0);
    }

    void logoutNavigatesFirstThenClearsOnlyTheSession()
    {
        auto *user = UserUtil::instance();
        SharedUtil::getDeviceId();
        SharedUtil::put(SharedKey::playMode, QStringLiteral("random"));
        SharedUtil::put(SharedKey::playingSongId, QStringLiteral("77"));
        SharedUtil::put(SharedKey::volume, 0.5);
        user->login(QStringLiteral("42"), QStringLiteral("c"), QStringLiteral("tok-logout"));
        const QString deviceId = SharedUtil::getDeviceId();

        bool storeUntouchedDuringNavigation = false;
        user->setNavigateHome([&]() -> QCoro::Task<> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            storeUntouchedDuringNavigation = SharedUtil::getStringNullable(SharedKey::userId).has_value()
                                             && user->isLogin();
        });
        QCoro::waitFor(user->logout());
        user->setNavigateHome({});

        QVERIFY(storeUntouchedDuringNavigation);
        QVERIFY(!user->isLogin());
        QCOMPARE(user->cover(), QString());
        QCOMPARE(SharedUtil::getStringNullable(SharedKey::userId), std::nullopt);
        QCOMPARE(SharedUtil::getStringNullable(SharedKey::cover), std::nullopt);
        QCOMPARE(SharedUtil::getStringNullable(SharedKey::token), std::nullopt);
        QCOMPARE(QCoro::waitFor(user->token()), std::optional<QString>());
        QCOMPARE(SharedUtil::getDeviceId(), deviceId);
        QCOMPARE(SharedUtil::getString(SharedKey::playMode, {}), QStringLiteral("random"));
        QCOMPARE(SharedUtil::getString(SharedKey::playingSongId, {}), QStringLiteral("77"));
        QCOMPARE(SharedUtil::getDouble(), 0.5);
        if (keyringExpected())
            QCOMPARE(storedToken().status, CredentialResult::NotFound);
    }

    void tokenLivesInTheKeyringNeverInTheFile()
    {
        QVERIFY2(keyringExpected(), "needs the test keyring: run the tests with make test");
        const QString secret = QStringLiteral("tok-7f3a-secret");
        UserUtil::instance()->login(QStringLiteral("42"), QString(), secret);
        QTRY_COMPARE_WITH_TIMEOUT(storedToken().value, secret, 20000);
        QCOMPARE(storedToken().status, CredentialResult::Ok);
        SharedUtil::sync();
        const QByteArray bytes = fileBytes(m_file);
        QVERIFY(bytes.contains("userId=42"));
        QVERIFY(!bytes.contains(secret.toUtf8()));
        QVERIFY(!bytes.contains("token"));
        QVERIFY(!UserUtil::instance()->tokenInMemoryOnly());
        // After a restart the token comes back from the keyring.
        restart();
        QCOMPARE(QCoro::waitFor(UserUtil::instance()->token()), std::optional<QString>(secret));
    }

    // A signed-out start sends its first call without waiting on the store; a signed-in one
    // reads its token from it.
    void signedOutStartLeavesTheStoreAlone()
    {
        struct CountingStore : MemoryCredentialStore
        {
            int reads = 0;
            QCoro::Task<CredentialResult> read(QString key) override
            {
                ++reads;
                return MemoryCredentialStore::read(std::move(key));
            }
        } store;
        store.values.insert(QStringLiteral("token"), QStringLiteral("tok-stale"));
        UserUtil::instance()->setCredentialStore(&store);
        QCOMPARE(QCoro::waitFor(UserUtil::instance()->token()), std::optional<QString>());
        QCOMPARE(store.reads, 0);

        SharedUtil::put(SharedKey::userId, QStringLiteral("42"));
        UserUtil::instance()->resetForRestart();
        UserUtil::instance()->setCredentialStore(&store);
        QCOMPARE(QCoro::waitFor(UserUtil::instance()->token()), std::optional<QString>(QStringLiteral("tok-stale")));
        QCOMPARE(store.reads, 1);
        restart();
    }

    void legacyTokenMovesToTheKeyring()
    {
        QVERIFY2(keyringExpected(), "needs the test keyring: run the tests with make test");
        // What an older version left for a signed-in listener.
        SharedUtil::put(SharedKey::userId, QStringLiteral("42"));
        SharedUtil::put(SharedKey::token, QStringLiteral("tok-legacy"));
        restart();
        QCOMPARE(QCoro::waitFor(UserUtil::instance()->token()),
                 std::optional<QString>(QStringLiteral("tok-legacy")));
        QCOMPARE(SharedUtil::getStringNullable(SharedKey::token), std::nullopt);
        QVERIFY(!fileBytes(m_file).contains("tok-legacy"));
        QCOMPARE(storedToken().value, QStringLiteral("tok-legacy"));
        restart();
        QCOMPARE(QCoro::waitFor(UserUtil::instance()->token()),
                 std::optional<QString>(QStringLiteral("tok-legacy")));
    }

    void noKeyringFallback()
    {
        QVERIFY2(qEnvironmentVariableIsSet("VARUNO_EXPECT_NO_KEYRING"), "runs alone, with no session bus");
        warningsSeen = 0;
        previousHandler = qInstallMessageHandler(countWarnings);
        auto *user = UserUtil::instance();
        user->login(QStringLiteral("42"), QString(), QStringLiteral("tok-memory"));
        QCOMPARE(QCoro::waitFor(user->token()), std::optional<QString>(QStringLiteral("tok-memory")));
        QTRY_VERIFY_WITH_TIMEOUT(user->tokenInMemoryOnly(), 10000);
        QCOMPARE(QCoro::waitFor(user->token()), std::optional<QString>(QStringLiteral("tok-memory")));
        SharedUtil::sync();
        QVERIFY(!fileBytes(m_file).contains("tok-memory"));

        // A token an earlier version left in the file is used for this run and taken out of
        // the file: never left there in plain text.
        SharedUtil::put(SharedKey::token, QStringLiteral("tok-old"));
        restart();
        QCOMPARE(QCoro::waitFor(user->token()), std::optional<QString>(QStringLiteral("tok-old")));
        QCOMPARE(SharedUtil::getStringNullable(SharedKey::token), std::nullopt);
        SharedUtil::sync();
        QVERIFY(!fileBytes(m_file).contains("tok-old"));
        qInstallMessageHandler(previousHandler);
        // One warning per run (two runs here: before and after the restart).
        QCOMPARE(warningsSeen, 2);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
