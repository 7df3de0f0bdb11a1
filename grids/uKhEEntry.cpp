// The editable table's cell entry from code, the blank entry row, cursor moves by the entry
// order, the required check of a row, block mode and the block and clipboard engine, layout.
#include "grids/uKhE.h"

#include "grids/ColumnFit.h"
#include "grids/uKoh.h"

#include "data/zClt.h"

#include "platform/spread/ClipText.h"
#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/EntryRule.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>

namespace grids {

using namespace platform::spread;

// Entry attributes: a row never loaded takes the new-row digits where they are given.

QString uKhE::attributesOf(int row) const
{
    // Column 1 decides: once it holds text, the row counts as loaded and takes sAtr. Otherwise
    // sAtrNw replaces the leading digits and sAtr supplies the rest, so "10" over "0011" gives
    // "1011". Both paintRow and NllChkCl read this string, which keeps a row's colours and its
    // required check in step.
    if (sAtrNw.isEmpty() || row < 1 || row > mKhE->maxRows() || !cell(1, row).isEmpty())
        return sAtr;
    return sAtrNw + sAtr.mid(sAtrNw.size());
}

void uKhE::paintRow(int row)
{
    if (row >= 1)
        helper().StCLClr(4, row, attributesOf(row));
}

void uKhE::dtUdtCll(std::int32_t nC, std::int32_t nR, const core::Variant &vCL)
{
    // Row 0 stands for the helper's current row, and for row 1 when that is unset too.
    if (nR == 0)
        nR = helper().nTmpRow;
    if (nR == 0)
        nR = 1;
    // A refused text leaves the edit flag, the row state and the blank row untouched.
    if (!helper().vEntTxt(nC, nR, core::CStr(vCL)))
        return;
    dtEdtFlg(true);
    EntCng(nR);
    // maxRows is read after EntCng, so a row added there would count. In mode 2, an entry in row 9
    // of a 10-row table prepares row 10 as the blank entry row.
    if (iMode == 2 && mKhE->maxRows() == nR + 1)
        sp新行();
}

void uKhE::sp新行()
{
    // No row is added here; the existing last row is emptied and becomes the entry row.
    const int last = mKhE->maxRows();
    if (last < 1)
        return;
    {
        // Both guards live only in this block. Redraw and events are back on before eNewRow goes
        // out, so its receivers work on a live table.
        RedrawOff redraw(*mKhE);
        zSpr::NoEvents quiet(helper());
        for (int col = 1; col <= mKhE->maxCols(); ++col)
            mKhE->setValue(col, last, core::Variant());
        // Must follow the clearing: attributesOf gives the new-row digits only while column 1 is
        // empty.
        paintRow(last);
    }
    std::int16_t kind = 0;
    std::int32_t row = last;
    emit eNewRow(kind, row);
}

void uKhE::sp次行()
{
    // With no current row, nTmpRow becomes 1 and the cursor goes on to row 2 if there is one. On
    // the last row it stays there, and the entry column is still activated.
    int row = helper().nTmpRow;
    if (row == 0)
        row = helper().nTmpRow = 1;
    if (row < mKhE->maxRows())
        ++row;
    helper().Actn(nEntCL, row, 0);
    sp現在行(row, 0);
    sp現在列(0);
}

void uKhE::sp移動(const QString &word, const QString &sDt)
{
    // sDt is read only when the word is neither 先頭行 (first row) nor 最終行 (last row); it then holds
    // the row number.
    const int row = word == u"先頭行" ? 1 : word == u"最終行" ? mKhE->maxRows() : int(core::Val(sDt));
    helper().Actn(nEntCL, row, 0);
    sp現在行(row, 0);
}

void uKhE::sp現在列(std::int32_t col)
{
    // A negative column is ignored, and 0 means the active column.
    if (col < 0)
        return;
    if (col == 0)
        col = mKhE->activeCol();
    // The key joins the column with the active row, so ChkIME runs once per cell entered and not
    // again on repeated calls. Callers must move the active cell first, or the key is built from
    // the old row.
    const QString place = QStringLiteral("%1,%2").arg(col).arg(mKhE->activeRow());
    if (place != sLstCel) {
        sLstCel = place;
        helper().ChkIME(col);
    }
}

// False when the column is the last entry; otherwise col becomes the target in the row.
bool uKhE::inNxtCL(std::int32_t &col)
{
    // Each entry column is one character, 64 plus its number, so D is column 4. With "DFH", column
    // 4 leads to 6, and column 8 returns false because it is the last.
    const qsizetype k = sEntCLs.indexOf(QChar(64 + col));
    if (k >= 0 && k == sEntCLs.size() - 1)
        return false;
    int target = col;
    if (k >= 0) {
        target = sEntCLs.at(k + 1).unicode() - 64;
    } else {
        // A column outside the entry order takes the first listed one to its right: with "DFH",
        // column 5 goes to 6. If none lies further right, the target stays at col.
        for (const QChar c : sEntCLs) {
            if (c.unicode() - 64 > col) {
                target = c.unicode() - 64;
                break;
            }
        }
    }
    int c = target, r = mKhE->activeRow();
    if (helper().bGtLck(c, r))
        ++target;
    col = target;
    return true;
}

void uKhE::spMvCL()
{
    if (!helper().bEntNxt || sEntCLs.isEmpty())
        return;
    // Zero means no last column was set, so the final character of the entry order supplies it.
    if (nLstCL == 0)
        nLstCL = sEntCLs.back().unicode() - 64;
    // Columns 1 to 3 hold no entry, so a cursor standing there is treated as being in column 4.
    int col = std::max(4, mKhE->activeCol());
    const int row = mKhE->activeRow();
    // The row is finished either at nLstCL or when inNxtCL reports the end of the entry order;
    // nLstCL may thus end it earlier than the order does.
    bool finished = col == nLstCL;
    if (!finished) {
        std::int32_t target = col;
        finished = !inNxtCL(target);
        if (!finished) {
            zSpr::NoEvents quiet(helper());
            mKhE->setActiveCell(target, row);
            sp現在列(0);
            return;
        }
    }
    std::int32_t r = row;
    bool next = true;
    // next is read back after the signal: a handler that sets it to false keeps the cursor in this
    // row.
    emit eEntTAB(r, next);
    if (!next)
        return;
    const int newRow = row + 1;
    if (mKhE->frozenCols() > 3) {
        zSpr::NoEvents quiet(helper());
        mKhE->setActiveCell(nFrzCL, newRow);
    }
    int target = nEntCL;
    // Skips locked columns in the new row: with nEntCL 4 and columns 4 and 5 locked, the cursor
    // lands on 6. The search stops at the last column even if that is locked.
    while (target < mKhE->maxCols() && mKhE->locked(target, newRow))
        ++target;
    // The signal gets copies, so a handler changing them does not redirect the move below.
    std::int32_t c = target, rr = newRow;
    emit eEntCell(c, rr);
    {
        zSpr::NoEvents quiet(helper());
        mKhE->setActiveCell(target, newRow);
    }
    // The move was made with events silenced, so the column and row follow-up is called by hand,
    // after the active cell is in place.
    sp現在列(0);
    sp現在行(newRow, target);
}

// The required check of one row: required cells come from the row's entry attributes, so that a
// colour setting can never make an optional cell required.
void uKhE::NllChkCl(bool &bEr, int first, int last, int row, QString &message)
{
    bEr = false;
    message.clear();
    const QString attributes = attributesOf(row);
    // Looked up at the first required cell: a commit checks every changed row.
    std::optional<std::pair<Color, Color>> colours;
    for (int col = first; col <= last; ++col) {
        // The digit for a column sits at col - 4, and '1' marks it required. Columns beyond the
        // end of the string are optional, and cell types above Time are not checked.
        if (col < 4 || col - 4 >= attributes.size() || attributes.at(col - 4) != u'1' ||
            mKhE->cellType(col, row) > int(CellType::Time))
            continue;
        if (!colours)
            colours.emplace(helper().nSprClr(QStringLiteral("Nep")), helper().nSprClr(QStringLiteral("Err")));
        const auto [required, error] = *colours;
        // Text made only of blanks counts as empty.
        const bool empty = mKhE->cellValue(col, row).isNull() || cell(col, row).trimmed().isEmpty();
        const Color wanted = empty ? error : required;
        // The colour is written only when it differs; a cell filled since the last check goes back
        // from the error colour to the required one.
        if (mKhE->backColor(col, row) != wanted)
            mKhE->setBackColor(col, row, wanted);
        if (!empty)
            continue;
        bEr = true;
        QString field = fieldOf(col);
        QString label;
        zClt::instance().K_FdLFI(field, label);
        // The loop goes on after a failure so that every empty cell is coloured. Each one
        // overwrites the message, which therefore names the rightmost.
        message = label + QStringLiteral(" は必須です( ") + fullWidthCount(row) + QStringLiteral("行目)");
    }
}

void uKhE::sp貼付()
{
    // Outside block mode the helper handles the clipboard and no message is shown.
    if (!bBlk) {
        helper().GtClp(QStringLiteral("Fe"));
        return;
    }
    mKhE->copyBlock(mKhE->selectionBounds());
    Sys::syMsgBox(QStringLiteral("表のﾃﾞ-ﾀ-をｸﾘｯﾌﾟﾎﾞ-ﾄﾞに貼り付けました"));
}

void uKhE::sp保護(const QString &sDt)
{
    // Any word other than 保護 (protect) restores the mode that openMode gives.
    mKhE->setOperationMode(sDt == u"保護" ? OperationMode::ReadOnly : openMode());
}

void uKhE::spBlkMd(bool on)
{
    bBlk = on;
    // The table stays hidden while its selection, headers and modes change, so the intermediate
    // states are not shown.
    mKhE->setVisible(false);
    mKhE->clearSelection();
    mKhE->setRowHeadersVisible(on);
    mKhE->setOperationMode(openMode());
    mKhE->setClipboardKeys(false);
    mKhE->setEditModePermanent(!on);
    mKhE->setVisible(true);
    if (on)
        helper().StEdtClr();
    if (auto *host = dynamic_cast<EditMenuHost *>(xFrm.data())) {
        // Items 14 and 15 act as a pair: exactly one is checked, depending on block mode.
        host->setEditItemChecked(14, !on);
        host->setEditItemChecked(15, on);
    }
}

std::vector<uKhE::CellBlock> uKhE::spGtBlk() const
{
    std::vector<CellBlock> blocks;
    const int count = mKhE->selectionCount();
    for (int i = 0; i < count; ++i) {
        const Block b = mKhE->selectionBlock(i);
        // kAll is replaced by real bounds. A whole-row selection starts at column 4, which keeps
        // the first three columns out of every block action.
        blocks.push_back({b.col1 == kAll ? 4 : b.col1, b.row1 == kAll ? 1 : b.row1,
                          b.col2 == kAll ? mKhE->maxCols() : b.col2, b.row2 == kAll ? mKhE->maxRows() : b.row2});
    }
    // Without a selection the active cell serves as a block of one.
    if (blocks.empty() && mKhE->activeRow() > 0)
        blocks.push_back({mKhE->activeCol(), mKhE->activeRow(), mKhE->activeCol(), mKhE->activeRow()});
    // Top-to-bottom order matters to spBlkAct: 下複写 takes the first block, and 行削除 counts the rows
    // removed above each row.
    std::sort(blocks.begin(), blocks.end(), [](const CellBlock &a, const CellBlock &b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return blocks;
}

void uKhE::spBlkChng(int left, int right, int top, int bottom)
{
    // A left of -1 reports the whole row, from column 4 to the last.
    if (left == -1) {
        left = 4;
        right = mKhE->maxCols();
    }
    QStringList fields;
    for (int col = left; col <= right; ++col) {
        int c = col, r = top;
        // Columns locked in the top row are left out of the reported field list.
        if (!helper().bGtLck(c, r))
            fields << fieldOf(col);
    }
    QString list = fields.join(u',');
    std::int32_t first = top, last = bottom;
    emit eChng(list, first, last);
}

// True when the user abandons a paste or clear over locked cells. Every row of the target is
// looked at, so that no locked cell below the first row is overwritten unasked.
bool uKhE::bLckAsk(int top, int bottom, int left, int right)
{
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            if (!mKhE->locked(col, row))
                continue;
            const QString question = QStringLiteral("貼付範囲は書き込み付加のｾﾙが含まれていますが､貼付て良いですか");
            // The first locked cell settles it, so the user is asked at most once per call. The
            // askLockedPaste hook, when set, replaces the message box; its true means go on, hence
            // the negation.
            if (askLockedPaste)
                return !askLockedPaste(question);
            return QMessageBox::question(this, Sys::sAppTtl, question, QMessageBox::Ok | QMessageBox::Cancel) !=
                   QMessageBox::Ok;
        }
    }
    return false;
}

// Enters the cells of a line from the left column on, each by its column's entry rule; locked
// cells keep their values. True when a cell took its text.
bool uKhE::writeLine(int row, int left, const QStringList &cells)
{
    bool entered = false;
    for (int i = 0; i < cells.size(); ++i) {
        const int col = left + i;
        // Cells falling outside the entry columns are dropped without shifting the others: with
        // left 2, the first two texts are lost and the third goes into column 4.
        if (col > mKhE->maxCols() || col < 4)
            continue;
        if (!mKhE->locked(col, row))
            entered |= helper().vEntTxt(col, row, cells.at(i));
    }
    return entered;
}

void uKhE::pasteClipboard(const std::vector<CellBlock> &blocks)
{
    // The copy ends every cell with a TAB: the empty cell after a row's last TAB is no cell.
    ClipRows lines = parseClipText(QApplication::clipboard()->text());
    for (QStringList &cells : lines) {
        // A line with a single empty cell is kept, so pasting it still enters an empty text.
        if (cells.size() > 1 && cells.back().isEmpty())
            cells.removeLast();
    }
    if (lines.empty())
        return;
    bool entered = false;  // a paste the columns refused whole is no edit
    // One copied line fills every row of every block. Its own width counts, not the block's: three
    // cells on a block at column 5, rows 2 to 4, fill columns 5 to 7 in those rows.
    if (lines.size() == 1) {
        const QStringList &cells = lines.front();
        const int width = int(cells.size());
        for (const CellBlock &block : blocks) {
            const int right = block.left + width - 1;
            if (bLckAsk(block.top, block.bottom, block.left, right))
                return;
            for (int row = block.top; row <= block.bottom; ++row) {
                entered |= writeLine(row, block.left, cells);
                EntCng(row);
            }
            spBlkChng(block.left, right, block.top, block.bottom);
        }
    } else {
        const int width = int(lines.front().size());
        // Several lines are pasted once, from the top left of the selection's bounds, instead of
        // into each block.
        const Block current = mKhE->selectionBounds();
        const int left = std::max(4, current.col1 == kAll ? 4 : current.col1);
        const int top = current.row1 < 0 ? 1 : current.row1;
        int bottom = current.row1 < 0 ? mKhE->maxRows() : current.row2;
        // The range grows to hold all lines and is then cut at the table's end: five lines from
        // row 18 reach 22, cut to 20 in a 20-row table, and the last two lines are dropped.
        bottom = std::max(bottom, top + int(lines.size()) - 1);
        bottom = std::min(bottom, mKhE->maxRows());
        if (bLckAsk(top, bottom, left, left + width - 1))
            return;
        for (int row = top; row <= bottom; ++row) {
            // Where the selection is longer than the text, the extra rows keep their values but
            // still pass through EntCng.
            if (row - top < int(lines.size()))
                entered |= writeLine(row, left, lines[size_t(row - top)]);
            EntCng(row);
        }
        spBlkChng(left, left + width - 1, top, bottom);
    }
    if (entered)
        announceEdited();
}

// A paste or clear tells the host of its edits whatever the flag was, and the flag follows.
void uKhE::announceEdited()
{
    bool edited = true;
    emit eEdtRw(edited);
    bEdt = true;
}

void uKhE::spBlkAct(const QString &word)
{
    const std::vector<CellBlock> blocks = spGtBlk();
    // Redraw stays off, and refusals stay gathered, until the method returns by whichever path.
    RedrawOff redraw(*mKhE);
    core::EntryRefusals refusals;  // a paste over many cells says once what was not taken
    // Each cell ends with a TAB and each row with a CR, so a 2 by 2 block reads a TAB b TAB CR c
    // TAB d TAB CR. pasteClipboard relies on this when it drops the last empty cell.
    if (word == u"複写") {
        QString text;
        for (const CellBlock &block : blocks) {
            for (int row = block.top; row <= block.bottom; ++row) {
                for (int col = block.left; col <= block.right; ++col)
                    text += clipCell(cell(col, row)) + u'\t';
                text += u'\r';
            }
        }
        Sys::syClpTx(text);
    } else if (word == u"下複写") {
        if (blocks.empty())
            return;
        // Copy down uses the first block only: for rows 3 to 6, the texts of row 3 are entered
        // into 4, 5 and 6, with locked cells and entry rules respected by writeLine.
        const CellBlock &block = blocks.front();
        QStringList line;
        for (int col = block.left; col <= block.right; ++col)
            line << cell(col, block.top);
        for (int row = block.top + 1; row <= block.bottom; ++row) {
            writeLine(row, block.left, line);
            EntCng(row);
        }
        spBlkChng(block.left, block.right, block.top + 1, block.bottom);
        if (block.bottom > block.top)
            announceEdited();
    } else if (word == u"貼付") {
        pasteClipboard(blocks);
    } else if (word == u"消去") {
        for (const CellBlock &block : blocks) {
            if (bLckAsk(block.top, block.bottom, block.left, block.right))
                return;
            for (int row = block.top; row <= block.bottom; ++row) {
                // Clearing is an entry of empty texts, so it follows the same column rules and
                // locks as a paste.
                writeLine(row, block.left, QStringList(block.right - block.left + 1, QString()));
                EntCng(row);
            }
            spBlkChng(block.left, block.right, block.top, block.bottom);
        }
        announceEdited();
    } else if (word == u"行取消") {
        for (const CellBlock &block : blocks) {
            for (int row = block.top; row <= block.bottom; ++row) {
                // Only rows marked in column 2 as changed (修正) or deleted (削除) have anything to
                // cancel.
                if (cell(2, row) == u"修正" || cell(2, row) == u"削除") {
                    spRwCnl(row);
                    spBlkChng(-1, -1, row, row);
                }
            }
        }
    } else if (word == u"行削除") {
        std::vector<int> collected;
        for (const CellBlock &block : blocks) {
            for (int row = block.top; row <= block.bottom; ++row) {
                if (cell(2, row) == u"削除")
                    continue;
                bool isNew = false;
                spRwDel(row, &isNew);
                // Rows are removed only after the loop, so the block row numbers stay valid
                // meanwhile. Each stored number already allows for earlier removals: new rows 3, 5
                // and 6 are stored as 3, 4 and 4.
                if (isNew)
                    collected.push_back(row - int(collected.size()));
            }
        }
        zSpr::NoEvents quiet(helper());
        for (const int row : collected)
            mKhE->deleteRows(row, 1);
    } else if (word == u"行復活") {
        for (const CellBlock &block : blocks) {
            for (int row = block.top; row <= block.bottom; ++row) {
                if (cell(2, row) == u"削除")
                    spRwRst(row);
            }
        }
    } else if (word == u"行挿入") {
        for (const CellBlock &block : blocks)
            spRwIns(block.top, block.bottom);
    }
}

QPoint uKhE::GtScrPs() const
{
    // Positions are added in pixels and converted once at the end. The main window's offset is
    // left out when bSbFrm is set, which StSize controls.
    QPoint at = pos();
    if (xFrm)
        at += xFrm->pos();
    if (!bSbFrm) {
        if (QWidget *main = zClt::instance().nHwnd.data())
            at += main->pos();
    }
    return {int(platform::win::pixelsToTwips(at.x(), this)), int(platform::win::pixelsToTwips(at.y(), this))};
}

void uKhE::StSize(std::int16_t iJb)
{
    // 1 sets the flag, 2 leaves it as it is, and any other value clears it.
    if (iJb == 1)
        bSbFrm = true;
    else if (iJb != 2)
        bSbFrm = false;
    SSPanel1->setVisible(!sTtl.isEmpty());
    if (sTtl.isEmpty()) {
        mKhE->setGeometry(0, 0, width(), height());
    } else {
        // The title strip stands at the left edge, 240 twips wide, which is 16 pixels at 96 dpi;
        // the table takes the remaining width, never below 0.
        const int strip = platform::win::twipsToPixels(240, this);
        SSPanel1->setText(sTtl);
        SSPanel1->setGeometry(0, 0, strip, height());
        mKhE->setGeometry(strip, 0, std::max(0, width() - strip), height());
    }
    // Comes last because the fit has to work with the geometry just set.
    fitToWindow();
}

void uKhE::fitToWindow()
{
    if (oSpr)
        m_fit.apply(*mKhE);
}

}  // namespace grids
