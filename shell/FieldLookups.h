// The field lookups every entry grid offers for its current cell: which list or calendar a
// field gets (syLkUp prepares it), showing it beside the cell (syCnLkUp), and unloading the two
// shared dialogs when a window that used them closes (syUnldLk). The dialogs are reached through
// the installed LookupDialogSet; the grid and slip cells reach these lookups as the program's
// services::LookupDialogs.
#pragma once

#include "services/LookupDialogs.h"

#include "core/ErrorReport.h"

namespace shell {

class FieldLookups : public services::LookupDialogs {
public:
    // The readiness code: for the pick list the code its set-up gave (2 nothing to offer), 1 for
    // the date kinds, 2 for a negative kind, 3 for kind 0 (no lookup), 0 for any other kind.
    std::int16_t syLkUp(const QString &sTb, const QString &sFd, QString &sEn, std::int16_t &iLk, QString &sSQ,
                        bool &bMs, bool &bMlt);
    // True when a value was chosen (or there is no dialog for the kind).
    bool syCnLkUp(std::int32_t &nY, std::int32_t &nX, std::int32_t &nH, std::int16_t iLk, data::Array2D &vAns);
    void syUnldLk();

    // services::LookupDialogs
    std::int16_t prepare(const QString &table, const QString &field, QString &entered, std::int16_t &kind,
                         QString &statement, bool &forceList, bool &multiple) override;
    data::Array2D readyAnswer() override;
    bool show(std::int16_t kind, std::int32_t top, std::int32_t left, std::int32_t height,
              data::Array2D &answer) override;

private:
    const core::ErrorReporter m_reporter{QStringLiteral("Sys")};
};

// The program's field lookups, installed as the services' lookups at start-up.
FieldLookups &fieldLookups();

}  // namespace shell
