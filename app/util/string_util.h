#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <qcorotask.h>

class StringUtil
{
public:
    static bool notEmpty(const std::optional<QString> &text);
    // A playable source for an address: the downloaded file when there is one, else the
    // address with its spaces escaped. Empty for an address that is not a web address
    // (http or https with a host): the server's data never names a local file or another
    // scheme for the player.
    static QCoro::Task<QString> source(QString address, QString idsText, QString songId, QString downloadsDir);
    // An http or https address with a host.
    static bool isWebAddress(const QUrl &url);
    // A server's text as the desktop may show it (media session, notifications): control
    // characters, direction controls and other invisible format characters removed, except
    // the joiners and the vowel separator that Mongolian words need.
    static QString forDesktop(const QString &text);
};
