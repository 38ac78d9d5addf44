/*
 * Gathers words in memory and writes them, ranked by use, to an SQLite file. addText() and
 * addLatinWord() both go through entryFor(), which merges words of the same table and shape, so
 * counts from both sources add up in one entry. write() can run once everything has been added; it
 * changes no entries. stats() runs the input rules again to see which of the text words a user
 * could type.
 */
#include "dictionary/dictionary_builder.h"

#include "ime_input/char_convertor.h"
#include "ime_input/db.h"
#include "dictionary/latin_spelling.h"
#include "ime_input/shape_util.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

constexpr char16_t roundVowel = 0x028A;

QString latinKey(QString latin)
{
    latin.replace(u'v', QChar(roundVowel));
    latin.replace(u'o', QChar(roundVowel));
    return latin;
}

// Pieces of a text between separators that are neither letters nor spaces; words that
// follow one another inside a piece are neighbours.
QList<QStringList> phrases(const QString &text)
{
    // Starts with one empty phrase, so back() is valid from the first word on. For words A, B and
    // C, "A B, C" gives {A, B} and {C}: B follows A, but C follows nothing. Several separators in
    // a row open one new phrase, since a phrase that is still empty is reused.
    QList<QStringList> result{{}};
    QString word;
    auto flush = [&] {
        if (!word.isEmpty())
            result.back().append(word);
        word.clear();
    };
    for (QChar c : text) {
        if (DictionaryBuilder::isLetter(c)) {
            word.append(c);
        } else {
            flush();
            // Spaces, line breaks and the suffix space keep a phrase together.
            if (!c.isSpace() && c.unicode() != 0xE263 && !result.back().isEmpty())
                result.append(QStringList());
        }
    }
    // The last word may have no separator after it.
    flush();
    return result;
}

} // namespace

bool DictionaryBuilder::isLetter(QChar c)
{
    return c.unicode() >= ime::ShapeUtil::firstLetter && c.unicode() <= ime::ShapeUtil::lastLetter;
}

// One table per character. Db::latinForCode() has to yield one of these names for every stored
// word, otherwise the insert in write() finds no table.
QStringList DictionaryBuilder::tableNames()
{
    QStringList names;
    for (QChar c : QStringLiteral("aei\u028Aunbphgmlsxtdqjyrwfkzc"))
        names.append(QString(c));
    return names;
}

// Finds the entry by table and shape, or adds one, so words that differ in code points but look
// alike share a row. The word must not be empty, because its first letter selects the table. The
// returned reference holds until the next new entry, which may move the list's storage; the index
// keeps positions for the same reason.
DictionaryBuilder::Entry &DictionaryBuilder::entryFor(const QString &word)
{
    const QString table = ime::Db::latinForCode(word.front().unicode());
    const QString shape = ime::ShapeUtil::getShape(word);
    const QString key = table + u'\t' + shape;
    auto found = m_index.constFind(key);
    if (found != m_index.cend())
        return m_entries[*found];
    Entry entry;
    entry.table = table;
    entry.word = word;
    entry.shape = shape;
    entry.order = int(m_entries.size());
    m_index.insert(key, m_entries.size());
    m_entries.append(entry);
    return m_entries.back();
}

void DictionaryBuilder::addText(const QString &text)
{
    for (const QStringList &phrase : phrases(text)) {
        for (qsizetype k = 0; k < phrase.size(); ++k) {
            Entry &entry = entryFor(phrase.at(k));
            // Text spellings were written by hand: they win over rule conversions.
            if (!entry.fromText) {
                entry.fromText = true;
                entry.word = phrase.at(k);
            }
            if (entry.latin.isEmpty())
                entry.latin = latinKey(LatinSpelling::of(phrase.at(k)));
            ++entry.count;
            // The last word of a phrase has no follower. followerOrder remembers who came first,
            // which the hash cannot do and relationsOf() needs for ties.
            if (k + 1 < phrase.size()) {
                const QString &follower = phrase.at(k + 1);
                if (!entry.followers.contains(follower))
                    entry.followerOrder.append(follower);
                ++entry.followers[follower];
            }
        }
    }
}

void DictionaryBuilder::addLatinWord(const QString &latin, int uses)
{
    // The first candidate of the rules stands for the word. When it is empty the word is dropped
    // and does not count in m_latinWords.
    const QString word = ime::algorithmSuggestion(latin).front();
    if (word.isEmpty())
        return;
    ++m_latinWords;
    Entry &entry = entryFor(word);
    // The typed spelling is what completion matches against.
    entry.latin = latinKey(latin);
    entry.count += uses;
}

