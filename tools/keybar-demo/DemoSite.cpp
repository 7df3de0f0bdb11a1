/*
 * Answers a bar's questions about its container by dispatch number alone: no name is resolved, two
 * ambient properties have values, and any other number is reported as not found.
 */
#include "DemoSite.h"

#include "platform/com/Variant.h"

using namespace com;

HRESULT DemoSite::GetIDsOfNames(const QString &, DispId *)
{
    return DISP_E_UNKNOWNNAME;
}

HRESULT DemoSite::Invoke(DispId id, InvokeKind, std::span<const Variant>, Variant *result)
{
    switch (id) {
    case DISPID_AMBIENT_USERMODE:
        *result = Variant::boolean(VariantTrue);
        return S_OK;
    case DISPID_AMBIENT_FONT:
        *result = Variant::dispatch(m_font.get());
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}
