// The value that late-bound calls, property bags and persisted streams carry: a type tag with an
// integer, real, text or object. Only the types this system uses are kept; conversions follow
// the automation rules (numbers round half to even, a text is read as a number, out-of-range
// values overflow).
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"
#include "platform/com/Types.h"

#include <QString>

#include <cstdint>

namespace com {



enum VarType : std::uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_INT = 22,
    VT_UINT = 23,
};

class Variant {
public:
    Variant() = default;  // Empty

    static Variant null();
    // An optional argument left out.
    static Variant missing();
    // Any integer type, VT_BOOL and VT_ERROR included; the value is cut to the type's width.
    static Variant integer(VarType type, std::int64_t value);
    static Variant i2(std::int16_t value) { return integer(VT_I2, value); }
    static Variant i4(std::int32_t value) { return integer(VT_I4, value); }
    static Variant ui1(std::uint8_t value) { return integer(VT_UI1, value); }
    static Variant ui4(std::uint32_t value) { return integer(VT_UI4, value); }
    static Variant boolean(VariantBool value) { return integer(VT_BOOL, value); }
    // VT_R4, VT_R8 or VT_DATE.
    static Variant real(VarType type, double value);
    static Variant currency(Currency value);
    static Variant string(const QString &text);
    static Variant dispatch(IDispatch *object);
    static Variant unknown(IUnknown *object);
    // VT_DISPATCH when the object answers IDispatch, else VT_UNKNOWN.
    static Variant object(IUnknown *object);

    // Whether a value of this type can be held at all.
    static bool isSupported(VarType type);

    VarType type() const { return m_type; }
    bool isEmpty() const { return m_type == VT_EMPTY; }
    bool isMissing() const;
    bool isObject() const { return m_type == VT_DISPATCH || m_type == VT_UNKNOWN; }

    std::int64_t integerValue() const { return m_integer; }  // integer types, VT_BOOL, VT_ERROR, VT_CY
    double realValue() const { return m_real; }
    const QString &stringValue() const { return m_string; }
    IUnknown *unknownValue() const;  // for both object types; may be null
    IDispatch *dispatchValue() const { return m_dispatch.get(); }

    HRESULT changeType(VarType target, Variant &out) const;
    HRESULT toInt16(std::int16_t &out) const;
    HRESULT toInt32(std::int32_t &out) const;
    HRESULT toUInt32(std::uint32_t &out) const;
    HRESULT toBool(VariantBool &out) const;
    HRESULT toCurrency(Currency &out) const;
    HRESULT toString(QString &out) const;

    bool operator==(const Variant &other) const;

private:
    HRESULT toNumber(double &out, bool &integral, std::int64_t &whole) const;

    VarType m_type = VT_EMPTY;
    std::int64_t m_integer = 0;
    double m_real = 0;
    QString m_string;
    ComPtr<IUnknown> m_unknown;
    ComPtr<IDispatch> m_dispatch;
};

}  // namespace com
