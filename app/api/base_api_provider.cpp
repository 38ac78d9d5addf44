#include "api/base_api_provider.h"

#include "api/answer_envelope.h"
#include "main/app_config.h"
#include "main/app_strings.h"
#include "util/get_util.h"
#include "platform/package_info.h"
#include "platform/plugin_registry.h"
#include "util/shared_util.h"
#include "util/toast_util.h"
#include "platform/url_opener.h"
#include "util/user_util.h"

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
BaseApiProvider::SignInHook &signInHook()
{
    static BaseApiProvider::SignInHook hook;
    return hook;
}

QString appVersion()
{
    if (auto *info = PluginRegistry::get<PackageInfo>(QString::fromLatin1(PluginName::packageInfo)))
        return info->version();
    return QStringLiteral(VARUNO_VERSION);
}
}

BaseApiProvider::BaseApiProvider(QObject *parent) : QObject(parent) {}

void BaseApiProvider::onInit()
{
    m_baseUrl = QUrl(AppConfig::instance()->apiBaseUrl());
}

bool BaseApiProvider::needForceLogin(const QString &) const
{
    return false;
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

namespace {
const char *const cancelledProperty = "varunoCancelled";
// Transfers between their request going out and their end.
int callsInFlight = 0;
}

BaseApiProvider::InFlight::InFlight()
{
    ++callsInFlight;
}

BaseApiProvider::InFlight::~InFlight()
{
    --callsInFlight;
}

bool BaseApiProvider::wasCancelled(const QNetworkReply *reply)
{
    return reply->property(cancelledProperty).toBool();
}

QNetworkAccessManager *BaseApiProvider::network()
{
    static QPointer<QNetworkAccessManager> nam;
    if (!nam) {
        nam = new QNetworkAccessManager(qApp);
        nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        nam->setTransferTimeout(timeoutMs);
    }
    return nam;
}

void BaseApiProvider::cancelAll()
{
    // A call that ends may start another; a few rounds see them all off.
    for (int round = 0; round < 4; ++round) {
        int ended = 0;
        for (QNetworkReply *reply : network()->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly)) {
            if (reply->isFinished() || reply->property(cancelledProperty).toBool())
                continue;
            ++ended;
            reply->setProperty(cancelledProperty, true);
            reply->abort();
        }
        if (ended > 0 || callsInFlight > 0)
            qCDebug(lcApi) << "ending" << ended << "transfers," << callsInFlight << "calls waiting";
        // The waiting calls (also those whose answer came but that have not run on yet)
        // resume on the event loop's next turns; let them end here.
        QElapsedTimer clock;
        clock.start();
        while (callsInFlight > 0 && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (ended == 0)
            break;
    }
    if (callsInFlight > 0)
        qCWarning(lcApi) << callsInFlight << "calls did not end with the services";
}

void BaseApiProvider::setSignInHook(SignInHook hook)
{
    signInHook() = std::move(hook);
}

QCoro::Task<> BaseApiProvider::showSignIn()
{
    if (signInHook())
        co_await signInHook()();
}

BaseApiProvider::Converter<QString> BaseApiProvider::emptyText()
{
    return [](const QJsonObject &) { return Result<QString>::ok(QString()); };
}

QCoro::Task<BaseApiProvider::Answer> BaseApiProvider::send(QString path, RequestBody body)
{
    Answer answer;
    QPointer<BaseApiProvider> self(this);

    // The sign-in gate.
    if (needForceLogin(path) && !UserUtil::instance()->isLogin()) {
        co_await showSignIn();
        if (!self || !UserUtil::instance()->isLogin()) {
            answer.gateClosed = true;
            co_return answer;
        }
    }

    // Common fields, in their order; the caller's own keys keep their places.
    body.set(QStringLiteral("deviceid"), SharedUtil::getDeviceId());
    body.set(QStringLiteral("platform"), platform());
    body.set(QStringLiteral("appversion"), appVersion());
    const std::optional<QString> token = co_await UserUtil::instance()->token();
    if (!self) {
        answer.gateClosed = true;
        co_return answer;
    }
    if (token && !token->isEmpty())
        body.set(QStringLiteral("token"), *token);
    const QString userId = UserUtil::instance()->userId();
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
    QNetworkReply *reply = network()->post(request, bytes);
    const InFlight inFlight;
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
    auto tooLong = [reply, &refusedBecause] {
        refusedBecause = QStringLiteral("the answer is longer than %1 bytes").arg(maxAnswerBytes);
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLong] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxAnswerBytes)
            tooLong();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [tooLong](qint64 received, qint64) {
        if (received > maxAnswerBytes)
            tooLong();
    });
    // The transfer timeout only notices silence; a server trickling bytes would hold the
    // call open for ever, so the whole call has its own limit.
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, reply, [reply, &timedOut] {
        timedOut = true;
        reply->abort();
    });
    limit.start(timeoutMs);
    auto watched = qCoro(reply);
    co_await watched.waitForFinished();
    limit.stop();
    reply->deleteLater();
    if (wasCancelled(reply)) {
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
        ApiError e = ApiError::httpNot200(-1, QStringLiteral("no complete answer within %1 ms").arg(timeoutMs));
        e.context = path;
        answer.error = e;
        co_return answer;
    }

    // The answer envelope.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    auto fail = [&](ApiError e) {
        e.context = path;
        answer.error = e;
        return answer;
    };
    if (!status.isValid()) {
        co_return fail(ApiError::httpNot200(-1, reply->errorString()));
    }
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        const QString text = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        co_return fail(ApiError::httpNot200(code, text.isEmpty() ? reply->errorString() : text));
    }
    if (reply->error() != QNetworkReply::NoError) {
        // A 2xx answer cut off in transfer.
        co_return fail(ApiError::other(reply->errorString()));
    }
    const QByteArray data = reply->readAll();
    AnswerEnvelope envelope;
    if (data.size() > decodeAsideBytes) {
        // A large answer would hold the window still while it is decoded.
        QFuture<AnswerEnvelope> aside = QtConcurrent::run([data] { return AnswerEnvelope::read(data); });
        envelope = co_await aside;
    } else {
        envelope = AnswerEnvelope::read(data);
    }
    if (envelope.error)
        co_return fail(*envelope.error);
    answer.object = envelope.object;
    co_return answer;
}

