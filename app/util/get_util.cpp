/*
 * Runs dialogs as coroutines: defaultMongolDialog() records the dialog, announces it and sleeps
 * until its handle signals. Every way of closing ends in finish(), which forgets the dialog, tells
 * the listeners and then wakes the waiting caller with the result. m_dialogs finds a dialog by id,
 * while m_order keeps the opening order with the top one last.
 */
#include "util/get_util.h"

#include "menksoft/app_strings.h"

#include <QCoroSignal>

// One open dialog; its handle signals once when the dialog closes.
class DialogHandle : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void closed(const QVariant &result);
};

struct GetUtil::Open
{
    QString content;
    DialogOptions options;
    DialogHandle *handle = nullptr;
};

QCoro::Task<QVariant> GetUtil::defaultMongolDialog(QString content, DialogOptions options)
{
    GetUtil *self = this;
    const int id = self->m_nextId++;
    auto open = std::make_shared<Open>();
    open->content = std::move(content);
    open->options = std::move(options);
    open->handle = new DialogHandle(self);
    QPointer<DialogHandle> handle = open->handle;
    self->m_dialogs.insert(id, open);
    self->m_order.append(id);

    // Listen before the dialog can possibly close.
    auto closed = qCoro(handle.data(), &DialogHandle::closed);
    Q_EMIT self->dialogOpened(id);
    Q_EMIT self->openCountChanged();
    const QVariant result = co_await closed;
    // The handle may have gone with its parent. Otherwise its deletion is put off, because this
    // code can be running inside its own signal.
    if (handle)
        handle->deleteLater();
    co_return result;
}

QVariantMap GetUtil::dialog(int id) const
{
    const auto open = m_dialogs.value(id);
    if (!open)
        return {};
    const DialogOptions &o = open->options;
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("content"), open->content},
        {QStringLiteral("hasTitle"), o.title.has_value()},
        {QStringLiteral("title"), o.title.value_or(QString())},
        {QStringLiteral("hasConfirm"), bool(o.onConfirm)},
        {QStringLiteral("hasCancel"), bool(o.onCancel)},
        {QStringLiteral("textConfirm"), o.textConfirm.value_or(Strings::get(QStringLiteral("confirm")))},
        {QStringLiteral("textCancel"), o.textCancel.value_or(Strings::get(QStringLiteral("cancel")))},
        {QStringLiteral("barrierDismissible"), o.barrierDismissible},
    };
}

void GetUtil::finish(int id, const QVariant &result)
{
    // Taking the entry out first makes a second close of the same id do nothing, so the result is
    // delivered once.
    const auto open = m_dialogs.take(id);
    if (!open)
        return;
    m_order.removeAll(id);
    Q_EMIT dialogClosed(id);
    Q_EMIT openCountChanged();
    // Signalled last: the resumed caller may open another dialog and finds the lists already up to
    // date.
    if (open->handle)
        Q_EMIT open->handle->closed(result);
}

void GetUtil::back(const QVariant &result)
{
    if (!m_order.isEmpty())
        finish(m_order.last(), result);
}

void GetUtil::closeAll()
{
    // The last entry is read afresh each time, so a dialog opened by a resumed caller is closed
    // too.
    while (!m_order.isEmpty())
        finish(m_order.last(), QVariant());
}

std::function<void()> GetUtil::closeWithYes()
{
    // The callback may outlive this object, hence the guard. It closes whichever dialog is on top
    // when it runs.
    return [self = QPointer<GetUtil>(this)] {
        if (self)
            self->back(true);
    };
}

std::function<void()> GetUtil::closeWithNo()
{
    return [self = QPointer<GetUtil>(this)] {
        if (self)
            self->back(false);
    };
}

std::function<void()> GetUtil::close()
{
    return [self = QPointer<GetUtil>(this)] {
        if (self)
            self->back();
    };
}

void GetUtil::confirmPressed(int id)
{
    // This shared copy keeps the callback alive while it runs, even when it closes the dialog and
    // so drops the entry.
    const auto open = m_dialogs.value(id);
    // The callback decides whether and how the dialog closes.
    if (open && open->options.onConfirm)
        open->options.onConfirm();
}

void GetUtil::cancelPressed(int id)
{
    const auto open = m_dialogs.value(id);
    if (open && open->options.onCancel)
        open->options.onCancel();
}

void GetUtil::barrierClicked(int id)
{
    const auto open = m_dialogs.value(id);
    if (open && open->options.barrierDismissible)
        finish(id, QVariant());
}

#include "get_util.moc"
