#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class GetUtil;

// Plays the person in front of the screen for the dialogs of a test: every dialog that opens
// is noted and answered on the next turn of the event loop, the front one first, as a person
// can only reach that one. Without it a dialog nobody answers leaves the test hanging.
class DialogAnswerer : public QObject
{
    Q_OBJECT
public:
    enum class Answer {
        confirm, // presses the confirm button
        cancel, // presses the cancel button
        outside, // clicks beside the dialog (closes it only where that is allowed)
        close, // closes it with the value given to closeWith(), no button pressed
        none, // leaves it open for the test to answer
    };
    Q_ENUM(Answer)

    explicit DialogAnswerer(GetUtil *dialogs, Answer answer = Answer::confirm, QObject *parent = nullptr);

    // How dialogs opening from now on are answered.
    void answerWith(Answer answer);
    void closeWith(const QVariant &value = {});
    Answer answer() const { return m_answer; }

    // The dialogs opened since the start or the last clear(), oldest first, as GetUtil::dialog
    // describes them (title, content, button texts ...).
    const QList<QVariantMap> &opened() const { return m_opened; }
    int count() const { return int(m_opened.size()); }
    QStringList contents() const;
    void clear() { m_opened.clear(); }

private:
    void answerFront(Answer answer, const QVariant &value);

    QPointer<GetUtil> m_dialogs;
    Answer m_answer;
    QVariant m_value;
    QList<QVariantMap> m_opened;
};
