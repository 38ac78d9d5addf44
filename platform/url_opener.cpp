/*
 * Checks addresses before passing them to the system. open() asks isAllowed(), which accepts web
 * addresses and local files inside folders added with allowFolder(), so no file opens until a
 * folder is added. openWebPage() turns away everything but web addresses before joining the same
 * path.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUrl, "varuno.url")

bool UrlOpener::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool UrlOpener::openWebPage(const QUrl &url)
{
    if (!isWebAddress(url))
        return false;
    return open(url);
}

bool UrlOpener::isAllowed(const QUrl &url) const
{
    if (isWebAddress(url))
        return true;
    if (!url.isLocalFile())
        return false;
    // Cleaning comes before the comparison: with "/data/app" allowed, "/data/app/../other" becomes
    // "/data/other" and is refused.
    const QString path = QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
    for (const QString &folder : m_folders) {
        // The added slash keeps "/data/app2" from matching "/data/app".
        if (path == folder || path.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

void UrlOpener::allowFolder(const QString &folder)
{
    // Cleaned the same way as the path in isAllowed(), since the two are compared as text.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!m_folders.contains(clean))
        m_folders << clean;
}

bool UrlOpener::open(const QUrl &url)
{
    if (!isAllowed(url)) {
        qCWarning(lcUrl) << "refused to open address with scheme" << url.scheme();
        return false;
    }
    const bool ok = m_open ? m_open(url) : QDesktopServices::openUrl(url);
    if (ok)
        Q_EMIT opened(url);
    else
        qCWarning(lcUrl) << "the system could not open" << url.toDisplayString(QUrl::RemoveQuery);
    return ok;
}
