#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace ime {

// Beyond this many candidates a word stops gaining alternative spellings; without a bound
// every two-form letter doubles the list and a long word would stall the caller.
inline constexpr qsizetype maxAlgorithmCandidates = 512;

const QHash<QString, QString> &memoryWords();
const QHash<QString, QString> &punctuations();

// Rule-based candidates; never empty (an unconvertible word gives one empty candidate).
QStringList algorithmSuggestion(const QString &latin);

// Fixed word, rule candidates and dictionary words, one per on-screen look.
QStringList suggestion(const QString &latin);

QStringList nextSuggestion(const QString &word);

} // namespace ime
