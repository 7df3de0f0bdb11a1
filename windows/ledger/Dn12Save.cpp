// Saving and deleting the record of the slip entry window: one transaction on the main database
// covers the document, the header and every detail sheet, so that a save either stores all of
// them with their change log or none. Any failure between the begin and the commit (a view's or
// the document's flag, an exception in a controller's handler, a failed commit) rolls back and
// puts the views back as they were before the save, so that saving again writes the same edits.
#include "windows/ledger/Dn12.h"

#include "windows/frame/InputHold.h"

#include "documents/editor/uTxm.h"
#include "documents/messages/uMbx.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"
#include "slip/uTbD.h"

#include "shell/sbWait.h"

#include "data/StoredRecords.h"
#include "data/SysData.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"


#include <stdexcept>

namespace windows {
namespace {

// A step of a save or delete that failed with its flag: the transaction is given up.
class SaveStepFailed : public std::runtime_error {
public:
    explicit SaveStepFailed(const char *what) : std::runtime_error(what) {}
};

void throwIfFailed(bool failed, const char *what)
{
    if (failed)
        throw SaveStepFailed(what);
}

}  // namespace

// What one save changed in the window before it failed, so that the failure exit can put it back.
struct Dn12::SaveAttempt {
    QString kind;          // the edit kind, "追加" or "修正"
    QString numberBefore;  // the record number when the save began
    QString message;       // the status text of a failure
    QString refusal;       // why the document or a controller refused the save, said after the rollback
    QString sTb;           // the table and key field of a write that failed
    QString sFd;
    bool bTran = false;
    bool documentTouched = false;
    core::Variant documentNumber;  // the header cell no備考 before the document was written
    bool documentEdited = false;
    bool headerWritten = false;
    int sheetsWritten = 0;  // sheets 0 to sheetsWritten - 1 took part
};

void Dn12::sj更新()
{
    if (refusesChange())
        return;
    core::StepRunner step(m_reporter, QStringLiteral("sj更新"));
    step([&] { m_header->spAct(QStringLiteral("確定")); });
    for (int i = 0; i <= m_iMsUb; ++i)
        step([&] { sheet(i).spAct(QStringLiteral("確定")); });

    SaveAttempt attempt;
    attempt.numberBefore = m_header->sDno();
    attempt.kind = m_header->sEdt();
    bool bNg = false;
    try {
        QString sEd = attempt.kind, sKy = attempt.numberBefore;
        controller().eFrmPrUdt(sEd, sKy, bNg);
    } catch (const std::exception &error) {
        // A controller that cannot say whether the save may go on stops it.
        m_reporter.report(QStringLiteral("sj更新"), QString::fromUtf8(error.what()));
        bNg = true;
    }
    if (bNg)
        return;

    QString message;
    bool bEr = false;
    m_header->spAct(QStringLiteral("必須"), message, bEr);
    if (bEr) {
        Sys::syMsgBox(QStringLiteral("ﾍｯﾀﾞ部: ") + message);
        attempt.message = QStringLiteral("必須ｴﾗｰ");
        sj更新Failed(attempt);
        return;
    }
    for (int i = 0; i <= m_iMsUb; ++i) {
        message.clear();
        sheet(i).spAct(QStringLiteral("必須"), message, bEr);
        if (bEr) {
            Sys::syMsgBox(QStringLiteral("明細部: ") + message);
            attempt.message = QStringLiteral("必須ｴﾗｰ");
            sj更新Failed(attempt);
            return;
        }
    }
    if (zClt::instance().PbUdtNg(attempt.kind))
        return;

    shell::sbWait::cMsg(QStringLiteral("更新中です しばらくお待ち下さい"));
    QString number;
    try {
        number = sj更新Write(attempt);
    } catch (const SaveRefused &refused) {
        attempt.refusal = refused.message();
        sj更新Failed(attempt);
        return;
    } catch (const std::exception &error) {
        m_reporter.report(QStringLiteral("sj更新"), QString::fromUtf8(error.what()));
        sj更新Failed(attempt);
        return;
    }

    QString sEd = attempt.kind, sKy = number;
    step([&] { sjEdtMd(QStringLiteral("更新"), QString()); });
    step([&] { controller().eFrmAftCmt(sEd, sKy); });
    if (m_bReRd) {
        shell::sbWait::cMsg(QStringLiteral("更新が終了し､ﾃﾞｰﾀｰを再表示します"));
        step([&] { fnKensaku(number, true); });
        Sys::syPanelTx(QStringLiteral("更新し､再表示しました"), Sys::PanelNormal);
    } else {
        // The messages page of a new record takes its number now (a re-read gives it too).
        if (attempt.kind == u"追加")
            step([&] { m_messages->mbFirstStored(number); });
        Sys::syPanelTx(QStringLiteral("更新しました"), Sys::PanelNormal);
    }
    shell::sbWait::cEnd();
}

// Steps 8 to 14: the document's conversion, then everything between the begin and the commit.
// Answers the record's number; any failure throws, and the transaction is still open then when
// attempt.bTran is set.
QString Dn12::sj更新Write(SaveAttempt &attempt)
{
    zSvr &server = zSvr::instance();
    const InputHold hold;
    attempt.documentTouched = true;
    attempt.documentNumber = m_header->GetText(QStringLiteral("no備考"));
    attempt.documentEdited = m_document->bDcEdt();
    // The document's conversion holds no write lock: other terminals wait for the writes only.
    const QByteArray documentBytes = fnDocBytes(attempt.kind);
    throwIfFailed(!server.D_Tran(0), "the transaction could not begin");
    attempt.bTran = true;

    QString number = attempt.numberBefore;
    if (attempt.kind == u"追加") {
        std::int32_t drawn = 0;
        throwIfFailed(!Sys::syDnNo(m_sTbNm, 1, drawn), "no record number could be drawn");
        number = QString::number(drawn);
        m_toolbar->tbAct(QStringLiteral("番号"), number);
    }

    bool bEr = false;
    fnDocUdt(attempt.kind, documentBytes, bEr);
    throwIfFailed(bEr, "the document could not be written");

    attempt.headerWritten = true;
    QString key = number;
    m_header->spAct(attempt.kind, key, bEr);
    if (bEr) {
        attempt.message = key;  // the header's own word on its failure, if it has one
        // Only an insert drew a number, so only its failure may owe the counter a repair.
        if (attempt.kind == u"追加")
            m_header->GetTb_Fd(attempt.sTb, attempt.sFd);
        throw SaveStepFailed("the header could not be written");
    }
    for (int i = 0; i <= m_iMsUb; ++i) {
        attempt.sheetsWritten = i + 1;
        key = number;
        sheet(i).spAct(QStringLiteral("更新"), key, bEr);
        if (bEr) {
            sheet(i).GetTb_Fd(attempt.sTb, attempt.sFd);
            throw SaveStepFailed("a detail sheet could not be written");
        }
    }

    QString sEd = attempt.kind, sKy = number;
    controller().eFrmAftUdt(sEd, sKy);
    throwIfFailed(!server.D_Tran(1), "the commit failed");
    attempt.bTran = false;
    return number;
}

// The failure exit: roll back, put the views back as they were before the save, repair the
// counter of the table whose write failed, and say so.
void Dn12::sj更新Failed(SaveAttempt &attempt)
{
    zSvr &server = zSvr::instance();
    core::StepRunner step(m_reporter, QStringLiteral("sj更新"));
    // The reason of a refused write is said once the rollback has ended the transaction: the wait
    // banner goes first, so that it does not stand over it.
    shell::sbWait::cEnd();
    if (attempt.bTran) {
        if (server.inTransaction())
            server.D_Tran(2);
        if (attempt.headerWritten)
            step([&] { m_header->restoreAfterRollback(); });
        for (int i = 0; i < attempt.sheetsWritten; ++i)
            step([&] { sheet(i).restoreAfterRollback(); });
        if (attempt.documentTouched) {
            step([&] { m_header->SetText(QStringLiteral("no備考"), attempt.documentNumber); });
            step([&] { m_document->bDcEdt(attempt.documentEdited); });
        }
        step([&] { m_toolbar->tbAct(QStringLiteral("番号"), attempt.numberBefore); });
    }
    // A record replaced or written by another terminal since it was read refused the save (and
    // said so): the window shows it as it now stands, not the typing that cannot be kept there.
    // A record gone keeps the typing on screen. The counter is not what refused such a save.
    bool stale = false;
    if (attempt.kind == u"修正")
        step([&] { stale = m_header->changedSinceRead(); });
    for (int i = 0; !stale && i < attempt.sheetsWritten; ++i)
        step([&] { stale = sheet(i).changedSinceRead(); });
    if (stale) {
        step([&] { fnKensaku(attempt.numberBefore, true); });
        attempt.message = data::StoredRecords::shownAgain(attempt.numberBefore);
    }
    // A save that stopped at a document the editor could not make storable (past what its format
    // holds), or that a controller refused, says why; the typing stays on screen.
    if (const QString refusal = m_document->takeSaveRefusal();
        attempt.documentTouched && !attempt.headerWritten && !refusal.isEmpty())
        attempt.refusal = refusal;
    if (!attempt.refusal.isEmpty())
        Sys::syMsgBox(attempt.refusal);
    if (attempt.message.isEmpty())
        attempt.message = QStringLiteral("更新を中止しました");
    if (!stale && !attempt.sTb.isEmpty() && zClt::instance().ksPfx(attempt.sFd) == u"no") {
        std::int16_t repaired = 0;
        step([&] { server.D_ReDenNo(attempt.sTb, attempt.sFd, repaired); });
        if (repaired == 1)
            attempt.message = attempt.sTb.mid(2) + QStringLiteral("を補修しました　再度更新を指定して下さい");
    }
    Sys::syPanelTx(attempt.message, Sys::PanelWarning);
}

bool Dn12::askPlainQuestion(const QString &question)
{
    if (askPlain)
        return askPlain(question);
    return Sys::syAskOkCancel(question);
}

// The record goes in one transaction with what belongs to it: the header's delete takes its
// rows, document and messages along, found by its number at the time of the delete, and only
// while no other terminal holds the record (data::StoredRecords::deletePerson). After a failure
// the record is opened again: the window shows what is stored.
void Dn12::sj削除()
{
    const QString number = m_header->sDno();
    if (number.isEmpty() || refusesChange())
        return;
    if (!askPlainQuestion(QStringLiteral("現在の登録を削除して良いですか")))
        return;
    zSvr &server = zSvr::instance();
    bool done = false;
    {
        const InputHold hold;
        bool begun = false;
        try {
            begun = server.D_Tran(0);
            throwIfFailed(!begun, "the transaction could not begin");
            bool bEr = false;
            QString none;
            m_header->spAct(QStringLiteral("削除"), none, bEr);
            throwIfFailed(bEr, "the record could not be deleted");
            throwIfFailed(!server.D_Tran(1), "the commit failed");
            done = true;
        } catch (const std::exception &error) {
            m_reporter.report(QStringLiteral("sj削除"), QString::fromUtf8(error.what()));
            if (begun && server.inTransaction())
                server.D_Tran(2);
        }
    }
    if (!done) {
        core::StepRunner step(m_reporter, QStringLiteral("sj削除"));
        step([&] { fnKensaku(number, true); });
        Sys::syPanelTx(QStringLiteral("削除を中止しました"), Sys::PanelInformation);
        return;
    }
    clearDeletedRecord();
    Sys::syPanelTx(QStringLiteral("登録 ") + number + QStringLiteral(" を削除しました"), Sys::PanelInformation);
}

void Dn12::clearDeletedRecord()
{
    clearRecordViews();
    core::StepRunner step(m_reporter, QStringLiteral("sj削除"));
    step([&] { m_header->EdtMd(QStringLiteral("削除")); });
}

}  // namespace windows
