// The editable table's set-up and release, its command words, the grid notifications it turns
// into row edits, lookups and events, the button column, the export text and the writing of an
// answer array into the grid.
#include "grids/uKhE.h"

#include "grids/CodeEntry.h"
#include "grids/ColumnFit.h"
#include "grids/KeyText.h"

#include "data/RecordStamp.h"
#include "data/zClt.h"
#include "data/zSvr.h"
#include "services/OutputDialogs.h"
#include "services/PopupMenus.h"

#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QResizeEvent>

#include <cmath>
#include <map>

namespace grids {

using namespace platform::spread;

namespace {

constexpr int kEnter = 13;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
constexpr int kF12 = 123;

// The copy and paste keys with Ctrl alone (Ctrl+C and Ctrl+Insert, Ctrl+V and Shift+Insert) and
// Delete with any shift state.
QString blockKeyWord(int keyCode, int shift)
{
    if ((keyCode == 'C' && shift == CtrlKey) || (keyCode == kInsert && shift == CtrlKey))
        return QStringLiteral("複写");
    if ((keyCode == 'V' && shift == CtrlKey) || (keyCode == kInsert && shift == ShiftKey))
        return QStringLiteral("貼付");
    if (keyCode == kDelete)
        return QStringLiteral("消去");
    return QString();
}

// Mode 2 gives 12, mode 1 and the modes from 4 up give 11, and the rest, such as 0 and 3, give 10.
std::int16_t gridKindOf(std::int16_t mode)
{
    if (mode == 2)
        return 12;
    if (mode == 1 || mode >= 4)
        return 11;
    return 10;
}

}  // namespace

uKhE::uKhE(QWidget *parent) : QWidget(parent), mKhE(new SpreadGrid(this)), SSPanel1(new QLabel(this))
{
    mKhE->setEvents(this);
    SSPanel1->setVisible(false);
    SSPanel1->setAlignment(Qt::AlignCenter);
    SSPanel1->setWordWrap(true);
}

uKhE::~uKhE()
{
    // The grid is a child widget and is destroyed only after this body and the members, so it must
    // stop calling this object first.
    mKhE->setEvents(nullptr);
    letGoAll();
}

zSpr &uKhE::helper()
{
    // Made on demand: after cOff has dropped the helper, the next call makes a new one.
    if (!oSpr)
        oSpr = std::make_unique<zSpr>();
    return *oSpr;
}

void uKhE::ErrRpt(const QString &procedure, const QString &description) const
{
    m_reporter.report(procedure, description);
}

bool uKhE::bNEvn()
{
    return helper().bNEvn || Sys::bBusy;
}

// For the handlers that lead to edits: besides bNEvn's conditions it refuses while iMode is 0 or
// below. LeaveCell and AfterUserSort, which only follow the position, ask bNEvn instead.
bool uKhE::bNEvnRO()
{
    return helper().bNEvn || iMode <= 0 || Sys::bBusy;
}

QString uKhE::cell(int col, int row) const
{
    return mKhE->text(col, row);
}

void uKhE::setCell(int col, int row, const core::Variant &value)
{
    // Written under the guard because Change itself writes through here while it handles a change.
    zSpr::NoEvents quiet(helper());
    mKhE->setValue(col, row, value);
}

QString uKhE::fieldOf(int col) const
{
    // Data columns start at grid column 4, which is item 1 and index 0 of cCn. The first character
    // of an entry is its marker and is cut off. Columns 1 to 3 and those past the last field give
    // an empty name.
    const int item = col - 3;
    return item >= 1 && item <= cCn.size() ? cCn.at(item - 1).mid(1) : QString();
}

QChar uKhE::markerOf(int item) const
{
    return item >= 1 && item <= cCn.size() && !cCn.at(item - 1).isEmpty() ? cCn.at(item - 1).at(0) : QChar();
}

bool uKhE::isKeyField(int number) const
{
    // Whole entries are compared, so field 1 is not found in "11,12".
    return sKyCls.split(u',', Qt::SkipEmptyParts).contains(QString::number(number));
}

void uKhE::cOn(QWidget *xFrm_, const QString &sQ, const QStringList &cCn_, QString sAns)
{
    zClt &clt = zClt::instance();
    xFrm = xFrm_;
    clt.Q_KnrnFd(sQ, sKnrnFd);
    // The prefix "CL:" selects the local database and is no part of the statement. bLc is kept
    // because cOff needs it to close the cursor in the same database.
    bLc = sQ.startsWith(QStringLiteral("CL:"));
    sSQL = bLc ? sQ.mid(3) : sQ;
    cCn = cCn_;

    // The header's fields are taken by position, and value() gives an empty text for one that is
    // absent, so a short header line is accepted.
    const QStringList header = clt.TsLwd(sAns, QStringLiteral("\r")).split(u'\t');
    sEntCLs.clear();
    sTb = header.value(0);
    sBn = header.value(1);
    sBn1 = sBn.left(1);
    sKyWhr = header.value(2);
    sAtr = header.value(3);
    sAtrNw = header.value(4);
    sKyCls = header.value(5);
    iNoKy = std::int16_t(core::Val(header.value(6)));
    nEntCL = std::int32_t(core::Val(header.value(7)));
    iMode = std::int16_t(core::Val(header.value(8)));

    sLcKyFd.clear();
    if (!sTb.isEmpty()) {
        QString key;
        clt.Q_LcKyFd(sTb, key, sLcKyFd);
        if (!sLcKyFd.isEmpty())
            sLcKyFd += u',';
    }

    zSpr &spr = helper();
    {
        // The columns are laid out once, when they are all set up.
        RedrawOff sizing(*mKhE);
        // The grid kind depends on iMode, so the header must have been read by now.
        spr.cOn(mKhE, gridKindOf(iMode));
        spr.prSlcSQ(sSQL);
        // The three extra columns are the table's own and stand before the data columns.
        spr.RwClHd(fieldCount() + 3);
        // The local copy's tables carry no stamp.
        const QString stamped = bLc ? QString() : data::RecordStamp::selecting(sSQL, sTb, keyFieldsOf(sKyWhr).value(0));
        // An empty answer means no stamp is read and sSQL stays as it was. The helper has already
        // been given the statement without the stamp.
        m_stamped = !stamped.isEmpty();
        if (m_stamped)
            sSQL = stamped;

        // One line per data column from column 4; an empty line keeps its column untyped.
        const QStringList lines = sAns.split(u'\r');
        int col = 4;
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QString line = lines.at(n).trimmed();
            // A closing "\r" leaves an empty last piece, which is no column. An empty line further
            // up still uses up its column number.
            if (n == lines.size() - 1 && line.isEmpty())
                break;
            if (!line.isEmpty()) {
                const QStringList parts = line.split(u'\t');
                QString attribute = parts.value(4);
                // Each column not marked 保護 is noted by its letter: column 4 becomes "D",
                // character 68.
                if (attribute != u"保護")
                    sEntCLs += QChar(64 + col);
                spr.StClTYp(col, parts.value(0), parts.value(1), parts.value(2), attribute,
                            std::int16_t(core::Val(parts.value(3))));
            }
            ++col;
        }
        spr.GtCLClr(4);
        spr.StEdtClr();

        for (int i = 1; i <= fieldCount(); ++i) {
            // The last field has no right-hand neighbour to be paired with.
            if (i == fieldCount())
                break;
            const QString caption = clt.TsColSpn(cCn.at(i - 1).mid(1), cCn.at(i).mid(1));
            if (!caption.isEmpty()) {
                spr.HdClSpn(cCn.at(i - 1).mid(1) + QStringLiteral(",2,") + caption);
                // The second field of a pair is skipped, so it cannot open another span: once
                // fields 1 and 2 share a caption, the next pair tried is 3 and 4.
                ++i;
            }
        }
        // The row index and the key text are the table's own; the state column is wide enough for
        // its words.
        mKhE->setColHidden(1, true);
        mKhE->setColHidden(3, true);
        mKhE->setColWidth(2, 4.5);
        mKhE->setHeaderText(2, 0, QStringLiteral(" "));
        mKhE->setColHidden(2, iMode < 1 || iMode == 5);
    }
    if (iMode > 3)
        spr.setMxRws(100);
    else if (iMode == 2)
        sp新行();
    dtEdtFlg(false);
    m_fit.start(*mKhE);
}

