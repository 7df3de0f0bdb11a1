// Reading, paging, clearing, row edits and the batch update of the table and card window. A read
// or a reset that would drop pending edits asks first; a pick-list condition the controller answers
// ("?…") replaces the WHERE text built so far, and one it leaves unanswered stops the read; the
// update lets the table check the required cells and write the changed rows, each row on its
// own (the table stops at the first failing row).
#include "windows/tables/Fe10.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uSho.h"

#include "shell/HostWindow.h"
#include "shell/sbWait.h"

#include "core/Messages.h"
#include "core/StepRunner.h"

namespace windows {

// bRdo: read the last query again; bRnt: the recently updated rows, without paging; sWhr: an
// extra condition (a header narrowing), joined in parentheses. The status says how many rows were
// read, then the conditions and the pick list's choice that chose them (a read again: the count).
void Fe10::fn抽出(bool bRdo, bool bRnt, const QString &sWhr)
{
    const core::ReportWatch read;
    core::StepRunner step(m_reporter, QStringLiteral("fn抽出"));
    if (!bRdo && !shell::mayDropUnsavedText(*this))
        return;
    const shell::WaitBannerScope banner;
    QString where, summary;
    if (!bRdo) {
        if (!bRnt) {
            bool bEr = false;
            // Without the conditions' text the table would read every row: a failure stops here.
            if (!step([&] { m_conditions->AdWhr(where, bEr); }) || bEr)
                return;
        }
        step([&] { summary = extractionSummary(bRnt ? nullptr : m_conditions, m_bLtJ ? m_pickList : nullptr); });
        if (m_bLtJ) {
            QString sOpt;
            if (!step([&] { m_pickList->AdWhr(where, nullptr, &sOpt); }))
                return;
            if (!sOpt.isEmpty()) {
                QString answer = sOpt;
                step([&] { controller().RetLcMnu(answer); });
                if (answer.trimmed().isEmpty() || answer.startsWith(u'?')) {
                    Sys::syMsgBox(QStringLiteral("条件の指定が正しくありません"));
                    return;
                }
                where = answer;
            }
        }
        if (!sWhr.isEmpty()) {
            if (!where.isEmpty())
                where += QStringLiteral(" And ");
            where += QStringLiteral(" (") + sWhr + QStringLiteral(") ");
        }
    }
    step([&] { controller().eBfrSelect(where); });
    step([&] { m_card->spAct(QStringLiteral("消去")); });
    std::int16_t iNxt = 0;
    if (!step([&] { m_table->dbRtSLC(where, bRnt, bRdo, iNxt); }))
        return;
    sj抽出後(iNxt);
    showExtracted(read, m_table->rowsHeld(), iNxt, summary);
}

// bPrv: the previous page, else the next one. The table's count stays in the status line.
void Fe10::fn再抽出(bool bPrv)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn再抽出"));
    if (!shell::mayDropUnsavedText(*this))
        return;
    const shell::WaitBannerScope banner;
    std::int16_t iNxt = 0;
    step([&] { m_table->dbReSLC(bPrv, iNxt); });
    sj抽出後(iNxt);
}

// iNxt: 1 a next page exists, 2 a previous one, 3 both, 0 neither. At level 2 a new row waits
// after the rows read.
void Fe10::sj抽出後(std::int16_t iNxt)
{
    core::StepRunner step(m_reporter, QStringLiteral("sj抽出後"));
    forgetDataState(-1);
    prEdtMode(2);
    if (m_iEdt == 2) {
        step([&] { tableCommand(QStringLiteral("新行")); });
        step([&] { m_card->spAct(QStringLiteral("新列")); });
    }
    step([&] { showPaging(iNxt); });
    step([&] { controller().eAftSelect(); });
}

// bAll: 初期化, which empties conditions, table and card, asking first over pending edits; else
// 編集取消, which asks and then reads the last query again.
void Fe10::fn消去(bool bAll)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn消去"));
    if (!bAll) {
        if (confirmDropEdits())
            fn抽出(true, false, QString());
        return;
    }
    if (!shell::mayDropUnsavedText(*this))
        return;
    step([&] { m_conditions->spAct(QStringLiteral("消去")); });
    step([&] { m_table->spAct(QStringLiteral("消去")); });
    step([&] { m_card->spAct(QStringLiteral("消去")); });
    step([&] { showPaging(0); });
    step([&] { controller().SetDef(true); });
    prEdtMode(1);
    Sys::syPanelTx(QStringLiteral("初期化しました"), Sys::PanelNormal);
}

// The controller may change the word, or empty it to cancel the edit. An edit that moves or
// removes rows leaves the card empty until the cursor moves.
void Fe10::fn行編集(const QString &sEd)
{
    QString word = sEd;
    controller().eKhERwEdt(word);
    if (word.isEmpty())
        return;
    tableCommand(QStringLiteral("行編集"), word);
    static const QStringList kRowMoving{QStringLiteral("挿入"), QStringLiteral("複写"), QStringLiteral("削除"),
                                        QStringLiteral("全削除")};
    if (kRowMoving.contains(word, Qt::CaseInsensitive))
        m_card->spAct(QStringLiteral("消去"));
}

void Fe10::fn更新()
{
    bool refused = false;
    Sys::syMsgBox(QStringLiteral("一括更新します"), &refused);
    if (refused)
        return;
    QString message;
    {
        const shell::WaitBannerScope banner(QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽを更新しています"));
        if (writeRows(message)) {
            controller().eKhEAftUdt();
            m_card->spAct(QStringLiteral("消去"));
            prEdtMode(5);
            return;
        }
    }
    Sys::syMsgBox(message.isEmpty() ? QStringLiteral("更新を中止しました") : message);
}

}  // namespace windows
