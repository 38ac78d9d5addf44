#pragma once

#include "ime_input/ime_input.h"

#include <QStringList>

#include <algorithm>

// Text written for tables: "[E2C1 E26D] x" is the two code points, then " x".
inline QString spelled(const QString &written)
{
    QString out;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written.at(i) != u'[') {
            out.append(written.at(i));
            continue;
        }
        const qsizetype close = written.indexOf(u']', i);
        const auto codes = written.mid(i + 1, close - i - 1).split(u' ', Qt::SkipEmptyParts);
        for (const QString &code : codes)
            out.append(QChar(char16_t(code.toUShort(nullptr, 16))));
        i = close;
    }
    return out;
}

// prefix + number, from first to last inclusive: "A1", "A2", ...
inline QStringList series(const QString &prefix, int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

// Candidates that are easy to read in tables: 23 per Latin word ("BA1".."BA23"); words
// beginning with "A" are followed by twelve next words ("N1".."N12"), others by none.
inline ime::Suggester readableSuggester()
{
    return {[](const QString &latin) { return latin.isEmpty() ? QStringList() : series(latin.toUpper(), 1, 23); },
            [](const QString &word) {
        return word.startsWith(u'A') ? series(QStringLiteral("N"), 1, 12) : QStringList();
            }};
}

// A one-line text field: keys the input lets pass edit it the way a text field would.
class FakeField : public ime::TextController
{
public:
    QString value;
    int base = 0;
    int extent = 0;

    QString text() const override { return value; }
    int selectionBase() const override { return base; }
    int selectionExtent() const override { return extent; }
    void replace(int start, int end, const QString &with) override { value.replace(start, end - start, with); }
    void setCaret(int position) override { base = extent = position; }

    void type(const ime::KeyStroke &stroke)
    {
        if (!stroke.down || (stroke.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return;
        const int start = std::min(base, extent);
        const int end = std::max(base, extent);
        switch (stroke.key) {
        case Qt::Key_Backspace:
            if (start != end)
                cut(start, end);
            else if (start > 0)
                cut(start - 1, start);
            return;
        case Qt::Key_Left:
            setCaret(start == end ? std::max(start - 1, 0) : start);
            return;
        case Qt::Key_Right:
            setCaret(start == end ? std::min(end + 1, int(value.size())) : end);
            return;
        default:
            if (!stroke.text.isEmpty() && stroke.text.front() >= u' ') {
                cut(start, end);
                value.insert(start, stroke.text);
                setCaret(start + int(stroke.text.size()));
            }
        }
    }

private:
    void cut(int start, int end)
    {
        value.remove(start, end - start);
        setCaret(start);
    }
};

// Drives an input with key sequences written as space-separated tokens:
//   a single character  press and release of that key (capitals with Shift held)
//   Space BS Enter Esc Left Right Shift   those keys
//   ShiftHold          Shift held long enough to repeat, then released
//   Ctrl+x             x with Control held
//   @250               the clock moves on 250 ms
//   focus-in focus-out the field gains or loses the keyboard focus
//   sel:2-5            the field's selection from 2 to 5 (sel:none for no selection)
struct KeyHarness
{
    FakeField field;
    qint64 now = 1'000'000;
    ime::ImeInput input;

    explicit KeyHarness(ime::Suggester suggester, const QString &initial = {})
        : input(field, std::move(suggester), [this] { return now; })
    {
        field.value = initial;
        field.base = field.extent = int(initial.size());
    }

    bool send(int key, const QString &text, Qt::KeyboardModifiers modifiers, bool down, bool autoRepeat = false)
    {
        const ime::KeyStroke stroke{key, text, modifiers, down, autoRepeat};
        const bool consumed = input.handleKey(stroke);
        if (!consumed)
            field.type(stroke);
        return consumed;
    }
    void click(int key, const QString &text, Qt::KeyboardModifiers modifiers = {})
    {
        send(key, text, modifiers, true);
        send(key, text, modifiers, false);
    }

    void run(const QString &keys)
    {
        const auto tokens = keys.split(u' ', Qt::SkipEmptyParts);
        for (const QString &t : tokens) {
            if (t.startsWith(u'@') && t.size() > 1)
                now += t.mid(1).toLongLong();
            else if (t == u"Space")
                click(Qt::Key_Space, QStringLiteral(" "));
            else if (t == u"BS")
                click(Qt::Key_Backspace, QStringLiteral("\b"));
            else if (t == u"Enter")
                click(Qt::Key_Return, QStringLiteral("\r"));
            else if (t == u"Esc")
                click(Qt::Key_Escape, QStringLiteral("\x1b"));
            else if (t == u"Left")
                click(Qt::Key_Left, {});
            else if (t == u"Right")
                click(Qt::Key_Right, {});
            else if (t == u"Shift")
                click(Qt::Key_Shift, {}, Qt::ShiftModifier);
            else if (t == u"ShiftHold")
                holdShift();
            else if (t.startsWith(u"Ctrl+") && t.size() == 6)
                click(t.back().toUpper().unicode(), t.right(1), Qt::ControlModifier);
            else if (t == u"focus-in" || t == u"focus-out")
                input.focusChanged(t == u"focus-in");
            else if (t.startsWith(u"sel:"))
                select(t.mid(4));
            else if (t.size() == 1)
                typeCharacter(t.front());
        }
    }

private:
    void typeCharacter(QChar c)
    {
        const int key = c.toUpper().unicode();
        if (!c.isUpper()) {
            click(key, QString(c));
            return;
        }
        send(Qt::Key_Shift, {}, Qt::ShiftModifier, true);
        click(key, QString(c), Qt::ShiftModifier);
        send(Qt::Key_Shift, {}, {}, false);
    }
    void holdShift()
    {
        send(Qt::Key_Shift, {}, Qt::ShiftModifier, true);
        for (int i = 0; i < 5; ++i) {
            now += 30;
            send(Qt::Key_Shift, {}, Qt::ShiftModifier, false, true);
            send(Qt::Key_Shift, {}, Qt::ShiftModifier, true, true);
        }
        send(Qt::Key_Shift, {}, {}, false);
    }
    void select(const QString &range)
    {
        if (range == u"none") {
            field.base = field.extent = -1;
            return;
        }
        const auto ends = range.split(u'-');
        field.base = ends.value(0).toInt();
        field.extent = ends.value(1).toInt();
    }
};
