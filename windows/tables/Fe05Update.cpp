// Extraction, paging, clearing and the bulk update of the editable table window. A read or a
// reset that would drop pending edits asks first; the update asks its question (which the controller may
// replace or cancel), then lets the table check the required cells and write the changed rows,
// each row on its own (the table stops at the first failing row).
#include "windows/tables/Fe05.h"

#include "search/uJkn.h"

#include "shell/HostWindow.h"
#include "shell/sbWait.h"

#include "core/Messages.h"
#include "core/StepRunner.h"

#include <QAction>

namespace windows {

// bRdo: read the last query again; bRnt: the recently updated rows, all at once.
void Fe05::fn抽出(bool bRdo, bool bRnt)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn抽出"));
    if (!bRdo && !shell::mayDropUnsavedText(*this))
        return;
    const shell::WaitBannerScope banner;
    QString sWhr;
    if (!bRdo) {
        bool bEr = false;
        // Without the conditions' text the table would read every row: a failure stops here.
        if (!step([&] { m_conditions->AdWhr(sWhr, bEr); }) || bEr)
            return;
    }
    step([&] { controller().eBfrSelect(sWhr); });
    std::int16_t iNxt = 0;
    if (!step([&] { m_table->dbRtSLC(sWhr, bRnt, bRdo, iNxt); }))
        return;
    sj抽出後(iNxt);
    forgetDataState(-1);
    prEdtMode(2);
}

// bPrv: the previous page, else the next one.
void Fe05::fn再抽出(bool bPrv)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn再抽出"));
    if (!shell::mayDropUnsavedText(*this))
        return;
    {
        const shell::WaitBannerScope banner;
        std::int16_t iNxt = 0;
        step([&] { m_table->dbReSLC(bPrv, iNxt); });
        sj抽出後(iNxt);
    }
    forgetDataState(-1);
    prEdtMode(2);
}

// iNxt: 1 a next page exists, 2 a previous one, 3 both, 0 neither.
void Fe05::sj抽出後(std::int16_t iNxt)
{
    core::StepRunner step(m_reporter, QStringLiteral("sj抽出後"));
    step([&] { showPaging(iNxt, !outputMode()); });
}

// bAll: 初期化, which empties conditions and table, asking first over pending edits; else
// 編集取消, which reads the last query again after the user agreed.
void Fe05::fn消去(bool bAll)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn消去"));
    if (!bAll) {
        if (confirmDropEdits())
            fn抽出(true, false);
        return;
    }
    if (!shell::mayDropUnsavedText(*this))
        return;
    step([&] { m_conditions->spAct(QStringLiteral("消去")); });
    step([&] { m_table->spAct(QStringLiteral("消去")); });
    step([&] { sj抽出後(0); });
    prEdtMode(1);
    step([&] { controller().SetDef(false); });
    Sys::syPanelTx(QStringLiteral("初期化しました"), Sys::PanelNormal);
}

void Fe05::fn更新()
{
    QString sMsg;
    bool bEr = false;
    controller().ePrUdtMsg(sMsg, bEr);
    if (bEr)
        return;
    if (sMsg.isEmpty())
        sMsg = outputMode() ? QStringLiteral("一括出力します") : QStringLiteral("一括更新します");
    if (!askOkCancel(sMsg))
        return;
    if (outputMode()) {
        controller().eUdtRet();
        return;
    }
    {
        const shell::WaitBannerScope banner(QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽを更新しています"));
        if (QString message; writeRows(message)) {
            controller().eKhEAftUdt();
            prEdtMode(5);
            sj抽出後(0);
            return;
        }
    }
    Sys::syMsgBox(QStringLiteral("更新を中止しました"));
}

}  // namespace windows
