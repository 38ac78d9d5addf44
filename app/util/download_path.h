#pragma once

#include <QString>
#include <optional>

// Where a downloaded song lives.
class DownloadPath
{
public:
    // "<home>/Music/Varuno/<ids>-<file name>", or none without a downloads folder. Names
    // from the server never leave that folder: separators become "_".
    static std::optional<QString> of(const QString &address, const QString &ids);
};
