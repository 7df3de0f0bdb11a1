#include "platform/com/SystemError.h"

#include <cerrno>
#include <cstring>

namespace com {

namespace {

constexpr std::uint32_t systemFacility = 0x80070000u;

}  // namespace

HRESULT hresultFromErrno(int error)
{
    return fromBits(systemFacility | (static_cast<std::uint32_t>(error) & 0xFFFFu));
}

std::optional<QString> systemMessage(HRESULT hr)
{
    const auto bits = static_cast<std::uint32_t>(hr);
    if ((bits & 0xFFFF0000u) != systemFacility)
        return std::nullopt;
    // The two codes of this range that the layer defines for itself mean what their C library
    // counterparts mean; every other one carries a C library error number.
    int error = static_cast<int>(bits & 0xFFFFu);
    if (hr == E_OUTOFMEMORY)
        error = ENOMEM;
    else if (hr == E_INVALIDARG)
        error = EINVAL;
    return QString::fromLocal8Bit(std::strerror(error));
}

QString resultCodeText(HRESULT hr)
{
    return QStringLiteral("0x%1").arg(static_cast<std::uint32_t>(hr), 8, 16, QLatin1Char('0'));
}

}  // namespace com