void uKhE::cOff()
{
    letGoAll();
    oSpr.reset();
    cCn.clear();
    // The cursor has to be closed before the loop below clears sCurSQL, which names it to B_Cls.
    if (!sCurSQL.isEmpty()) {
        if (bLc)
            zClt::instance().B_Cls(sCurSQL);
        else
            zSvr::instance().B_Cls(sCurSQL);
    }
    for (QString *text : {&sSQL, &sCurSQL, &sTb, &sBn, &sBn1, &sKyWhr, &sAtr, &sAtrNw, &sKyCls, &sKyVL, &sKnrnFd,
                          &sTtl, &sEntCLs})
        text->clear();
    vOrg = data::Array2D();
    m_stamps.clear();
    m_stamped = false;
}

void uKhE::spAct(const QString &sJb, QString *sDt_, bool *bEr_)
{
    // Locals take the place of null arguments, so each command can use sDt and bEr without asking.
    // bEr starts false at every call, and an unknown word sets it.
    QString ownData;
    bool ownFlag = false;
    QString &sDt = sDt_ ? *sDt_ : ownData;
    bool &bEr = bEr_ ? *bEr_ : ownFlag;
    bEr = false;
    if (sJb == u"参照") {
        bool moved = false;
        sj参照(moved, true, 0, 0);
    } else if (sJb == u"消去") {
        sp消去();
    } else if (sJb == u"貼付") {
        sp貼付();
    } else if (sJb == u"Export") {
        // While no output dialogs are installed the command does nothing, and bEr stays false.
        if (services::OutputDialogs *dialogs = services::outputDialogs())
            dialogs->exportGrid(*mKhE, sDt);
    } else if (sJb == u"次行") {
        sp次行();
    } else if (sJb == u"新行") {
        sp新行();
    } else if (sJb == u"固定列") {
        sp固定列();
    } else if (sJb == u"列表示") {
        sp列表示(sDt);
    } else if (sJb == u"行編集") {
        sp行編集(sDt, helper().nTmpRow);
    } else if (sJb == u"表頭") {
        helper().Actn(nEntCL, 1, 0);
        sp現在列(0);
    } else if (sJb == u"抽出") {
        dbSLC_Ky(sDt);
    } else if (sJb == u"印刷") {
        if (services::OutputDialogs *dialogs = services::outputDialogs())
            dialogs->printGrid(*mKhE, sDt);
    } else if (sJb == u"保護") {
        sp保護(sDt);
    } else if (sJb == u"先頭行" || sJb == u"最終行" || sJb == u"移動") {
        sCurKy.clear();
        sp移動(sJb, sDt);
    } else if (sJb == u"縦節約") {
        mKhE->setRowHeight(0, 10);
    } else if (sJb == u"縦拡大") {
        mKhE->setRowHeight(kAll, 30);
    } else if (sJb == u"更新") {
        db更新(bEr, sDt);
    } else if (sJb == u"必須") {
        db必須(bEr, sDt);
    } else if (sJb == u"行毎") {
        // Only "0" switches this off; an empty text switches it on.
        bRwEach = sDt != u"0";
    } else if (sJb == u"表題") {
        sTtl = sDt;
    } else if (sJb == u"参照条件") {
        // From now on a right click on a column header outside block mode asks for a condition and
        // emits ePopSQ instead of eRightClick.
        bRefJkn = true;
    } else if (sJb == u"B_Mode") {
        spBlkMd(!sDt.isEmpty());
    } else if (sJb == u"AddBtn") {
        spAddBtn(sDt);
    } else {
        Sys::syMsgBox(QStringLiteral("Err spAct ") + sJb, nullptr, Sys::sAppTtl);
        bEr = true;
    }
}

