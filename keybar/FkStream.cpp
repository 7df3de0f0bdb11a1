/*
 * Moves tagged values, texts and counts between the control and a BinaryStream. A value goes out
 * as its type tag followed by data whose form the tag decides; reading takes the tag first and
 * then the matching branch, so the two switches have to change together. Texts of both directions
 * pass through the string field functions, which apply the size limit.
 */
#include "keybar/FkStream.h"

#include "platform/com/ObjectStream.h"

#include <cstring>

namespace keybar {

using namespace com;

HRESULT FkStream::readCount(std::int32_t &count, std::int32_t limit)
{
    const HRESULT hr = read(count);
    // The limit itself is allowed: against maxSets, 1024 passes and 1025 gives E_FAIL. Testing
    // here lets a caller refuse the count before it loops or allocates by it.
    if (succeeded(hr) && count > limit)
        return E_FAIL;
    return hr;
}

HRESULT FkStream::ReadStreamString(QString &text)
{
    return m_io.readString(text, maxStringBytes);
}

HRESULT FkStream::WriteStreamString(const QString &text)
{
    // The limit counts two bytes per character and two more: 32767 characters make 65536 bytes and
    // fit, 32768 make 65538 and are refused before anything is written.
    if (!holds(text))
        return E_FAIL;
    return m_io.writeString(text);
}

HRESULT FkStream::ReadStreamValue(Variant &value)
{
    std::uint16_t tag = 0;
    if (const HRESULT hr = read(tag); failed(hr))
        return hr;
    const auto type = static_cast<VarType>(tag);
    // The argument's type sets both the size and the sign of the read: the byte FF becomes -1
    // under VT_I1 and 255 under VT_UI1. `value` is left alone when the read fails.
    auto readInteger = [&](auto raw) {
        const HRESULT hr = read(raw);
        if (succeeded(hr))
            value = Variant::integer(type, raw);
        return hr;
    };
    switch (type) {
    case VT_I1: return readInteger(std::int8_t{});
    case VT_UI1: return readInteger(std::uint8_t{});
    case VT_I2:
    case VT_BOOL: return readInteger(std::int16_t{});
    case VT_UI2: return readInteger(std::uint16_t{});
    case VT_I4:
    case VT_ERROR:
    case VT_INT: return readInteger(std::int32_t{});
    case VT_UI4:
    case VT_UINT: return readInteger(std::uint32_t{});
    case VT_R4: {
        std::uint32_t bits = 0;
        const HRESULT hr = read(bits);
        float real = 0;
        // The real travels as the integer with the same bits, so it comes back exactly; 1.0f is
        // 0x3F800000.
        std::memcpy(&real, &bits, sizeof real);
        value = Variant::real(VT_R4, real);
        return hr;
    }
    case VT_R8:
    case VT_DATE: {
        std::uint64_t bits = 0;
        const HRESULT hr = read(bits);
        double real = 0;
        std::memcpy(&real, &bits, sizeof real);
        value = Variant::real(type, real);
        return hr;
    }
    case VT_CY: {
        std::int64_t units = 0;
        const HRESULT hr = read(units);
        value = Variant::currency(Currency{units});
        return hr;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        ComPtr<IUnknown> object;
        const HRESULT hr = loadObject(stream(), object);
        // The pointer from queryInterface lives until the end of this statement, long enough for
        // the Variant to be built from it.
        value = type == VT_DISPATCH ? Variant::dispatch(queryInterface<IDispatch>(object.get()).get()) : Variant::unknown(object.get());
        return hr;
    }
    case VT_BSTR: {
        QString text;
        const HRESULT hr = ReadStreamString(text);
        value = Variant::string(text);
        return hr;
    }
    default: {
        // Other types travel as text and are converted back to their own type.
        QString text;
        if (const HRESULT hr = ReadStreamString(text); failed(hr))
            return hr;
        return Variant::string(text).changeType(type, value);
    }
    }
}

HRESULT FkStream::WriteStreamValue(const Variant &value)
{
    const VarType type = value.type();
    if (const HRESULT hr = write(static_cast<std::uint16_t>(type)); failed(hr))
        return hr;
    switch (type) {
    case VT_I1:
    // Signed and unsigned types of one size share a branch, since the cast keeps the bits: -1 as
    // VT_I2 is written as FFFF, and the reader's int16_t makes it -1 again.
    case VT_UI1: return write(static_cast<std::uint8_t>(value.integerValue()));
    case VT_I2:
    case VT_BOOL:
    case VT_UI2: return write(static_cast<std::uint16_t>(value.integerValue()));
    case VT_I4:
    case VT_ERROR:
    case VT_INT:
    case VT_UI4:
    case VT_UINT: return write(static_cast<std::uint32_t>(value.integerValue()));
    case VT_R4: {
        const float real = static_cast<float>(value.realValue());
        std::uint32_t bits = 0;
        std::memcpy(&bits, &real, sizeof bits);
        return write(bits);
    }
    case VT_R8:
    case VT_DATE: {
        const double real = value.realValue();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &real, sizeof bits);
        return write(bits);
    }
    case VT_CY: return write(value.integerValue());
    case VT_DISPATCH:
    case VT_UNKNOWN: return saveObject(value.unknownValue(), stream());
    case VT_BSTR: return WriteStreamString(value.stringValue());
    default: {
        QString text;
        if (const HRESULT hr = value.toString(text); failed(hr))
            return hr;
        return WriteStreamString(text);
    }
    }
}

}  // namespace keybar
