/*
 * Checks and cleans text that comes from outside: which addresses count as web addresses, what the
 * player is given for one, and which characters reach the desktop.
 */
#include "util/string_util.h"

#include "util/download_path.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStrings, "varuno.strings")

bool StringUtil::notEmpty(const std::optional<QString> &text)
{
    return text.has_value() && !text->isEmpty();
}

bool StringUtil::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

QCoro::Task<QString> StringUtil::source(QString address, QString idsText, QString songId, QString downloadsDir)
{
    QString url = address;
    // Escaped before both the check and the download lookup, so DownloadPath::of gets the escaped
    // form, not the address as it came.
    url.replace(QLatin1Char(' '), QStringLiteral("%20"));
    if (!isWebAddress(QUrl(url))) {
        qCWarning(lcStrings).noquote() << "not playing an address that is not a web address:" << address.left(200);
        co_return QString();
    }
    const auto local = DownloadPath::of(downloadsDir, url, idsText, songId);
    if (local && QFileInfo(*local).isFile())
        co_return *local;
    co_return url;
}

QString StringUtil::forDesktop(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        const bool keptFormat = c.unicode() == 0x180E || c.unicode() == 0x200C || c.unicode() == 0x200D;
        // Line breaks and tabs are control characters too and leave no space behind: "a", newline,
        // "b" becomes "ab".
        if (category == QChar::Other_Control || (category == QChar::Other_Format && !keptFormat))
            continue;
        out += c;
    }
    return out;
}
