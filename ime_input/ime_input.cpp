/*
 * Turns raw key events into edits of the wrapped field. Letter keys build a Latin buffer, and each
 * change to it asks the Suggester for a fresh candidate list, shown ten to a page. A digit or
 * space commits a candidate through insertText, after which the list is refilled with words that
 * may follow it, so the same keys can pick again. handleKey tests its cases in a fixed order, and
 * its return value decides whether the field sees the event. The buffer, candidates, page and box
 * flag describe one composition and are reset together by clearComposition.
 */
#include "ime_input/ime_input.h"

#include "ime_input/char_convertor.h"

#include <algorithm>
#include <chrono>

namespace ime {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Measured on a steady clock because only the gap between two Shift presses matters; a change of
// the system time would distort it.
qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The hint in listing form: "/" is one space, four-digit hex tokens are code points and
// other tokens are typed as they stand.
constexpr const char *hintListing[] = {
    "E2D0 E277 E328 E2C5 E275 / E2F2 E289 E2BA E2EB E2EC E289 E2F9 / E2A2 E302 E2AB E2E8 / "
    "E2C1 E27E E317 E27E E31D E285 / E30F E276 E281 E2FB E2DD E2A7 / E2A2 E2EB E277 E27B / "
    "E2C1 E26C E281 E2C5 E26C E2F9 / shift / E27B / E2B3 E27E E2EB E275 / "
    "E284 E313 E26C E2E9 E26A / E30F E26C E326 E289 E31D E285 / E266 E2BC E2EB E2FC E27B / "
    "E2D0 E277 E2FB E276 E2B5 / E28D / keyboard / E2C2 E292 E2FB E2EA E26C E31D E28D / "
    "E309 E291 E328 E301 E27E E2EA E26C E326 E26C E27B / E237 /",
    "E2D0 E277 E326 E2C5 E275 / E266 E2BC E2EB E2FC E27B / E2A2 E302 E2AB E2E8 / "
    "E2C1 E27F E317 E27E E31D E2A3 / E30F E276 E281 E2FB E2DD E2A7 / E2A2 E2EB E277 E27B / "
    "E2C1 E26C E281 E2C5 E26C E2F9 / shift / E27B / E2D2 E289 E320 E26C E325 / "
    "E284 E313 E26C E2E9 E26A / E30F E26C E326 E289 E31D E285 / "
    "E309 E291 E328 E301 E27E E2EA E26C E326 E26C E27B / E237 /",
};

QString fromListing(const char *listing)
{
    QString out;
    const auto tokens = QString::fromLatin1(listing).split(u' ', Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        bool isCode = false;
        // Only four-character tokens are tried as hex, so "shift" and "keyboard" fall through as
        // plain words. The listing's own spaces merely separate tokens; a space in the result
        // comes from "/".
        const ushort code = token.size() == 4 ? token.toUShort(&isCode, 16) : 0;
        if (token == u"/")
            out.append(u' ');
        else if (isCode)
            out.append(QChar(code));
        else
            out.append(token);
    }
    return out;
}

} // namespace

Suggester Suggester::engine()
{
    // The ime:: qualifier is needed: inside Suggester the bare names would find its own members
    // instead of the free functions.
    return {&ime::suggestion, &ime::nextSuggestion};
}

// The controller is kept by reference, so it must outlive this object.
ImeInput::ImeInput(TextController &controller, Suggester suggester, std::function<qint64()> clock)
    : m_controller(controller), m_suggester(std::move(suggester)),
      m_clock(clock ? std::move(clock) : std::function<qint64()>(&steadyMilliseconds))
{
}