void uKhE::Refresh()
{
    mKhE->update();
}

void uKhE::GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nH)
{
    helper().GtCllPs(nY, nX, nH);
}

void uKhE::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (Sys::bRun && !Sys::bBusy)
        StSize(2);
}

// Grid notifications

void uKhE::Click(int col, int row)
{
    if (bNEvnRO())
        return;
    int c = col, r = row;
    if (row > 0 && helper().bGtLck(c, r))
        return;
    // In block mode a selection of whole rows, whose first column is kAll, is left as it is.
    if (bBlk && mKhE->selectionCount() > 0 && mKhE->selectionBlock(0).col1 == kAll)
        return;
    if (row > 0) {
        // Column 2 is the state column: a click there leads to the row's edit menu, with BfrEdtMnu
        // run before the signal goes out. A click on another column only makes that column
        // current.
        if (col == 2) {
            helper().Actn(nEntCL, row, 0);
            BfrEdtMnu();
            emit eRghtCL();
        } else {
            sp現在列(col);
        }
    } else if (row == 0) {
        if (bBlk) {
            // nTmpRow is the row the 行編集 command is given, so a header click in block mode resets
            // it.
            helper().nTmpRow = 0;
        } else {
            int none = -1, anyCol = 0;
            helper().ChckRw(none, anyCol);
        }
    }
}

