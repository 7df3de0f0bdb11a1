// The view's members as its hosts call them: start and stop, the document value in and out,
// the modified flag, the title and the outline text.
#include "documents/editor/uTxm.h"

#include "core/Messages.h"
#include "core/Sys.h"
#include "documents/editor/Frmt.h"
#include "documents/editor/InternalUpdate.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxFormatBar.h"
#include "platform/richtext/TxRuler.h"
#include "platform/richtext/TxStatusBar.h"
#include "platform/richtext/TxTypes.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/win/InputMethod.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTextDocument>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace platform::richtext;

namespace documents {

namespace {

const QString kSaveQuestion = u"現在の文書を保存しますか"_s;

}  // namespace

uTxm::uTxm(QWidget *parent) : QWidget(parent), m_sbTxm(std::make_unique<sbTxm>(this))
{
    m_sbTxm->menu(u"mnLocal"_s).at(7)->setVisible(false);
    m_txt = new TxControl(this);
    m_txt->setObjectName(u"mTxt"_s);
    buildSurface();
    m_spPic = new QFrame(m_txt);
    m_spPic->setFrameShape(QFrame::Box);
    m_spPic->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spPic->hide();
    // Without bRun the surface exists, but the control's events and the paste keys stay
    // unconnected; SelTxt, Title and resizeEvent check the same flag.
    if (!Sys::bRun)
        return;
    InternalUpdate update(*this);
    m_sBmp.clear();
    m_bNoLay = true;
    m_bDcEdt = false;
    connectControl();
    connectPasteKeys();
}

// A host may destroy the view without stopping it; cOff then still writes the settings. It clears
// m_bOn, so a view already stopped is not stopped twice.
uTxm::~uTxm()
{
    if (m_bOn)
        cOff();
}

void uTxm::setCompanion(std::unique_ptr<sbTxm> form)
{
    m_sbTxm = std::move(form);
    if (m_sbTxm)
        m_sbTxm->cTyp(m_iTy);
}

// Starts the view, also again after cOff. The type chooses the picture layout (1 for a negative
// type, 2 otherwise), vShwTt decides whether Title answers from the title box, and a format group
// not given leaves the earlier one in force.
void uTxm::cOn(QWidget *nHnd, std::int16_t iTy, std::optional<bool> vShwTt, std::optional<QString> vFmGrp)
{
    m_bOn = true;
    const QScreen *screen = Sys::oActFrm ? qobject_cast<QWidget *>(Sys::oActFrm.data())->screen() : this->screen();
    m_nDpiX = screen ? int(std::lround(screen->logicalDotsPerInchX())) : 96;
    m_nHnd = nHnd;
    m_iTy = iTy;
    m_iTxFlw = iTy < 0 ? 1 : 2;
    m_bShwTt = vShwTt.value_or(false);
    if (vFmGrp)
        m_sFmGrp = *vFmGrp;
    if (!m_sbTxm) {
        m_sbTxm = std::make_unique<sbTxm>(this);
        m_sbTxm->menu(u"mnLocal"_s).at(7)->setVisible(false);
    }
    m_sbTxm->cTyp(iTy);
    m_bInUpd = true;
    txLdIni(0);
    txBarLink();
    if (m_imFcr->count() > 0 || m_imBcr->count() > 0)
        return;
    fillColourLists();
    m_sbTxm->cOn(m_txt, m_sFmGrp);
    txLayout();
    bool loaded = false;
    Frmt::ftLdFmt(loaded);
    if (loaded)
        txFmtPaint(0);
    txBarState();
    QCoreApplication::processEvents();
    m_bInUpd = false;
}

// Stops the view and drops what belongs to the session, such as the undo bytes, the template
// tables and the companion. The settings are written while the band flags and the companion still
// stand; a later cOn has to make the companion again.
void uTxm::cOff()
{
    m_bOn = false;
    m_yUndo.clear();
    m_bUdSnap = false;
    m_oHtm.reset();
    m_aTbNo.clear();
    // The work folder's pictures were made for this document's pages.
    if (!Sys::sWrkFld.isEmpty()) {
        // The check for an empty path matters: QDir would take it for the current directory, and
        // the pictures there would be removed.
        QDir work(Sys::sWrkFld);
        for (const QString &name : work.entryList({u"*.png"_s}, QDir::Files))
            work.remove(name);
    }
    writeSettings();
    m_bBand = {};
    m_sbTxm.reset();
    m_sCurFL.clear();
}

// A negative type also clears bUsrDtp, which is program-wide: the change reaches beyond this view,
// as far as the check box in the user-formats frame, and nothing here sets it back.
void uTxm::cTyp(std::int16_t iTy)
{
    m_iTy = iTy;
    if (iTy < 0)
        Sys::bUsrDtp = false;
    if (m_sbTxm)
        m_sbTxm->cTyp(iTy);
}

// A document that could not be read stays closed to typing; the mode asked for applies once a
// readable one is loaded.
void uTxm::ReadOnly(bool bReadOnly)
{
    const int mode = bReadOnly ? 1 : 0;
    if (m_unreadable)
        m_editModeBeforeUnreadable = mode;
    else
        m_txt->setEditMode(mode);
}

QString uTxm::SelTxt() const
{
    return Sys::bRun ? m_txt->selText() : QString();
}

void uTxm::SelTxt(const QString &sTx)
{
    m_txt->setSelText(sTx);
}

std::int32_t uTxm::PageWdIn() const
{
    return std::int32_t(std::nearbyint(m_txt->pageWidth() / 15.0));
}

void uTxm::FndWd(QString sWd)
{
    const qsizetype blank = sWd.indexOf(u' ');
    if (blank >= 0)
        sWd.truncate(blank);
    m_txt->find(sWd, 0, 16);
}

// The signal goes out before the member is set and carries the value by reference, so a directly
// connected host can change it, and what comes back is stored. During the signal bDcEdt still
// answers the old state.
void uTxm::setModified(bool value)
{
    emit eEdtCng(value);
    m_bDcEdt = value;
}

void uTxm::bDcEdt(bool bEd)
{
    setModified(bEd);
}

// bCancel is set to true when the document has to stay and is otherwise left alone, so the caller
// must start it as false. An unmodified document, or a view with a negative type, passes without a
// question. A setting other than 上書 and 確認 neither asks nor saves, and the modified mark remains.
void uTxm::ChkUdt(bool &bCancel)
{
    if (!m_bDcEdt || m_iTy < 0)
        return;
    bool save = m_sUdtChk == u"上書"_s;
    if (m_sUdtChk == u"確認"_s) {
        switch (askSave(kSaveQuestion)) {
        case SaveAnswer::Yes:
            save = true;
            break;
        case SaveAnswer::No:
            setModified(false);
            break;
        case SaveAnswer::Cancel:
            bCancel = true;
            break;
        }
    }
    if (save) {
        // rtAct returns nothing, so the modified mark tells whether the save succeeded.
        rtAct(4);
        // A save that did not happen keeps the document where it is.
        if (m_bDcEdt)
            bCancel = true;
    }
}

uTxm::SaveAnswer uTxm::askSave(const QString &question)
{
    const auto answer = QMessageBox::question(this, QString(), question,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return answer == QMessageBox::Yes ? SaveAnswer::Yes : answer == QMessageBox::No ? SaveAnswer::No : SaveAnswer::Cancel;
}

void uTxm::setUnreadable(bool unreadable)
{
    // A repeated call must stop here: storing the edit mode a second time would record the lock
    // itself, and the view would stay closed to typing after a readable document.
    if (unreadable == m_unreadable)
        return;
    m_unreadable = unreadable;
    if (!unreadable)
        m_unreadableBytes.clear();
    if (unreadable) {
        m_editModeBeforeUnreadable = m_txt->editMode();
        m_txt->clear();
        m_txt->setEditMode(1);
        m_pnStatus->setText(u"文書を読み込めません"_s);
        m_pnStatus->setToolTip(u"保存されている文書を読み込めないため、表示も編集もできません"_s);
    } else {
        // This may differ from the mode before the lock, since ReadOnly changes the stored one in
        // the meantime.
        m_txt->setEditMode(m_editModeBeforeUnreadable);
        m_pnStatus->clear();
        m_pnStatus->setToolTip(QString());
    }
    txLayout();
}

// Before another document replaces a modified one: a file document is saved as the user's
// setting says; the mark is cleared in any case.
void uTxm::offerSaveBeforeReplace(bool bCpyNw)
{
    if (bCpyNw) {
        setModified(false);
        return;
    }
    if (!m_bDcEdt)
        return;
    if (m_iTy >= 0) {
        if (m_sUdtChk == u"確認"_s) {
            bool refused = true;
            Sys::syMsgBox(kSaveQuestion, &refused);
            if (!refused)
                rtAct(4);
        } else if (m_sUdtChk == u"上書"_s) {
            rtAct(4);
        }
        m_bInUpd = true;
    }
    setModified(false);
}

void uTxm::SetData(const QByteArray &yDt, bool &bOk, bool bCpyNw)
{
    InternalUpdate update(*this);
    offerSaveBeforeReplace(bCpyNw);
    // Ends an earlier unreadable state before the load, which brings back the real edit mode; if
    // these bytes fail too, setUnreadable(true) records that mode again and not the lock.
    setUnreadable(false);
    bOk = m_txt->loadBytes(yDt, kFormatWord, false);
    // Bytes that cannot be read leave nothing to edit, so nothing can be saved over them: the
    // view keeps them to hand back.
    if (!bOk) {
        setUnreadable(true);
        m_unreadableBytes = yDt;
    }
    txBarState();
    m_txt->setSelLength(0);
}

void uTxm::SetDcFL(const QString &sFL, bool &bOk, bool bCpyNw)
{
    Q_UNUSED(bOk);
    InternalUpdate update(*this);
    offerSaveBeforeReplace(bCpyNw);
    setUnreadable(false);
    m_txt->loadFile(sFL, kFormatWord, false);
    txBarState();
    m_txt->setSelLength(0);
}

// Marks the document modified before the load, where ApndData leaves the mark alone. The last
// argument true adds to the document; SetData passes false to replace it.
void uTxm::InsData(const QByteArray &yDt, bool &bOk)
{
    InternalUpdate update(*this);
    setModified(true);
    bOk = m_txt->loadBytes(yDt, kFormatWord, true);
    txBarState();
}

void uTxm::ApndData(const QByteArray &yDt, bool *bOk)
{
    InternalUpdate update(*this);
    const bool loaded = m_txt->loadBytes(yDt, kFormatWord, true);
    if (bOk)
        *bOk = loaded;
    txBarState();
}

void uTxm::GetData(QByteArray &yDt, QString &sTx, QString &sTtl, bool &bOk)
{
    QByteArray bytes = documentBytes(bOk);
    if (m_unreadable) {
        yDt = bytes;
        sTx.clear();
        sTtl.clear();
        return;
    }
    if (!bOk)
        return;
    yDt = bytes;
    sTx = m_txt->text();
    sTtl = m_txTitle->text();
}

QByteArray uTxm::documentBytes(bool &bOk)
{
    // Cleared first, so a refusal belongs to the latest attempt. For unreadable bytes none is set:
    // they go back as they came, with bOk false.
    m_saveRefusal.clear();
    if (m_unreadable) {
        bOk = false;
        return m_unreadableBytes;
    }
    QByteArray bytes = m_txt->saveBytes(kFormatWord);
    bOk = !bytes.isEmpty();
    if (!bOk)
        m_saveRefusal = u"警告:文書を保存できません ("_s + m_txt->saveFailure().reason + u")｡ 文書は画面に残っています"_s;
    return bytes;
}

bool uTxm::hasDocument() const
{
    return textLength() > 0 || m_txt->nextObject(0, kEnumPictures) != 0 ||
           m_txt->nextObject(0, kEnumFrames) != 0;
}

bool uTxm::bHaveData() const
{
    if (m_unreadable)
        return true;
    // Only blanks and line ends count as nothing: a full-width space or a TAB is something the
    // user typed. The marks Qt's raw text keeps for objects and frames are not blanks either.
    // Read character by character: a remark's first character usually answers, and a save asks
    // before it converts the whole story.
    const QTextDocument &story = *m_txt->currentStory();
    const auto blank = [](QChar c) {
        return c == u' ' || c == u'\n' || c == u'\r' || c == u'\v' || c == QChar::ParagraphSeparator ||
               c == QChar::LineSeparator;
    };
    // Qt counts the closing paragraph separator too, so an empty story still has one character,
    // and the test above treats it as blank.
    for (int position = 0, end = story.characterCount(); position < end; ++position) {
        if (!blank(story.characterAt(position)))
            return true;
    }
    return m_txt->nextObject(0, kEnumPictures) != 0 || m_txt->nextObject(0, kEnumFrames) != 0;
}

// With the title box in use its text is the title; otherwise it is the first paragraph, cut at a
// line break inside it. In "Report", line break, "May", paragraph end, the break is at 6 and the
// end at 10, so the title is "Report". A text without a paragraph end gives an empty title.
QString uTxm::Title() const
{
    if (!Sys::bRun)
        return {};
    if (m_bShwTt)
        return m_txTitle->text();
    const QString text = m_txt->text();
    const qsizetype lf = text.indexOf(QChar(kParagraphEnd));
    if (lf < 0)
        return {};
    const qsizetype vt = text.indexOf(QChar(kLineBreak));
    return text.left(vt >= 0 && vt < lf ? vt : lf);
}

void uTxm::Title(const QString &sTitle)
{
    InternalUpdate update(*this);
    m_txTitle->setText(sTitle);
}

void uTxm::SetText(const QString &sTx)
{
    InternalUpdate update(*this);
    setUnreadable(false);
    if (sTx.isEmpty()) {
        // Emptied at once: removing a long text through the selection would lay it out first.
        m_txt->clear();
    } else {
        m_txt->setSelStart(0);
        m_txt->setSelLength(-1);
        m_txt->setSelText(sTx);
    }
    // A local variable takes the reference here, so unlike in setModified a host's change to it is
    // dropped: the document ends unmodified.
    bool edited = false;
    emit eEdtCng(edited);
    m_bDcEdt = false;
}

// Hands the control to the host with m_bInUpd raised; the host must call EndObj to lower it, or
// the view stays in its updating state.
void uTxm::GetObj(TxControl *&xTxt)
{
    xTxt = m_txt;
    m_bInUpd = true;
}

void uTxm::SetInsTmplt(const QString &sFd, const QString &sFlt)
{
    m_sbTxm->SetInsTmplt(sFd, sFlt);
}

// Builds the outline text in sTx and puts the first heading that is not empty in sCp. txStyNo
// answers for the caret, so the caret is moved to the end of each paragraph in turn and the
// selection is restored afterwards.
void uTxm::GetMTxt(QString &sTx, QString &sCp)
{
    const int caret = m_txt->selStart();
    const int caretLength = m_txt->selLength();
    sTx.clear();
    sCp.clear();
    const QString text = m_txt->text();
    const QString crlf = u"\r\n"_s;
    const QString dashes(30, u'-');
    qsizetype from = 0;
    for (qsizetype lf = text.indexOf(QChar(kParagraphEnd)); lf >= 0; lf = text.indexOf(QChar(kParagraphEnd), from)) {
        m_txt->setSelStart(int(lf));
        m_txt->setSelLength(0);
        int style = 3;
        txStyNo(style);
        QString line = text.mid(from, lf - from).trimmed();
        line.replace(QChar(kLineBreak), crlf);
        if (sCp.isEmpty() && style < 3)
            sCp = line;
        switch (style) {
        case 0:
            line = crlf + dashes + crlf + line + crlf + dashes;
            break;
        case 1:
            line = crlf + u"■■　"_s + line;
            break;
        case 2:
            line = crlf + u"　■　"_s + line;
            break;
        default:
            break;
        }
        sTx += line + crlf;
        from = lf + 1;
    }
    while (sTx.startsWith(crlf))
        sTx.remove(0, 2);
    while (sTx.endsWith(crlf))
        sTx.chop(2);
    m_txt->setSelStart(caret);
    m_txt->setSelLength(caretLength);
}

void uTxm::HeadFtMn(bool &bHdP, bool &bHdF, bool &bFtp, bool &bFtF) const
{
    const int flags = m_txt->headerFooterFlags();
    bHdP = flags & kHeaderAll;
    bHdF = flags & kHeaderFirst;
    bFtp = flags & kFooterAll;
    bFtF = flags & kFooterFirst;
}

// Linux input methods open and close for a widget; which script they start in is theirs.
void uTxm::txIME(bool bIME)
{
    if (Sys::bBusy)
        return;
    platform::win::setInputMethod(*m_txt->editor(), bIME, bIME ? std::optional<int>(platform::win::ImeNative) : std::nullopt);
    platform::win::setInputMethod(*m_txTitle, bIME, bIME ? std::optional<int>(platform::win::ImeNative) : std::nullopt);
}

void uTxm::startPictureRectangle()
{
    m_bPicRct = true;
}

void uTxm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!Sys::bRun)
        return;
    if (!m_bNoLay)
        txLayout();
    m_txt->refresh();
}

// Watches without consuming: every path ends in the base class call, so the cool bar and the title
// box still get their events.
bool uTxm::eventFilter(QObject *watched, QEvent *event)
{
    // The view follows the bar's height; a bar that kept it (a button's state changed) moves nothing.
    if (watched == m_clBar && event->type() == QEvent::LayoutRequest && m_bOn && !txBusy())
        QMetaObject::invokeMethod(this, [this] {
            // Runs from the event queue, after the bar has handled the layout request; the filter
            // sees the request first, when the bar's height would still be the old one.
            if (!m_clBar->isVisible() || m_clBar->sizeHint().height() != m_clBar->height())
                txLayout();
        }, Qt::QueuedConnection);
    if (watched == m_txTitle) {
        if (event->type() == QEvent::FocusIn && !txBusy() && m_sImeMd == u"ON"_s)
            txIME(true);
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            onTitleEnter();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace documents
