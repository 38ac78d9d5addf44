/*
 * Reads a sectioned word list into the lists the catalogue is built from. Loading decodes the
 * whole file as UTF-8 and hands it to the parser, which walks it once, with the last [name] header
 * deciding where each following line goes. The first malformed line ends the parse with an empty
 * source and an error naming that line.
 */
#include "standin/catalogue_source.h"

#include <QFile>

namespace {

// Empty fields are kept so that positions hold: "a || b" gives three parts, the middle one empty.
QStringList fields(const QString &line)
{
    QStringList parts = line.split(u'|');
    for (QString &part : parts)
        part = part.simplified();
    return parts;
}

} // namespace

CatalogueSource CatalogueSource::parse(const QString &text, QString &error)
{
    CatalogueSource source;
    QString section;
    int number = 0;
    for (const QString &raw : text.split(u'\n')) {
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's real place in the file.
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        if (section == u"singers") {
            const QStringList parts = fields(line);
            // value() gives an empty string for a missing field, so a singer without a "|" gets an
            // empty resume.
            source.singers.append({parts.value(0), parts.value(1)});
        } else if (section == u"groups") {
            source.groups.append(line.simplified());
        } else if (section == u"titles") {
            source.titleWords += line.split(u' ', Qt::SkipEmptyParts);
        } else if (section == u"lyrics") {
            source.lyricWords += line.split(u' ', Qt::SkipEmptyParts);
        } else if (section == u"packages") {
            source.packages.append(line.simplified());
        } else if (section == u"users") {
            const QStringList parts = fields(line);
            if (parts.size() != 7) {
                error = QStringLiteral("line %1: a user has 7 fields").arg(number);
                return {};
            }
            source.users.append(parts);
        } else if (section == u"messages") {
            const QStringList parts = fields(line);
            if (parts.size() != 2) {
                error = QStringLiteral("line %1: a message is key | text").arg(number);
                return {};
            }
            source.messages.append({parts.at(0), parts.at(1)});
        } else {
            // Headers are not checked when read: an unknown one is reported here, at the first
            // content line below it.
            error = QStringLiteral("line %1: outside a known section").arg(number);
            return {};
        }
    }
    // Packages, users and messages may be empty. The source is still returned with this error, so
    // callers must test the error.
    if (source.singers.isEmpty() || source.groups.isEmpty() || source.titleWords.isEmpty()
        || source.lyricWords.isEmpty())
        error = QStringLiteral("singers, groups, titles and lyrics must not be empty");
    return source;
}

CatalogueSource CatalogueSource::load(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    return parse(QString::fromUtf8(file.readAll()), error);
}
