// Holds the view's internal-update flag for a scope: while it is set the view's handlers of its
// control's events do nothing, so the view's own changes are not taken for the user's edits.
// Like every member that brackets its work, the end of the scope clears the flag. The control's
// status notices wait for the end too, so that the bars follow the caret once, where it ends up.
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
        m_view.m_bInUpd = false;
        m_control->releaseStatus();
    }
    InternalUpdate(const InternalUpdate &) = delete;
    InternalUpdate &operator=(const InternalUpdate &) = delete;

private:
    uTxm &m_view;
    platform::richtext::TxControl *m_control;
};

}  // namespace documents