// Lists followers by falling count, and equal counts in order of first appearance: B once, C three
// times, D once gives "C,B,D".
QString DictionaryBuilder::relationsOf(const Entry &entry) const
{
    QStringList ordered = entry.followerOrder;
    std::stable_sort(ordered.begin(), ordered.end(), [&](const QString &a, const QString &b) {
        return entry.followers.value(a) > entry.followers.value(b);
    });
    return ordered.join(u',');
}

DictionaryBuilder::Stats DictionaryBuilder::stats() const
{
    Stats stats;
    stats.latinWords = m_latinWords;
    stats.rows = int(m_entries.size());
    for (const Entry &entry : m_entries) {
        if (!entry.fromText)
            continue;
        ++stats.textWords;
        QString typed = entry.latin;
        // The stored key no longer tells v from o, so the word is tried as if typed with o
        // throughout.
        typed.replace(QChar(roundVowel), u'o');
        for (const QString &candidate : ime::algorithmSuggestion(typed)) {
            // Shapes are compared, not code points, because entries are merged by shape. The first
            // match ends the search, so a word counts once.
            if (ime::ShapeUtil::getShape(candidate) == entry.shape) {
                ++stats.textWordsTypable;
                break;
            }
        }
    }
    return stats;
}

bool DictionaryBuilder::write(const QString &path, QString &error) const
{
    // The tables are created without IF NOT EXISTS, so a file left from an earlier run would make
    // the first statement fail.
    QFile::remove(path);
    const QString connectionName = QStringLiteral("dictionary-build");
    bool ok = true;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        connection.setDatabaseName(path);
        if (!connection.open()) {
            error = connection.lastError().text();
            return false;
        }
        QSqlQuery query(connection);
        // Does nothing after a failure, so the first error text survives and the calls below need
        // no checks of their own.
        auto run = [&](const QString &sql) {
            if (ok && !query.exec(sql)) {
                error = query.lastError().text() + QStringLiteral(": ") + sql;
                ok = false;
            }
        };
        // SQLite fixes the page size when the database gets its first content, so this precedes
        // the tables.
        run(QStringLiteral("PRAGMA page_size = 1024"));
        connection.transaction();
        for (const QString &table : tableNames()) {
            run(QStringLiteral("CREATE TABLE \"%1\" (word TEXT NOT NULL, latin TEXT NOT NULL, "
                               "count INTEGER NOT NULL, shape TEXT NOT NULL, "
                               "relations TEXT NOT NULL DEFAULT '')")
                    .arg(table));
        }

        // Pointers suffice because m_entries does not change during the write.
        QList<const Entry *> sorted;
        for (const Entry &entry : m_entries)
            sorted.append(&entry);
        // Insertion order settles ties in count: earlier (more common in the list) first.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Entry *a, const Entry *b) { return a->count > b->count; });
        for (const Entry *entry : std::as_const(sorted)) {
            if (!ok)
                break;
            // A word without followers can give a null string, which Qt binds as NULL; COALESCE
            // turns it into '' to satisfy the NOT NULL column.
            query.prepare(QStringLiteral("INSERT INTO \"%1\" (word, latin, count, shape, relations) "
                                         "VALUES (?, ?, ?, ?, COALESCE(?, ''))")
                              .arg(entry->table));
            query.addBindValue(entry->word);
            query.addBindValue(entry->latin);
            query.addBindValue(entry->count);
            query.addBindValue(entry->shape);
            query.addBindValue(relationsOf(*entry));
            if (!query.exec()) {
                error = query.lastError().text();
                ok = false;
            }
        }
        // The indexes come after the rows, so SQLite builds them in one go instead of updating
        // them on every insert.
        for (const QString &table : tableNames()) {
            // Prefix search on latin (case-insensitive like LIKE), the walk by count, and
            // next-word lookup by shape; each carries the columns its query sorts by.
            run(QStringLiteral("CREATE INDEX \"%1_latin\" ON \"%1\" "
                               "(latin COLLATE NOCASE, count DESC, word)")
                    .arg(table));
            run(QStringLiteral("CREATE INDEX \"%1_count\" ON \"%1\" (count DESC, latin, word)").arg(table));
            run(QStringLiteral("CREATE INDEX \"%1_shape\" ON \"%1\" (shape, count DESC, latin, word)").arg(table));
        }
        if (ok)
            ok = connection.commit();
        // VACUUM cannot run inside a transaction, so both statements wait for the commit.
        run(QStringLiteral("ANALYZE"));
        run(QStringLiteral("VACUUM"));
        query.finish();
        connection.close();
    }
    // Qt wants no connection or query object left when a connection is removed; the block above
    // has destroyed both by now.
    QSqlDatabase::removeDatabase(connectionName);
    return ok;
}
