#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Settings of the program itself: server addresses, web pages, pictures, audio output.
// Built-in defaults point at the local stand-in service; a config file and VARUNO_*
// environment variables override them, in that order.
class AppConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString apiBaseUrl READ apiBaseUrl CONSTANT)
    Q_PROPERTY(QString loginSocketUrl READ loginSocketUrl CONSTANT)
    Q_PROPERTY(QString contentBaseUrl READ contentBaseUrl CONSTANT)
    Q_PROPERTY(QString helpPageUrl READ helpPageUrl CONSTANT)
    Q_PROPERTY(QString agreementPageUrl READ agreementPageUrl CONSTANT)
    Q_PROPERTY(QString privacyPageUrl READ privacyPageUrl CONSTANT)
    Q_PROPERTY(QString homePageUrl READ homePageUrl CONSTANT)
    Q_PROPERTY(QString membershipPageUrl READ membershipPageUrl CONSTANT)
    Q_PROPERTY(QString officialPageUrl READ officialPageUrl CONSTANT)
    Q_PROPERTY(QString placeholderCover READ placeholderCover CONSTANT)
    Q_PROPERTY(QString defaultArtwork READ defaultArtwork CONSTANT)
    Q_PROPERTY(QString audioOutput READ audioOutput CONSTANT)
public:
    struct Setting
    {
        const char *key; // name in the config file
        const char *env; // environment variable
        const char *fallback; // built-in default
    };
    static const QList<Setting> &settings();

    // Reads defaults, the config file and the environment.
    explicit AppConfig(QObject *parent = nullptr);

    // Re-reads defaults, the config file and the environment.
    void reload();
    QString value(const QString &key) const;
    // Where the config file is looked for: VARUNO_CONFIG, else config.ini in the config folder.
    static QString configFilePath();

    QString apiBaseUrl() const { return value(QStringLiteral("apiBaseUrl")); }
    QString loginSocketUrl() const { return value(QStringLiteral("loginSocketUrl")); }
    QString contentBaseUrl() const { return value(QStringLiteral("contentBaseUrl")); }
    QString helpPageUrl() const { return value(QStringLiteral("helpPageUrl")); }
    QString agreementPageUrl() const { return value(QStringLiteral("agreementPageUrl")); }
    QString privacyPageUrl() const { return value(QStringLiteral("privacyPageUrl")); }
    QString homePageUrl() const { return value(QStringLiteral("homePageUrl")); }
    // The membership purchase page belongs to the API's own site; the user id follows.
    QString membershipPageUrl() const { return apiBaseUrl() + QStringLiteral("/web/#/select/prize/"); }
    QString officialPageUrl() const { return value(QStringLiteral("officialPageUrl")); }
    QString placeholderCover() const { return value(QStringLiteral("placeholderCover")); }
    QString defaultArtwork() const { return value(QStringLiteral("defaultArtwork")); }
    QString audioOutput() const { return value(QStringLiteral("audioOutput")); }

private:
    QHash<QString, QString> m_values;
};
