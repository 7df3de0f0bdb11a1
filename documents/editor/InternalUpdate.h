// Holds the view's internal-update flag for a scope: while it is set the view's handlers of its
// control's events do nothing, so the view's own changes are not taken for the user's edits.
// Like every member that brackets its work, the end of the scope clears the flag.
#pragma once

#include "documents/editor/uTxm.h"

namespace documents {

class InternalUpdate {
public:
    explicit InternalUpdate(uTxm &view) : m_view(view) { m_view.m_bInUpd = true; }
    ~InternalUpdate() { m_view.m_bInUpd = false; }
    InternalUpdate(const InternalUpdate &) = delete;
    InternalUpdate &operator=(const InternalUpdate &) = delete;

private:
    uTxm &m_view;
};

}  // namespace documents
