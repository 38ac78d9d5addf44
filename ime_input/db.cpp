#include "ime_input/db.h"

#include "ime_input/shape_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSqlError>
#include <QStandardPaths>

#include <atomic>

Q_LOGGING_CATEGORY(lcImeDb, "varuno.ime")

namespace ime {

namespace {

constexpr char16_t roundVowel = 0x028A;
const QStringView tableNames = u"aei\u028Aunbphgmlsxtdqjyrwfkzc";

// Both plans order ties the same way (latin, then word), so which one runs never changes
// the answer.
//
// Walks the rows from the most used down and stops at the seventh match: quick when many
// rows match, as for a one-letter key, which matches its whole table.
const char *byCountSql = "SELECT word FROM \"%1\" WHERE +latin LIKE :pattern ESCAPE '\\' "
                         "ORDER BY count DESC, latin, word LIMIT 7";
// Sorts the rows of the prefix: quick when few rows match. The range lets the NOCASE index
// on latin find them; LIKE (kept off the index, so a new key needs no new plan) keeps the
// exact meaning.
const char *byPrefixSql = "SELECT word FROM \"%1\" WHERE latin >= :low COLLATE NOCASE "
                          "AND latin < :high COLLATE NOCASE AND +latin LIKE :pattern ESCAPE '\\' "
                          "ORDER BY count DESC, latin, word LIMIT 7";
// Counts the prefix's rows, up to the point where walking by count becomes the cheaper plan.
const char *prefixSizeSql = "SELECT count(*) FROM (SELECT 1 FROM \"%1\" WHERE latin >= :low COLLATE NOCASE "
                            "AND latin < :high COLLATE NOCASE LIMIT :cap)";
constexpr int broadPrefix = 128;
const char *relationSql = "SELECT relations FROM \"%1\" WHERE shape = :shape ORDER BY count DESC, latin, word LIMIT 1";

QString likePrefix(const QString &key)
{
    QString pattern;
    pattern.reserve(key.size() + 2);
    for (QChar c : key) {
        if (c == u'\\' || c == u'%' || c == u'_')
            pattern.append(u'\\');
        pattern.append(c);
    }
    pattern.append(u'%');
    return pattern;
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("varuno.ime.%1").arg(counter++);
}

} // namespace

Db::Db() : m_connectionName(nextConnectionName())
{
}

Db::~Db()
{
    close();
}

void Db::init(const QString &documentsDir, const QString &assetPath)
{
    if (m_open)
        return;
    const QString dir = documentsDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                               : documentsDir;
    const QString asset = assetPath.isEmpty() ? defaultAssetPath() : assetPath;
    const QString path = QDir(dir).filePath(QStringLiteral("ime.db"));

    // An existing copy is kept even when the shipped dictionary is newer.
    if (!QFileInfo::exists(path)) {
        QFile source(asset);
        if (!source.open(QIODevice::ReadOnly)) {
            qCWarning(lcImeDb) << "cannot read the dictionary asset" << asset;
            return;
        }
        QDir().mkpath(dir);
        // Written under a temporary name first: a half-written file would otherwise be
        // kept for good, since an existing copy is never replaced.
        QSaveFile target(path);
        if (!target.open(QIODevice::WriteOnly) || target.write(source.readAll()) < 0 || !target.commit()) {
            qCWarning(lcImeDb) << "cannot copy the dictionary to" << path;
            return;
        }
    }
    if (openFile(path) && isUsable())
        return;
    // A damaged or foreign copy would count as open and give nothing: the shipped one
    // replaces it.
    qCWarning(lcImeDb) << "the dictionary copy" << path << "is not usable; replacing it with the shipped one";
    close();
    QFile source(asset);
    QSaveFile target(path);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly) || target.write(source.readAll()) < 0
        || !target.commit()) {
        qCWarning(lcImeDb) << "cannot replace the dictionary copy" << path;
        return;
    }
    if (!openFile(path) || !isUsable()) {
        qCWarning(lcImeDb) << "the shipped dictionary" << asset << "is not usable either";
        close();
    }
}

bool Db::isUsable()
{
    QSqlDatabase connection = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery check(connection);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()
        || check.value(0).toString() != QLatin1String("ok"))
        return false;
    QSqlQuery tables(connection);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return false;
    int letters = 0;
    while (tables.next()) {
        const QString name = tables.value(0).toString();
        if (!isTableName(name))
            continue;
        QSqlQuery columns(connection);
        if (!columns.exec(QStringLiteral("SELECT latin, word, count, shape, relations FROM \"%1\" LIMIT 0").arg(name)))
            return false;
        ++letters;
    }
    return letters > 0;
}

