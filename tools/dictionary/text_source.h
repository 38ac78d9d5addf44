#pragma once

#include <QString>
#include <QStringList>

// Reads the Mongolian texts the dictionary learns from.
class TextSource
{
public:
    // Lines of "name<TAB>tokens": hex code points, _ for a space, a pilcrow for a line
    // break, 'x' for literal characters. Lines starting with # are comments.
    static bool readTokenFile(const QString &path, QStringList &texts, QString &error);
    // Every string value of a JSON document, e.g. catalogue names and lyrics.
    static bool readJsonStrings(const QString &path, QStringList &texts, QString &error);
    // Latin words, one per line; # starts a comment line.
    static bool readWordList(const QString &path, QStringList &words, QString &error);

    static bool parseTokens(const QString &tokens, QString &text);
};
