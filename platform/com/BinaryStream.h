// Little-endian reads and writes over a stream for the persisted formats. A read that cannot be
// met in full fails with E_FAIL, so a short stream stops a load where it ends.
#pragma once

#include "platform/com/IStream.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <type_traits>

namespace com {

class BinaryStream {
public:
    explicit BinaryStream(IStream &stream) : m_stream(stream) {}

    IStream &stream() { return m_stream; }

    HRESULT readBytes(qsizetype count, QByteArray &bytes);
    HRESULT writeBytes(const QByteArray &bytes);

    template <class T>
    HRESULT read(T &value)
    {
        static_assert(std::is_integral_v<T>);
        QByteArray bytes;
        const HRESULT hr = readBytes(sizeof(T), bytes);
        if (succeeded(hr))
            value = qFromLittleEndian<T>(bytes.constData());
        return hr;
    }

    template <class T>
    HRESULT write(T value)
    {
        static_assert(std::is_integral_v<T>);
        QByteArray bytes(sizeof(T), '\0');
        qToLittleEndian(value, bytes.data());
        return writeBytes(bytes);
    }

    // A string field: a 4-byte byte count N, then N bytes of UTF-16LE text with a two-byte zero
    // terminator (N = 2 x characters + 2). N = 0 is a null string. A count above `maxBytes` or an
    // odd count is refused.
    HRESULT readString(QString &text, std::uint32_t maxBytes);
    HRESULT writeString(const QString &text);

private:
    IStream &m_stream;
};

}  // namespace com