bool Db::openFile(const QString &path)
{
    close();
    if (!QFileInfo(path).isFile())
        return false;
    QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    connection.setDatabaseName(path);
    connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    m_open = connection.open();
    if (!m_open) {
        qCWarning(lcImeDb) << "cannot open the dictionary" << path << connection.lastError().text();
        return false;
    }
    // Nothing writes the dictionary, so keep the read lock instead of taking it, checking
    // for a journal and re-reading the header on every key press.
    QSqlQuery(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"), connection);
    return true;
}

void Db::close()
{
    m_byCountQueries.clear();
    m_byPrefixQueries.clear();
    m_prefixSizeQueries.clear();
    m_relationQueries.clear();
    m_open = false;
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool Db::isOpen() const
{
    return m_open;
}

QSqlQuery *Db::prepared(QHash<QString, std::shared_ptr<QSqlQuery>> &cache, const QString &table,
                        const char *sqlTemplate)
{
    auto found = cache.find(table);
    if (found == cache.end()) {
        auto query = std::make_shared<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
        query->setForwardOnly(true);
        // Table names come from a fixed list, so quoting them here cannot be abused; a
        // table missing from the file leaves a null entry and the lookup answers nothing.
        if (!query->prepare(QString::fromLatin1(sqlTemplate).arg(table)))
            query.reset();
        found = cache.insert(table, query);
    }
    return found->get();
}

QStringList Db::wordsOf(QSqlQuery &query)
{
    QStringList words;
    if (!query.exec())
        return words;
    while (query.next())
        words.append(query.value(0).toString());
    query.finish();
    return words;
}

QStringList Db::dbSuggestion(const QString &latin)
{
    if (latin.isEmpty())
        return {};
    QString key = latin;
    key.replace(u'v', QChar(roundVowel));
    key.replace(u'o', QChar(roundVowel));
    if (!m_open)
        return {};
    const QString table = key.left(1);
    if (!isTableName(table))
        return {};

    const QString pattern = likePrefix(key);
    // No letter sorts after U+10FFFF, so this bounds every text that starts with key.
    const QString high = key + QString::fromUcs4(U"\U0010FFFF");
    bool broad = key.size() == 1;
    if (!broad) {
        QSqlQuery *size = prepared(m_prefixSizeQueries, table, prefixSizeSql);
        if (!size)
            return {};
        size->bindValue(QStringLiteral(":low"), key);
        size->bindValue(QStringLiteral(":high"), high);
        size->bindValue(QStringLiteral(":cap"), broadPrefix);
        if (!size->exec() || !size->next())
            return {};
        broad = size->value(0).toInt() >= broadPrefix;
        size->finish();
    }
    QSqlQuery *query = broad ? prepared(m_byCountQueries, table, byCountSql)
                             : prepared(m_byPrefixQueries, table, byPrefixSql);
    if (!query)
        return {};
    query->bindValue(QStringLiteral(":pattern"), pattern);
    if (!broad) {
        query->bindValue(QStringLiteral(":low"), key);
        query->bindValue(QStringLiteral(":high"), high);
    }
    QStringList words = wordsOf(*query);
    if (words.size() > maxSuggestions)
        words.resize(maxSuggestions);
    return words;
}

QStringList Db::nextSuggestion(const QString &word)
{
    if (word.isEmpty())
        return {};
    const QString shape = ShapeUtil::getShape(word);
    const QString table = latinForCode(word.front().unicode());
    if (!m_open)
        return {};
    QSqlQuery *query = prepared(m_relationQueries, table, relationSql);
    if (!query)
        return {};
    query->bindValue(QStringLiteral(":shape"), shape);
    if (!query->exec())
        return {};
    QStringList following;
    // A word with no recorded followers has an empty value; splitting it would offer one
    // blank suggestion instead of none.
    if (query->next()) {
        const QString relations = query->value(0).toString();
        if (!relations.isEmpty())
            following = relations.split(u',');
    }
    query->finish();
    return following;
}

QString Db::latinForCode(char16_t code)
{
    struct Range
    {
        char16_t last;
        char16_t table;
    };
    // Upper bounds of consecutive ranges, tested from the lowest.
    static constexpr Range ranges[] = {
        {0xE26F, u'a'}, {0xE278, u'e'}, {0xE282, u'i'}, {0xE292, roundVowel}, {0xE2AC, u'u'}, {0xE2B0, u'e'},
        {0xE2C0, u'n'}, {0xE2C7, u'b'}, {0xE2CD, u'p'}, {0xE2E0, u'h'},       {0xE2F0, u'g'}, {0xE2F6, u'm'},
        {0xE2FC, u'l'}, {0xE302, u's'}, {0xE307, u'x'}, {0xE30D, u't'},       {0xE314, u'd'}, {0xE317, u'q'},
        {0xE31D, u'j'}, {0xE321, u'y'}, {0xE328, u'r'}, {0xE32C, u'w'},       {0xE332, u'f'}, {0xE33E, u'k'},
        {0xE341, u'c'}, {0xE344, u'z'}, {0xE347, u'h'}, {0xE34A, u'z'},       {0xE34D, u'l'}, {0xE34E, u'z'},
    };
    for (const Range &range : ranges) {
        if (code <= range.last)
            return QString(QChar(range.table));
    }
    return QStringLiteral("c");
}

bool Db::isTableName(QStringView name)
{
    return name.size() == 1 && tableNames.contains(name.front());
}

QString Db::defaultAssetPath()
{
    if (QCoreApplication::instance()) {
        const QDir exeDir(QCoreApplication::applicationDirPath());
        for (const QString &relative :
             {QStringLiteral("../share/varuno/ime.sqlite"), QStringLiteral("assets/ime.sqlite")}) {
            const QString candidate = exeDir.filePath(relative);
            if (QFileInfo::exists(candidate))
                return QDir::cleanPath(candidate);
        }
    }
    return QStringLiteral(VARUNO_IME_SOURCE_ASSET);
}

Db &db()
{
    // Lives for the whole run; never destroyed, so no exit-time ordering with Qt SQL.
    static Db *shared = new Db;
    return *shared;
}

} // namespace ime
