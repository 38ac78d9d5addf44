#include "util/download_path.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// A path component from the server: separators and control characters cannot move the file.
QString safeComponent(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    return text;
}
}

std::optional<QString> DownloadPath::of(const QString &downloads, const QString &address, const QString &ids,
                                        const QString &songId)
{
    if (downloads.isEmpty())
        return std::nullopt;

    // The last path segment as written in the address, query and fragment left out.
    QString rest = address;
    const int cut = int(rest.indexOf(QRegularExpression(QStringLiteral("[?#]"))));
    if (cut >= 0)
        rest.truncate(cut);
    QString fileName = rest.mid(rest.lastIndexOf(QLatin1Char('/')) + 1);
    fileName.replace(QLatin1Char(' '), QStringLiteral("%20"));

    const QString home = QFileInfo(QDir::cleanPath(downloads)).absolutePath();
    const QString folder = home + QStringLiteral("/Music/Varuno");
    const QString key = ids.isEmpty() ? songId : ids;
    const QString name = safeComponent(key) + QLatin1Char('-') + safeComponent(fileName);
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (QFileInfo(path).absolutePath() != QDir::cleanPath(folder))
        return std::nullopt;
    return path;
}
