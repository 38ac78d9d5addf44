#pragma once

#include "api/api_error.h"
#include "api/request_body.h"
#include "bo/json_reader.h"
#include "bo/result.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <optional>
#include <qcorotask.h>

class AnswerStore;
class ApiNetwork;
class AppConfig;
class Connectivity;
class GetUtil;
class SharedUtil;
class ToastUtil;
class UrlOpener;
class UserUtil;

// What every endpoint group works with, made once by the composition root.
struct ApiContext
{
    ApiNetwork *network = nullptr;
    AppConfig *config = nullptr;
    SharedUtil *settings = nullptr;
    UserUtil *user = nullptr;
    GetUtil *dialogs = nullptr;
    ToastUtil *toasts = nullptr;
    UrlOpener *opener = nullptr;
    QString appVersion;
    // The catalogue's last answers and whether the service is in reach; either may be absent.
    AnswerStore *answers = nullptr;
    Connectivity *connectivity = nullptr;
    // Opens the sign-in dialog and completes when it is closed.
    std::function<QCoro::Task<>()> signIn;
};

// The outcome of a call that passes its errors on: a value, an error, or neither when the
// sign-in gate stopped the call before anything was sent.
template<typename T>
struct ApiResult
{
    std::optional<T> value;
    std::optional<ApiError> error;
};

// Base of every endpoint group: the request envelope, the sign-in gate and the reading of
// the answer envelope.
class BaseApiProvider : public QObject
{
    Q_OBJECT
public:
    template<typename T>
    using Converter = std::function<Result<T>(const QJsonObject &)>;

    explicit BaseApiProvider(const ApiContext *context, QObject *parent = nullptr);

    // Takes the API base URL from the program's settings.
    virtual void onInit();
    QUrl baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QUrl &url) { m_baseUrl = url; }

    // Whether the path may only be called by a signed-in user.
    virtual bool needForceLogin(const QString &path) const;

    // Sends the call and passes every failure on to the caller.
    template<typename T>
    QCoro::Task<ApiResult<T>> postResult(Converter<T> converter, QString path, RequestBody body = {})
    {
        Answer answer = co_await send(path, std::move(body));
        ApiResult<T> out;
        if (answer.gateClosed)
            co_return out;
        if (answer.error) {
            out.error = answer.error;
            co_return out;
        }
        // A large answer would hold the window still while its records are made. Named steps:
        // GCC 12 destroys temporaries in a co_await expression twice.
        std::optional<Result<T>> made;
        if (answer.large) {
            QCoro::Task<Result<T>> aside = convertAside(std::move(converter), std::move(answer.object));
            made.emplace(co_await std::move(aside));
        } else {
            made.emplace(converter(answer.object));
        }
        Result<T> &converted = *made;
        if (!converted.isOk()) {
            ApiError e = ApiError::other(converted.error());
            e.context = path;
            out.error = e;
            co_return out;
        }
        out.value = std::move(converted.value());
        co_return out;
    }

    // Sends the call; a failure is shown to the user (and awaited) and yields no value.
    template<typename T>
    QCoro::Task<std::optional<T>> postModel(Converter<T> converter, QString path, RequestBody body = {})
    {
        ApiResult<T> r = co_await postResult<T>(std::move(converter), std::move(path), std::move(body));
        if (r.error) {
            co_await handleError(*r.error);
            co_return std::nullopt;
        }
        co_return std::move(r.value);
    }

    // The member "list" read element by element; elements the converter refuses are left out.
    template<typename T>
    static QList<T> parseList(const QJsonObject &json,
                              const std::function<std::optional<T>(const QJsonValue &)> &converter)
    {
        QList<T> out;
        for (const QJsonValue &v : json.value(QStringLiteral("list")).toArray()) {
            if (auto item = converter(v))
                out << *item;
        }
        return out;
    }
    // A list of records: the member "list" must be an array of objects that all decode.
    template<typename T>
    static Result<QList<T>> listOf(const QJsonObject &json)
    {
        const QJsonValue list = json.value(QStringLiteral("list"));
        if (!list.isArray())
            return Result<QList<T>>::fail(QStringLiteral("the answer has no list"));
        QString error;
        const QList<T> items = parseList<T>(json, [&error](const QJsonValue &v) -> std::optional<T> {
            if (!v.isObject()) {
                error = QStringLiteral("a list element is not an object");
                return std::nullopt;
            }
            Result<T> r = T::fromJson(v.toObject());
            if (!r.isOk()) {
                error = r.error();
                return std::nullopt;
            }
            return r.value();
        });
        if (!error.isEmpty())
            return Result<QList<T>>::fail(error);
        return Result<QList<T>>::ok(items);
    }
    // The "list" of the answer, leaving out (and logging) the entries that cannot be read.
    template<typename T>
    static Result<QList<T>> listKeepingGood(const QJsonObject &json)
    {
        if (!json.value(QStringLiteral("list")).isArray())
            return Result<QList<T>>::fail(QStringLiteral("the answer has no list"));
        JsonReader reader(json, "answer");
        const QList<T> items = reader.template listKeepingGood<T>("list");
        return Result<QList<T>>::ok(items);
    }
    template<typename T>
    static Converter<T> whole()
    {
        return [](const QJsonObject &o) { return T::fromJson(o); };
    }
    static Converter<QString> emptyText();

    // "linux" here; the other systems' names where the program is built for them.
    static QString platform();

    // Shows a failure to the user; waits for the dialogs it shows.
    QCoro::Task<> handleError(ApiError error);

    // Opens the sign-in dialog and completes when it is closed.
    QCoro::Task<> showSignIn();

    // The last answer kept for this call, if any (drawn before the fresh one comes).
    std::optional<QJsonObject> lastAnswer(const QString &path, const RequestBody &ownFields) const;

    static constexpr int timeoutMs = 5000;
    // A long list of songs gets timeoutMs more for each part of this size that arrives.
    static constexpr qint64 longListPartBytes = 2 * 1024 * 1024;
    static constexpr int maxRedirects = 5;
    // The largest answer read: a longer one is refused as soon as it is known to be longer.
    static constexpr qint64 maxAnswerBytes = 8 * 1024 * 1024;
    // The songs of one album, one singer or one member can be a hundred thousand and more
    // (about 190 bytes each): their answers may be this long.
    static constexpr qint64 maxSongListBytes = 48 * 1024 * 1024;
    static qint64 answerLimit(const QString &path);
    // Answers above this size are decoded away from the window's thread.
    static constexpr qint64 decodeAsideBytes = 256 * 1024;

private:
    struct Answer
    {
        bool gateClosed = false;
        std::optional<ApiError> error;
        QJsonObject object;
        bool large = false; // decoded away from the window's thread, and so converted
    };
    template<typename T>
    static QCoro::Task<Result<T>> convertAside(Converter<T> converter, QJsonObject object)
    {
        QFuture<Result<T>> made = QtConcurrent::run(
            [converter = std::move(converter), object = std::move(object)] { return converter(object); });
        Result<T> out = co_await made;
        co_return out;
    }
    QCoro::Task<Answer> send(QString path, RequestBody body);

    const ApiContext *m_context;
    QUrl m_baseUrl;
};
