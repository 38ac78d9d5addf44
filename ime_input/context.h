#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace ime {

enum class Location { ISOLATE, INITIAL, MEDIAL, FINAL };

// What a converter may see of one letter. Letters are single UTF-16 units; previous and
// next are views into word so building one per candidate stays allocation-free.
class Context
{
public:
    Context(qsizetype index, const QString &word, std::optional<char16_t> previousCode);

    qsizetype index;
    QString word;
    QStringView previous;
    QStringView next;
    std::optional<char16_t> previousCode;

    Location location() const;
    bool isInitial() const;
    bool isMedial() const;
    bool isPreviousRound() const;
    bool canUserMvs() const;
    bool isMaleWord() const;
    bool findForeignLetterPrevious(qsizetype n) const;
    bool needToothU(qsizetype n) const;

    static bool isConsonant(QStringView s);

    // The letter at position n, or an empty view outside the word.
    QStringView letterAt(qsizetype n) const;
};

} // namespace ime
