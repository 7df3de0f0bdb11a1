// Reads and writes of the control's persisted stream: integers, string fields and tagged values.
// Everything read is bounded, since a stream is outside input: a string field holds at most
// 64 KiB, a collection at most maxSets sets, a key set at most maxItems item records. A read that
// runs past the end fails with E_FAIL and stops the load.
#pragma once

#include "platform/com/BinaryStream.h"
#include "platform/com/Variant.h"

namespace keybar {

class FkStream {
public:
    static constexpr std::uint32_t maxStringBytes = 64 * 1024;
    static constexpr std::int32_t maxSets = 1024;
    static constexpr std::int32_t maxItems = 4096;

    explicit FkStream(com::IStream &stream) : m_io(stream) {}

    // Whether a string field can hold the text: a property that takes text refuses a longer one
    // when it is set, since a stream saved with it could not be loaded again.
    static bool holds(const QString &text) { return 2 * std::uint64_t(text.size()) + 2 <= maxStringBytes; }

    template <class T>
    com::HRESULT read(T &value)
    {
        return m_io.read(value);
    }
    template <class T>
    com::HRESULT write(T value)
    {
        return m_io.write(value);
    }

    // A count of sets or items: E_FAIL when it is above `limit`.
    com::HRESULT readCount(std::int32_t &count, std::int32_t limit);

    com::HRESULT ReadStreamString(QString &text);
    com::HRESULT WriteStreamString(const QString &text);
    // A 2-byte type tag, then the value in the tag's size; objects as their class identifier and
    // data, texts as string fields. A tag that no value here can take fails with
    // DISP_E_BADVARTYPE.
    com::HRESULT ReadStreamValue(com::Variant &value);
    com::HRESULT WriteStreamValue(const com::Variant &value);

    com::IStream &stream() { return m_io.stream(); }

private:
    com::BinaryStream m_io;
};

}  // namespace keybar
