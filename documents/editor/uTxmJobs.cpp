// The view's commands: every tool-bar button, menu entry and host request is a job code that
// rtAct runs between the common steps (snapshot, focus and input method before; the modified
// flag, eRtAct and the tool-bar refresh after). Also the menu-state queries.
#include "documents/editor/uTxm.h"

#include "core/Convert.h"
#include "documents/editor/Frmt.h"
#include "documents/editor/InternalUpdate.h"
#include "documents/editor/EditorLimits.h"
#include "documents/print/sbTvw.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTypes.h"

#include <QAction>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolBar>

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;
using namespace platform::richtext;

namespace documents {

namespace {

// A linear search is enough here, as the lists hold no more than fifteen codes and are read once
// per job.
bool oneOf(std::int32_t code, std::initializer_list<std::int32_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Jobs that change the document in a way the text control's undo may not cover.
constexpr std::initializer_list<std::int32_t> kSnapshotJobs = {10, 15, 23, 24, 30, 32, 33, 40,
                                                               41, 50, 51, 52, 54, 60, 71};
// These jobs are marked modified after runJob whatever it returns, so a code listed here gains
// nothing from kResultJobs. Job 10 depends on this entry: runJob clears the flag for it, and this
// brings it back.
constexpr std::initializer_list<std::int32_t> kModifyingJobs = {10, 15, 23, 24, 30, 40, 50,
                                                                51, 52, 53, 60, 71, 80, 82};
// Jobs that report whether they changed the document (a dialog confirmed, an insert done, a
// replacement made in the find dialog).
constexpr std::initializer_list<std::int32_t> kResultJobs = {22, 32, 33, 35, 41, 42, 43, 44,
                                                             54, 61, 62, 63, 64, 85};

constexpr int kZoomStep = 20;

}  // namespace

void uTxm::rtAct(std::int32_t iJb, const core::Variant &vArg)
{
    // Stays set through runJob and both signals and is cleared before txBarState, so the tool-bar
    // refresh runs outside the update.
    m_bInUpd = true;
    // Must come before runJob: txUndo brings back exactly the state saved here, and a snapshot
    // taken later would already hold the job's change.
    if (oneOf(iJb, kSnapshotJobs))
        txSnap();
    if (oneOf(iJb, {13, 14, 20}))
        m_txt->setFocus();
    if (oneOf(iJb, {63, 64, 65, 66}))
        txIME(false);

    const bool result = runJob(iJb, vArg);

    if (oneOf(iJb, {2, 4, 5}))
        emit eUdtFld();
    if (oneOf(iJb, kModifyingJobs))
        setModified(true);
    // A job that changed nothing (a dialog cancelled) keeps the edits made before it.
    if (oneOf(iJb, kResultJobs))
        setModified(m_bDcEdt || result);
    // The reload comes after the DP dialog has closed, so it shows the document as the dialog left
    // it.
    if (iJb == 26)
        txRedraw();
    std::int32_t job = iJb;
    emit eRtAct(job);
    m_bInUpd = false;
    txBarState();
}

// Runs the work of one job code. The return value counts only for the codes in kResultJobs, where
// true means the document changed; every other code returns false. A job added here that changes
// the document must also be entered in one of the flag lists, or set the modified flag itself.
bool uTxm::runJob(std::int32_t iJb, const core::Variant &vArg)
{
    bool result = false;
    switch (iJb) {
    case 1:
        txOpnDlg(true, false);
        break;
    case 2:
        txNewDoc(1);
        break;
    case 3:
        txLdFile(core::CStr(vArg), false);
        break;
    case 4:
        txSave();
        break;
    case 5: {
        QString path = core::CStr(vArg);
        txSaveAs(&path);
        break;
    }
    case 8:
        txHtmVw();
        break;
    case 10:
        // No save question for the document being reopened; the mark comes back afterwards.
        m_bDcEdt = false;
        txOpnDlg(false, false);
        break;
    case 30:
        txOpnDlg(false, true);
        break;
    case 9:
        m_txTitle->setFocus();
        break;
    case 11:
        txUndo();
        break;
    case 12:
        m_txt->redo();
        break;
    case 13:
        // Emptied first, so that if the control puts nothing on the clipboard, a later paste does
        // not bring back older content.
        QGuiApplication::clipboard()->clear();
        m_txt->clipboard(1);
        break;
    case 14:
        m_txt->clipboard(2);
        break;
    case 15:
        txPaste(core::CStr(vArg));
        break;
    case 16:
        txLayout();
        break;
    case 20:
        m_txt->clipboard(4);
        break;
    case 21:
        m_txt->setSelStart(0);
        m_txt->setSelLength(-1);
        break;
    case 22:
        m_sbTxm->Act(u"FD"_s, QString());
        // The dialog's answer does not tell whether text was replaced, so the dialog is asked
        // separately. Job 23 needs no such question, being in kModifyingJobs.
        result = m_sbTxm->replacedSinceOpen();
        break;
    case 23:
        m_sbTxm->Act(u"RP"_s, QString());
        break;
    case 26:
        m_sbTxm->Act(u"DP"_s, QString());
        break;
    case 24:
        txReformat();
        break;
    case 27:
        txBars(core::CInt(vArg));
        break;
    case 32:
        txInsText(result);
        break;
    case 33:
        txToolPic(0, result);
        break;
    case 34:
        txRectOn();
        break;
    case 35:
        txInsWmf(result);
        break;
    case 40:
        txInsFrame();
        break;
    case 41:
        txInsOle(result);
        break;
    case 42:
        txToolPic(1, result);
        break;
    case 43:
        txToolPic(2, result);
        break;
    case 50:
        txLink(0);
        break;
    case 51:
        txTag(0);
        break;
    case 55:
        // Job 55 is in neither flag list, because txFdMark sets the modified flag itself once a
        // field was inserted or turned back.
        txFdMark(core::CInt(vArg));
        break;
    case 53:
        // Collapsing the selection first makes the page break an insertion; otherwise it would
        // replace the selected text.
        m_txt->setSelLength(0);
        m_txt->setSelText(QString(QChar(kPageBreak)));
        break;
    case 54:
        txIndent(vArg, result);
        break;
    case 56:
        txHdFt(core::CInt(vArg));
        break;
    case 60: {
        // The sign carries an option: 3 calls txSetStyle(3), while -3 calls txSetStyle(3, nullopt,
        // true).
        const int style = core::CInt(vArg);
        if (style < 0)
            txSetStyle(-style, std::nullopt, true);
        else
            txSetStyle(style);
        break;
    }
    case 61:
        return m_txt->fontDialog();
    case 6:
        sbTvw::instance().cPrint(m_txt, false);
        break;
    case 7:
        sbTvw::instance().cAct(m_txt, m_sBmp);
        break;
    case 69:
        sbTvw::instance().cSetPrn(m_txt);
        break;
    case 62: {
        // A negative colour means none was chosen; result then stays false and rtAct leaves the
        // modified flag as it was.
        const int colour = txColorDlg(u"文字色"_s);
        if (colour < 0)
            break;
        m_txt->setForeColor(colour);
        result = true;
        break;
    }
    case 63:
        return m_txt->paragraphDialog();
    case 64:
        return m_txt->listDialog();
    case 65:
        if (m_iTy == 1)
            m_txt->pageDialog();
        else
            m_sbTxm->Act(u"PG"_s, QString());
        break;
    case 66:
        m_sbTxm->Act(u"US"_s, QString());
        break;
    case 67: {
        // Both settings travel as one string of digits: 1 and 0 go out as "10", and an answer of
        // "21" sets m_iTxFlw to 2 and m_iPcClr to 1. An answer that is not exactly two digits,
        // such as an empty one, leaves both as they were.
        const QString answer = m_sbTxm->Act(u"TF"_s, QString::number(m_iTxFlw) + QString::number(m_iPcClr));
        if (answer.size() == 2 && answer[0].isDigit() && answer[1].isDigit()) {
            m_iTxFlw = std::int16_t(answer[0].digitValue());
            m_iPcClr = std::int16_t(answer[1].digitValue());
        }
        break;
    }
    case 68:
        txStartOpt();
        break;
    case 70:
        txFmtPaint(1);
        break;
    case 71:
        txFmtPaint(2);
        break;
    case 80:
        txTblIns(core::CStr(vArg));
        break;
    case 81:
        txTblSplit(core::CStr(vArg));
        break;
    case 82:
        txTblDel(core::CStr(vArg));
        break;
    case 83:
        txTblSel(core::CStr(vArg));
        break;
    case 85:
        // The table dialog takes no argument, so the part named by vArg has to be selected before
        // it opens.
        txTblSel(core::CStr(vArg));
        return m_txt->tableDialog();
    case 84:
        m_txt->setGridLines(!m_txt->gridLines());
        break;
    case 86:
        txZoom(vArg);
        break;
    case 87:
        m_bDocCpy = core::CBool(vArg);
        break;
    case 88:
        m_txt->refresh();
        break;
    default:
        // The other codes have no work here, or their work is not built yet.
        break;
    }
    return result;
}

// A separate set of codes, mostly for text frames; the numbers do not match those of rtAct. None
// of rtAct's common steps run here, so there is no snapshot and no eRtAct. Jobs 4, 5 and 6 do
// nothing unless m_iTfNo is above 0 and that frame can be entered.
void uTxm::rtActTL(std::int16_t iJb)
{
    InternalUpdate update(*this);
    const auto emptyStory = [this] {
        m_txt->setSelStart(0);
        m_txt->setSelLength(-1);
        m_txt->setSelText(QString());
    };
    switch (iJb) {
    case 0:
        txNumView();
        break;
    case 1:
        txPgReset(2);
        break;
    case 2:
        txPgReset(3);
        break;
    case 4:
        if (m_iTfNo > 0 && m_txt->enterFrame(m_iTfNo))
            emptyStory();
        break;
    case 5:
        if (m_iTfNo > 0 && m_txt->enterFrame(m_iTfNo))
            txSaveAs();
        break;
    case 6:
        if (m_iTfNo > 0 && m_txt->enterFrame(m_iTfNo))
            txOpnDlg(false, false);
        break;
    case 8: {
        // The frame number and caret are kept because m_iTfNo is -1 while the dialog runs.
        // Afterwards the frame is entered before the caret is set, since the caret position counts
        // within that frame's text. The std::max turns a negative number into 0, the main text.
        const int part = m_iTfNo;
        const int caret = m_txt->selStart();
        m_iTfNo = -1;
        txOpnDlg(false, false);
        m_txt->enterFrame(std::max(part, 0));
        m_iTfNo = part;
        m_txt->setSelStart(caret);
        m_txt->setSelLength(0);
        break;
    }
    case 7: {
        m_txt->enterFrame(0);
        // The ids are gathered before any frame is touched, because nextObject continues from the
        // previous id and emptying frames during the walk could disturb it.
        std::vector<int> frames;
        for (int id = m_txt->nextObject(0, kEnumFrames); id != 0; id = m_txt->nextObject(id, kEnumFrames))
            frames.push_back(id);
        for (int id : frames)
            if (m_txt->enterFrame(id))
                emptyStory();
        break;
    }
    default:
        break;
    }
}

// Without bRestore it saves the whole document; with it, it loads the saved bytes. The bytes are
// kept after a restore, so a second one gives the same state again. Setting m_bUdSnap in both
// cases makes txUndo choose the snapshot over the control's own undo.
void uTxm::txSnap(bool bRestore)
{
    if (!bRestore) {
        m_yUndo = m_txt->saveBytes(kFormatInternal);
        m_bUdSnap = true;
        return;
    }
    // No snapshot has been taken yet, so the document stays untouched.
    if (m_yUndo.isEmpty())
        return;
    m_bUdSnap = true;
    // The main text is entered first so that the load is not aimed at a frame that happens to be
    // current.
    m_txt->enterFrame(0);
    m_txt->loadBytes(m_yUndo, kFormatInternal, false);
}

// The control's own undo covers the user's typing; a job that changed much at once is undone
// from the snapshot taken before it, until the user changes the document again.
void uTxm::txUndo()
{
    if (m_txt->canUndo() && !m_bUdSnap)
        m_txt->undo();
    else
        txSnap(true);
}

// Zoom in and out by 20 within 10 to 400 percent, as the display settings allow; a number sets
// the zoom when it is 11 to 999 (above 400 giving 400); a text that reads 0 does nothing.
void uTxm::txZoom(const core::Variant &vArg)
{
    const QString word = core::CStr(vArg);
    int zoom = m_txt->zoom();
    if (word == u"拡大"_s) {
        // The limit cuts the last step short: from 390, one step gives 400, not 410. In the same
        // way, reducing from 20 gives 10, not 0.
        zoom = std::min(zoom + kZoomStep, kZoomMax);
    } else if (word == u"縮小"_s) {
        zoom = std::max(zoom - kZoomStep, kZoomMin);
    } else {
        const double value = core::Val(vArg);
        if (value == 0)
            return;
        // A value outside the range keeps the current zoom: 5 or 1500 changes nothing, while 650
        // becomes 400. Fractions are cut, so 10.5 passes the test and gives 10.
        if (value > kZoomMin && value < 1000)
            zoom = std::min(int(value), kZoomMax);
    }
    if (zoom != m_txt->zoom())
        m_txt->setZoom(zoom);
    m_txt->refresh();
}

// The sign of bits chooses between adding and removing, and its absolute value is a mask of header
// and footer kinds. Adding a kind that is already there skips it, so its existing text is not
// overwritten by the placeholder.
void uTxm::txHdFt(int bits)
{
    if (m_txt->viewMode() != 2)
        m_txt->setViewMode(2);
    const bool add = bits > 0;
    const int wanted = add ? bits : -bits;
    for (int kind : kHeaderFooterKinds) {
        if (!(wanted & kind))
            continue;
        // Read again for each kind, because the previous pass may have changed the flags and the
        // new value is built on them.
        const int flags = m_txt->headerFooterFlags();
        const bool header = kind == kHeaderAll || kind == kHeaderFirst;
        if (add && !(flags & kind)) {
            // The order matters: the kind is switched on before it is edited, and the format is
            // set before the text so that the placeholder takes it on. Editing is ended with 0
            // before the new part is activated.
            m_txt->setHeaderFooterFlags(flags | kind);
            m_txt->editHeaderFooter(kind);
            txHdFtFmt(header ? Frmt::Header : Frmt::Footer, true);
            m_txt->setSelText(header ? u"Header"_s : u"Footer"_s);
            m_txt->editHeaderFooter(0);
            m_txt->activateHeaderFooter(kind);
        } else if (!add && (flags & kind)) {
            m_txt->setHeaderFooterFlags(flags & ~kind);
        }
    }
    // Job 56 is in neither flag list of rtAct, so the flag is set here.
    setModified(true);
    txBarState();
}

// Sets the paragraph side of the preset; full adds font, weight and colours, which txHdFt needs
// for its placeholder text.
void uTxm::txHdFtFmt(int preset, bool full)
{
    const Frmt::FmtRec &rec = Frmt::preset(preset);
    m_txt->setAlignment(Frmt::field(rec, Frmt::iAlign));
    m_txt->setFrameValue(19, Frmt::kNoFrame);
    m_txt->setIndent(78, 0);
    m_txt->setIndent(79, 0);
    m_txt->setParagraphAttribute(53, 0);
    if (!full)
        return;
    m_txt->setFontName(rec.fontName);
    m_txt->setFontSize(rec.fontSize);
    m_txt->setBold(Frmt::field(rec, Frmt::iBold));
    m_txt->setForeColor(rec.foreColor);
    m_txt->setBackColor(rec.backColor);
}

// Saves the document and loads it straight back, hidden meanwhile so that the reload does not
// show. m_yUndo serves as the buffer, so an earlier snapshot is lost and restoring it later gives
// the document as it stood here.
void uTxm::txRedraw()
{
    InternalUpdate update(*this);
    m_txt->hide();
    m_yUndo = m_txt->saveBytes(kFormatInternal);
    m_txt->loadBytes(m_yUndo, kFormatInternal, false);
    m_txt->show();
}

void uTxm::ChkJbMn0(bool &bExDoc, bool *bOvrw) const
{
    bExDoc = hasDocument();
    if (bOvrw)
        *bOvrw = bExDoc && m_bDcEdt;
}

// The clipboard flags bTx, bPc, bMt, bLk and the number iRet are only raised, never cleared, so
// the caller must set them beforehand. Starting from 0, iRet becomes 1 for text, 2 for a picture
// and 3 for both.
void uTxm::ChkJbMn1(bool &bUndo, bool &bRedo, bool &bCopy, bool &bPaste, bool &bExDoc, bool &bOvrw, bool &bTx,
                    bool &bPc, bool &bMt, bool &bLk, std::int16_t &iRet) const
{
    bUndo = m_txt->canUndo();
    bRedo = m_txt->canRedo();
    bCopy = m_txt->canCopy();
    bPaste = m_txt->canPaste();
    ChkJbMn0(bExDoc, &bOvrw);
    // Linux clipboards carry no link or metafile formats: those flags stay as passed.
    if (const QMimeData *mime = QGuiApplication::clipboard()->mimeData()) {
        if (mime->hasImage())
            bPc = true;
        if (mime->hasText() || mime->hasHtml() || mime->hasFormat(u"text/rtf"_s)) {
            bTx = true;
            iRet = 1;
        }
    }
    if (bPc || bMt || bLk)
        iRet = std::int16_t(iRet + 2);
}

bool uTxm::inHeading() const
{
    // All three signs are needed: large type alone, or a list in body size, does not count as a
    // heading.
    return m_txt->fontSize() > Frmt::preset(Frmt::Body).fontSize && m_txt->listKind() == 1 && m_txt->indent(75) > 60;
}

void uTxm::ChkJbMn3(bool &bInHd, bool &bInTf, QString *vFdTyp)
{
    bInTf = m_iTfNo != 0;
    if (vFdTyp) {
        // With no field found, the caller's string is emptied rather than left as it was. Passing
        // null skips the search, and with it the selection changes of ChkJbMn4.
        const int id = ChkJbMn4();
        QString type;
        QString target;
        if (id > 0)
            txFdData(id, type, target);
        *vFdTyp = type;
    }
    bInHd = inHeading();
}

// Finds the field at the caret or, failing that, at the first or second selected character. With a
// selection from 10 of length 5, it tries the character at 10, then the one at 11, which catches a
// selection that begins just before a field. The selection is moved for each try and put back at
// the end.
int uTxm::ChkJbMn4()
{
    int id = m_txt->fieldAtCaret();
    const int start = m_txt->selStart();
    const int length = m_txt->selLength();
    if (id > 0 || length <= 0)
        return id;
    m_txt->setSelStart(start);
    m_txt->setSelLength(1);
    id = m_txt->fieldAtCaret();
    if (id <= 0 && length > 1) {
        m_txt->setSelStart(start + 1);
        m_txt->setSelLength(1);
        id = m_txt->fieldAtCaret();
    }
    m_txt->setSelStart(start);
    m_txt->setSelLength(length);
    return id;
}

void uTxm::ChkJbMn5(bool &bShwGrd, bool &bInsTb, bool &bInsCL, bool &bInsRw, bool &bDelCL, bool &bDelRw,
                    bool &bSlcTb, bool &bSplTb, bool &bInHd, bool &bInTf, QString *vFdTyp)
{
    ChkJbMn3(bInHd, bInTf, vFdTyp);
    // Table commands are switched off in headings and text frames, so bShwGrd is false there even
    // when grid lines are on.
    if (bInHd || bInTf) {
        bShwGrd = bInsTb = bInsCL = bInsRw = bDelCL = bDelRw = bSlcTb = bSplTb = false;
        return;
    }
    bShwGrd = m_txt->gridLines();
    bInsTb = m_txt->canInsertTable();
    bInsCL = m_txt->canInsertColumns();
    bInsRw = m_txt->canInsertRows();
    bDelCL = m_txt->canDeleteColumns();
    bDelRw = m_txt->canDeleteRows();
    bSlcTb = m_txt->tableAtCaret() != 0;
    bSplTb = m_txt->canSplitTable();
}

void uTxm::ChkJbMn6(bool &bInTf) const
{
    // Any value but 0 counts, so the -1 that rtActTL sets during job 8 also reads as being in a
    // frame.
    bInTf = m_iTfNo != 0;
}

}  // namespace documents
