/*
 * Forwards the control's key presses and shift changes to the view's private handlers, and answers
 * S_OK without doing anything once the view is gone.
 */
#include "shell/uFkyEvents.h"

#include "shell/uFky.h"

namespace shell {

using namespace com;
using namespace keybar;

HRESULT uFkyEvents::FKeyPress(std::int16_t KeyIndex, fkShiftStateConst ShiftState, VariantBool *Handled)
{
    if (!Handled)
        return E_POINTER;
    if (m_view) {
        // The view's handler only ever sets the flag, so an unbound key keeps its incoming value.
        bool handled = *Handled != VariantFalse;
        m_view->mFky_FKeyPress(KeyIndex, ShiftState, handled);
        *Handled = toVariantBool(handled);
    }
    return S_OK;
}

HRESULT uFkyEvents::ShiftStateDown(fkShiftStateConst ShiftState)
{
    if (m_view)
        m_view->mFky_ShiftStateDown(ShiftState);
    return S_OK;
}

HRESULT uFkyEvents::ShiftStateUp(fkShiftStateConst ShiftState)
{
    if (m_view)
        m_view->mFky_ShiftStateUp(ShiftState);
    return S_OK;
}

}  // namespace shell
