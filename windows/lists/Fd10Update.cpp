// Extraction, reset and the update of the checked list window. A new extraction or a reset over
// edited rows asks first; a pick-list item the controller cannot resolve stops the extraction
// before any SQL; the extraction takes the pick list's order, else the checked sort field, and
// its status says how many rows it read, then the conditions. The update writes the changed
// rows in one transaction on the main database: all of them, or after any failure none, with the
// rows kept as edited so that the update can be given again.
#include "windows/lists/Fd10.h"

#include "windows/frame/InputHold.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "slip/uDnr.h"

#include "shell/HostWindow.h"
#include "shell/sbWait.h"

#include "data/zSvr.h"

#include "core/Busy.h"
#include "core/Messages.h"
#include "core/StepRunner.h"

#include <optional>
#include <stdexcept>

namespace windows {

void Fd10::fn抽出()
{
    const core::ReportWatch read;
    core::StepRunner step(m_reporter, QStringLiteral("fn抽出"));
    if (!shell::mayDropUnsavedText(*this))
        return;
    step([&] { controller().eBfrSelect(); });
    QString sWhr;
    bool bEr = false;
    if (!step([&] { m_conditions->AdWhr(sWhr, bEr); }) || bEr)
        return;
    QString summary;
    step([&] { summary = extractionSummary(m_conditions, nullptr); });
    QString sLw, sOrd;
    if (m_bLtJ && !pickListCondition(sLw, sOrd))
        return;
    if (!sLw.isEmpty()) {
        if (!sWhr.isEmpty())
            sWhr += QStringLiteral(" And ");
        sWhr += QStringLiteral(" (") + sLw + QStringLiteral(" )");
    }
    if (sOrd.isEmpty())
        sOrd = checkedSort();
    {
        Sys::NestedBusyScope busy;
        step([&] {
            m_rows->setExtractOrder(sOrd);
            m_rows->spAct(m_bVew ? QStringLiteral("参照抽出") : QStringLiteral("条件抽出"), sWhr);
        });
        // Declined at the count question, the rows stay as they were and so does their status.
        if (const std::optional<std::int32_t> rows = m_rows->rowsExtracted())
            showExtracted(read, *rows, 0, summary);
        step([&] { controller().eAftrSelect(); });
    }
    prEdtMode(2);
}

bool Fd10::pickListCondition(QString &sLw, QString &sOrd)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn抽出"));
    QString sOpt;
    if (!step([&] { m_pickList->AdWhr(sLw, &sOrd, &sOpt); }))
        return false;
    if (!sOpt.isEmpty())
        sLw = sOpt;
    if (sLw.startsWith(u'?'))
        step([&] { controller().GetWhrE(sLw); });
    // An item the controller did not answer is no condition: it never reaches the statement.
    if (sLw.startsWith(u'?')) {
        Sys::syMsgBox(QStringLiteral("条件の指定が正しくありません"));
        return false;
    }
    return true;
}

void Fd10::fn消去()
{
    if (!shell::mayDropUnsavedText(*this))
        return;
    core::StepRunner step(m_reporter, QStringLiteral("fn消去"));
    step([&] { m_conditions->spAct(QStringLiteral("消去")); });
    step([&] { m_rows->spAct(QStringLiteral("消去")); });
    step([&] { controller().SetDef(true); });
    prEdtMode(1);
    Sys::syPanelTx(QStringLiteral("初期化しました"), Sys::PanelNormal);
}

void Fd10::fn更新()
{
    bool refused = false;
    Sys::syMsgBox(QStringLiteral("一括更新します"), &refused);
    if (refused)
        return;
    shell::sbWait::cMsg(QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽを更新しています"));
    zSvr &server = zSvr::instance();
    bool done = false;
    bool begun = false;
    {
        const InputHold hold;
        try {
            begun = server.D_Tran(0);
            if (!begun)
                throw std::runtime_error("the transaction could not begin");
            QString none;
            bool bEr = false;
            m_rows->spAct(QStringLiteral("更新"), none, bEr);
            if (bEr)
                throw std::runtime_error("a row could not be written");
            if (!server.D_Tran(1))
                throw std::runtime_error("the commit failed");
            done = true;
        } catch (const std::exception &error) {
            m_reporter.report(QStringLiteral("fn更新"), QString::fromUtf8(error.what()));
        }
    }
    if (!done) {
        core::StepRunner step(m_reporter, QStringLiteral("fn更新"));
        if (server.inTransaction())
            server.D_Tran(2);
        if (begun)
            step([&] { m_rows->restoreAfterRollback(); });
        shell::sbWait::cEnd();
        Sys::syMsgBox(QStringLiteral("更新を中止しました"));
        return;
    }
    prEdtMode(5);
    shell::sbWait::cEnd();
}

}  // namespace windows
