// Result codes of the component layer. Every call across a component interface returns one;
// negative values are failures. The automation range 0x800A0000 + n carries the error numbers
// that a host's runtime shows as "invalid property value" and its siblings.
#pragma once

#include <cstdint>

namespace com {

using HRESULT = std::int32_t;

// Lets codes be written in their usual hexadecimal form although they exceed the signed range:
// 0x80004005 wraps to -2147467259, and the set top bit is what makes it a failure.
constexpr HRESULT fromBits(std::uint32_t bits)
{
    return static_cast<HRESULT>(bits);
}

// The number must stay within 0 to 0xFFFF, or it would spill into the bits that mark the
// automation range. For example, 380 is 0x17C and gives 0x800A017C.
constexpr HRESULT automationError(int number)
{
    return fromBits(0x800A0000u + static_cast<std::uint32_t>(number));
}

// Tests the sign only, so S_FALSE passes as well as S_OK.
constexpr bool succeeded(HRESULT hr)
{
    return hr >= 0;
}

constexpr bool failed(HRESULT hr)
{
    return hr < 0;
}

constexpr HRESULT S_OK = 0;
// A successful call whose answer is "no", as from Font::IsEqual and Font::IsDirty. Code that needs
// the answer must compare with S_OK.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = fromBits(0x80004001);
constexpr HRESULT E_NOINTERFACE = fromBits(0x80004002);
constexpr HRESULT E_POINTER = fromBits(0x80004003);
constexpr HRESULT E_FAIL = fromBits(0x80004005);
constexpr HRESULT E_UNEXPECTED = fromBits(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = fromBits(0x8007000E);
constexpr HRESULT E_INVALIDARG = fromBits(0x80070057);

// Failures of late binding: unknown names or numbers and arguments that do not fit.
constexpr HRESULT DISP_E_MEMBERNOTFOUND = fromBits(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = fromBits(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = fromBits(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = fromBits(0x80020006);
constexpr HRESULT DISP_E_BADVARTYPE = fromBits(0x80020008);
constexpr HRESULT DISP_E_OVERFLOW = fromBits(0x8002000A);
constexpr HRESULT DISP_E_BADPARAMCOUNT = fromBits(0x8002000E);

constexpr HRESULT CLASS_E_NOAGGREGATION = fromBits(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = fromBits(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = fromBits(0x80040154);
constexpr HRESULT CO_E_DLLNOTFOUND = fromBits(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = fromBits(0x800401F9);
constexpr HRESULT CONNECT_E_NOCONNECTION = fromBits(0x80040200);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = fromBits(0x80040202);
constexpr HRESULT STG_E_FILENOTFOUND = fromBits(0x80030002);
constexpr HRESULT STG_E_WRITEFAULT = fromBits(0x8003001D);

// Given in decimal, as a host's runtime shows them: 481 is 0x1E1, hence 0x800A01E1.
constexpr HRESULT CTL_E_INVALIDPATTERNSTRING = automationError(93);
constexpr HRESULT CTL_E_INVALIDUSEOFNULL = automationError(94);
constexpr HRESULT CTL_E_INVALIDPROPERTYVALUE = automationError(380);
constexpr HRESULT CTL_E_INVALIDPROPERTYARRAYINDEX = automationError(381);
constexpr HRESULT CTL_E_GETNOTSUPPORTEDATRUNTIME = automationError(393);
constexpr HRESULT CTL_E_INVALIDPICTURE = automationError(481);

}  // namespace com
