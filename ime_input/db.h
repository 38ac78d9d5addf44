#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <memory>

namespace ime {

// The read-only suggestion dictionary: one table per first letter.
class Db
{
public:
    static constexpr qsizetype maxSuggestions = 7;

    Db();
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    // Copies the shipped dictionary to "ime.db" in documentsDir unless a file is already
    // there, then opens that copy. Empty arguments mean the user's documents folder and
    // defaultAssetPath(). Runs on the calling thread: a Qt SQL connection may only be used
    // by the thread that opened it, so callers defer the call rather than move it.
    void init(const QString &documentsDir = {}, const QString &assetPath = {});

    // Opens a dictionary file read-only in place, without copying it.
    bool openFile(const QString &path);
    // Whether the open file is a dictionary: intact, with letter tables of the right columns.
    bool isUsable();
    void close();
    bool isOpen() const;
    QString connectionName() const { return m_connectionName; }

    QStringList dbSuggestion(const QString &latin);
    QStringList nextSuggestion(const QString &word);

    static QString latinForCode(char16_t code);
    static bool isTableName(QStringView name);
    // Beside an installed program first, then the source tree's copy.
    static QString defaultAssetPath();

private:
    QSqlQuery *prepared(QHash<QString, std::shared_ptr<QSqlQuery>> &cache, const QString &table,
                        const char *sqlTemplate);
    QStringList wordsOf(QSqlQuery &query);

    QString m_connectionName;
    bool m_open = false;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_byCountQueries;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_byPrefixQueries;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_prefixSizeQueries;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_relationQueries;
};

// The dictionary every input field shares.
Db &db();

} // namespace ime
