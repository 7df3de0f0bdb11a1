// The editable table's row states: the decision against the loaded values, the marking after an
// edit, the current-row step, the row commands of the host's edit menu and the lookup on a cell.
#include "grids/uKhE.h"

#include "grids/GridLooks.h"

#include "data/zClt.h"
#include "data/zSvr.h"
#include "services/LookupDialogs.h"
#include "services/LookupSupport.h"

#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <map>

namespace grids {

using namespace platform::spread;

namespace {

// A cell against its loaded value: exactly one of them Empty differs; equal values (a number
// and a text reading as that number among them) are the same; otherwise their texts decide.
bool bDifVL(const core::Variant &a, const core::Variant &b)
{
    if (a.isEmpty() != b.isEmpty())
        return true;
    if (a == b)
        return false;
    // Numbers are compared as numbers, so the text "1.50" and the value 1.5 do not count as an
    // edit although their texts differ.
    const std::optional<double> x = core::IsNumeric(a) ? core::toDouble(a) : std::nullopt;
    const std::optional<double> y = core::IsNumeric(b) ? core::toDouble(b) : std::nullopt;
    if (x && y)
        return *x != *y;
    return core::CStr(a) != core::CStr(b);
}

}  // namespace

QString uKhE::rowIdentity(int row) const
{
    const QString key = cell(3, row);
    if (!key.isEmpty())
        return key;
    // A new row has no key yet, so its number stands in: row 7 is 追加_7, which changes when a row
    // is inserted above it. An untouched blank row falls through to the empty identity.
    if (cell(2, row) == u"追加")
        return QStringLiteral("追加_%1").arg(row);
    return QString();
}

void uKhE::setEditItem(int index, bool enabled)
{
    if (auto *host = dynamic_cast<EditMenuHost *>(xFrm.data()))
        host->setEditItemEnabled(index, enabled);
}

void uKhE::GetPopMn(QString &sDL, bool &bNx, bool &bEd)
{
    const int row = mKhE->activeRow();
    sDL = cell(2, row);
    const QString key = cell(3, row);
    // The edited flag has to be taken from the state here, because sDL is turned into the command
    // to offer in the next step.
    bEd = sDL == u"修正" || sDL == u"削除";
    if (!key.isEmpty())
        sDL = sDL == u"削除" ? QStringLiteral("復活") : QStringLiteral("削除");
    // On the last row bNx is left as the caller set it.
    if (row < mKhE->maxRows())
        bNx = cell(3, row + 1).isEmpty();
}

void uKhE::BfrEdtMnu()
{
    if (iMode == 0)
        return;
    QString state;
    bool next = false, edited = false;
    GetPopMn(state, next, edited);
    setEditItem(2, edited);
    setEditItem(7, next);
    // state now holds the command from GetPopMn, not the row's mark: a row marked 削除 arrives as 復活
    // and so enables item 10 and not item 9.
    if (iMode == 2) {
        setEditItem(9, state == u"削除" || state == u"追加");
        setEditItem(10, state == u"復活");
    }
}

void uKhE::ChkEdt(std::int32_t nRw, QString &sEd, std::int32_t &nNo)
{
    // At level 5 both results stay as the caller set them, which is why callers start with an
    // empty state and index 0.
    if (iMode == 5)
        return;
    const QString index = cell(1, nRw);
    if (iMode == 4) {
        sEd = core::Val(index) > 0 ? QStringLiteral("修正") : QString();
        return;
    }
    // Only rows read from the store carry an index, so a row without one is new, and -1 tells
    // callers that vOrg holds nothing for it.
    if (index.isEmpty()) {
        nNo = -1;
        sEd = QStringLiteral("追加");
        return;
    }
    nNo = std::int32_t(core::Val(index));
    sEd.clear();
    if (nNo < 0 || nNo >= vOrg.count2())
        return;
    for (int i = 0; i < vOrg.count1(); ++i) {
        // A null field is shown as an empty cell, so the loaded value is made Empty as well;
        // otherwise the comparison could take an untouched field for an edit.
        if (vOrg(i, nNo).isNull())
            vOrg(i, nNo) = core::Variant();
        if (bDifVL(mKhE->cellValue(i + 4, nRw), vOrg(i, nNo))) {
            sEd = QStringLiteral("修正");
            break;
        }
    }
}

void uKhE::EntCng(std::int32_t nRw)
{
    zSpr::NoEvents quiet(helper());
    if (nRw == 0)
        nRw = mKhE->activeRow();
    QString state;
    std::int32_t index = 0;
    ChkEdt(nRw, state, index);
    const QString before = cell(2, nRw);
    // The state must be in the cell before holdRow runs, since holdRow reads it there. Typing a
    // value back to what was loaded gives an empty state, and the lock is let go.
    mKhE->setValue(2, nRw, state);
    // Another terminal holds the record: the typed values are replaced by the loaded ones.
    if (!holdRow(nRw)) {
        spRwCnl(nRw);
        return;
    }
    // Typing into a row marked for deletion turns it into an ordinary row, so the deletion colour
    // has to go; white goes on first and paintRow then paints the row over it.
    if (before == u"削除") {
        helper().BckClr(3, mKhE->maxCols(), nRw, nRw, looks::kWhite);
        paintRow(nRw);
    }
    // Typing into the foot row uses it up. At level 2, row 6 of 6 with index -1 makes the table 7
    // rows long.
    if (nRw == mKhE->maxRows() && index < 0 && iMode == 2)
        mKhE->setMaxRows(nRw + 1);
}

void uKhE::dt修正(std::int32_t nCr, std::int32_t nRw)
{
    if (iMode == 5)
        return;
    QString field = fieldOf(nCr);
    std::int32_t row = mKhE->activeRow();
    std::int32_t first = row, last = row;
    // The signal goes out before EntCng compares the row, so values a receiver sets in it count
    // towards its state.
    emit eChng(field, first, last);
    dtEdtFlg(true);
    EntCng(row);
    // After EntCng has added a foot row the edited row is the last but one, and sp新行 prepares the
    // new row.
    if (mKhE->maxRows() == nRw + 1 && iMode == 2)
        sp新行();
}

void uKhE::sp現在行(std::int32_t nR, std::int32_t nCL)
{
    // While a block is worked on, the row is only noted.
    if (bBlk) {
        helper().nTmpRow = nR;
    } else {
        int row = nR, col = nCL;
        helper().ChckRw(row, col, true);
    }
    if (nR == 1 && iMode <= 0 && !bBlk)
        mKhE->selectBlock({kAll, 1, kAll, 1});
    QString identity = rowIdentity(nR);
    std::int16_t kind = 0;
    std::int32_t row = nR;
    // Kind 1 is the last row, kind 2 an earlier row without identity. A table's single row is not
    // reported as kind 1, but it is as kind 2 when blank.
    if (nR == mKhE->maxRows() && nR > 1) {
        kind = 1;
        emit eNewRow(kind, row);
    } else if (identity.isEmpty()) {
        kind = 2;
        emit eNewRow(kind, row);
    }
    // A row without identity (the blank entry row) is announced on every entry: the row shown
    // before may have been blank when it was announced and typed into since, and its values
    // must not stay on the card of the next blank row.
    if (identity != sCurKy || identity.isEmpty()) {
        sCurKy = identity;
        QString values;
        // Each value is followed by a carriage return, the last one too; spRwCnl sends its values
        // in the same form.
        for (int col = 4; col <= mKhE->maxCols(); ++col)
            values += cell(col, nR) + u'\r';
        emit eMovRw(identity, values);
    }
}

// Row commands

void uKhE::sp行編集(const QString &sJb, std::int32_t nRw)
{
    RedrawOff redraw(*mKhE);
    if (nRw == 0)
        nRw = mKhE->activeRow();
    if (bBlk) {
        static const std::map<QString, QString> blockWords{{QStringLiteral("削除"), QStringLiteral("行削除")},
                                                           {QStringLiteral("復活"), QStringLiteral("行復活")},
                                                           {QStringLiteral("取消"), QStringLiteral("行取消")},
                                                           {QStringLiteral("挿入"), QStringLiteral("行挿入")}};
        // With a block selected these four commands act on the whole block. 全削除 and 複写 have no
        // block word and go on to the single-row commands below.
        if (const auto word = blockWords.find(sJb); word != blockWords.end()) {
            spBlkAct(word->second);
            return;
        }
    }
    if (sJb == u"削除")
        spRwDel(nRw);
    else if (sJb == u"復活")
        spRwRst(nRw);
    else if (sJb == u"取消")
        spRwCnl(nRw);
    else if (sJb == u"挿入")
        spRwIns(nRw, 0);
    else if (sJb == u"全削除")
        deleteAll();
    else if (sJb == u"複写")
        copyToNextRow(nRw);
}

void uKhE::deleteAll()
{
    int row = 1;
    while (row <= mKhE->maxRows()) {
        QString state;
        std::int32_t index = 0;
        ChkEdt(row, state, index);
        if (index < 0) {
            zSpr::NoEvents quiet(helper());
            mKhE->deleteRows(row, 1);
            // The row number stays, because the next row has moved up into this place.
            continue;
        }
        // Rows already marked are not asked about again. A refusal by the host ends the run, and
        // rows marked before it keep their mark.
        if (iMode == 2 && cell(2, row) != u"削除" && !askAndMarkDeleted(row))
            return;
        ++row;
    }
    dtEdtFlg(true);
}

void uKhE::copyToNextRow(std::int32_t nRw)
{
    // The copy goes into an existing row, so the last row cannot be copied.
    if (mKhE->maxRows() < nRw + 1)
        return;
    {
        zSpr::NoEvents quiet(helper());
        mKhE->setValue(2, nRw + 1, QStringLiteral("追加"));
        // Copying starts at column 4, so the new row does not take over the index and key of the
        // stored record.
        for (int col = 4; col <= mKhE->maxCols(); ++col)
            mKhE->setValue(col, nRw + 1, mKhE->cellValue(col, nRw));
        spBlkChng(-1, -1, nRw + 1, nRw + 1);
    }
    dtEdtFlg(true);
    // The copy has used up the foot row: row 5 copied into row 6 of 6 needs a seventh, which is
    // nRw + 2.
    if (mKhE->maxRows() == nRw + 1 && iMode == 2) {
        mKhE->setMaxRows(nRw + 2);
        sp新行();
    }
}

void uKhE::spRwIns(std::int32_t first, std::int32_t last)
{
    if (last == 0)
        last = first;
    if (first < 1)
        return;
    zSpr::NoEvents quiet(helper());
    // Both ends count: first 3 and last 5 insert three rows.
    const int count = last - first + 1;
    mKhE->insertRows(first, count);
    for (int row = first; row <= last; ++row)
        paintRow(row);
    helper().StEdtClr();
    if (bBlk) {
        helper().nTmpRow = first;
    } else {
        int row = first, col = 0;
        helper().ChckRw(row, col);
    }
}

void uKhE::markDeleted(int row)
{
    {
        zSpr::NoEvents quiet(helper());
        mKhE->setValue(2, row, QStringLiteral("削除"));
    }
    // The mark had to be set first, since holdRow asks for a lock only on rows marked as edited.
    // If the lock is refused, spRwRst works the state out anew and the mark goes.
    if (!holdRow(row)) {
        spRwRst(row);
        return;
    }
    helper().BckClr(3, mKhE->maxCols(), row, row, helper().nSprClr(QStringLiteral("Del")));
}

// False when the host refused the deletion.
bool uKhE::askAndMarkDeleted(int row)
{
    // The signal gets a copy of the number, so the row marked afterwards is the one asked for.
    std::int32_t asked = row;
    bool cancel = false;
    emit eBfrDelRw(asked, cancel);
    if (!cancel)
        markDeleted(row);
    return !cancel;
}

void uKhE::spRwDel(std::int32_t row, bool *collected)
{
    if (iMode >= 4) {
        zSpr::NoEvents quiet(helper());
        const int rows = mKhE->maxRows();
        mKhE->deleteRows(row, 1);
        // Deleting shortens the table; setting the count again keeps its length, with a free row
        // at the foot.
        mKhE->setMaxRows(rows);
        dtEdtFlg(true);
        return;
    }
    // A row that was never stored has nothing to mark and is removed. With collected given it
    // stays in place and the caller is told instead. The foot row is not covered here.
    if (row > 0 && row < mKhE->maxRows() && cell(1, row).isEmpty()) {
        if (collected) {
            *collected = true;
        } else {
            zSpr::NoEvents quiet(helper());
            mKhE->deleteRows(row, 1);
        }
        dtEdtFlg(true);
        return;
    }
    if (askAndMarkDeleted(row))
        dtEdtFlg(true);
}

void uKhE::spRwRst(std::int32_t row)
{
    QString state;
    std::int32_t index = 0;
    // The state comes from comparing the values, not from memory: a row edited before it was
    // deleted returns to 修正 and keeps its lock, while an unchanged row gets an empty state and
    // holdRow lets the lock go.
    ChkEdt(row, state, index);
    if (index < 0)
        return;
    {
        zSpr::NoEvents quiet(helper());
        mKhE->setValue(2, row, state);
    }
    holdRow(row);
    helper().BckClr(3, mKhE->maxCols(), row, row, looks::kWhite);
    paintRow(row);
}

void uKhE::spRwCnl(std::int32_t row)
{
    QString state;
    std::int32_t index = 0;
    ChkEdt(row, state, index);
    // ChkEdt is called here for the index alone; a new row has no loaded values to go back to.
    if (index < 0 || index >= vOrg.count2())
        return;
    QString key = cell(3, row);
    QString first = zClt::instance().TsLwd(key, QStringLiteral("|"), 0);
    if (first.isEmpty())
        return;
    QString values;
    {
        zSpr::NoEvents quiet(helper());
        mKhE->setValue(2, row, core::Variant());
        // With the state just cleared holdRow releases a lock held for this row and asks for none,
        // so EntCng can call this method after a refusal.
        holdRow(row);
        helper().BckClr(3, mKhE->maxCols(), row, row, looks::kWhite);
        paintRow(row);
        for (int i = 0; i < vOrg.count1(); ++i) {
            const core::Variant &value = vOrg(i, index);
            mKhE->setValue(i + 4, row, value.isNull() ? core::Variant() : value);
            values += core::CStr(value) + u'\r';
        }
    }
    // The restored values are announced as sp現在行 does for a row it enters, so that a receiver does
    // not keep the dropped ones.
    emit eMovRw(first, values);
}

// Lookups

bool uKhE::sj参照(bool &bMv, bool bMs, std::int32_t nC, std::int32_t nR)
{
    if (nC == 0)
        nC = mKhE->activeCol();
    if (nR == 0)
        nR = mKhE->activeRow();
    if (nC <= 3 || nC - 3 > fieldCount())
        return false;
    zClt &clt = zClt::instance();
    const QString field = fieldOf(nC);
    const QString prefix = clt.ksPfx(field);
    const QString text = cell(nC, nR);
    if ((prefix == u"sd" || prefix == u"dy") && !bMs) {
        bMv = true;
        // For these two prefixes an empty cell from row 2 on takes the value above it without
        // asking. A cell with text, or one in row 1, goes to the lookup.
        if (!text.isEmpty() || nR < 2) {
            if (!clt.TbChkDy(text))
                bMv = false;
            sjAsk(field, text, nC, nR, bMs, bMv);
        } else {
            const core::Variant above = mKhE->cellValue(nC, nR - 1);
            if (!cell(nC, nR - 1).isEmpty()) {
                setCell(nC, nR, above);
                // A value put in by setCell is treated like typing, so the row gets its state and
                // its lock.
                dt修正(nC, nR);
            }
        }
    } else {
        sjAsk(field, text, nC, nR, bMs, bMv);
    }
    if (bMv)
        spMvCL();
    return bMv;
}

void uKhE::sjAsk(const QString &field, QString text, std::int32_t nCl, std::int32_t nRw, bool bMs, bool &bMv)
{
    (void)nCl;
    text = text.trimmed();
    QString sQ;
    std::int16_t iAns = 0;
    bool force = bMs;
    bool multiple = false;
    QString fieldName = field;
    emit eAsk(fieldName, text, sQ, iAns, force, multiple);
    // A receiver of eAsk may supply the statement itself; the application's own lookup is
    // consulted only when none did.
    if (sQ.isEmpty()) {
        QString next;
        services::askApplicationLookup(sTb, field, text, sQ, iAns, next);
    }
    // Noted now because prepare overwrites iAns below.
    const bool asked = iAns == 1;
    services::LookupDialogs *dialogs = services::lookupDialogs();
    std::int16_t kind = 0;
    if (iAns <= 1) {
        if (dialogs) {
            bool forceList = bMs;
            iAns = dialogs->prepare(sTb, field, text, kind, sQ, forceList, multiple);
        } else {
            iAns = 3;
        }
    }
    data::Array2D answer;
    if (iAns < 2) {
        zSpr::NoEvents quiet(helper());
        const QPoint at = GtScrPs();
        helper().tbSnsho(kind, iAns, text, at.y(), at.x(), answer);
    }
    // Row 0 of the answer is no record: its first field goes to fillFollowUp, and the records
    // start at row 1. An answer of three rows therefore fills two table rows.
    if (iAns < 2 && answer.count2() > 1) {
        std::int32_t row = 0;
        dtSetAry(answer, row);
        const int rows = answer.count2() - 1;
        if (iMode > 3) {
            for (int j = 1; j <= rows; ++j) {
                setCell(1, nRw + j - 1, answer(0, j));
                setCell(2, nRw + j - 1, core::Variant());
            }
        }
        if (!sQ.isEmpty()) {
            // The prefix CL: only chooses where the follow-up is read and is cut off before the
            // statement is filled.
            const bool local = sQ.startsWith(QStringLiteral("CL:"));
            const QString followUp = local ? sQ.mid(3) : sQ;
            for (int j = 1; j <= rows; ++j) {
                const QString sql = services::fillFollowUp(followUp, core::CStr(answer(0, 0)), answer(0, j));
                data::Array2D one;
                if (!services::readFollowUp(sql, local, one))
                    continue;
                // Record j belongs to row nRw + j - 1, so from row 5 the second record goes to row
                // 6. A follow-up that cannot be read skips its own row only.
                std::int32_t target = nRw + j - 1;
                dtSetAry(one, target);
            }
        }
    }
    // When the code was 1 before prepare, a 2 afterwards becomes 3, so that the cursor still moves
    // on unless bMs is set.
    if (asked && iAns == 2)
        iAns = 3;
    bMv = iAns != 2 && iAns != 4;
    if (bMs && iAns == 3)
        bMv = false;
    // Codes below 2 are those for which the answer was entered, so the row is marked as after
    // typing. Levels from 4 up are left out.
    if (iAns < 2 && iMode < 4) {
        EntCng(mKhE->activeRow());
        if (mKhE->maxRows() == nRw + 1 && iMode == 2)
            sp新行();
        dtEdtFlg(true);
    }
}

}  // namespace grids
