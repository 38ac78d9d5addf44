#pragma once

#include <QByteArray>

// The part of a file that one GET asks for. Only a single range is honoured: clients that
// play or resume audio never ask for more, and a multipart answer would only add risk.
class ByteRange
{
public:
    enum class Kind { Whole, Partial, Unsatisfiable };

    // header: the request's Range value (empty when absent); size: the file's length.
    static ByteRange parse(const QByteArray &header, qint64 size);

    Kind kind() const { return m_kind; }
    qint64 first() const { return m_first; }
    qint64 last() const { return m_last; }
    qint64 length() const { return m_kind == Kind::Unsatisfiable ? 0 : m_last - m_first + 1; }

    // "bytes 0-99/1234", or "bytes */1234" for an unsatisfiable range.
    QByteArray contentRange(qint64 size) const;

private:
    Kind m_kind = Kind::Whole;
    qint64 m_first = 0;
    qint64 m_last = -1;
};