void uKhE::LeaveCell(int col, int row, int newCol, int newRow, bool &cancel)
{
    (void)cancel;
    // A negative target means there is no new cell, so neither the current row nor the current
    // column changes.
    if (bNEvn() || newCol < 0 || newRow < 0)
        return;
    // The signal gets copies, so nothing a receiver writes into them can alter the move handled
    // below.
    std::int32_t c = newCol, r = newRow;
    emit eEntCell(c, r);
    // The row step runs only when the row really changes and a real cell is being left; the column
    // step follows in either case.
    if (newRow != row && row > 0 && col > 0)
        sp現在行(newRow, newCol);
    sp現在列(newCol);
}

void uKhE::ButtonClicked(int col, int row, int state)
{
    (void)state;
    if (bNEvnRO())
        return;
    // A button cell only reports its click; any other cell arriving here, such as a check box,
    // counts as an edit of its row.
    if (mKhE->cellType(col, row) == int(CellType::Button)) {
        std::int32_t c = col, r = row;
        emit eBtnClick(c, r);
    } else if (iMode > 0) {
        dt修正(col, row);
    }
}

void uKhE::Change(int col, int row)
{
    if (bNEvnRO())
        return;
    // The tidied entry is put into the cell before dt修正 runs, so the row is marked with the final
    // value in place.
    tidyCodeEntry(fieldOf(col), mKhE->text(col, row), [&](const core::Variant &tidy) { setCell(col, row, tidy); });
    // Check boxes are left to ButtonClicked, which calls dt修正 for them; going on would let both
    // handlers do so.
    if (mKhE->cellType(col, row) == int(CellType::CheckBox))
        return;
    dt修正(col, row);
}

void uKhE::KeyDown(int &keyCode, int shift)
{
    if (bNEvnRO())
        return;
    // In block mode the clipboard keys act on the selection as the range menu's items do. They
    // act when pressed: Ctrl is often let go before the key, which is then released alone.
    if (bBlk) {
        const QString word = blockKeyWord(keyCode, shift);
        if (!word.isEmpty()) {
            // keyCode belongs to the caller: 0 marks the key as used up, so the grid does not act
            // on it as well.
            keyCode = 0;
            spBlkAct(word);
            return;
        }
    }
    // From here on only keys without Shift, Ctrl or Alt count; the others stay with the grid.
    if (shift != 0)
        return;
    if (keyCode == kEnter || keyCode == kF12) {
        // What is being typed is the cell's value first: the row is marked changed and the
        // lookup reads the new text, also when the lookup moves on and the grid's own Enter
        // never runs.
        mKhE->commitEdit();
        bool moved = false;
        // F12 and Enter take the same path and differ only in the second argument. Enter stays
        // with the grid when the lookup neither handled it nor moved on.
        if (sj参照(moved, keyCode == kF12, 0, 0) || moved)
            keyCode = 0;
    } else if (keyCode == kDelete) {
        int col = mKhE->activeCol(), row = mKhE->activeRow();
        // Only date cells are emptied here; in other cells Delete keeps the grid's own effect.
        if (mKhE->cellType(col, row) != int(CellType::Date))
            return;
        // setCell writes under the guard, so the steps that follow an edit are made by hand below:
        // the signal, the edit flag and the row's state.
        setCell(col, row, core::Variant());
        QString field = fieldOf(col);
        std::int32_t first = row, last = row;
        emit eChng(field, first, last);
        dtEdtFlg(true);
        EntCng(row);
        keyCode = 0;
    } else if (keyCode == kPageDown || keyCode == kPageUp) {
        pageKey(keyCode, keyCode == kPageDown);
    }
}

