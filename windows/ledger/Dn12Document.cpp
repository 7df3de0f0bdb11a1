// The record's attached document: stored apart from the record in rt備考 under its own number,
// which the header keeps in its cell no備考. A document is written only when it was edited (or
// the record is new), so that one only viewed keeps its stored bytes exactly, also the parts the
// editor cannot show; a document the editor could not read is never written nor deleted by a
// save. The document window edits it apart; a link in it opens with the desktop, never runs.
#include "windows/ledger/Dn12.h"

#include "documents/editor/uTxm.h"
#include "documents/print/sbRtx.h"

#include "slip/uDnp.h"

#include "shell/Fld.h"

#include "data/RecordStamp.h"
#include "data/StoredRecords.h"
#include "data/SysData.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Messages.h"

#include <stdexcept>

namespace windows {
namespace {

enum class DocumentAction { None, Add, Change, Delete };

// What a save does with the record's document. n: the document's number (0: none).
DocumentAction documentAction(const QString &sEd, std::int32_t n, documents::uTxm &document)
{
    if (document.bUnreadable() || !(document.bDcEdt() || sEd == u"追加"))
        return DocumentAction::None;
    const bool holdsSomething = document.bHaveData();
    if (n != 0)
        return holdsSomething ? DocumentAction::Change : DocumentAction::Delete;
    return holdsSomething ? DocumentAction::Add : DocumentAction::None;
}

// The remark record of that number.
data::RecordKey remarkRecord(std::int32_t number)
{
    return {QStringLiteral("rt備考"), {QStringLiteral("no備考")}, {core::Variant(number)}, std::nullopt};
}

// The bytes go in bound, under their number: a new row, or the stored one changed (a row
// another terminal deleted meanwhile is not made again: the save fails, said). The record's own
// write in the same transaction compares the stamp the window read, so a remark of a record
// changed since is taken back with it.
void storeDocument(DocumentAction action, std::int32_t number, const QByteArray &bytes)
{
    const core::Variant key(number), value(bytes);
    if (action == DocumentAction::Change) {
        if (!data::StoredRecords::instance().write(QStringLiteral("Update rt備考 Set ob備考=? Where no備考=?"), {value, key},
                                                   remarkRecord(number)))
            throw std::runtime_error("the document was not changed");
        return;
    }
    data::Connection *connection = zSvr::instance().connection().get();
    if (!connection)
        throw std::runtime_error("no main database is open");
    if (!connection->execute(QStringLiteral("Insert Into rt備考 (no備考, ob備考, ") + data::RecordStamp::column() +
                                 QStringLiteral(") Values (?, ?, ?)"),
                             {key, value, core::Variant(data::RecordStamp::fresh())}))
        throw std::runtime_error(connection->lastError().toStdString());
}

}  // namespace

void Dn12::connectDocument()
{
    connect(m_document, &documents::uTxm::eClckLink, this,
            [this](QString &sTyp, QString &, QString &sLnk) { uTxm_eClckLink(sTyp, sLnk); });
    connect(m_document, &documents::uTxm::eEdtCng, this, [this](bool &bEdit) { uTxm_eEdtCng(bEdit); });
    // The document's own save stores the record, as F8 does.
    connect(m_document, &documents::uTxm::eSaveDB, this, [this] { fnMenu(3, 9); });
}

// Before the transaction of a save (sEd "追加" or "修正"): the bytes the save stores, converted
// while no write lock is held; empty when the save adds or changes no document. Throws when the
// editor cannot give them.
QByteArray Dn12::fnDocBytes(const QString &sEd)
{
    const std::int32_t number = core::CLng(m_header->GetText(QStringLiteral("no備考")), 0);
    const DocumentAction action = documentAction(sEd, number, *m_document);
    if (action != DocumentAction::Add && action != DocumentAction::Change)
        return {};
    bool ok = false;
    QByteArray bytes = m_document->documentBytes(ok);
    if (!ok)
        throw std::runtime_error("the document could not be taken from the editor");
    return bytes;
}

// Inside the transaction of a save, with the bytes fnDocBytes gave before it. bEr: the document
// row could not be deleted; a failure to store the bytes throws. (A deleted record's document
// goes with it.)
void Dn12::fnDocUdt(const QString &sEd, const QByteArray &bytes, bool &bEr)
{
    bEr = false;
    const std::int32_t number = core::CLng(m_header->GetText(QStringLiteral("no備考")), 0);
    const DocumentAction action = documentAction(sEd, number, *m_document);
    switch (action) {
    case DocumentAction::None:
        // Nothing to write for the remark as it stands: it is saved with the record all the same.
        break;
    case DocumentAction::Delete:
        bEr = !data::StoredRecords::instance().write(QStringLiteral("Delete From rt備考 Where no備考=?"),
                                                     {core::Variant(number)}, remarkRecord(number));
        if (bEr)
            return;
        m_header->SetText(QStringLiteral("no備考"), core::Variant(std::int32_t(0)));
        m_document->SetText(QString());
        break;
    case DocumentAction::Add:
    case DocumentAction::Change: {
        std::int32_t stored = number;
        if (action == DocumentAction::Add) {
            if (!Sys::syDnNo(QStringLiteral("rt備考"), 1, stored))
                throw std::runtime_error("no document number could be drawn");
            m_header->SetText(QStringLiteral("no備考"), core::Variant(stored));
        }
        storeDocument(action, stored, bytes);
        break;
    }
    }
    m_document->bDcEdt(false);
}

// The document in a window of its own; what it hands back counts as an edit of the record.
void Dn12::fnDocWin()
{
    if (refusesChange())
        return;
    QByteArray bytes;
    QString text, title;
    bool ok = false;
    m_document->GetData(bytes, text, title, ok);
    if (const QString refusal = m_document->takeSaveRefusal(); !refusal.isEmpty()) {
        // The window would open empty, and what it hands back would replace the typed document.
        Sys::syMsgBox(refusal);
        return;
    }
    if (!ok && !bytes.isEmpty()) {
        // The stored bytes stay as they are: an edit here would replace what could not be read.
        Sys::syMsgBox(QStringLiteral("保存されている文書を読み込めないため､編集できません"));
        return;
    }
    documents::sbRtx window(this);
    bool accepted = false;
    window.ActTxm(bytes, QString(), accepted);
    if (!accepted)
        return;
    bool loaded = false;
    m_document->SetData(bytes, loaded);
    m_document->bDcEdt(true);
    StEdtMn(4);
}

// Only a link ("LK") opens, with the desktop, which refuses programs and scripts.
void Dn12::uTxm_eClckLink(const QString &sTyp, const QString &sLnk)
{
    if (sTyp == u"LK" && !sLnk.isEmpty())
        Fld::fdOpenFl(sLnk, true);
}

// The editor of a protected slip takes no typing; an edited mark then changes nothing.
void Dn12::uTxm_eEdtCng(bool bEdit)
{
    if (bEdit && !m_header->isProtected())
        sjEdtMd(QStringLiteral("修正"), QString());
}

}  // namespace windows
