// Carry-over for new table rows: the groups the controller offers, the user's choice stored per
// job in ka繰越 (part "KE", bound values only: a job name may hold an apostrophe), the fields the
// application's hook gives for that choice, and the copy of those fields from the row above into
// a new row.
#include "windows/tables/Fe10.h"

#include "slip/CarryOverTable.h"
#include "slip/sbKrks.h"

#include "data/zClt.h"

#include "core/StepRunner.h"
#include "core/Sys.h"

namespace windows {
namespace {

const QString kFe10CarryPart = QStringLiteral("KE");

}  // namespace

// Nothing offered: carry-over is off and ka繰越 is not read.
void Fe10::sjGtCry()
{
    m_sCrS.clear();
    m_sCryFd.clear();
    if (m_sCryA.isEmpty())
        return;
    m_sCrS = slip::carryover::read(Sys::sActJob, kFe10CarryPart, m_reporter, QStringLiteral("sjGtCry"));
    zClt::instance().T_DelRwd(m_sCrS, QStringLiteral(","));
    m_sCryFd = slip::carryover::fieldsOf(m_sCrS);
}

// A failing store is reported; the window keeps the choice just made.
void Fe10::sjStCry()
{
    slip::carryover::write(Sys::sActJob, kFe10CarryPart, m_sCrS, m_reporter, QStringLiteral("sjStCry"));
    m_sCryFd = slip::carryover::fieldsOf(m_sCrS);
}

// The first row has no row above; a name that is not a column of the table is skipped.
void Fe10::sjStCryFd(std::int32_t nRw)
{
    if (nRw <= 1)
        return;
    core::StepRunner step(m_reporter, QStringLiteral("sjStCryFd"));
    for (const QString &name : m_sCryFd.split(u',', Qt::SkipEmptyParts)) {
        QString field = name.trimmed();
        std::int32_t column = 0;
        m_table->SetColID(field, column);
        if (column <= 0)
            continue;
        step([&] {
            std::int32_t row = nRw;
            m_table->SetText(column, row, m_table->GetText(column, nRw - 1));
        });
    }
}

void Fe10::chooseCarryOver()
{
    if (m_sCryA.isEmpty())
        return;
    QString choice = m_sCrS;
    bool bOk = false;
    if (askCarryOver)
        askCarryOver(m_sCryA, choice, bOk);
    else
        slip::sbKrks::Act(m_sCryA, choice, bOk);
    if (!bOk)
        return;
    m_sCrS = choice;
    sjStCry();
}

}  // namespace windows
