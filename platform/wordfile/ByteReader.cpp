/*
 * Reads little-endian values from a stream held in memory; each read passes through require()
 * before it touches the bytes.
 */
#include "platform/wordfile/ByteReader.h"

#include <QtEndian>

namespace platform::wordfile {

void ByteReader::require(std::int64_t offset, std::int64_t length, const char *what) const
{
    // Subtracting instead of adding offset and length avoids overflow. With 10 bytes, offset 8 and
    // length 4 fail because 4 exceeds 2; length 0 at offset 10 passes.
    if (offset < 0 || length < 0 || offset > m_bytes.size() || length > m_bytes.size() - offset)
        throw FormatError(QStringLiteral("%1 lies outside the %2 stream").arg(QLatin1String(what), m_name));
}

std::uint8_t ByteReader::u8(std::int64_t offset) const
{
    require(offset, 1, "a byte");
    return static_cast<std::uint8_t>(m_bytes[static_cast<qsizetype>(offset)]);
}

std::uint16_t ByteReader::u16(std::int64_t offset) const
{
    require(offset, 2, "a 16-bit value");
    // Reads from any address, aligned or not.
    return qFromLittleEndian<quint16>(m_bytes.constData() + offset);
}

std::uint32_t ByteReader::u32(std::int64_t offset) const
{
    require(offset, 4, "a 32-bit value");
    return qFromLittleEndian<quint32>(m_bytes.constData() + offset);
}

QByteArray ByteReader::mid(std::int64_t offset, std::int64_t length, const char *what) const
{
    require(offset, length, what);
    return m_bytes.mid(offset, length);
}

}  // namespace platform::wordfile
