// A stream over bytes held in memory.
#pragma once

#include "platform/com/IStream.h"
#include "platform/com/Object.h"

#include <QByteArray>

namespace com {

class MemoryStream final : public Object<IStream> {
public:
    // The position starts at 0 even with initial bytes, so a first Write overwrites them instead
    // of appending.
    explicit MemoryStream(QByteArray bytes = {}) : m_bytes(std::move(bytes)) {}

    HRESULT Read(void *buffer, std::uint32_t count, std::uint32_t *read) override;
    HRESULT Write(const void *buffer, std::uint32_t count, std::uint32_t *written) override;
    HRESULT Seek(std::int64_t offset, SeekOrigin origin, std::uint64_t *position) override;

    // Refers to the live array, which a later Write changes; copy it to keep a snapshot.
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
};

}  // namespace com
