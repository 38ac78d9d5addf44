/*
 * Turns a GET's Range header and a file length into inclusive first and last offsets, and writes
 * them back as Content-Range text. Syntax is judged before size: text that cannot be read as one
 * range yields the whole file, and a readable range that misses the file is unsatisfiable.
 */
#include "standin/byte_range.h"

#include <limits>

namespace {

// Digits only: QByteArray::toLongLong accepts signs and spaces, which a range must not hold.
bool readNumber(const QByteArray &text, qint64 &value)
{
    // Eighteen digits still fit in a qint64, so the conversion below cannot overflow.
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    value = text.toLongLong();
    return true;
}

} // namespace

ByteRange ByteRange::parse(const QByteArray &header, qint64 size)
{
    ByteRange whole;
    whole.m_first = 0;
    whole.m_last = size - 1;
    const QByteArray value = header.trimmed();
    if (value.isEmpty())
        return whole;

    // A header we do not understand is ignored, as RFC 9110 lets a server do.
    if (!value.startsWith("bytes="))
        return whole;
    const QByteArray spec = value.mid(6).trimmed();
    if (spec.contains(','))
        return whole;
    const qsizetype dash = spec.indexOf('-');
    if (dash < 0)
        return whole;
    const QByteArray from = spec.left(dash).trimmed();
    const QByteArray to = spec.mid(dash + 1).trimmed();

    ByteRange unsatisfiable;
    unsatisfiable.m_kind = Kind::Unsatisfiable;

    ByteRange range;
    range.m_kind = Kind::Partial;
    if (from.isEmpty()) {
        qint64 suffix = 0;
        if (!readNumber(to, suffix))
            return whole;
        if (suffix == 0 || size == 0)
            return unsatisfiable;
        // For 1234 bytes, "bytes=-500" gives 734 to 1233; a suffix longer than the file starts at
        // 0.
        range.m_first = suffix >= size ? 0 : size - suffix;
        range.m_last = size - 1;
        return range;
    }
    qint64 first = 0;
    if (!readNumber(from, first))
        return whole;
    // An open end, as in "bytes=100-", keeps this maximum until it is cut to size - 1 below.
    qint64 last = std::numeric_limits<qint64>::max();
    if (!to.isEmpty() && !readNumber(to, last))
        return whole;
    if (last < first)
        return whole;
    // An empty file ends here for whatever first is given, so a partial range holds at least one
    // byte.
    if (first >= size)
        return unsatisfiable;
    range.m_first = first;
    range.m_last = last >= size ? size - 1 : last;
    return range;
}

QByteArray ByteRange::contentRange(qint64 size) const
{
    if (m_kind == Kind::Unsatisfiable)
        return "bytes */" + QByteArray::number(size);
    return "bytes " + QByteArray::number(m_first) + '-' + QByteArray::number(m_last) + '/' + QByteArray::number(size);
}