QCoro::Task<> BaseApiProvider::handleError(ApiError error)
{
    const QString failed = Strings::get(QStringLiteral("failed"));
    if (error.kind == ApiError::Http200 && error.code == 11) {
        DialogOptions o;
        o.title = failed;
        o.onConfirm = GetUtil::close();
        o.textConfirm = Strings::get(QStringLiteral("know"));
        co_await GetUtil::defaultMongolDialog(error.message, o);
        co_await showSignIn();
        co_return;
    }
    if (error.kind == ApiError::Http200 && error.code == 12) {
        DialogOptions o;
        o.title = failed;
        o.onConfirm = GetUtil::closeWithYes();
        o.textConfirm = Strings::get(QStringLiteral("buy_vip"));
        o.onCancel = GetUtil::close();
        const QVariant result = co_await GetUtil::defaultMongolDialog(error.message, o);
        if (result.typeId() == QMetaType::Bool && result.toBool()) {
            const QUrl page(AppConfig::instance()->apiBaseUrl() + QStringLiteral("/web/#/select/prize/")
                            + UserUtil::instance()->userId());
            if (auto *opener = PluginRegistry::get<UrlOpener>(QString::fromLatin1(PluginName::urlOpener)))
                opener->open(page);
        }
        co_return;
    }
    if (error.kind == ApiError::Http200 && error.code >= 1) {
        DialogOptions o;
        o.title = failed;
        o.onConfirm = GetUtil::close();
        o.textConfirm = Strings::get(QStringLiteral("know"));
        co_await GetUtil::defaultMongolDialog(error.message, o);
        co_return;
    }
    ToastUtil::show(Strings::get(QStringLiteral("system_error")));
    qCWarning(lcApi).noquote() << "request failed:" << error.toString() << "at" << error.context;
}
