/*
 * Checks the stored settings, the signed-in session and the place where its token is kept, along
 * with two text helpers. SharedUtil reads and writes the settings file, UserUtil builds the
 * session on it, and a credential store holds the token. restart() rebuilds the first two from the
 * file while the keychain store lives for the whole run, so a value that survives it was really
 * persisted. Some cases need a working keyring and one needs its absence; environment variables
 * say which is present, and those cases fail in the wrong setting.
 */
#include "platform/keychain_credential_store.h"
#include "support/memory_credential_store.h"
#include "session/shared_util.h"
#include "util/string_util.h"
#include "session/user_util.h"

#include <memory>

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QCoroTask>
#include <QCoroTimer>

namespace {
// A service name of its own keeps the test's token apart from credentials stored under other
// names.
const QString service = QStringLiteral("com.varuno.pc.test");

// A file that cannot be opened gives the same empty result as an empty file. The keyring test
// tells them apart by looking for userId=42 before it checks that the token is absent.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A Qt message handler is a plain function pointer and cannot capture, so its counter and the
// handler it replaces live at namespace scope.
int warningsSeen = 0;
QtMessageHandler previousHandler = nullptr;
void countWarnings(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (type == QtWarningMsg && msg.contains(QLatin1String("kept in memory")))
        ++warningsSeen;
    // Passing each message on keeps the test framework's own handling of warnings at work while
    // they are counted.
    previousHandler(type, ctx, msg);
}
}

class TestSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Created once in initTestCase() with this object as its parent, which deletes it. UserUtil
    // receives only a plain pointer to it.
    KeychainCredentialStore *m_store = nullptr;
    QString m_file;
    std::unique_ptr<UserUtil> m_user;
    std::unique_ptr<SharedUtil> m_settings;

    // Only the presence of the variables counts, not their values, and the one announcing no
    // keyring wins when both are set.
    bool keyringExpected() const
    {
        return !qEnvironmentVariableIsSet("VARUNO_EXPECT_NO_KEYRING")
            && qEnvironmentVariableIsSet("VARUNO_TEST_KEYRING");
    }
    // A restart: the store reopened from its file, the session read anew.
    void restart(CredentialStore *store = nullptr)
    {
        // UserUtil was given a raw pointer to the settings object, so it has to go before that
        // object is replaced and can be rebuilt only afterwards.
        m_user.reset();
        m_settings = std::make_unique<SharedUtil>(m_file);
        // Without an argument the session uses the keychain store. A store passed in must outlive
        // this UserUtil, that is, last until the next restart().
        m_user = std::make_unique<UserUtil>(m_settings.get(), store ? store : m_store);
    }
    // Asks the store directly, bypassing any copy of the token the session holds, and blocks until
    // the read completes.
    CredentialResult storedToken() { return QCoro::waitFor(m_store->read(QStringLiteral("token"))); }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points the standard locations at separate test folders, away from the user's
        // real data.
        QStandardPaths::setTestModeEnabled(true);
        m_file = m_dir.filePath(QStringLiteral("settings.ini"));
        m_store = new KeychainCredentialStore(service, this);
    }

    void init()
    {
        QFile::remove(m_file);
        restart();
        // Deleting the settings file does not touch the keyring, so a token from an earlier test
        // would otherwise survive into this one.
        if (keyringExpected())
            QCoro::waitFor(m_store->remove(QStringLiteral("token")));
    }

    void sharedKeyNamesAndOrder()
    {
        QCOMPARE(storedName(SharedKey::playingSongId), QStringLiteral("playingSongId"));
        // The printable form carries the "SharedKey." prefix, while the stored name is the bare
        // key.
        QCOMPARE(toString(SharedKey::deviceId), QStringLiteral("SharedKey.deviceId"));
        // By stored name, not declaration order: "cover" < "deviceId" < "volume".
        QVERIFY(SharedKey::cover < SharedKey::deviceId);
        QVERIFY(SharedKey::deviceId < SharedKey::volume);
        QVERIFY(!(SharedKey::volume < SharedKey::cover));
    }

    void gettersAndFallbacks()
    {
        QCOMPARE(m_settings->getString(SharedKey::playMode, QStringLiteral("loop")), QStringLiteral("loop"));
        // The nullable getter reports a missing key as no value, where getString() returns the
        // caller's fallback.
        QCOMPARE(m_settings->getStringNullable(SharedKey::playingSongId), std::nullopt);
        // getDouble() takes no key here: it reads the volume, and 1.0 is its answer when none is
        // stored.
        QCOMPARE(m_settings->getDouble(), 1.0);
        m_settings->put(SharedKey::volume, 0.25);
        QCOMPARE(m_settings->getDouble(), 0.25);
        // A stored number reads back as text too.
        QCOMPARE(m_settings->getString(SharedKey::volume, QString()), QStringLiteral("0.25"));
        restart();
        QCOMPARE(m_settings->getDouble(), 0.25);
        m_settings->remove(SharedKey::volume);
        QCOMPARE(m_settings->getDouble(), 1.0);
    }

    // A hand-edited or damaged volume plays at a sane level, and the mended value is kept.
    void volumeFromTheFileIsMended_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("volume");
        QTest::newRow("in range") << "0.4" << 0.4;
        QTest::newRow("too loud") << "5" << 1.0;
        QTest::newRow("negative") << "-0.5" << 0.0;
        // "nan" and "inf" parse as numbers in Qt, and NaN compares false with everything, so a
        // range check alone would not catch it. Both end at 1.0, like text that is no number at
        // all.
        QTest::newRow("not a number") << "nan" << 1.0;
        QTest::newRow("infinite") << "inf" << 1.0;
        QTest::newRow("text") << "loud" << 1.0;
    }
    void volumeFromTheFileIsMended()
    {
        QFETCH(QString, stored);
        QFETCH(double, volume);
        // The volume is stored as text so that a row can hold values a double could not express,
        // as an edited file might.
        m_settings->put(SharedKey::volume, stored);
        restart();
        QCOMPARE(m_settings->getDouble(), volume);
        // The second restart shows that the mended value was written back: for "5" the first read
        // gives 1.0, and the text now in the file must also convert to 1.0.
        restart();
        QCOMPARE(m_settings->getString(SharedKey::volume, QString()).toDouble(), volume);
        m_settings->remove(SharedKey::volume);
    }

    void deviceIdIsCreatedOnceAndKept()
    {
        const QString first = m_settings->getDeviceId();
        // A random version 4 UUID in lower case without braces: the third group starts with 4 and
        // the fourth with 8, 9, a or b.
        static const QRegularExpression uuid4(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QVERIFY2(uuid4.match(first).hasMatch(), qPrintable(first));
        QCOMPARE(m_settings->getDeviceId(), first);
        restart();
        QCOMPARE(m_settings->getDeviceId(), first);
        // A stored empty identifier is replaced, and the replacement is kept.
        m_settings->put(SharedKey::deviceId, QString());
        // An empty identifier counts as missing, so a new one is made. It must differ from the
        // first, which shows the old value is not brought back from memory.
        const QString replaced = m_settings->getDeviceId();
        QVERIFY(!replaced.isEmpty());
        QVERIFY(replaced != first);
        restart();
        QCOMPARE(m_settings->getDeviceId(), replaced);
    }

    // A settings file that cannot be written says so on every write, and the device id made
    // for this run stays the same.
    void anUnwritableFileSaysSoAndKeepsOneDeviceId()
    {
        QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
        // No directory can be created where a regular file stands, so the write fails even for a
        // user whom permissions would not stop.
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        SharedUtil settings(blocker.fileName() + QStringLiteral("/settings.ini"));
        int refused = 0;
        settings.setWriteFailedHandler([&refused] { ++refused; });
        // Each call covers a single message, which is why it is repeated before the second failing
        // write.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be written")));
        const QString id = settings.getDeviceId();
        QCOMPARE(refused, 1);
        // The repeated request returns the same id without another write: the count is 1 after the
        // first call and only 2 after the put() below.
        QCOMPARE(settings.getDeviceId(), id);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be written")));
        QVERIFY(!settings.put(SharedKey::volume, 0.5));
        QCOMPARE(refused, 2);
        // A writable file returns true, so the false above comes from the failed write.
        QVERIFY(m_settings->put(SharedKey::volume, 0.5));
    }

    void notEmpty_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no value") << std::optional<QString>() << false;
        // An optional holding an empty string is present yet still counts as empty. A single space
        // is text, because nothing is trimmed.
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

    // What the desktop shows of a server's text: no direction controls or other invisible
    // characters, while Mongolian keeps its joiners and vowel separator.
    void textsForTheDesktop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("song") << QStringLiteral("song");
        // Only the two controls are dropped and the letters keep their stored order, so the result
        // is "agnos", not the reversed reading the override would display.
        QTest::newRow("direction override") << QStringLiteral("a\u202Egnos\u202C") << QStringLiteral("agnos");
        QTest::newRow("isolates and marks") << QStringLiteral("\u2067x\u2069\u200F\u061C") << QStringLiteral("x");
        // The line break is removed without leaving a space, so b and c end up side by side.
        QTest::newRow("byte order mark and controls") << QStringLiteral("\uFEFFa\u0007b\nc") << QStringLiteral("abc");
        // These joiners and the vowel separator are format characters in Unicode, like the
        // direction controls, so stripping that whole category would damage Mongolian words.
        QTest::newRow("Mongolian joiners stay")
            << QStringLiteral("\u1820\u180E\u1821\u200D\u200C") << QStringLiteral("\u1820\u180E\u1821\u200D\u200C");
    }
    void textsForTheDesktop()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(StringUtil::forDesktop(text), shown);
    }

    // Signing in announces the cover before the user id, so listeners may rely on that order.
    void loginStoresAndNotifiesInOrder()
    {
        auto *user = m_user.get();
        QVERIFY(!user->isLogin());
        QStringList order;
        auto c1 = connect(user, &UserUtil::coverChanged, this, [&] { order << QStringLiteral("cover"); });
        auto c2 = connect(user, &UserUtil::userIdChanged, this, [&] { order << QStringLiteral("userId"); });
        user->login(QStringLiteral("42"), QStringLiteral("http://x/c.png"), QStringLiteral("tok-login-1"));
        // The slots hold a reference to the local list, so they are cut off as soon as the order
        // has been recorded.
        disconnect(c1);
        disconnect(c2);
        QCOMPARE(order, (QStringList{QStringLiteral("cover"), QStringLiteral("userId")}));
        QVERIFY(user->isLogin());
        QCOMPARE(QCoro::waitFor(user->token()), std::optional<QString>(QStringLiteral("tok-login-1")));
        restart();
        // restart() destroyed the previous UserUtil, so the pointer has to be fetched again.
        user = m_user.get();
        QCOMPARE(user->userId(), QStringLiteral("42"));
        QCOMPARE(user->cover(), QStringLiteral("http://x/c.png"));
        // An unchanged value does not notify.
        QSignalSpy spy(user, &UserUtil::userIdChanged);
        user->setUserId(QStringLiteral("42"));
        QCOMPARE(spy.count(), 0);
    }

    void logoutNavigatesFirstThenClearsOnlyTheSession()
    {
        auto *user = m_user.get();
        // Makes sure a device id exists before signing in, so its survival can be checked along
        // with the play mode, song and volume.
        m_settings->getDeviceId();
        m_settings->put(SharedKey::playMode, QStringLiteral("random"));
        m_settings->put(SharedKey::playingSongId, QStringLiteral("77"));
        m_settings->put(SharedKey::volume, 0.5);
        user->login(QStringLiteral("42"), QStringLiteral("c"), QStringLiteral("tok-logout"));
        const QString deviceId = m_settings->getDeviceId();

        bool storeUntouchedDuringNavigation = false;
        // The flag is taken after a pause of 20 ms. Had logout() started the navigation without
        // awaiting it, the session would be cleared by then and the flag would stay false.
        user->setNavigateHome([&]() -> QCoro::Task<> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            storeUntouchedDuringNavigation = m_settings->getStringNullable(SharedKey::userId).has_value()
                && user->isLogin();
        });
        QCoro::waitFor(user->logout());
        // The callback refers to locals of this test, so it must not stay installed after they are
        // gone.
        user->setNavigateHome({});

        QVERIFY(storeUntouchedDuringNavigation);
        QVERIFY(!user->isLogin());
        QCOMPARE(user->cover(), QString());
        // The session keys are removed, not set to empty strings: the nullable getter would return
        // a value for an empty one.
        QCOMPARE(m_settings->getStringNullable(SharedKey::userId), std::nullopt);
        QCOMPARE(m_settings->getStringNullable(SharedKey::cover), std::nullopt);
        QCOMPARE(m_settings->getStringNullable(SharedKey::token), std::nullopt);
        QCOMPARE(QCoro::waitFor(user->token()), std::optional<QString>());
        QCOMPARE(m_settings->getDeviceId(), deviceId);
        QCOMPARE(m_settings->getString(SharedKey::playMode, {}), QStringLiteral("random"));
        QCOMPARE(m_settings->getString(SharedKey::playingSongId, {}), QStringLiteral("77"));
        QCOMPARE(m_settings->getDouble(), 0.5);
        if (keyringExpected())
            QCOMPARE(storedToken().status, CredentialResult::NotFound);
    }

    void tokenLivesInTheKeyringNeverInTheFile()
    {
        QVERIFY2(keyringExpected(), "needs the test keyring: run the tests with make test");
        const QString secret = QStringLiteral("tok-7f3a-secret");
        m_user.get()->login(QStringLiteral("42"), QString(), secret);
        // login() returns without waiting for the keyring, so the stored value is polled for up to
        // 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(storedToken().value, secret, 20000);
        QCOMPARE(storedToken().status, CredentialResult::Ok);
        // Settings may still be held in memory, so they are flushed before the file's bytes are
        // read directly.
        m_settings->sync();
        const QByteArray bytes = fileBytes(m_file);
        QVERIFY(bytes.contains("userId=42"));
        QVERIFY(!bytes.contains(secret.toUtf8()));
        // Not even the key name may appear, which also rules out an entry with an empty or encoded
        // value.
        QVERIFY(!bytes.contains("token"));
        QVERIFY(!m_user.get()->tokenInMemoryOnly());
        // After a restart the token comes back from the keyring.
        restart();
        QCOMPARE(QCoro::waitFor(m_user.get()->token()), std::optional<QString>(secret));
    }

    // A signed-out start sends its first call without waiting on the store; a signed-in one
    // reads its token from it.
    void signedOutStartLeavesTheStoreAlone()
    {
        // Counts the reads that reach the store and leaves the rest to the in-memory one.
        struct CountingStore : MemoryCredentialStore
        {
            int reads = 0;
            QCoro::Task<CredentialResult> read(QString key) override
            {
                ++reads;
                // This override is an ordinary function that hands on the base class's task, so a
                // read is counted when it is requested, even if nobody awaits it.
                return MemoryCredentialStore::read(std::move(key));
            }
        } store;
        // A token is left in the store with no user id in the settings. The session must report no
        // token without looking, so the count stays 0; with a user id the same token is read once.
        store.values.insert(QStringLiteral("token"), QStringLiteral("tok-stale"));
        restart(&store);
        QCOMPARE(QCoro::waitFor(m_user.get()->token()), std::optional<QString>());
        QCOMPARE(store.reads, 0);

        m_settings->put(SharedKey::userId, QStringLiteral("42"));
        restart(&store);
        QCOMPARE(QCoro::waitFor(m_user.get()->token()), std::optional<QString>(QStringLiteral("tok-stale")));
        QCOMPARE(store.reads, 1);
        // The session still points at the local store, so it is rebuilt on the keychain store
        // before the local one goes out of scope.
        restart();
    }

    // Asking for the token moves it: the first request returns the value from the settings file,
    // which is then gone from there and present in the keyring. The second restart shows it can be
    // read from the keyring alone.
    void legacyTokenMovesToTheKeyring()
    {
        QVERIFY2(keyringExpected(), "needs the test keyring: run the tests with make test");
        // What an older version left for a signed-in listener.
        m_settings->put(SharedKey::userId, QStringLiteral("42"));
        m_settings->put(SharedKey::token, QStringLiteral("tok-legacy"));
        restart();
        QCOMPARE(QCoro::waitFor(m_user.get()->token()), std::optional<QString>(QStringLiteral("tok-legacy")));
        QCOMPARE(m_settings->getStringNullable(SharedKey::token), std::nullopt);
        QVERIFY(!fileBytes(m_file).contains("tok-legacy"));
        QCOMPARE(storedToken().value, QStringLiteral("tok-legacy"));
        restart();
        QCOMPARE(QCoro::waitFor(m_user.get()->token()), std::optional<QString>(QStringLiteral("tok-legacy")));
    }

    void noKeyringFallback()
    {
        QVERIFY2(qEnvironmentVariableIsSet("VARUNO_EXPECT_NO_KEYRING"), "runs alone, with no session bus");
        warningsSeen = 0;
        previousHandler = qInstallMessageHandler(countWarnings);
        auto *user = m_user.get();
        user->login(QStringLiteral("42"), QString(), QStringLiteral("tok-memory"));
        QCOMPARE(QCoro::waitFor(user->token()), std::optional<QString>(QStringLiteral("tok-memory")));
        // The session learns that the store failed only after the write has been tried, so the
        // flag is awaited. The token is usable before and after that moment.
        QTRY_VERIFY_WITH_TIMEOUT(user->tokenInMemoryOnly(), 10000);
        QCOMPARE(QCoro::waitFor(user->token()), std::optional<QString>(QStringLiteral("tok-memory")));
        m_settings->sync();
        QVERIFY(!fileBytes(m_file).contains("tok-memory"));

        // A token an earlier version left in the file is used for this run and taken out of
        // the file: never left there in plain text.
        m_settings->put(SharedKey::token, QStringLiteral("tok-old"));
        // The user id from the login above is still in the file, so this run starts signed in and
        // takes up the token placed there.
        restart();
        user = m_user.get();
        QCOMPARE(QCoro::waitFor(user->token()), std::optional<QString>(QStringLiteral("tok-old")));
        QCOMPARE(m_settings->getStringNullable(SharedKey::token), std::nullopt);
        m_settings->sync();
        QVERIFY(!fileBytes(m_file).contains("tok-old"));
        qInstallMessageHandler(previousHandler);
        // One warning per run (two runs here: before and after the restart).
        QCOMPARE(warningsSeen, 2);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
