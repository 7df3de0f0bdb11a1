// The view's command surfaces in step with the document: the editing popup and its entry states,
// the object popup's entries, the tool bar refresh, the bars joined to the control, the colour
// dialog, the page reset into text frames and the numbering view of the template functions.
#include "documents/editor/uTxm.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "documents/editor/InternalUpdate.h"
#include "documents/editor/TableScan.h"
#include "documents/print/sbTvw.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxFormatBar.h"
#include "platform/richtext/TxRuler.h"
#include "platform/richtext/TxStatusBar.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxTypes.h"
#include "platform/win/InputMethod.h"
#include "platform/win/Twips.h"

#include <QAction>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QTextDocument>
#include <QToolBar>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace platform::richtext;

namespace documents {

namespace {

// Larger than 16777215, the highest colour three packed bytes can give, so it never equals a real
// colour. txCelAtr turns it into white.
constexpr int kCellWhite = 1342177280;   // the control's "no shading" of a cell
// Packed as toColour does it: red 64, green 128, blue 128, which makes 8421440.
constexpr int kNumberColour = 64 + 256 * 128 + 65536 * 128;
constexpr int kNumberSize = 9;

// Red takes the lowest byte and blue the highest, so pure red is 255 and pure blue is 16711680.
// The result is never negative, which leaves -1 free for txColorDlg.
int toColour(const QColor &colour)
{
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

// The reverse of toColour. The masks drop whatever lies above the three colour bytes.
QColor fromColour(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace

// Refreshes the bar and the entries, shows the popup and then runs the chosen job. The position is
// in twips; unless both values are at least 1 the popup opens at the mouse, as with the 0, 0 that
// onObjectRightClicked passes.
void uTxm::txPopRun(int nX, int nY)
{
    txBarState();
    txPopState();
    QMenu *popup = m_sbTxm->mnRtf();
    // Cleared before the popup opens, so that closing it without a choice leaves 0 and no earlier
    // job runs again.
    m_sbTxm->iRJb = 0;
    const QPoint at = nX >= 1 && nY >= 1 ? m_txt->mapToGlobal(platform::win::twipsToPixels(QPoint(nX, nY), this))
                                         : QCursor::pos();
    popup->exec(at);
    const std::int32_t job = m_sbTxm->iRJb;
    const core::Variant argument = m_sbTxm->vOpt;
    // Jobs 50 to 52 go to the field methods and take their argument as a number. Any other job
    // except 0 goes to rtAct with the argument as it stands.
    const bool fieldJob = job == 50 || job == 51 || job == 52;
    if (fieldJob) {
        // The flag is raised by hand for the field jobs and the snapshot is taken before the field
        // changes. An early return added below would leave the flag set.
        m_bInUpd = true;
        txSnap();
    }
    const int mode = fieldJob ? core::CInt(argument) : 0;
    if (job == 50)
        txLink(mode);
    else if (job == 51)
        txTag(mode);
    else if (job == 52)
        txTip(mode);
    else if (job != 0)
        rtAct(job, argument);
    if (fieldJob) {
        m_bInUpd = false;
        txBarState();
    }
}

void uTxm::txPopState()
{
    bool undo = false, redo = false, copy = false, paste = false, exDoc = false, overwrite = false;
    bool text = false, picture = false, metafile = false, link = false;
    std::int16_t clip = 0;
    ChkJbMn1(undo, redo, copy, paste, exDoc, overwrite, text, picture, metafile, link, clip);
    bool grid = false, insTb = false, insCl = false, insRw = false, delCl = false, delRw = false, slcTb = false;
    bool splTb = false, heading = false, frame = false;
    QString field;
    ChkJbMn5(grid, insTb, insCl, insRw, delCl, delRw, slcTb, splTb, heading, frame, &field);
    // Remarks have no headings of their own.
    if (m_iTy < 1)
        heading = false;
    // A heading counts as a field here even when no field kind was reported, so the entries that
    // need plain text go off in both cases.
    const bool onField = !field.isEmpty() || heading;

    // Enables or disables the listed entries, or shows and hides them when the last argument is
    // true. An index without an action is passed over.
    const auto set = [this](const QString &name, std::initializer_list<int> entries, bool on, bool visibility = false) {
        const sbTxm::MenuArray &array = m_sbTxm->menu(name);
        for (int entry : entries)
            if (QAction *action = array.at(entry))
                visibility ? action->setVisible(on) : action->setEnabled(on);
    };
    const QString mnEdit = u"mnEdit"_s;
    set(mnEdit, {0}, undo);
    // The second entry repeats the last command, or redoes after an undo while there is a redo.
    QAction *second = m_sbTxm->menu(mnEdit).at(1);
    const QString caption = second->text();
    // A caption with 繰り返し (repeat) is enabled whatever redo says. Any other needs a redo to be
    // there and must not contain できません (cannot).
    second->setEnabled(caption.contains(u"繰り返し"_s) || (redo && !caption.contains(u"できません"_s)));
    set(mnEdit, {3, 4}, copy);
    set(mnEdit, {5}, paste);
    set(mnEdit, {8, 9, 10, 12, 13}, exDoc);
    set(mnEdit, {18}, overwrite);
    // Without anything to paste these entries keep their last state; entry 5 of mnEdit has just
    // been disabled in that case.
    if (paste) {
        set(u"mnPast"_s, {2}, link || metafile || picture);
        set(u"mnPast"_s, {3}, text);
    }
    // The pairs for LK, TG and TP are shown or hidden rather than greyed. The field has one kind,
    // so at most one pair is visible.
    const QString mnLocal = u"mnLocal"_s;
    set(mnLocal, {0, 1, 3, 4, 5, 8, 9, 25, 27, 28}, !heading && !frame);
    set(mnLocal, {11, 14, 19}, !onField);
    set(mnLocal, {12, 13}, field == u"LK"_s, true);
    set(mnLocal, {15, 16}, field == u"TG"_s, true);
    set(mnLocal, {20, 21}, field == u"TP"_s, true);
    set(u"mnSelc"_s, {17, 18}, !heading && !frame);
    set(u"mnTbl"_s, {0}, (insTb || insCl || insRw) && !onField);
    set(u"mnTins"_s, {0}, insTb);
    set(u"mnTins"_s, {2, 3}, insCl);
    set(u"mnTins"_s, {5, 6}, insRw);
    set(u"mnTbl"_s, {1}, splTb);
    set(u"mnTbl"_s, {2}, delCl || delRw);
    set(u"mnTdel"_s, {0, 2}, delRw);
    set(u"mnTdel"_s, {1}, delCl);
    set(u"mnTbl"_s, {3}, slcTb);
    set(u"mnTslc"_s, {0, 1, 2}, slcTb);
    set(u"mnTbl"_s, {4}, delRw);
    const int flags = m_txt->headerFooterFlags();
    // The second pass tests the mask shifted up by one bit, so each of the two entries per menu
    // follows a flag of its own.
    for (int i = 0; i < 2; ++i) {
        m_sbTxm->menu(u"mnHeader"_s).at(i)->setChecked(flags & (kHeaderAll << i));
        m_sbTxm->menu(u"mnFooter"_s).at(i)->setChecked(flags & (kFooterAll << i));
    }
}

// Prepares the object popup without opening it. The two neighbour ids are references: for anything
// but a picture they are zeroed for the caller too, and the link and tag entries then appear as
// for an object without a field.
void uTxm::txObjMenu(bool bPic, int &nPrvId, int &iPrvKind, const QString &sOwnKind, int &nNxtId, int &iNxtKind)
{
    // onObjectRightClicked acts only on 0 or more, so a popup closed without a choice does
    // nothing.
    m_sbTxm->iOndx = -1;
    QString own = sOwnKind;
    if (!bPic) {
        nPrvId = 0;
        nNxtId = 0;
        own.clear();
    }
    // 1 is an object inside a link, 0 one without a field, 2 one in another kind of field. With 2,
    // the entries 6 to 9 are all hidden.
    const int state = own == u"LK"_s ? 1 : own.isEmpty() ? 0 : 2;
    const sbTxm::MenuArray &items = m_sbTxm->menu(u"mnObjct"_s);
    items.at(6)->setVisible(state == 0 || state == 1);
    items.at(7)->setVisible(state == 0);
    items.at(8)->setVisible(state == 1);
    items.at(9)->setVisible(state == 1);
    for (int tag = 10; tag <= 13; ++tag)
        items.at(tag)->setVisible(false);
    // An id of 0 hides the entry. Kind 1 is worded as a link and any other as a tag, so kind 1
    // before the object reads 直前のﾘﾝｸを複写.
    const auto neighbour = [&](int item, int id, int kind, const QString &side) {
        items.at(item)->setVisible(id != 0);
        items.at(item)->setText(side + (kind == 1 ? u"ﾘﾝｸ"_s : u"ﾀｸﾞ"_s) + u"を複写"_s);
    };
    neighbour(18, nPrvId, iPrvKind, u"直前の"_s);
    neighbour(19, nNxtId, iNxtKind, u"直後の"_s);
    items.at(20)->setVisible(nPrvId != 0 || nNxtId != 0);
}

int uTxm::txObjKind() const
{
    return m_txt->caretObjectKind();
}

// The tool bar follows what the control can do; nothing is touched while nothing changed.
void uTxm::txBarState()
{
    // Counted, not copied: the refresh runs on every key.
    const bool content = m_txt->currentStory()->characterCount() > 1 || m_txt->nextObject(0, kEnumPictures) != 0 ||
                         m_txt->nextObject(0, kEnumFrames) != 0;
    bool heading = false;
    bool inFrame = false;
    ChkJbMn3(heading, inFrame);
    // The order matters: the structured binding below unpacks by position, and index 6 is read as
    // the heading state. Undo is also offered while m_bUdSnap is set, and saving needs both an
    // edit and some content.
    const std::array<bool, 7> states{m_txt->canCopy(), m_txt->canPaste(), m_txt->canUndo() || m_bUdSnap, m_txt->canRedo(),
                                     m_bDcEdt && content, content, heading};
    // Checked apart from the other states, so the format bar is touched only on the first run or
    // when the caret enters or leaves a heading.
    if (!m_barCache || (*m_barCache)[6] != heading) {
        // Inside a heading the format bar's formatting controls are off (the values 0 and 0).
        m_vButton->setProperty("buttonOptions", heading ? QPoint(0, 0) : QPoint(2011, 12));
        m_vButton->setControlsEnabled(!heading);
    }
    if (m_barCache == states)
        return;
    const auto [copy, paste, undo, redo, save, has, inHeading] = states;
    Q_UNUSED(inHeading);
    // Finds an action by its object name. The results are used without a null check, so each key
    // below must name an action on the tool bar.
    const auto button = [this](QStringView key) -> QAction * {
        for (QAction *action : m_tlBar->actions())
            if (action->objectName() == key)
                return action;
        return nullptr;
    };
    // With m_iTy at 0 Save is shown but New and Open are not; a negative value hides all three.
    button(u"Save")->setVisible(m_iTy >= 0);
    button(u"New")->setVisible(m_iTy > 0);
    button(u"Open")->setVisible(m_iTy > 0);
    button(u"New")->setEnabled(has);
    button(u"Open")->setEnabled(true);
    const std::pair<const char16_t *, bool> enabled[] = {
        {u"Save", save}, {u"Print", has}, {u"Preview", has}, {u"Find", has}, {u"Cut", copy},
        {u"Copy", copy}, {u"Paste", paste}, {u"Undo", undo}, {u"Redo", redo},
    };
    for (const auto &[key, on] : enabled)
        button(key)->setEnabled(on);
    m_barCache = states;
}

// The joining goes both ways for the rulers: the control learns of them, and each is then given
// the control and its direction.
void uTxm::txBarLink()
{
    m_txt->setOption(113, 0, true);
    m_txt->attachButtonBar(m_vButton);
    m_txt->attachRuler(m_vRuler);
    m_txt->attachVerticalRuler(m_vRulerV);
    m_txt->attachStatusBar(m_vStatus);
    m_vRuler->attach(m_txt, Qt::Horizontal);
    m_vRulerV->attach(m_txt, Qt::Vertical);
    m_txt->setOption(112, 34, true);
}

// Starts from the current text colour and returns the packed choice, or -1 when the dialog is
// cancelled. Callers must test for -1 before using the result as a colour.
int uTxm::txColorDlg(const QString &sTitle)
{
    QColorDialog dialog(fromColour(m_txt->foreColor()), this);
    dialog.setWindowTitle(sTitle);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return toColour(dialog.selectedColor());
}

// The page as n parts: the text keeps the first, text frames take the others.
void uTxm::txPgReset(int n)
{
    if (n < 2)
        return;
    if (!m_txt->text().isEmpty()) {
        bool refused = false;
        Sys::syMsgBox(u"問合:文書は初期化されますが良いですか"_s, &refused);
        if (refused)
            return;
    }
    // Created only after the question, so a refusal leaves without starting an update; it lasts
    // until the method returns.
    InternalUpdate update(*this);
    m_txt->setSelStart(0);
    m_txt->setSelLength(-1);
    m_txt->setSelText(QString());
    const int width = m_txt->pageWidth();
    const int height = m_txt->pageHeight();
    const int left = m_txt->pageMargin(22);
    const int top = m_txt->pageMargin(23);
    const int right = m_txt->pageMargin(24);
    const int bottom = m_txt->pageMargin(25);
    const float frameWidth = float(width - left - right);
    // A part is its share of the page less both margins. With height 16000, n = 4 and margins of
    // 1000, it is 4000 - 2000 = 2000, and the frames go to 2000, 6000 and 10000. Rounding waits
    // until the insert, so errors do not add up from frame to frame.
    const float part = float(height) / float(n) - float(top) - float(bottom);
    const int frameHeight = int(std::lround(part));
    // Each further part starts a page part's height (margins included) below the one before.
    for (int k = 1; k < n; ++k) {
        const float y = part + float(k - 1) * (float(top + bottom) + part);
        m_txt->insertFrame(-1, 1, 0, int(std::lround(y)), int(std::lround(frameWidth)), frameHeight, 3, 0);
    }
    m_txt->setOption(202, 0, 0);
}

void uTxm::txNumView()
{
    // A third control of the view, hidden, holds the numbered copy for the page view.
    TxControl numbered(this);
    numbered.hide();
    TxControl *copy = &numbered;
    copy->setObjectName(u"numberView"_s);
    // The numbers are written into a copy made from the saved bytes, so the user's document stays
    // unchanged. The page size is set separately afterwards.
    copy->loadBytes(m_txt->saveBytes(kFormatInternal), kFormatInternal, false);
    copy->setPageWidth(m_txt->pageWidth());
    copy->setPageHeight(m_txt->pageHeight());

    int number = 1;
    for (int id = copy->nextField(0); id != 0; id = copy->nextField(id)) {
        copy->setCurrentField(id);
        // Only fields of type 1 use up a number, so the FD numbers have no gaps when other types
        // lie between them.
        if (copy->fieldType() == 1)
            copy->setFieldText(u"FD:"_s + QString::number(number++));
    }
    // Passed by reference through the main text and then each frame, so the count runs on: after
    // two tables in the text, the first one in a frame is 3.
    int table = 1;
    txNumTbl(*copy, table);
    // The ids are gathered first because the loop below enters the frames and rewrites their text.
    std::vector<int> frames;
    for (int id = copy->nextObject(0, kEnumFrames); id != 0; id = copy->nextObject(id, kEnumFrames))
        frames.push_back(id);
    int label = 1;
    for (int id : frames) {
        // A frame that cannot be entered uses up no label.
        if (!copy->enterFrame(id))
            continue;
        copy->setSelStart(0);
        copy->setSelLength(-1);
        copy->setSelText(u"TF:"_s + QString::number(label++));
        txNumTbl(*copy, table);
    }
    // Back to the main text, since the loop leaves the copy inside the last frame entered. The
    // copy is a local object and is gone once this method returns.
    copy->enterFrame(0);
    copy->setEditMode(1);
    sbTvw::instance().cAct(copy);
}

// Every empty cell of each table shows "table,row,column"; tables are counted in the order
// their first character occurs.
void uTxm::txNumTbl(TxControl &control, int &iNo)
{
    for (int id : txTbScan(control)) {
        control.setCellAttribute(id, 0, 0, 2, 5);
        for (int row = 1; row <= control.rowCount(id); ++row)
            for (int column = 1; column <= control.columnCount(id); ++column) {
                // Blanks alone count as empty. A cell with text keeps it and gets no label.
                if (!control.cellText(id, row, column).trimmed().isEmpty())
                    continue;
                const QString label = QString::number(iNo) + u',' + QString::number(row) + u',' + QString::number(column);
                control.setCellText(id, row, column, label);
                // The cell start is one higher than the selection start, hence the - 1. The
                // selection has to cover just the label, five characters for "2,1,3", so that
                // colour and size apply to nothing else.
                control.setSelStart(control.cellStart(id, row, column) - 1);
                control.setSelLength(int(label.size()));
                control.setForeColor(kNumberColour);
                control.setFontSize(kNumberSize);
            }
        // Counted even when no cell was empty, so the number still matches the table's place in
        // the document.
        ++iNo;
    }
    control.setSelLength(0);
}

// Outside a table cell only bInCell is written; vAtVl and vPos keep what the caller put there.
// vPos may be null.
void uTxm::txCelAtr(int nAtr, QVariant &vAtVl, bool &bInCell, int *vPos) const
{
    const int table = m_txt->tableAtCaret();
    const int row = m_txt->caretRow();
    const int column = m_txt->caretColumn();
    bInCell = table != 0 && row != 0 && column != 0;
    if (!bInCell)
        return;
    vAtVl = m_txt->cellAttribute(table, row, column, nAtr);
    // For attribute 4 an unshaded cell is reported as plain white, 255 in each of the three bytes,
    // so the caller gets a usable colour.
    if (nAtr == 4 && vAtVl.toInt() == kCellWhite)
        vAtVl = 16777215;
    if (vPos)
        *vPos = m_txt->cellStart(table, row, column);
}

void uTxm::txImeOpen(bool &bOpen) const
{
    bOpen = platform::win::inputMethodOpen(*m_txt->editor());
}

}  // namespace documents
