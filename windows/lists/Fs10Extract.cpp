// Extraction and paging of the search list window: a new extraction from the conditions, the
// pick list and a header narrowing; the next and previous pages; and what follows every fetch
// (the controller's event, formulas, graphs, the paging items and the meaning of F4).
#include "windows/lists/Fs10.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKoh.h"


#include "core/Busy.h"
#include "core/Messages.h"
#include "core/StepRunner.h"

#include <QAction>

namespace windows {

// A value still being typed into a condition counts for the command.
void Fs10::commitTyping()
{
    m_conditions->commitTyping();
}

// sAdd: a header narrowing's condition, joined to the others in parentheses. The status says how
// many rows were read, then the conditions that chose them (none typed: the count alone).
void Fs10::fn抽出(const QString &sAdd)
{
    const core::ReportWatch read;
    core::StepRunner step(m_reporter, QStringLiteral("fn抽出"));
    step([&] { controller().eBfrSelect(); });
    QString sWhr;
    bool bEr = false;
    // Without the conditions' text the list would show every row: a failure stops here.
    if (!step([&] { m_conditions->AdWhr(sWhr, bEr); }) || bEr)
        return;
    QString summary;
    step([&] { summary = extractionSummary(m_conditions, nullptr); });
    QString sOrd;
    if (m_bLtJ && !step([&] { m_pickList->AdWhr(sWhr, &sOrd); }))
        return;
    if (!sAdd.isEmpty()) {
        if (!sWhr.isEmpty())
            sWhr += QStringLiteral(" And ");
        sWhr += QStringLiteral(" (") + sAdd + QStringLiteral(" )");
    }
    if (sOrd.isEmpty() && !sortMap().isEmpty())
        sOrd = checkedSort();
    {
        Sys::NestedBusyScope busy;
        std::int16_t iNxt = 0;
        step([&] { m_list->dbRtSLC(sWhr, false, iNxt, sOrd); });
        step([&] { sj抽出後(iNxt); });
        showExtracted(read, m_list->MaxRows(), iNxt, summary);
    }
    prEdtMode(2);
}

// bPrv: the previous page, else the next one. The list's own count stays in the status.
void Fs10::fn再抽出(bool bPrv)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn再抽出"));
    {
        Sys::NestedBusyScope busy;
        std::int16_t iNxt = 0;
        step([&] { m_list->dbReSLC(bPrv, iNxt); });
        step([&] { sj抽出後(iNxt); });
    }
    prEdtMode(2);
}

// iNxt: 1 a next page exists, 2 a previous one, 3 both, 0 neither. A bar graph's text ("*") is
// not drawn again: the list draws letter graphs only, and would re-point its graph columns.
void Fs10::sj抽出後(std::int16_t iNxt)
{
    core::StepRunner step(m_reporter, QStringLiteral("sj抽出後"));
    step([&] { controller().eAftrSelect(); });
    if (!m_sFmr.isEmpty())
        step([&] { m_list->RetFrmra(m_sFmr); });
    if (!m_sGrp.isEmpty() && m_sGrp.section(u'.', 0, 0) != u"*")
        step([&] { m_list->DrawGrphF(m_sGrp); });
    const bool next = iNxt == 1 || iNxt == 3;
    step([&] {
        menuItem(QStringLiteral("mnSelc"), 1)->setEnabled(next);
        menuItem(QStringLiteral("mnSelc"), 2)->setEnabled(iNxt == 2 || iNxt == 3);
    });
    step([&] { bindExtractKey(next); });
}

}  // namespace windows
