/*
 * Checks the order in which settings win: built-in defaults, then the config file, then
 * environment variables. One AppConfig is taken through the three stages, with reload() called
 * after each change to the file or the environment.
 */
#include "session/app_config.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestConfig : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultsThenFileThenEnvironment()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("config.ini"));
        // Set before the AppConfig is made, so that a config file or variables on the tester's
        // machine cannot supply the values checked first.
        qputenv("VARUNO_CONFIG", file.toUtf8());
        qunsetenv("VARUNO_API_BASE_URL");
        qunsetenv("VARUNO_AUDIO_OUTPUT");
        AppConfig made;
        auto *config = &made;

        // The file does not exist yet, so these are the defaults.
        QCOMPARE(config->apiBaseUrl(), QStringLiteral("http://127.0.0.1:8765"));
        QCOMPARE(config->loginSocketUrl(), QStringLiteral("ws://127.0.0.1:2345"));
        QCOMPARE(config->membershipPageUrl(), QStringLiteral("http://127.0.0.1:8765/web/#/select/prize/"));
        for (const auto &s : AppConfig::settings())
            QVERIFY2(!config->value(QString::fromLatin1(s.key)).isEmpty(), s.key);

        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("apiBaseUrl=https://api.example.test\naudioOutput=null\n");
        // Closing flushes the text to disk before reload() reads it.
        f.close();
        config->reload();
        QCOMPARE(config->apiBaseUrl(), QStringLiteral("https://api.example.test"));
        // The membership page follows the API's address, not a setting of its own.
        QCOMPARE(config->membershipPageUrl(), QStringLiteral("https://api.example.test/web/#/select/prize/"));
        QCOMPARE(config->audioOutput(), QStringLiteral("null"));

        qputenv("VARUNO_API_BASE_URL", "http://127.0.0.1:9999");
        config->reload();
        QCOMPARE(config->apiBaseUrl(), QStringLiteral("http://127.0.0.1:9999"));
        // Only the address is overridden; the file's other setting still holds.
        QCOMPARE(config->audioOutput(), QStringLiteral("null"));
        qunsetenv("VARUNO_API_BASE_URL");
        qunsetenv("VARUNO_CONFIG");
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
