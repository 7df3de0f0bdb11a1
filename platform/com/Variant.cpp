/*
 * Builds tagged values and converts them between types. The factories set the tag and the one
 * field that belongs to it, leaving the others at their defaults, which equality relies on. The
 * toX methods all go through changeType, which settles identical, empty, null and object cases
 * first, then text, and reads everything else through toNumber before fitting the number to the
 * target's range.
 */
#include "platform/com/Variant.h"

#include "platform/com/IDispatch.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace com {

using namespace Qt::StringLiterals;

namespace {

struct IntegerRange {
    std::int64_t low;
    std::int64_t high;
};

// Currency has no range here although it is also kept in m_integer, since its units are
// ten-thousandths. VT_BOOL counts as a 16-bit integer.
std::optional<IntegerRange> integerRange(VarType type)
{
    switch (type) {
    case VT_I1: return IntegerRange{-128, 127};
    case VT_UI1: return IntegerRange{0, 255};
    case VT_I2:
    case VT_BOOL: return IntegerRange{-32768, 32767};
    case VT_UI2: return IntegerRange{0, 65535};
    case VT_I4:
    case VT_INT:
    case VT_ERROR: return IntegerRange{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    case VT_UI4:
    case VT_UINT: return IntegerRange{0, std::numeric_limits<std::uint32_t>::max()};
    default: return std::nullopt;
    }
}

// VT_ERROR has a width but holds a result code, so it does not take part in number conversions.
bool isIntegerType(VarType type)
{
    return integerRange(type).has_value() && type != VT_ERROR;
}

bool isRealType(VarType type)
{
    return type == VT_R4 || type == VT_R8 || type == VT_DATE;
}

// Cuts a value to the width of its type, as storing it in that type would.
std::int64_t cutToWidth(VarType type, std::int64_t value)
{
    // High bits are dropped without an error: 300 as VT_UI1 becomes 44, and 40000 as VT_I2 becomes
    // -25536. changeType checks the range before it gets here.
    switch (type) {
    case VT_I1: return static_cast<std::int8_t>(value);
    case VT_UI1: return static_cast<std::uint8_t>(value);
    case VT_I2:
    case VT_BOOL: return static_cast<std::int16_t>(value);
    case VT_UI2: return static_cast<std::uint16_t>(value);
    case VT_I4:
    case VT_INT:
    case VT_ERROR: return static_cast<std::int32_t>(value);
    case VT_UI4:
    case VT_UINT: return static_cast<std::uint32_t>(value);
    default: return value;
    }
}

// Writes the units without trailing zeros: 12500 gives "1.25", and 10500 gives "1.05" because the
// fraction is padded to four digits first.
QString currencyText(std::int64_t value)
{
    QString text = QString::number(value / 10000);
    // The division yields 0 for these values and loses the sign: -5000 would read "0.5" instead of
    // "-0.5".
    if (value < 0 && value > -10000)
        text.prepend(u'-');
    const std::int64_t fraction = std::abs(value % 10000);
    if (fraction == 0)
        return text;
    QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
    while (digits.endsWith(u'0'))
        digits.chop(1);
    return text + u'.' + digits;
}

}  // namespace

Variant Variant::null()
{
    Variant v;
    v.m_type = VT_NULL;
    return v;
}

Variant Variant::missing()
{
    return integer(VT_ERROR, DISP_E_PARAMNOTFOUND);
}

Variant Variant::integer(VarType type, std::int64_t value)
{
    Variant v;
    v.m_type = type;
    v.m_integer = cutToWidth(type, value);
    return v;
}

Variant Variant::real(VarType type, double value)
{
    Variant v;
    v.m_type = type;
    // Passing through float keeps only the precision the type has: 0.1 is kept as about
    // 0.1000000015.
    v.m_real = type == VT_R4 ? static_cast<double>(static_cast<float>(value)) : value;
    return v;
}

Variant Variant::currency(Currency value)
{
    Variant v;
    v.m_type = VT_CY;
    v.m_integer = value.value;
    return v;
}

Variant Variant::string(const QString &text)
{
    Variant v;
    v.m_type = VT_BSTR;
    v.m_string = text;
    return v;
}

Variant Variant::dispatch(IDispatch *object)
{
    Variant v;
    v.m_type = VT_DISPATCH;
    v.m_dispatch = ComPtr<IDispatch>(object);
    return v;
}

Variant Variant::unknown(IUnknown *object)
{
    Variant v;
    v.m_type = VT_UNKNOWN;
    v.m_unknown = ComPtr<IUnknown>(object);
    return v;
}

Variant Variant::object(IUnknown *object)
{
    if (ComPtr<IDispatch> dispatchable = queryInterface<IDispatch>(object))
        return dispatch(dispatchable.get());
    return unknown(object);
}

bool Variant::isSupported(VarType type)
{
    return type == VT_EMPTY || type == VT_NULL || integerRange(type) || isRealType(type) || type == VT_CY
        || type == VT_BSTR || type == VT_DISPATCH || type == VT_UNKNOWN;
}

bool Variant::isMissing() const
{
    return m_type == VT_ERROR && m_integer == DISP_E_PARAMNOTFOUND;
}

IUnknown *Variant::unknownValue() const
{
    // The two object types use separate fields. For any other type this is the unset m_unknown, so
    // null.
    return m_type == VT_DISPATCH ? static_cast<IUnknown *>(m_dispatch.get()) : m_unknown.get();
}

// When integral is true, whole holds the exact number. Otherwise whole is not written, and the
// caller must round out itself.
HRESULT Variant::toNumber(double &out, bool &integral, std::int64_t &whole) const
{
    integral = false;
    if (m_type == VT_EMPTY) {
        out = 0;
        whole = 0;
        integral = true;
        return S_OK;
    }
    if (isIntegerType(m_type)) {
        whole = m_integer;
        out = static_cast<double>(m_integer);
        integral = true;
        return S_OK;
    }
    if (isRealType(m_type)) {
        out = m_real;
        return S_OK;
    }
    if (m_type == VT_CY) {
        out = static_cast<double>(m_integer) / 10000.0;
        return S_OK;
    }
    if (m_type == VT_BSTR) {
        bool ok = false;
        // The C locale keeps the decimal point a period whatever the user's settings are.
        out = QLocale::c().toDouble(m_string.trimmed(), &ok);
        if (ok)
            return S_OK;
        if (m_string.compare(u"True", Qt::CaseInsensitive) == 0 || m_string.compare(u"False", Qt::CaseInsensitive) == 0) {
            // True counts as -1, the same number as VariantTrue.
            out = m_string.compare(u"True", Qt::CaseInsensitive) == 0 ? -1 : 0;
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }
    return DISP_E_TYPEMISMATCH;
}

HRESULT Variant::changeType(VarType target, Variant &out) const
{
    // Comes first so that null, error and object values can be copied to their own type, which
    // later checks would refuse.
    if (target == m_type) {
        out = *this;
        return S_OK;
    }
    if (target == VT_EMPTY) {
        out = Variant();
        return S_OK;
    }
    if (target == VT_NULL) {
        out = null();
        return S_OK;
    }
    if (!isSupported(target))
        return DISP_E_BADVARTYPE;
    // Only VT_EMPTY, VT_NULL and their own type, all handled above, are open to null and error
    // values.
    if (m_type == VT_NULL || m_type == VT_ERROR || target == VT_ERROR)
        return DISP_E_TYPEMISMATCH;

    if (target == VT_DISPATCH || target == VT_UNKNOWN) {
        if (!isObject())
            return DISP_E_TYPEMISMATCH;
        if (target == VT_UNKNOWN) {
            out = unknown(unknownValue());
            return S_OK;
        }
        ComPtr<IDispatch> dispatchable = queryInterface<IDispatch>(unknownValue());
        // A null object passes and becomes a null VT_DISPATCH; only an existing object without
        // IDispatch is a mismatch.
        if (!dispatchable && unknownValue())
            return DISP_E_TYPEMISMATCH;
        out = dispatch(dispatchable.get());
        return S_OK;
    }
    if (isObject())
        return DISP_E_TYPEMISMATCH;

    if (target == VT_BSTR) {
        // VT_BOOL is tested before the integer types, which include it, or true would be written
        // as "-1". VT_R4 gets 7 digits so that 0.1 does not show the noise of its float form.
        if (m_type == VT_BOOL)
            out = string(m_integer != 0 ? u"True"_s : u"False"_s);
        else if (isIntegerType(m_type))
            out = string(QString::number(m_integer));
        else if (m_type == VT_R4 || m_type == VT_R8)
            out = string(QString::number(m_real, 'g', m_type == VT_R4 ? 7 : 15));
        else if (m_type == VT_CY)
            out = string(currencyText(m_integer));
        else if (m_type == VT_EMPTY)
            out = string(QString(u""_s));
        else
            return DISP_E_TYPEMISMATCH;  // dates are not written as text here
        return S_OK;
    }

    double number = 0;
    bool integral = false;
    std::int64_t whole = 0;
    if (const HRESULT hr = toNumber(number, integral, whole); failed(hr))
        return hr;
    // NaN compares false with every limit and would slip through the range checks below into an
    // undefined integer cast.
    if (!std::isfinite(number))
        return DISP_E_OVERFLOW;

    if (target == VT_BOOL) {
        // Nothing is rounded first, so 0.4 is true.
        out = boolean(toVariantBool(integral ? whole != 0 : number != 0));
        return S_OK;
    }
    if (isRealType(target)) {
        if (target == VT_R4 && std::abs(number) > std::numeric_limits<float>::max())
            return DISP_E_OVERFLOW;
        out = real(target, number);
        return S_OK;
    }
    if (target == VT_CY) {
        // The limit lies just under the 64-bit maximum of about 9.22e18, which keeps the cast
        // defined. Whole numbers below the bound are multiplied as integers, at most about 9e18.
        const double scaled = std::nearbyint(number * 10000.0);
        if (std::abs(scaled) >= 9.2e18)
            return DISP_E_OVERFLOW;
        out = currency(Currency{integral && std::abs(whole) < 900'000'000'000'000 ? whole * 10000 : static_cast<std::int64_t>(scaled)});
        return S_OK;
    }
    // The supported types left at this point all have a range, so the optional is never empty
    // here.
    const IntegerRange range = *integerRange(target);
    if (!integral) {
        // 2.5 gives 2 and 3.5 gives 4. For VT_UI1, 255.4 fits as 255 while 255.5 rounds to 256 and
        // overflows. The limits are checked before the cast, which is undefined for a double out
        // of range.
        const double rounded = std::nearbyint(number);  // half to even
        if (rounded < static_cast<double>(range.low) || rounded > static_cast<double>(range.high))
            return DISP_E_OVERFLOW;
        whole = static_cast<std::int64_t>(rounded);
    }
    if (whole < range.low || whole > range.high)
        return DISP_E_OVERFLOW;
    out = integer(target, whole);
    return S_OK;
}

// Like the other toX methods, leaves out untouched on failure, so a caller can preset a default.
HRESULT Variant::toInt16(std::int16_t &out) const
{
    Variant converted;
    const HRESULT hr = changeType(VT_I2, converted);
    if (succeeded(hr))
        out = static_cast<std::int16_t>(converted.m_integer);
    return hr;
}

HRESULT Variant::toInt32(std::int32_t &out) const
{
    Variant converted;
    const HRESULT hr = changeType(VT_I4, converted);
    if (succeeded(hr))
        out = static_cast<std::int32_t>(converted.m_integer);
    return hr;
}

HRESULT Variant::toUInt32(std::uint32_t &out) const
{
    Variant converted;
    const HRESULT hr = changeType(VT_UI4, converted);
    if (succeeded(hr))
        out = static_cast<std::uint32_t>(converted.m_integer);
    return hr;
}

// A VT_BOOL value is copied as it is, so a stored 1 arrives as 1; other types give only -1 or 0.
HRESULT Variant::toBool(VariantBool &out) const
{
    Variant converted;
    const HRESULT hr = changeType(VT_BOOL, converted);
    if (succeeded(hr))
        out = static_cast<VariantBool>(converted.m_integer);
    return hr;
}

HRESULT Variant::toCurrency(Currency &out) const
{
    Variant converted;
    const HRESULT hr = changeType(VT_CY, converted);
    if (succeeded(hr))
        out = Currency{converted.m_integer};
    return hr;
}

HRESULT Variant::toString(QString &out) const
{
    Variant converted;
    const HRESULT hr = changeType(VT_BSTR, converted);
    if (succeeded(hr))
        out = converted.m_string;
    return hr;
}

// The types must match, so a VT_I2 1 differs from a VT_I4 1. Objects are compared by identity, so
// the interface each side holds does not matter.
bool Variant::operator==(const Variant &other) const
{
    if (m_type != other.m_type)
        return false;
    if (isObject())
        return identity(unknownValue()) == identity(other.unknownValue());
    return m_integer == other.m_integer && m_real == other.m_real && m_string == other.m_string;
}

}  // namespace com
