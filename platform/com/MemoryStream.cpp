/*
 * Reads and writes one byte array at a single position that both share. The position may lie past
 * the end: Read then delivers nothing, and Write fills the gap with zeros.
 */
#include "platform/com/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace com {

HRESULT MemoryStream::Read(void *buffer, std::uint32_t count, std::uint32_t *read)
{
    if (!buffer && count > 0)
        return E_POINTER;
    // With 10 bytes and position 12 the difference is -2, raised to 0. Read still returns S_OK, so
    // the end shows only in the count.
    const qsizetype available = std::max<qsizetype>(0, m_bytes.size() - m_position);
    const qsizetype n = std::min<qsizetype>(available, count);
    if (n > 0)
        std::memcpy(buffer, m_bytes.constData() + m_position, static_cast<std::size_t>(n));
    m_position += n;
    if (read)
        *read = static_cast<std::uint32_t>(n);
    return S_OK;
}

HRESULT MemoryStream::Write(const void *buffer, std::uint32_t count, std::uint32_t *written)
{
    if (!buffer && count > 0)
        return E_POINTER;
    const qsizetype end = m_position + static_cast<qsizetype>(count);
    // With 10 bytes, position 12 and 4 to write, end is 16: six zeros are appended, then bytes 12
    // to 15 are overwritten.
    if (end > m_bytes.size())
        m_bytes.append(QByteArray(end - m_bytes.size(), '\0'));
    if (count > 0)
        std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position = end;
    if (written)
        *written = count;
    return S_OK;
}

HRESULT MemoryStream::Seek(std::int64_t offset, SeekOrigin origin, std::uint64_t *position)
{
    const qsizetype base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? m_position : m_bytes.size();
    const std::int64_t target = base + offset;
    // Refused before the position changes, so a failed seek leaves it in place.
    if (target < 0)
        return E_INVALIDARG;
    m_position = static_cast<qsizetype>(target);
    if (position)
        *position = static_cast<std::uint64_t>(target);
    return S_OK;
}

}  // namespace com
