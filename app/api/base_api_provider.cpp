#include "api/base_api_provider.h"

#include "api/answer_envelope.h"
#include "api/answer_store.h"
#include "api/connectivity.h"
#include "api/api_network.h"
#include "session/app_config.h"
#include "menksoft/app_strings.h"
#include "util/get_util.h"
#include "session/shared_util.h"
#include "util/toast_util.h"
#include "util/owned_sleep.h"
#include "platform/url_opener.h"
#include "session/user_util.h"

#include <algorithm>
#include <utility>
#include <QCoroNetworkReply>
#include <QLoggingCategory>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

Q_LOGGING_CATEGORY(lcApi, "varuno.api")

namespace {
// The most of an answer held by the network before the window thread takes it.
constexpr qint64 answerPartBytes = 512 * 1024;
}

BaseApiProvider::BaseApiProvider(const ApiContext *context, QObject *parent) : QObject(parent), m_context(context)
{
}

void BaseApiProvider::onInit()
{
    m_baseUrl = QUrl(m_context->config->apiBaseUrl());
}

bool BaseApiProvider::needForceLogin(const QString &) const
{
    return false;
}

qint64 BaseApiProvider::answerLimit(const QString &path)
{
    static const QStringList songLists{QStringLiteral("/PcAlbumSong/getSongList"),
                                       QStringLiteral("/psinger/getSongList"), QStringLiteral("/Pcuser/getMemberSong")};
    return songLists.contains(path) ? maxSongListBytes : maxAnswerBytes;
}