void uKhE::pageKey(int &keyCode, bool down)
{
    const double gridTwips = platform::win::pixelsToTwips(mKhE->height(), mKhE);
    // The lower bound of 1 keeps the division below from meeting a row height of 0.
    const double rowHeight = std::max(1.0, mKhE->rowHeight(1));
    // Heights are in points; the rule counts a page of rows from the grid's height in twips.
    const int page = int(std::nearbyint((gridTwips - mKhE->rowHeight(0) - 800) / rowHeight / 22.3));
    int top = 0;
    if (down) {
        // One row of the old page stays in view: with a page of 24 rows, the top goes from 1 to
        // 24, and paging up from 24 returns to 1.
        top = mKhE->topRow() + page - 1;
        // Near the end the top is held back so that the page stays filled: 40 rows and a page of
        // 24 allow 16 at most.
        if (mKhE->maxRows() - page < top)
            top = mKhE->maxRows() - page;
    } else {
        top = mKhE->topRow() - page + 1;
    }
    // A table shorter than a page, or paging up near the start, gives 0 or less, and the first
    // data row is then shown.
    if (top <= 0)
        top = 1;
    mKhE->setTopRow(top);
    keyCode = 0;
}

void uKhE::RightClick(int kind, int col, int row, int x, int y)
{
    (void)kind, (void)x, (void)y;
    if (bNEvn())
        return;
    if (bBlk) {
        services::PopupMenus *menus = services::popupMenus();
        if (iMode <= 0 || !menus)
            return;
        // The menu is prepared for the mode before it opens, and the choice is read only after
        // popUp. Numbers without an entry, such as 3, 6 and 8, do nothing.
        menus->prRange(iMode);
        menus->popUp(services::PopupMenus::RowEdit);
        static const std::map<int, QString> words{{0, QStringLiteral("複写")},   {1, QStringLiteral("貼付")},
                                                   {2, QStringLiteral("下複写")}, {4, QStringLiteral("行取消")},
                                                   {5, QStringLiteral("消去")},   {7, QStringLiteral("行挿入")},
                                                   {9, QStringLiteral("行削除")}, {10, QStringLiteral("行復活")}};
        if (const auto word = words.find(menus->iAns()); word != words.end())
            spBlkAct(word->second);
        return;
    }
    if (col < 3 || row < 1) {
        // Of the clicks outside the data cells only those on the header row go on; one on columns
        // 1 or 2 of a data row ends here.
        if (row != 0)
            return;
        if (bRefJkn) {
            QString condition;
            helper().RwFnd(col, condition);
            if (!condition.isEmpty())
                emit ePopSQ(condition);
        } else {
            std::int32_t c = col, r = 0;
            emit eRightClick(c, r);
        }
        return;
    }
    int c = col, r = row;
    // A cell for which bGtLck answers true is passed on by signal. Another one opens the lookup
    // only when it is already the active cell, so a right click elsewhere does nothing.
    if (helper().bGtLck(c, r)) {
        std::int32_t cc = col, rr = row;
        emit eRightClick(cc, rr);
    } else if (col == mKhE->activeCol() && row == mKhE->activeRow()) {
        bool moved = false;
        sj参照(moved, true, col, row);
    }
}