// Shift is handled before the off check, so a double press can also switch the input back on.
// After that the order of the branches decides which meaning a key gets when several could apply.
bool ImeInput::handleKey(const KeyStroke &stroke)
{
    m_hintBoxShown = false;

    if (stroke.key == Qt::Key_Shift) {
        // A held Shift repeats on some systems; only real presses count towards a double press.
        if (!stroke.autoRepeat) {
            if (stroke.down) {
                const qint64 now = m_clock();
                // Zero means no Shift press is pending. With presses at 1000 and 1300 the gap is
                // 300 and the mode flips; at 1301 the second press only becomes the new starting
                // point.
                if (m_lastShiftDown > 0 && now - m_lastShiftDown <= doubleShiftMs) {
                    m_imeOff = !m_imeOff;
                    clearComposition();
                } else {
                    m_lastShiftDown = now;
                }
            } else if (m_lastShiftDown > 0) {
                // Shift let go with no key between: a tap, not a modifier.
                clearComposition();
            }
        }
    } else {
        // Any other key event between cancels the pending press. So typing a capital with Shift is
        // neither half of a double press nor a tap, and the release of Shift leaves the
        // composition alone.
        m_lastShiftDown = 0;
    }

    if (m_imeOff)
        return false;

    // Releases carry text in Qt; only a press types a character.
    const QString c = stroke.down ? stroke.text : QString();
    // A null character fails both the letter and digit tests, so releases and keys without text
    // skip those branches.
    const QChar first = c.isEmpty() ? QChar() : c.front();

    const auto mark = punctuations().constFind(c);
    // The whole text is looked up before letters, digits and paging signs are tried, so an entry
    // in the table takes precedence over those uses.
    if (!c.isEmpty() && mark != punctuations().cend()) {
        insertText(*mark + u' ');
        return true;
    }

    constexpr Qt::KeyboardModifiers commandModifiers = Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
    // Shortcuts such as Ctrl+C must reach the field, so letters with a command modifier are not
    // composed. Shift is allowed, which keeps capitals.
    if (isAsciiLetter(first) && !(stroke.modifiers & commandModifiers)) {
        // The buffer stores "o" for v in either case, so that is also what Return inserts as raw
        // text.
        m_latinBuffer.append(first == u'v' || first == u'V' ? QChar(u'o') : first);
        m_candidates = m_suggester.suggestion(m_latinBuffer);
        m_page = 0;
        // The box opens even when the list is empty, so the typed letters stay visible.
        m_candidateBoxShown = true;
        return true;
    }

    // Backspace works in stages: it first shortens the Latin buffer, then closes a list left
    // without letters, such as next-word suggestions after a commit. Only with neither present
    // does it go on to delete in the field.
    if (stroke.key == Qt::Key_Backspace && stroke.down) {
        if (!m_latinBuffer.isEmpty()) {
            m_latinBuffer.chop(1);
            m_candidates = m_suggester.suggestion(m_latinBuffer);
            m_page = 0;
            m_candidateBoxShown = !m_candidates.isEmpty();
            return true;
        }
        if (!m_candidates.isEmpty()) {
            dismissCandidates();
            return true;
        }
    }

    if (!m_candidates.isEmpty() && isAsciiDigit(first)) {
        m_latinBuffer.clear();
        const int digit = first.unicode() - u'0';
        // Key 1 on the first page gives index 0; key 0 on the third page gives 9 + 20 = 29. With
        // 12 candidates, key 3 on the second page gives 12, which is past the end, so the list is
        // closed without inserting. The digit is consumed either way.
        const qsizetype index = (digit == 0 ? 9 : digit - 1) + qsizetype(m_page) * pageSize;
        if (index >= m_candidates.size())
            dismissCandidates();
        else
            commitCandidate(int(index));
        return true;
    }

    if (!m_candidates.isEmpty() && c == u" ") {
        // Space takes the first word of the page on view, not of the whole list.
        const qsizetype index = qsizetype(m_page) * pageSize;
        if (index >= m_candidates.size())
            clearComposition();
        else
            commitCandidate(int(index));
        return true;
    }

    if (!m_candidates.isEmpty() && c == u"+") {
        // Paging stops at either end, and the key is still consumed there so that no sign lands in
        // the field.
        m_page = std::min(m_page + 1, lastPage());
        return true;
    }
    if (!m_candidates.isEmpty() && c == u"-") {
        m_page = std::max(m_page - 1, 0);
        return true;
    }

    if (!m_latinBuffer.isEmpty() && stroke.down && (stroke.key == Qt::Key_Return || stroke.key == Qt::Key_Enter)) {
        // Return keeps the Latin letters as typed, with no space added. With an empty buffer it
        // passes to the field even while next-word suggestions are shown.
        insertText(m_latinBuffer);
        clearComposition();
        return true;
    }

    // A composition without candidates (letters no rule converts) still shows its box;
    // Escape has to be able to close it.
    if (m_candidates.isEmpty() && m_latinBuffer.isEmpty())
        return false;

    if (stroke.key == Qt::Key_Escape && stroke.down) {
        clearComposition();
        return true;
    }
    return false;
}

