/*
 * Turns three kinds of input file into plain string lists for the dictionary. The token and
 * word-list readers share readLines(), while JSON is parsed whole and walked recursively. Results
 * are appended to the caller's list, so several files can be gathered in one; on failure the
 * reader returns false with a message in error, and strings appended before that stay in the list.
 */
#include "dictionary/text_source.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Drops blank lines and comments, but hands the others on untrimmed. The # must be in the first
// column: " # note" is passed on as data.
bool readLines(const QString &path, QStringList &lines, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    }
    return true;
}

// Walks arrays and objects to any depth. Object keys are not collected, and numbers, booleans and
// nulls are passed over.
void collectStrings(const QJsonValue &value, QStringList &texts)
{
    if (value.isString()) {
        texts.append(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectStrings(item, texts);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectStrings(it.value(), texts);
    }
}

} // namespace

// Example: "e264 e270_'!'" gives U+E264, U+E270, a space and an exclamation mark. Plain spaces
// merely separate tokens. After a false return, text may hold the part decoded so far.
bool TextSource::parseTokens(const QString &tokens, QString &text)
{
    text.clear();
    qsizetype i = 0;
    while (i < tokens.size()) {
        const QChar c = tokens.at(i);
        if (c == u' ') {
            ++i;
        } else if (c == u'_') {
            text.append(u' ');
            ++i;
        } else if (c == QChar(0x00B6)) {
            text.append(u'\n');
            ++i;
        } else if (c == u'\'') {
            // Everything up to the next quote is taken literally, so a quote cannot itself be
            // quoted. A missing closing quote fails the whole line.
            const qsizetype end = tokens.indexOf(u'\'', i + 1);
            if (end < 0)
                return false;
            text.append(tokens.mid(i + 1, end - i - 1));
            i = end + 1;
        } else {
            qsizetype end = i;
            while (end < tokens.size() && tokens.at(end).isLetterOrNumber())
                ++end;
            bool ok = false;
            const uint code = tokens.mid(i, end - i).toUInt(&ok, 16);
            // An empty run means a character that starts no token, such as a hyphen. Codes above
            // FFFF are refused because the result is appended as a single UTF-16 unit.
            if (!ok || end == i || code > 0xFFFF)
                return false;
            text.append(QChar(char16_t(code)));
            i = end;
        }
    }
    return true;
}

bool TextSource::readTokenFile(const QString &path, QStringList &texts, QString &error)
{
    QStringList lines;
    if (!readLines(path, lines, error))
        return false;
    for (const QString &line : std::as_const(lines)) {
        // The name before the first tab is used for nothing but the error message. A second tab
        // would reach parseTokens() and be refused there.
        const qsizetype tab = line.indexOf(u'\t');
        QString text;
        if (tab < 0 || !parseTokens(line.mid(tab + 1), text)) {
            error = QStringLiteral("%1: cannot read the line \"%2\"").arg(path, line);
            return false;
        }
        texts.append(text);
    }
    return true;
}

bool TextSource::readJsonStrings(const QString &path, QStringList &texts, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (document.isNull()) {
        error = QStringLiteral("%1: %2").arg(path, parseError.errorString());
        return false;
    }
    // The top level is an array or an object; wrapping either as a value lets one recursion handle
    // both.
    collectStrings(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), texts);
    return true;
}

bool TextSource::readWordList(const QString &path, QStringList &words, QString &error)
{
    QStringList lines;
    if (!readLines(path, lines, error))
        return false;
    for (const QString &line : std::as_const(lines))
        words.append(line.trimmed());
    return true;
}