void uKhE::DblClick(int col, int row)
{
    if (bNEvnRO() || bBlk)
        return;
    if (row > 0) {
        int c = col, r = row;
        if (col <= 2 || helper().bGtLck(c, r))
            return;
        bool moved = false;
        sj参照(moved, true, col, row);
    } else if (row == 0 && col >= 4) {
        // Column 4 goes along as the second column, or 5 when 4 itself was clicked, so the two
        // always differ.
        helper().SrtRw(col, col == 4 ? 5 : 4, 1);
    }
}

void uKhE::AfterUserSort(int col)
{
    (void)col;
    if (bNEvn())
        return;
    // Sorting has moved the rows, so the edit colours are set anew and the first row is made the
    // current one.
    helper().StEdtClr();
    helper().Actn(nEntCL, 1, 0);
    sp現在行(1, 0);
}

void uKhE::RowHeightChange(int row)
{
    if (!bBlk || row < 1)
        return;
    // In block mode the height given to one row is applied to all rows.
    mKhE->setRowHeight(kAll, mKhE->rowHeight(row));
}


// The button column, the export text and answer arrays

void uKhE::spAddBtn(const QString &caption)
{
    const int col = mKhE->maxCols() + 1;
    // The column must exist before its style and caption are set. The Button type is what makes
    // ButtonClicked emit eBtnClick instead of marking the row as edited.
    mKhE->setMaxCols(col);
    CellStyle look;
    look.type = CellType::Button;
    look.caption = caption;
    look.locked = false;
    mKhE->setStyle({col, kAll, col, kAll}, look);
    mKhE->setHeaderText(col, 0, QStringLiteral(" "));
}

QString uKhE::sGetExRp()
{
    QStringList captions;
    // Starting at 4 leaves out the table's own three columns, as the body below does.
    for (int col = 4; col <= mKhE->maxCols(); ++col)
        captions << mKhE->headerText(col, 0);
    const QString header = captions.join(u'\t') + QStringLiteral("\r\n");
    if (mKhE->operationMode() != openMode())
        mKhE->setOperationMode(openMode());
    if (mKhE->maxRows() < 1)
        return header;
    const QString body = mKhE->clipText({4, 1, mKhE->maxCols(), mKhE->maxRows()});
    // Only the body goes to the clipboard, while the caller gets the captions as well. A grid
    // without rows leaves the clipboard alone.
    Sys::syClpTx(body);
    return header + body;
}

void uKhE::dtSetAry(const data::Array2D &vAry, std::int32_t &nRw)
{
    // Index 0 of the second dimension holds the field names and the records start at 1, so fewer
    // than two entries mean there is nothing to write.
    if (vAry.count2() < 2)
        return;
    zSpr::NoEvents quiet(helper());
    // A row of 0 stands for the active one, and the caller receives the row really used.
    if (nRw == 0)
        nRw = mKhE->activeRow();
    // With a second dimension of 4 there are three records; from row 5 they fill rows 5 to 7.
    const std::int32_t last = nRw + vAry.count2() - 2;
    // At least one row is kept below the last one written: when that is row 7 of 7, the grid grows
    // to 8.
    if (last >= mKhE->maxRows())
        mKhE->setMaxRows(last + 1);
    for (std::int32_t row = nRw; row <= last; ++row) {
        for (int i = 0; i < vAry.count1(); ++i) {
            QString field = core::CStr(vAry(i, 0));
            // The column starts at 0 for each field, and a field that gets no column number from
            // StCrID is passed over.
            std::int32_t col = 0;
            helper().StCrID(field, col);
            if (col > 0)
                mKhE->setValue(col, row, vAry(i, row - nRw + 1));
        }
        if (iMode < 4)
            EntCng(row);
    }
    // One signal covers the whole block of rows, and it names only the first field of the array.
    QString fields = core::CStr(vAry(0, 0));
    std::int32_t first = nRw, lastRow = last;
    emit eChng(fields, first, lastRow);
}

}  // namespace grids
