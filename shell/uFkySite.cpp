/*
 * Answers the control's ambient property requests by dispatch id alone; names are not resolved,
 * and ids other than user mode and font are reported as not found.
 */
#include "shell/uFkySite.h"

#include "platform/com/Font.h"
#include "platform/com/IOleObject.h"
#include "platform/com/Variant.h"

namespace shell {

using namespace com;

HRESULT uFkySite::GetIDsOfNames(const QString &, DispId *)
{
    return DISP_E_UNKNOWNNAME;
}

HRESULT uFkySite::Invoke(DispId id, InvokeKind, std::span<const Variant>, Variant *result)
{
    if (!result)
        return E_POINTER;
    switch (id) {
    case DISPID_AMBIENT_USERMODE:
        *result = Variant::boolean(VariantTrue);
        return S_OK;
    case DISPID_AMBIENT_FONT:
        // User mode needs no view, but the font is read from it at each request.
        if (!m_view)
            return DISP_E_MEMBERNOTFOUND;
        *result = Variant::dispatch(make<Font>(m_view->font()).get());
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace shell
