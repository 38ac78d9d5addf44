/*
 * Turns typed Latin text into an ordered list of candidate words written in private use code
 * points. The rule path walks the text letter by letter, hands each candidate so far to the
 * letter's converter and branches where a letter has several forms. The full path adds dictionary
 * words and a fixed word to that list, then keeps one candidate per shape. The lookup tables are
 * built on first use and stay constant afterwards, so references and iterators into them remain
 * valid.
 */
#include "ime_input/char_convertor.h"

#include "ime_input/converters.h"
#include "ime_input/db.h"
#include "ime_input/shape_util.h"

namespace ime {

namespace {

QString fromCodes(std::initializer_list<char16_t> codes)
{
    QString text;
    text.reserve(qsizetype(codes.size()));
    for (char16_t c : codes)
        text.append(QChar(c));
    return text;
}

} // namespace

const QHash<QString, QString> &memoryWords()
{
    static const QHash<QString, QString> words = [] {
        const QString yin = fromCodes({0xE321, 0xE27E, 0xE2B5});
        const QString un = fromCodes({0xE291, 0xE2B5});
        const QString u = fromCodes({0xE28D});
        const QString yi = fromCodes({0xE321, 0xE27B});
        const QString iyer = fromCodes({0xE27E, 0xE321, 0xE26C, 0xE325});
        const QString iyen = fromCodes({0xE27E, 0xE321, 0xE26C, 0xE2B5});
        // Several typed spellings may share one word: "in" and "yin" both give yin.
        return QHash<QString, QString>{
            {QStringLiteral("yin"), yin},   {QStringLiteral("in"), yin},   {QStringLiteral("un"), un},
            {QStringLiteral("on"), un},     {QStringLiteral("n"), u},      {QStringLiteral("o"), u},
            {QStringLiteral("u"), u},       {QStringLiteral("gi"), yi},    {QStringLiteral("yi"), yi},
            {QStringLiteral("iyer"), iyer}, {QStringLiteral("ier"), iyer}, {QStringLiteral("ien"), iyen},
            {QStringLiteral("iyen"), iyen},
        };
    }();
    return words;
}

const QHash<QString, QString> &punctuations()
{
    static const QHash<QString, QString> marks{
        {QStringLiteral(","), fromCodes({0xE236})},
        {QStringLiteral("."), fromCodes({0xE237})},
        {QStringLiteral("!"), fromCodes({0xE250})},
        {QStringLiteral("^"), fromCodes({0xE235})},
        {QStringLiteral("*"), fromCodes({0xE25F})},
        {QStringLiteral("("), fromCodes({0xE253})},
        {QStringLiteral(")"), fromCodes({0xE254})},
        {QStringLiteral("<"), fromCodes({0xE255})},
        {QStringLiteral(">"), fromCodes({0xE256})},
        {QStringLiteral("["), fromCodes({0xE257})},
        {QStringLiteral("]"), fromCodes({0xE258})},
        {QStringLiteral(":"), fromCodes({0xE238})},
        {QStringLiteral("\""), fromCodes({0xE259, u' ', u' ', 0xE25A})},
        {QStringLiteral("?"), fromCodes({0xE251})},
    };
    return marks;
}

QStringList algorithmSuggestion(const QString &latin)
{
    QString word = latin;
    // From here on "ng" is the single letter N, so "ang" is two letters long and its N is in final
    // position.
    word.replace(QLatin1String("ng"), QLatin1String("N"));

    // The one empty candidate gives the first letter something to extend, and is why the result
    // always has an entry.
    QStringList list{QString()};
    for (qsizetype i = 0; i < word.size(); ++i) {
        const Converter convert = converterFor(word.at(i));
        // A skipped letter adds no code but stays in word, so its neighbours still see it beside
        // them.
        if (!convert)
            continue;
        // The count is taken before branching, so siblings added for this letter do not receive
        // the same letter again.
        const qsizetype n = list.size();
        for (qsizetype j = 0; j < n; ++j) {
            QString &candidate = list[j];
            std::optional<char16_t> previousCode;
            if (!candidate.isEmpty())
                previousCode = candidate.back().unicode();
            // Candidates can end in different codes, and some converters look at that last code,
            // so each candidate is converted separately.
            const Codes codes = convert(Context(i, word, previousCode));
            if (codes.isEmpty())
                continue;
            // Siblings must be copied before the candidate itself grows. For "da", d gives 0xE30E
            // and 0xE310, so the list becomes two candidates, and a then adds 0xE268 to both. At
            // the limit only the first form is used.
            for (qsizetype k = 1; k < codes.size() && list.size() < maxAlgorithmCandidates; ++k) {
                QString sibling;
                sibling.reserve(word.size());
                sibling.append(list.at(j));
                sibling.append(QChar(codes[k]));
                list.append(std::move(sibling));
            }
            // Appending may have moved the list's storage: take the candidate afresh.
            list[j].append(QChar(codes.front()));
        }
    }
    return list;
}

QStringList suggestion(const QString &latin)
{
    QStringList list = algorithmSuggestion(latin);
    const auto fixed = memoryWords().constFind(latin);

    const QStringList fromDb = db().dbSuggestion(latin);
    // The first rule candidate keeps the lead and the dictionary words follow it in their own
    // order: rules r0, r1 and words d0, d1 give r0, d0, d1, r1.
    for (qsizetype k = 0; k < fromDb.size(); ++k)
        list.insert(1 + k, fromDb.at(k));
    if (fixed != memoryWords().cend())
        list.prepend(*fixed);
    // A lone empty candidate means nothing matched, and the caller gets an empty list instead of a
    // blank choice.
    if (list.size() == 1 && list.front().isEmpty())
        return {};

    // Look-alikes collapse onto the first one's place and show the last one's spelling.
    QStringList merged;
    merged.reserve(list.size());
    QHash<QString, qsizetype> slotOfShape;
    slotOfShape.reserve(list.size());
    // slotOfShape maps a shape to its index in merged. If a, b and c have shapes X, Y and X, the
    // result is c, b.
    for (const QString &candidate : std::as_const(list)) {
        const QString shape = ShapeUtil::getShape(candidate);
        const auto found = slotOfShape.constFind(shape);
        if (found != slotOfShape.cend()) {
            merged[*found] = candidate;
        } else {
            slotOfShape.insert(shape, merged.size());
            merged.append(candidate);
        }
    }
    return merged;
}

QStringList nextSuggestion(const QString &word)
{
    return db().nextSuggestion(word);
}

} // namespace ime
