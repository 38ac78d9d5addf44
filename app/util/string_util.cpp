#include "util/string_util.h"

#include "util/download_path.h"

#include <QFileInfo>

bool StringUtil::notEmpty(const std::optional<QString> &text)
{
    return text.has_value() && !text->isEmpty();
}

QCoro::Task<QString> StringUtil::source(QString address, QString idsText)
{
    QString url = address;
    url.replace(QLatin1Char(' '), QStringLiteral("%20"));
    if (url.startsWith(QLatin1String("http"))) {
        const auto local = DownloadPath::of(url, idsText);
        if (local && QFileInfo(*local).isFile())
            co_return *local;
        co_return url;
    }
    co_return url;
}
