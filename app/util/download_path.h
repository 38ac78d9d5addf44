#pragma once

#include <QString>
#include <optional>

// Where a downloaded song lives.
class DownloadPath
{
public:
    // "<home>/Music/Varuno/<ids>-<file name>", or none without a downloads folder. Names
    // from the server never leave that folder: separators become "_". A song without "ids"
    // is named by its song id instead, so two such songs never share a file.
    static std::optional<QString> of(const QString &downloadsDir, const QString &address, const QString &ids,
                                     const QString &songId = {});
};