QString BaseApiProvider::platform()
{
#if defined(Q_OS_ANDROID)
    return QStringLiteral("android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("ios");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QStringLiteral("fuchsia");
#endif
}

QCoro::Task<> BaseApiProvider::showSignIn()
{
    if (m_context->signIn)
        co_await m_context->signIn();
}

BaseApiProvider::Converter<QString> BaseApiProvider::emptyText()
{
    return [](const QJsonObject &) { return Result<QString>::ok(QString()); };
}

std::optional<QJsonObject> BaseApiProvider::lastAnswer(const QString &path, const RequestBody &ownFields) const
{
    if (!m_context->answers || !AnswerStore::kept(path))
        return std::nullopt;
    return m_context->answers->get(AnswerStore::keyOf(path, ownFields, m_context->user->userId()));
}

QCoro::Task<BaseApiProvider::Answer> BaseApiProvider::send(QString path, RequestBody body)
{
    Answer answer;
    QPointer<BaseApiProvider> self(this);
    // Out of reach, a call answers from what was kept or fails at once, never piling up.
    // The call that finds the service gone is told like any failure; those that follow
    // while it is out of reach are not (the frame says it once).
    auto unreachable = [this, &answer, &path](const RequestBody &own, ApiError e) {
        if (const std::optional<QJsonObject> last = lastAnswer(path, own)) {
            answer.object = *last;
            answer.error.reset();
            return answer;
        }
        e.context = path;
        answer.error = e;
        return answer;
    };

    // The sign-in gate.
    if (needForceLogin(path) && !m_context->user->isLogin()) {
        co_await showSignIn();
        if (!self || !m_context->user->isLogin()) {
            answer.gateClosed = true;
            co_return answer;
        }
    }

    const RequestBody ownFields = body;
    Connectivity *reach = m_context->connectivity;
    if (reach && reach->offlineFor(m_baseUrl)) {
        const ApiError known = ApiError::offline(QStringLiteral("the service is out of reach"));
        co_return unreachable(ownFields, known);
    }

    // Common fields, in their order; the caller's own keys keep their places.
    body.set(QStringLiteral("deviceid"), m_context->settings->getDeviceId());
    body.set(QStringLiteral("platform"), platform());
    body.set(QStringLiteral("appversion"), m_context->appVersion);
    const std::optional<QString> token = co_await m_context->user->token();
    if (!self) {
        answer.gateClosed = true;
        co_return answer;
    }
    if (token && !token->isEmpty())
        body.set(QStringLiteral("token"), *token);
    const QString userId = m_context->user->userId();
    if (!userId.isEmpty())
        body.set(QStringLiteral("userid"), userId);

    // One JSON POST.
    QUrl url = m_baseUrl;
    url.setPath(url.path() + path);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=utf-8"));
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setTransferTimeout(timeoutMs);
    // Every redirect is looked at: the call (token included) follows it only within the
    // server's own origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    const QByteArray bytes = body.toJson();
    request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    qCDebug(lcApi) << "POST" << path;
    QNetworkReply *reply = m_context->network->manager()->post(request, bytes);
    const ApiNetwork::InFlight inFlight(*m_context->network);
    QString refusedBecause;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, url, &refusedBecause](const QUrl &to) {
        const QUrl target = url.resolved(to);
        const bool sameOrigin = target.scheme() == url.scheme() && target.host() == url.host()
            && target.port(url.scheme() == QLatin1String("https") ? 443 : 80)
                == url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
        if (sameOrigin) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        refusedBecause = QStringLiteral("the server redirected the call to another address");
        reply->abort();
    });
    // An answer is held in memory whole: one announced or growing beyond the limit is cut.
    const qint64 longest = answerLimit(path);
    auto tooLong = [reply, &refusedBecause, longest] {
        refusedBecause = QStringLiteral("the answer is longer than %1 bytes").arg(longest);
        reply->abort();
    };
    // The answer is taken as it arrives, a bounded part at a time: read whole at the end, a list
    // of songs tens of megabytes long would be copied (and its pages first touched) in one go on
    // the window thread. The network thread waits while the part is not taken.
    reply->setReadBufferSize(answerPartBytes);
    QByteArray answerBytes;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLong, longest, &answerBytes] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > longest)
            tooLong();
        else if (length.isValid() && length.toLongLong() > 0)
            answerBytes.reserve(length.toLongLong());
    });
    // One part per turn of the event loop, so the window keeps drawing between parts. Gives
    // whether more is to be taken: a reply that no longer reads (a closed one may still count
    // bytes) has nothing more, or the turns would follow each other for ever.
    auto takePart = [reply, &answerBytes] {
        if (!reply->isReadable())
            return false;
        const qint64 n = std::min(reply->bytesAvailable(), answerPartBytes);
        if (n <= 0)
            return false;
        const qsizetype at = answerBytes.size();
        answerBytes.resize(at + n);
        const qint64 got = reply->read(answerBytes.data() + at, n);
        answerBytes.resize(at + std::max<qint64>(got, 0));
        return got > 0 && reply->bytesAvailable() > 0;
    };
    QTimer nextPart;
    nextPart.setSingleShot(true);
    QObject::connect(&nextPart, &QTimer::timeout, reply, [&nextPart, takePart] {
        if (takePart())
            nextPart.start(0);
    });
    const QMetaObject::Connection taking = QObject::connect(reply, &QIODevice::readyRead, reply, [&nextPart] {
        if (!nextPart.isActive())
            nextPart.start(0);
    });
    // The transfer timeout only notices silence; a server trickling bytes would hold the
    // call open for ever, so the whole call has its own limit. A long list of songs earns more
    // time with each part of it that arrives, so a slow line still brings it.
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, reply, [reply, &timedOut] {
        timedOut = true;
        reply->abort();
    });
    qint64 moreTimeAt = longest > maxAnswerBytes ? longListPartBytes : longest + 1;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [tooLong, longest, &limit, &moreTimeAt](qint64 received, qint64) {
        if (received > longest) {
            tooLong();
            return;
        }
        if (received >= moreTimeAt) {
            moreTimeAt = received + longListPartBytes;
            limit.start(timeoutMs);
        }
    });
    limit.start(timeoutMs);
    auto watched = qCoro(reply);
    co_await watched.waitForFinished();
    QObject::disconnect(taking);
    nextPart.stop();
    limit.stop();
    const QPointer<QNetworkReply> alive(reply);
    while (takePart()) {
        co_await sleepWithin(reply, std::chrono::milliseconds(0));
        if (!alive) {
            answer.gateClosed = true;
            co_return answer;
        }
    }
    reply->deleteLater();
    if (ApiNetwork::wasCancelled(reply)) {
        answer.gateClosed = true;
        co_return answer;
    }
    if (!refusedBecause.isEmpty()) {
        ApiError e = ApiError::other(refusedBecause);
        e.context = path;
        answer.error = e;
        co_return answer;
    }
    if (timedOut) {
        if (reach)
            reach->reportUnreachable(m_baseUrl);
        const QString why = QStringLiteral("no complete answer within %1 ms").arg(timeoutMs);
        const ApiError gone = ApiError::httpNot200(-1, why);
        co_return unreachable(ownFields, gone);
    }

    // The answer envelope.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    auto fail = [&](ApiError e) {
        e.context = path;
        answer.error = e;
        return answer;
    };
    if (!status.isValid()) {
        if (Connectivity::unreachable(reply->error())) {
            if (reach)
                reach->reportUnreachable(m_baseUrl);
            const ApiError gone = ApiError::httpNot200(-1, reply->errorString());
            co_return unreachable(ownFields, gone);
        }
        co_return fail(ApiError::httpNot200(-1, reply->errorString()));
    }
    if (reach)
        reach->reportReached();
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        const QString text = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        co_return fail(ApiError::httpNot200(code, text.isEmpty() ? reply->errorString() : text));
    }
    if (reply->error() != QNetworkReply::NoError) {
        // A 2xx answer cut off in transfer.
        co_return fail(ApiError::other(reply->errorString()));
    }
    const QByteArray data = std::exchange(answerBytes, {});
    AnswerEnvelope envelope;
    answer.large = data.size() > decodeAsideBytes;
    if (answer.large) {
        // A large answer would hold the window still while it is decoded.
        QFuture<AnswerEnvelope> aside = QtConcurrent::run([data] { return AnswerEnvelope::read(data); });
        envelope = co_await aside;
    } else {
        envelope = AnswerEnvelope::read(data);
    }
    if (envelope.error)
        co_return fail(*envelope.error);
    answer.object = envelope.object;
    if (m_context->answers && AnswerStore::kept(path)) {
        const QString key = AnswerStore::keyOf(path, ownFields, m_context->user->userId());
        if (answer.large) {
            // Written aside like it was decoded; a copy of the store, which is only its folder.
            QFuture<void> kept = QtConcurrent::run(
                [store = *m_context->answers, key, object = answer.object]() mutable { store.put(key, object); });
            Q_UNUSED(kept);
        } else {
            m_context->answers->put(key, answer.object);
        }
    }
    co_return answer;
}

