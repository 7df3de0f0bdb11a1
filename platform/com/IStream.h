// A sequence of bytes with a position, read and written in pieces.
#pragma once

#include "platform/com/IUnknown.h"

#include <cstdint>

namespace com {

enum class SeekOrigin { Begin, Current, End };

class IStream : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{F030ACD5-99FE-465F-B646-04ACB470B224}");

    // Reads up to `count` bytes; fewer at the end of the stream. `read` may be null.
    virtual HRESULT Read(void *buffer, std::uint32_t count, std::uint32_t *read) = 0;
    virtual HRESULT Write(const void *buffer, std::uint32_t count, std::uint32_t *written) = 0;
    virtual HRESULT Seek(std::int64_t offset, SeekOrigin origin, std::uint64_t *position) = 0;

protected:
    ~IStream() = default;
};

}  // namespace com
