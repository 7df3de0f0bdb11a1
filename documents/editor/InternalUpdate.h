// Holds the view's internal-update flag for a scope: while it is set the view's handlers of its
// control's events do nothing, so the view's own changes are not taken for the user's edits.
// Like every member that brackets its work, the end of the scope clears the flag. The control's
// status notices wait for the end too, so that its bars follow the caret once, where it ends up;
// they are let go while the flag still holds, so the view's own handlers stay out as before.
#pragma once

#include "documents/editor/uTxm.h"

#include "platform/richtext/TxControl.h"

namespace documents {

class InternalUpdate {
public:
    explicit InternalUpdate(uTxm &view) : m_view(view), m_control(view.m_txt)
    {
        m_view.m_bInUpd = true;
        m_control->holdStatus();
    }
    ~InternalUpdate()
    {
        m_control->releaseStatus();
        m_view.m_bInUpd = false;
    }
    InternalUpdate(const InternalUpdate &) = delete;
    InternalUpdate &operator=(const InternalUpdate &) = delete;

private:
    uTxm &m_view;
    platform::richtext::TxControl *m_control;
};

}  // namespace documents
