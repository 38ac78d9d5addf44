#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Collects words, their frequencies and the words that follow them, and writes the
// dictionary file: one table per first letter.
class DictionaryBuilder
{
public:
    // A Mongolian text: every word counts once per use, and neighbours become relations.
    void addText(const QString &text);
    // A Latin word of the common-word list, converted by the input method's rules; each
    // use adds uses to the word's count.
    void addLatinWord(const QString &latin, int uses = 1);
    qsizetype rowCount() const { return m_entries.size(); }

    bool write(const QString &path, QString &error) const;

    struct Stats
    {
        int textWords = 0;
        int textWordsTypable = 0;
        int latinWords = 0;
        int rows = 0;
    };
    Stats stats() const;

    static QStringList tableNames();
    // Letters of the texts' words; anything else separates words.
    static bool isLetter(QChar c);

private:
    struct Entry
    {
        QString table;
        QString word;
        QString latin;
        QString shape;
        int count = 0;
        int order = 0;
        bool fromText = false;
        QHash<QString, int> followers;
        QStringList followerOrder;
    };

    Entry &entryFor(const QString &word);
    QString relationsOf(const Entry &entry) const;

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // table + shape
    int m_latinWords = 0;
};