QCoro::Task<> BaseApiProvider::handleError(ApiError error)
{
    const QString failed = Strings::get(QStringLiteral("failed"));
    if (error.kind == ApiError::Http200 && error.code == 11) {
        DialogOptions o;
        o.title = failed;
        o.onConfirm = m_context->dialogs->close();
        o.textConfirm = Strings::get(QStringLiteral("know"));
        co_await m_context->dialogs->defaultMongolDialog(error.message, o);
        co_await showSignIn();
        co_return;
    }
    if (error.kind == ApiError::Http200 && error.code == 12) {
        DialogOptions o;
        o.title = failed;
        o.onConfirm = m_context->dialogs->closeWithYes();
        o.textConfirm = Strings::get(QStringLiteral("buy_vip"));
        o.onCancel = m_context->dialogs->close();
        const QVariant result = co_await m_context->dialogs->defaultMongolDialog(error.message, o);
        if (result.typeId() == QMetaType::Bool && result.toBool()) {
            const QUrl page(m_context->config->apiBaseUrl() + QStringLiteral("/web/#/select/prize/")
                            + m_context->user->userId());
            if (m_context->opener)
                m_context->opener->open(page);
        }
        co_return;
    }
    if (error.kind == ApiError::Http200 && error.code >= 1) {
        DialogOptions o;
        o.title = failed;
        o.onConfirm = m_context->dialogs->close();
        o.textConfirm = Strings::get(QStringLiteral("know"));
        co_await m_context->dialogs->defaultMongolDialog(error.message, o);
        co_return;
    }
    // Out of reach, the frame's notice already says so; a notice per call would only stack.
    if (!error.unreachable)
        m_context->toasts->show(Strings::get(QStringLiteral("system_error")));
    qCWarning(lcApi).noquote() << "request failed:" << error.toString() << "at" << error.context;
}
