#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <qcorotask.h>

// Options of the one confirmation dialog of the program.
struct DialogOptions
{
    std::optional<QString> title;
    std::function<void()> onConfirm; // a confirm button is shown only when given
    std::function<void()> onCancel; // a cancel button is shown only when given
    std::optional<QString> textConfirm;
    std::optional<QString> textCancel;
    bool barrierDismissible = true;
};

// The dialogs: modal dialogs in vertical Mongolian, awaitable from C++. The dialog host in
// the root object shows what is asked here and reports button presses and outside clicks back.
class GetUtil : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int openCount READ openCount NOTIFY openCountChanged)
public:
    explicit GetUtil(QObject *parent = nullptr) : QObject(parent) {}

    // Completes with the value the dialog was closed with, or an invalid QVariant for none.
    QCoro::Task<QVariant> defaultMongolDialog(QString content, DialogOptions options = {});

    // Closes the top dialog with a result (the callbacks' way of closing it).
    void back(const QVariant &result = {});
    // Closes the given dialog, wherever it stands, when what it asked about has gone.
    void dismiss(int id, const QVariant &result = {}) { finish(id, result); }
    // Closes every open dialog with no value (the program is ending).
    void closeAll();
    // The usual callbacks: close with true, close with false, close with no value.
    std::function<void()> closeWithYes();
    std::function<void()> closeWithNo();
    std::function<void()> close();

    int openCount() const { return int(m_order.size()); }
    // The description of an open dialog for the host (title, content, button labels ...).
    Q_INVOKABLE QVariantMap dialog(int id) const;
    Q_INVOKABLE void confirmPressed(int id);
    Q_INVOKABLE void cancelPressed(int id);
    Q_INVOKABLE void barrierClicked(int id);
    // The id of the top dialog, or 0.
    Q_INVOKABLE int topDialog() const { return m_order.isEmpty() ? 0 : m_order.last(); }

Q_SIGNALS:
    void dialogOpened(int id);
    void dialogClosed(int id);
    void openCountChanged();

private:
    struct Open;
    void finish(int id, const QVariant &result);

    QHash<int, std::shared_ptr<Open>> m_dialogs;
    QList<int> m_order;
    int m_nextId = 1;
};
