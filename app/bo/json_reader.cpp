/*
 * Reads the fields of one JSON object into C++ values and keeps the first failure as text. Each
 * getter looks up its key, returns an empty value (empty text, 0 or nullopt) if an earlier read
 * has failed, and otherwise tells an absent value from one of the wrong kind. Callers can so read
 * their fields in a row and ask ok() once, but must do so before they use a value, since an empty
 * result alone does not show a failure.
 */
#include "bo/json_reader.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcRecords, "varuno.records")

std::optional<QJsonObject> JsonReader::objectOf(const QJsonValue &value, const char *record, QString *error)
{
    // The error pointer may be null when the caller needs only the yes or no.
    if (!value.isObject()) {
        if (error)
            *error = QStringLiteral("%1: expected a JSON object").arg(QLatin1String(record));
        return std::nullopt;
    }
    return value.toObject();
}

void JsonReader::missing(const char *key)
{
    fail(QStringLiteral("%1: required field \"%2\" is missing").arg(QLatin1String(m_record), QLatin1String(key)));
}

void JsonReader::wrongKind(const char *key, const char *expected)
{
    fail(QStringLiteral("%1: field \"%2\" must be %3")
             .arg(QLatin1String(m_record), QLatin1String(key), QLatin1String(expected)));
}

QString JsonReader::text(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (!m_error.isEmpty())
        return {};
    // An explicit null counts as missing, while an empty string is a present value and passes.
    if (v.isUndefined() || v.isNull()) {
        missing(key);
        return {};
    }
    if (!v.isString()) {
        wrongKind(key, "text");
        return {};
    }
    return v.toString();
}

std::optional<QString> JsonReader::optText(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    // Absent and null both give nullopt without an error; only a present value of another kind
    // fails the record.
    if (!m_error.isEmpty() || v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString()) {
        wrongKind(key, "text");
        return std::nullopt;
    }
    return v.toString();
}

namespace {
// Whole numbers a double holds exactly (|n| <= 2^53); beyond that the value is not the
// number the server meant, and past the 64-bit range the conversion is undefined.
bool isInteger(const QJsonValue &v)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    constexpr double exact = 9007199254740992.0; // 2^53
    // 2.5 fails because its floor is 2, while 3.0 passes; 2^53 itself is still accepted.
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) <= exact;
}
}

qint64 JsonReader::integer(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (!m_error.isEmpty())
        return 0;
    if (v.isUndefined() || v.isNull()) {
        missing(key);
        return 0;
    }
    if (!isInteger(v)) {
        wrongKind(key, "an integer");
        return 0;
    }
    // The cast loses nothing: isInteger has already ruled out fractions and values beyond 2^53.
    return qint64(v.toDouble());
}

std::optional<qint64> JsonReader::optInteger(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (!m_error.isEmpty() || v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!isInteger(v)) {
        wrongKind(key, "an integer");
        return std::nullopt;
    }
    return qint64(v.toDouble());
}

std::optional<QJsonValue> JsonReader::optAny(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (!m_error.isEmpty() || v.isUndefined() || v.isNull())
        return std::nullopt;
    return v;
}

QString JsonReader::textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // 9e15 lies just below 2^53, so the cast is exact and 12.0 gives "12" with no fraction or
        // exponent.
        if (std::floor(d) == d && std::fabs(d) < 9e15)
            return QString::number(qint64(d));
        // 17 significant digits are enough to tell any two doubles apart.
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

void JsonReader::dropped(const char *key, const QString &why) const
{
    // Only logs and leaves m_error alone, so the record can still succeed. One arg call fills all
    // three places in a single pass, so a "%1" inside the reason is not replaced.
    qCWarning(lcRecords).noquote()
        << QStringLiteral("%1.%2: an entry left out: %3").arg(QLatin1String(m_record), QLatin1String(key), why);
}
