#include "support/dialog_answerer.h"

#include "util/get_util.h"

#include <QTimer>

DialogAnswerer::DialogAnswerer(GetUtil *dialogs, Answer answer, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_answer(answer)
{
    Q_ASSERT(dialogs);
    connect(dialogs, &GetUtil::dialogOpened, this, [this](int id) {
        m_opened << m_dialogs->dialog(id);
        // The answer chosen when the dialog came is the one it gets, even if the test
        // changes its mind before the answer goes.
        const Answer answer = m_answer;
        const QVariant value = m_value;
        if (answer != Answer::none)
            QTimer::singleShot(0, this, [this, answer, value] { answerFront(answer, value); });
    });
}

void DialogAnswerer::answerWith(Answer answer)
{
    m_answer = answer;
    m_value = QVariant();
}

void DialogAnswerer::closeWith(const QVariant &value)
{
    m_answer = Answer::close;
    m_value = value;
}

QStringList DialogAnswerer::contents() const
{
    QStringList out;
    for (const QVariantMap &d : m_opened)
        out << d.value(QStringLiteral("content")).toString();
    return out;
}

void DialogAnswerer::answerFront(Answer answer, const QVariant &value)
{
    if (!m_dialogs)
        return;
    const int id = m_dialogs->topDialog();
    if (id == 0)
        return;
    switch (answer) {
    case Answer::confirm:
        m_dialogs->confirmPressed(id);
        break;
    case Answer::cancel:
        m_dialogs->cancelPressed(id);
        break;
    case Answer::outside:
        m_dialogs->barrierClicked(id);
        break;
    case Answer::close:
        // Through the object given, not a global one: closes the front dialog of these dialogs.
        m_dialogs->back(value);
        break;
    case Answer::none:
        break;
    }
}
