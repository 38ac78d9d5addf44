#pragma once

#include "model/record_list_model.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <qcorotask.h>
#include <type_traits>

class PlayService;
class UserUtil;

// The play queue service, made on its first use (it loads the audio stack).
using PlayQueue = std::function<PlayService *()>;

class LoadStatusEnum : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LoadStatus)
    QML_UNCREATABLE("an enumeration")
public:
    // Unscoped, so QML reads the values by the type's name; the class keeps C++ names apart.
    enum Value {
        loading,
        success,
        empty,
        error,
        // QML reads only capitalised names.
        Loading = loading,
        Success = success,
        Empty = empty,
        Error = error
    };
    Q_ENUM(Value)
};
using LoadStatus = LoadStatusEnum::Value;
// "loading", "success", "empty" or "error": the form the log shows.
QString toString(LoadStatus status);

// Base of every page controller: the loaded value with its load state, the life cycle the
// registry drives, and a reload whenever somebody signs in.
class BaseController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("controllers are created by their routes and dialogs")
    Q_PROPERTY(QVariant value READ value NOTIFY stateChanged)
    Q_PROPERTY(LoadStatusEnum::Value status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY stateChanged)
public:
    explicit BaseController(QObject *parent = nullptr);
    ~BaseController() override;

    QVariant value() const { return m_value; }
    LoadStatus status() const { return m_status; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    QString errorText() const { return m_errorMessage.value_or(QString()); }

    // Replaces value and status together; every view of this controller rebuilds.
    void setLoadState(const QVariant &value, LoadStatus status, std::optional<QString> message = {});

    virtual void onInit();
    virtual void onClose();
    virtual QCoro::Task<> onReload();
    Q_INVOKABLE void reload() { onReload(); }
    bool isStarted() const { return m_started; }
    bool isClosed() const { return m_closed; }

    // Reloads whenever somebody signs in to this session (from onInit on).
    void followSignIn(UserUtil *user) { m_user = user; }

Q_SIGNALS:
    void stateChanged();

protected:
    // Changes with every state set: a load whose state was replaced while it waited (a newer
    // load, or a state set by hand) drops its answer, so only the newest request shows.
    quint64 stateSerial() const { return m_stateSerial; }

    // The common load sequence for a list a view shows: the model takes the list and is the
    // value, so the view binds to the model.
    template<typename T>
    QCoro::Task<> loadInto(RecordListModel<T> *model, QCoro::Task<std::optional<QList<T>>> request)
    {
        QPointer<BaseController> self(this);
        setLoadState({}, LoadStatus::loading);
        const quint64 serial = stateSerial();
        std::optional<QList<T>> result = co_await std::move(request);
        if (!self || self->stateSerial() != serial)
            co_return;
        if (!result) {
            setLoadState({}, LoadStatus::error);
            co_return;
        }
        model->reset(*result);
        setLoadState(QVariant::fromValue(static_cast<QObject *>(model)),
                     result->isEmpty() ? LoadStatus::empty : LoadStatus::success);
    }

    // The common load sequence: loading, then error, empty or success by the result.
    template<typename T>
    QCoro::Task<> load(QCoro::Task<std::optional<T>> request)
    {
        QPointer<BaseController> self(this);
        setLoadState({}, LoadStatus::loading);
        const quint64 serial = stateSerial();
        std::optional<T> result = co_await std::move(request);
        if (!self || self->stateSerial() != serial)
            co_return;
        if (!result) {
            setLoadState({}, LoadStatus::error);
        } else if constexpr (isList<T>::value) {
            if (result->isEmpty()) {
                setLoadState({}, LoadStatus::empty);
            } else {
                QVariantList items;
                for (const auto &item : *result)
                    items << QVariant::fromValue(item);
                setLoadState(items, LoadStatus::success);
            }
        } else {
            setLoadState(QVariant::fromValue(*result), LoadStatus::success);
        }
    }

private:
    template<typename T>
    struct isList : std::false_type
    {
    };
    template<typename E>
    struct isList<QList<E>> : std::true_type
    {
    };
    QVariant m_value;
    LoadStatus m_status = LoadStatus::loading;
    quint64 m_stateSerial = 0;
    std::optional<QString> m_errorMessage;
    UserUtil *m_user = nullptr;
    QMetaObject::Connection m_userSubscription;
    bool m_started = false;
    bool m_closed = false;
};
