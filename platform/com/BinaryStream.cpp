/*
 * Moves raw bytes and length-prefixed UTF-16LE strings between memory and an IStream. The string
 * methods build on readBytes and writeBytes, which turn a short transfer into an error. readString
 * assigns its text only after the whole field has been read, so a failure leaves the caller's
 * string as it was.
 */
#include "platform/com/BinaryStream.h"

#include <algorithm>

namespace com {

HRESULT BinaryStream::readBytes(qsizetype count, QByteArray &bytes)
{
    // Read in pieces, so that a false length costs no more memory than the stream holds.
    constexpr qsizetype piece = 64 * 1024;
    bytes.clear();
    while (bytes.size() < count) {
        const qsizetype wanted = std::min(piece, count - bytes.size());
        const qsizetype start = bytes.size();
        // The buffer grows by one piece at a time, and the next piece is requested only after this
        // one arrived in full.
        bytes.resize(start + wanted);
        std::uint32_t got = 0;
        const HRESULT hr = m_stream.Read(bytes.data() + start, static_cast<std::uint32_t>(wanted), &got);
        if (failed(hr))
            return hr;
        if (got < wanted)
            return E_FAIL;
    }
    return S_OK;
}

HRESULT BinaryStream::writeBytes(const QByteArray &bytes)
{
    std::uint32_t written = 0;
    const HRESULT hr = m_stream.Write(bytes.constData(), static_cast<std::uint32_t>(bytes.size()), &written);
    if (failed(hr))
        return hr;
    return written == static_cast<std::uint32_t>(bytes.size()) ? S_OK : STG_E_WRITEFAULT;
}

HRESULT BinaryStream::readString(QString &text, std::uint32_t maxBytes)
{
    std::uint32_t count = 0;
    if (const HRESULT hr = read(count); failed(hr))
        return hr;
    if (count == 0) {
        text = QString();
        return S_OK;
    }
    if (count > maxBytes || count % 2 != 0)
        return E_FAIL;
    QByteArray bytes;
    if (const HRESULT hr = readBytes(count, bytes); failed(hr))
        return hr;
    // The count is even and not zero here, so it covers at least the terminator, which is dropped:
    // 8 bytes give 3 characters.
    const qsizetype units = (bytes.size() - 2) / 2;
    text.resize(units);
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    return S_OK;
}

HRESULT BinaryStream::writeString(const QString &text)
{
    if (text.isNull())
        return write<std::uint32_t>(0);
    // The zero fill already supplies the terminator. "abc" takes 4 + 6 + 2 = 12 bytes with a count
    // of 8; an empty but non-null string has a count of 2.
    QByteArray bytes(4 + 2 * text.size() + 2, '\0');
    qToLittleEndian(static_cast<std::uint32_t>(2 * text.size() + 2), bytes.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian(text[i].unicode(), bytes.data() + 4 + 2 * i);
    return writeBytes(bytes);
}

}  // namespace com
