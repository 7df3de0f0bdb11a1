/*
 * Converts identifiers between text, the 16-byte stream form and the struct; toBytes and fromBytes
 * mirror each other and must change together.
 */
#include "platform/com/Guid.h"

#include <QtEndian>

namespace com {

std::optional<Guid> Guid::fromString(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    return parse(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())));
}

Guid Guid::fromBytes(const QByteArray &bytes)
{
    Guid guid;
    // Short input gives the all-zero Guid, which a caller cannot tell from sixteen stored zero
    // bytes.
    if (bytes.size() < 16)
        return guid;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    guid.data1 = qFromLittleEndian<std::uint32_t>(data);
    guid.data2 = qFromLittleEndian<std::uint16_t>(data + 4);
    guid.data3 = qFromLittleEndian<std::uint16_t>(data + 6);
    for (std::size_t i = 0; i < 8; ++i)
        guid.data4[i] = data[8 + i];
    return guid;
}

QString Guid::toString() const
{
    // Fixed widths keep leading zeros, which parse needs for its 38-character check: a data1 of
    // 0x1A becomes "0000001A".
    QString text = QStringLiteral("{%1-%2-%3-").arg(data1, 8, 16, QLatin1Char('0')).arg(data2, 4, 16, QLatin1Char('0')).arg(data3, 4, 16, QLatin1Char('0'));
    for (std::size_t i = 0; i < 8; ++i) {
        // The last eight bytes are written as two, a hyphen, then six.
        if (i == 2)
            text += u'-';
        text += QStringLiteral("%1").arg(data4[i], 2, 16, QLatin1Char('0'));
    }
    return (text + u'}').toUpper();
}

QByteArray Guid::toBytes() const
{
    QByteArray bytes(16, '\0');
    auto *data = reinterpret_cast<uchar *>(bytes.data());
    qToLittleEndian(data1, data);
    qToLittleEndian(data2, data + 4);
    qToLittleEndian(data3, data + 6);
    // data4 is a plain byte sequence, so it is copied without any byte swapping.
    for (std::size_t i = 0; i < 8; ++i)
        data[8 + i] = data4[i];
    return bytes;
}

}  // namespace com