// Gaining focus switches the input back on, so an earlier double Shift lasts only until the field
// is entered again.
void ImeInput::focusChanged(bool hasFocus)
{
    clearComposition();
    if (hasFocus)
        m_imeOff = false;
    m_hintBoxShown = hasFocus;
}

void ImeInput::insertText(const QString &text)
{
    const int length = int(m_controller.text().size());
    int base = m_controller.selectionBase();
    int extent = m_controller.selectionExtent();
    // A field with no selection takes the text at its end.
    if (base < 0 || extent < 0)
        base = extent = length;
    // The selection may run backwards: base 7 and extent 3 replace the range 3 to 7. Clamping
    // keeps offsets beyond the text within it.
    const int start = std::clamp(std::min(base, extent), 0, length);
    const int end = std::clamp(std::max(base, extent), 0, length);
    m_controller.replace(start, end, text);
    m_controller.setCaret(start + int(text.size()));
}

int ImeInput::lastPage() const
{
    // Rounds up: 21 candidates make 3 pages, so the last index is 2. An empty list gives 0 rather
    // than -1.
    const int pages = int((m_candidates.size() + pageSize - 1) / pageSize);
    return std::max(pages - 1, 0);
}

QStringList ImeInput::pageCandidates() const
{
    const qsizetype from = qsizetype(m_page) * pageSize;
    if (from >= m_candidates.size())
        return {};
    return m_candidates.mid(from, std::min<qsizetype>(pageSize, m_candidates.size() - from));
}

QStringList ImeInput::pageLabels() const
{
    QStringList labels;
    const QStringList shown = pageCandidates();
    for (qsizetype i = 0; i < shown.size(); ++i)
        labels.append(QString::number((i + 1) % pageSize) + QStringLiteral(". ") + shown.at(i));
    return labels;
}

QPointF ImeInput::candidateBoxPosition(const QRectF &selection, const QSizeF &window, qreal lineWidth, int countOnPage)
{
    const qreal boxWidth = candidateCellWidth * countOnPage;
    qreal left = selection.right();
    // In a 400 wide window with the selection ending at 350, three candidates need 90 and do not
    // fit, so the box goes to the left of the column: with a line width of 20 it starts at 240.
    // The vertical test uses the maximum height, whatever the box really needs.
    if (window.width() - left - boxWidth <= 0)
        left = selection.right() - lineWidth - boxWidth;
    qreal top = selection.bottom();
    if (window.height() - top - boxMaxHeight <= 0)
        top -= boxMaxHeight;
    return {left, top};
}

QString ImeInput::hintText()
{
    static const QString text = fromListing(hintListing[0]) + QStringLiteral("\n\n") + fromListing(hintListing[1]);
    return text;
}

void ImeInput::clearComposition()
{
    m_latinBuffer.clear();
    m_candidates.clear();
    m_page = 0;
    m_candidateBoxShown = false;
}

// Leaves the Latin buffer alone, unlike clearComposition; callers reach it with the buffer already
// empty.
void ImeInput::dismissCandidates()
{
    m_candidates.clear();
    m_page = 0;
    m_candidateBoxShown = false;
}

void ImeInput::commitCandidate(int index)
{
    // The index must lie within the list; callers check it. The word is copied because
    // showCandidates replaces the list it came from.
    const QString word = m_candidates.at(index);
    insertText(word + u' ');
    m_latinBuffer.clear();
    showCandidates(m_suggester.nextSuggestion(word));
}

void ImeInput::showCandidates(QStringList list)
{
    m_candidates = std::move(list);
    m_page = 0;
    m_candidateBoxShown = !m_candidates.isEmpty();
}

} // namespace ime
