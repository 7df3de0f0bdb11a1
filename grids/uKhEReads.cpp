// The editable table's reads (first page or recent rows, paging, the keyed read), the entering of
// the loaded values with their row index and key text, column attributes, frozen and shown
// columns, clearing, and the small members through which hosts read and set cells.
#include "grids/uKhE.h"
#include "grids/KeyText.h"
#include "grids/ListStatus.h"
#include "grids/uKoh.h"

#include "data/Connection.h"
#include "data/RecordStamp.h"
#include "data/zClt.h"
#include "data/zSvr.h"
#include "platform/spread/SpreadView.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QInputDialog>

#include <algorithm>
#include <map>

namespace grids {

using namespace platform::spread;

namespace {

// The rows' values without their last field, the stamp each row read there, which goes to stamps.
data::Array2D takeStamps(data::FieldRowArray &rows, std::vector<std::optional<std::int32_t>> &stamps)
{
    // The last field of each row is taken to be the stamp. With five fields this gives 4: the
    // stamp is read at index 4 and indexes 0 to 3 are kept. A result without fields gives 0 rather
    // than -1.
    const int fields = std::max(0, rows.fieldCount() - 1);
    stamps.assign(size_t(rows.rowCount()), std::nullopt);
    // The stamps have to be read before takeLeading drops their column; stamps[row] then belongs
    // to the record at the same index of the returned values.
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        stamps[size_t(row)] = data::RecordStamp::read(rows(fields, row));
    return rows.takeLeading(fields);
}

}  // namespace

// Accessors

std::int32_t uKhE::ActiveRow() const
{
    return Sys::bRun ? mKhE->activeRow() : 0;
}

std::int32_t uKhE::ActiveCol() const
{
    return Sys::bRun ? mKhE->activeCol() : 0;
}

core::Variant uKhE::GetText(const core::Variant &vFd, std::int32_t nR)
{
    std::int32_t col = 0;
    helper().StFdCr(vFd, col);
    int c = col, r = nR;
    return helper().vGtTxt(c, r);
}

core::Variant uKhE::GetValue(const core::Variant &vFd, std::int32_t nR)
{
    std::int32_t col = 0;
    helper().StFdCr(vFd, col);
    return helper().vGtVal(col, nR);
}

QString uKhE::GetHeadTxt(std::int32_t nC)
{
    // The label is asked of zClt by the field's name, not read from the header cell that
    // SetHeadTxt writes.
    QString field = fieldOf(nC);
    if (field.isEmpty())
        return QString();
    QString label;
    zClt::instance().K_FdLFI(field, label);
    return label;
}

void uKhE::SetText(const core::Variant &vFd, std::int32_t &nR, const core::Variant &vCL)
{
    std::int32_t col = 0;
    helper().StFdCr(vFd, col);
    // Row 0 stands for the active row, and the caller gets the resolved number back through nR.
    if (nR == 0)
        nR = mKhE->activeRow();
    helper().vEntTxt(col, nR, vCL);
}

void uKhE::SetColID(QString &sFd, std::int32_t &nCL)
{
    helper().StCrID(sFd, nCL);
}

void uKhE::SetHeadTxt(const core::Variant &vFd, const core::Variant &vCL)
{
    std::int32_t col = 0;
    helper().StFdCr(vFd, col);
    if (col > 0)
        mKhE->setHeaderText(col, 0, core::CStr(vCL));
}

std::int32_t uKhE::MaxRows() const
{
    return Sys::bRun ? mKhE->maxRows() : 0;
}

std::int32_t uKhE::rowsHeld() const
{
    // A foot row counts as blank by its index and state alone. With six rows at edit level 2 and
    // both marks of row 6 empty the answer is 5; once row 6 is marked 追加 it is 6.
    const std::int32_t rows = MaxRows();
    // At edit level 2 the foot row stands blank for entry until something is typed into it.
    if (iMode == 2 && rows > 0 && cell(1, rows).isEmpty() && cell(2, rows).isEmpty())
        return rows - 1;
    return rows;
}

void uKhE::setMaxRows(std::int32_t nRw)
{
    mKhE->setMaxRows(nRw);
}

std::int32_t uKhE::MaxCols() const
{
    return Sys::bRun ? mKhE->maxCols() : 0;
}

void uKhE::ForeColor(std::int32_t nC, std::int32_t nC2, std::int32_t nR, std::int32_t nR2, Color nCr)
{
    if (Sys::bRun)
        helper().FrClr(nC, nC2, nR, nR2, nCr);
}

QString uKhE::CoLsWd() const
{
    return Sys::bRun && oSpr ? oSpr->GtClsWd(4) : QString();
}

void uKhE::setCoLsWd(const QString &sWd)
{
    helper().StClsWd(sWd, 4);
    m_fit.stop();
}

std::int32_t uKhE::ColsFrzn() const
{
    return mKhE->frozenCols();
}

void uKhE::setColsFrzn(std::int32_t nCL)
{
    mKhE->setFrozenCols(nCL);
    const int last = mKhE->maxRows();
    // nFrzCL becomes the first unlocked column to the right of the frozen ones, judged on the last
    // row. It stays one past the last column when all of them are locked.
    nFrzCL = mKhE->maxCols() + 1;
    for (int col = nCL + 1; col <= mKhE->maxCols(); ++col) {
        int c = col, r = last;
        if (!helper().bGtLck(c, r)) {
            nFrzCL = col;
            break;
        }
    }
}

void uKhE::HdClSpn(const QStringList &items)
{
    for (const QString &item : items)
        helper().HdClSpn(item);
}

void uKhE::spClLck(const QString &sFds, const QString &sCL)
{
    // sAtr holds one digit for each column from column 4 on. A table without attributes takes none
    // here.
    if (sAtr.isEmpty())
        return;
    static const std::map<QString, QString> digits{
        {QStringLiteral("必須"), QStringLiteral("1")}, {QStringLiteral("任意"), QStringLiteral("2")},
        {QStringLiteral("保護"), QStringLiteral("3")}};
    const auto digit = digits.find(sCL);
    // The three words become their digits; any other text goes on as it stands, and only its first
    // character enters sAtr.
    const QString code = digit == digits.end() ? sCL : digit->second;
    QString list = sFds;
    zClt::instance().T_DelRwd(list);
    for (QString field : list.split(u',')) {
        field = field.trimmed();
        std::int32_t col = 0;
        helper().StCrID(field, col);
        // Columns 1 to 3 carry the row's index, state and key, so they take no attribute; a field
        // that resolves to no column stops here too.
        if (col <= 3 || code.isEmpty())
            continue;
        // The position must exist before it is replaced. For column 8 and sAtr "11" the padding
        // gives "11222", and 保護 then makes it "11223".
        while (sAtr.size() < col - 3)
            sAtr += u'2';
        sAtr.replace(col - 4, 1, code.left(1));
        if (code.at(0).isDigit() && code.at(0) >= u'1' && code.at(0) <= u'3')
            mKhE->setBackColor(col, kAll, helper().nLokClr(std::int16_t(code.at(0).digitValue())));
        // The lock is written either way, so a column that was protected opens again when it gets
        // another code.
        mKhE->setLocked({col, kAll, col, kAll}, code == u"3");
    }
    // The entry column may have moved with the locks, and showRead puts the cursor on nEntCL. An
    // empty table is judged on row 1; when every column is locked the old value stays.
    for (int col = 4; col <= mKhE->maxCols(); ++col) {
        if (!mKhE->locked(col, std::max(1, mKhE->maxRows()))) {
            nEntCL = col;
            break;
        }
    }
}

void uKhE::spEntCng(std::int32_t nR)
{
    dtEdtFlg(true);
    EntCng(nR);
}

// Reads

void uKhE::dbRtSLC(const QString &sWhr, bool bRnt, bool bRdo, std::int16_t &iNxt)
{
    m_pageRead = core::ReportWatch();
    zClt &clt = zClt::instance();
    mKhE->setFocus();
    // A repeated read runs the statement kept in sCurSQL; before the first read there is none to
    // repeat.
    if (bRdo && sCurSQL.isEmpty()) {
        dtEdtFlg(false);
        return;
    }
    if (!bRdo) {
        sCurSQL = sSQL;
        if (bRnt) {
            clt.Q_CnvRcnt(sCurSQL);
            clt.Q_WhrOrd(sCurSQL, sWhr);
        } else {
            QString order;
            QString keys = sKyCls;
            // The order follows the key columns. The loop relies on TsLwd taking the leading
            // number off keys at each call. Numbers count from 1 while cCn counts from 0, and the
            // first character of its entry is dropped: "1,3" with sBn1 "T" and entries "xA", "xB",
            // "xC" gives "T.A,T.C,".
            for (QString number = clt.TsLwd(keys, QStringLiteral(",")); !number.isEmpty();
                 number = clt.TsLwd(keys, QStringLiteral(","))) {
                const int item = int(core::Val(number));
                if (item < 1 || item > fieldCount())
                    continue;
                // "*" marks a column written without a table qualifier.
                const bool qualified = !sBn1.isEmpty() && sBn1 != u"*";
                order += (qualified ? sBn1 + u'.' : QString()) + cCn.at(item - 1).mid(1) + u',';
            }
            clt.Q_WhrOrd(sCurSQL, sWhr, order);
        }
    }
    data::FieldRowArray rows;
    std::int32_t count = 0;
    if (bRnt) {
        // Recent rows come in a single read, so no further page is reported.
        iNxt = 0;
        // R_Ary works on a copy, so sCurSQL keeps its text for a repeated read.
        QString sql = sCurSQL;
        if (bLc)
            clt.R_Ary(sql, rows, count, false, false);
        else
            zSvr::instance().R_Ary(sql, rows, count, false, false);
    } else {
        // The cursor keeps the text as the service formats it: the later pages and the close
        // must name it so.
        m_firstPage.read(bLc, sCurSQL, rows, count, iNxt, mKhE->view().viewport());
    }
    showRead(std::move(rows), iNxt, bRnt, true);
    dtEdtFlg(false);
}

void uKhE::dbReSLC(bool bPrv, std::int16_t &iNxt)
{
    // Paging works on the statement dbRtSLC left in sCurSQL, so that text must not change in
    // between. The new page replaces the rows shown together with their edits and locks.
    m_pageRead = core::ReportWatch();
    data::FieldRowArray rows;
    std::int32_t count = 0;
    if (bLc)
        zClt::instance().B_GtRwsN(sCurSQL, rows, count, bPrv, iNxt);
    else
        zSvr::instance().B_GtRwsN(sCurSQL, rows, count, bPrv, iNxt);
    showRead(std::move(rows), iNxt, false, true);
    dtEdtFlg(false);
}

void uKhE::showRead(data::FieldRowArray rows, std::int16_t iNxt, bool recent, bool status)
{
    // The count is taken now because rows is moved into dtAryEnt further down.
    const qint64 count = rows.rowCount();
    if (status)
        sayListStatus(m_pageRead, extractedText(count, iNxt > 0), Sys::PanelInformation);
    // Nothing read still has to remove the earlier rows, their loaded values and their locks; sp消去
    // does this and sets up the blank entry rows of the edit level.
    if (count <= 0) {
        sp消去();
        return;
    }
    // Without this sp現在行 would find the same identity when the same record comes up again, and
    // would not announce the newly read values.
    sCurKy.clear();
    {
        RedrawOff redraw(*mKhE);
        dtAryEnt(std::move(rows), sKyCls, recent);
        // dtAryEnt turns recent rows round, so the first record read stands at the foot: of 50
        // recent rows row 50 becomes current, of an ordinary page row 1.
        const int row = recent ? int(count) : 1;
        helper().Actn(nEntCL, row, 0);
        // Making the entry cell current may have scrolled it to the left edge.
        mKhE->setLeftCol(2);
        sp現在行(row, 0);
    }
    sp現在列(0);
}

void uKhE::dbSLC_Ky(const QString &sDt)
{
    // The table is cleared before the read, so an empty key, a key that cannot be filled in or a
    // record not found leaves it cleared.
    sp消去();
    if (!sDt.isEmpty()) {
        // Kept for showStoredAgain, which must fill the same key into sSQL when it reads a single
        // row again.
        sKyVL = sDt;
        sCurSQL = sSQL;
        // The key becomes a literal: it never changes what the statement does.
        if (!fillKey(sCurSQL, sDt)) {
            ErrRpt(QStringLiteral("dbSLC_Ky"), QStringLiteral("a key is no number: ") + sDt);
            dtEdtFlg(false);
            return;
        }
        data::FieldRowArray rows;
        std::int32_t count = 0;
        QString sql = sCurSQL;
        if (bLc)
            zClt::instance().R_Ary(sql, rows, count, false, true);
        else
            zSvr::instance().R_Ary(sql, rows, count, true, true);
        if (rows.rowCount() > 0)
            showRead(std::move(rows), 0, false, false);
    }
    dtEdtFlg(false);
}

bool uKhE::showStoredAgain(int row, std::optional<std::int32_t> stamp)
{
    // Reads one row again when its record has changed since it was loaded. The new stamp and
    // values replace those in m_stamps and vOrg, and spRwCnl then shows them in the cells. True
    // means that the row was replaced and its edit dropped.
    const QString key = cell(3, row);
    data::RecordKey record = recordOf(key);
    record.stamp = stamp;
    const bool loaded = !cell(1, row).isEmpty();
    const int index = int(core::Val(cell(1, row)));
    // Column 1 is the index into both vOrg and m_stamps, so it is checked against both; a row
    // typed in here has none. When changedSinceRead gives no answer the row counts as unchanged.
    if (!loaded || index < 0 || index >= vOrg.count2() || size_t(index) >= m_stamps.size() ||
        !data::StoredRecords::instance().changedSinceRead(record).value_or(false))
        return false;
    // The row's own read: the table's query on the row's key, every value bound.
    QString sql = sSQL;
    if (!sKyVL.isEmpty() && !fillKey(sql, sKyVL))
        return false;
    const bool qualified = !sBn1.isEmpty() && sBn1 != u"*";
    // Key fields A and B with sBn1 "T" give "T.A=? And T.B=?"; a field that already has a
    // qualifier keeps it. The terms must stay in the order of record.values, which are bound by
    // position.
    QStringList terms;
    for (const QString &field : record.fields)
        terms << (qualified && !field.contains(u'.') ? sBn1 + u'.' : QString()) + field + QStringLiteral("=?");
    zClt::instance().Q_WhrOrd(sql, terms.join(QStringLiteral(" And ")));
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    const std::unique_ptr<data::Cursor> cursor = connection ? connection->open(sql, record.values) : nullptr;
    platform::db::ResultSet result;
    // Two rows are asked for so that a key matching more than one record shows itself; the count
    // check below accepts exactly one.
    if (!cursor || !cursor->fetch(result, 2)) {
        ErrRpt(QStringLiteral("showStoredAgain"), QStringLiteral("the row could not be read again: ") + key);
        return false;
    }
    if (result.rowCount() != 1)
        return false;
    data::FieldRowArray read(std::move(result));
    std::vector<std::optional<std::int32_t>> readStamps;
    data::Array2D values = takeStamps(read, readStamps);
    m_stamps[size_t(index)] = readStamps.front();
    // The smaller field count bounds the copy, so neither array is read or written outside its
    // size.
    for (int field = 0; field < std::min(vOrg.count1(), values.count1()); ++field)
        vOrg(field, index) = std::move(values(field, 0));
    // This must come after vOrg is replaced, because spRwCnl fills the cells from there. It also
    // clears the state and lets the lock go.
    spRwCnl(row);
    Sys::syPanelTx(data::StoredRecords::shownAgain(record.text()), Sys::PanelWarning);
    return true;
}

void uKhE::dtAryEnt(data::FieldRowArray source, const QString &keys, bool reversed)
{
    std::vector<int> keyFields;
    for (const QString &number : keys.split(u',', Qt::SkipEmptyParts)) {
        if (const int item = int(core::Val(number)); item >= 1)
            keyFields.push_back(item - 1);
    }
    // Key parts are joined in column order whatever order keys lists them in: "3,1" becomes fields
    // 0 and 2.
    std::sort(keyFields.begin(), keyFields.end());
    // The rows read replace every row, and the edits with them.
    letGoAll();
    // Filling the cells must not be taken for typing.
    zSpr::NoEvents quiet(helper());
    RedrawOff redraw(*mKhE);
    // The values read become vOrg as they are; the cells share their texts.
    vOrg = m_stamped ? takeStamps(source, m_stamps) : source.takeArray();
    // The stamps turn with the values, or m_stamps[i] would belong to another record than row i of
    // vOrg.
    if (reversed) {
        vOrg.reverseIndex2();
        if (m_stamped)
            std::reverse(m_stamps.begin(), m_stamps.end());
    }
    const int fields = vOrg.count1();
    const int rows = vOrg.count2();
    // Three columns are taken by the marks. With 10 columns and 9 fields 7 are shown, and the last
    // two stay in vOrg alone.
    const int shown = std::clamp(mKhE->maxCols() - 3, 0, fields);
    // Every row read has its marks and shown values written below.
    mKhE->resetRows(rows + (iMode == 2 ? 1 : 0), 1, Block{1, 1, 3 + shown, rows});
    // The texts must exist before the loop below takes one for each row.
    makeIndexTexts(rows);
    const core::Variant unchanged{QString()};
    core::SharedTexts keyTexts(rows);
    const auto keyPart = [&](size_t k, int row) {
        const int field = keyFields[k];
        // A key number beyond the fields read gives an empty part instead of a read outside vOrg.
        if (field >= fields)
            return QString();
        // A cell that keeps the value as text holds the key's text already.
        const core::Variant &cell = mKhE->model().value(field + 4, row);
        if (field < shown && cell.type() == core::Variant::Type::String)
            return cell.stringValue();
        return keyTexts.text(vOrg(field, row - 1));
    };
    for (int row = 1; row <= rows; ++row) {
        // The values go in before the key is built, because keyPart may take its text from the
        // cell just written.
        mKhE->setRowValues(4, row, std::span(&vOrg(0, row - 1), size_t(shown)));
        // One key field is the common case: its text is shared, not built.
        QString key;
        if (keyFields.size() == 1) {
            key = keyPart(0, row);
        } else {
            // Several parts are each passed through escapedKeyValue and joined by a bar, so 10 and
            // A give "10|A". A single key field above is used as it is.
            for (size_t k = 0; k < keyFields.size(); ++k)
                key += (k > 0 ? QStringLiteral("|") : QString()) + escapedKeyValue(keyPart(k, row));
        }
        // The index counts from 0, so row 1 carries "0". ChkEdt reads it back to find the loaded
        // values even after rows were inserted or removed above.
        const core::Variant system[] = {m_indexTexts[size_t(row - 1)], unchanged, std::move(key)};
        mKhE->setRowValues(1, row, system);
    }
    if (!reversed && mKhE->topRow() != 1)
        mKhE->setTopRow(1);
    helper().StCLClr(4, kAll, sAtr);
    if (iMode == 2)
        paintRow(mKhE->maxRows());
    helper().StEdtClr();
}

void uKhE::makeIndexTexts(int count)
{
    // Kept for later pages; the texts made now share one block.
    if (qsizetype(m_indexTexts.size()) >= count)
        return;
    // Entry i is the text of i, so only the missing tail is made: with 100 texts kept and 150
    // needed, "100" to "149" are added.
    core::SharedTexts indexTexts(count - qsizetype(m_indexTexts.size()));
    m_indexTexts.reserve(size_t(count));
    while (qsizetype(m_indexTexts.size()) < count)
        m_indexTexts.emplace_back(indexTexts.text(std::int32_t(m_indexTexts.size())));
}

void uKhE::dtEdtFlg(bool flag)
{
    // The signal goes out on a change only, and before bEdt takes the new value. It carries a
    // copy, so bEdt follows flag whatever a receiver does with the argument.
    if (flag != bEdt) {
        bool announced = flag;
        emit eEdtRw(announced);
    }
    bEdt = flag;
}

void uKhE::sp消去()
{
    letGoAll();
    vOrg = data::Array2D();
    m_stamps.clear();
    {
        zSpr::NoEvents quiet(helper());
        mKhE->setMaxRows(0);
    }
    sCurKy.clear();
    // Edit level 2 gets one blank row for entry and levels above 3 get a hundred; at the others
    // the table stays without rows.
    if (iMode == 2) {
        helper().setMxRws(1);
        sp新行();
    } else if (iMode > 3) {
        helper().setMxRws(100);
    }
    dtEdtFlg(false);
}

void uKhE::sp固定列()
{
    int visible = 4;
    while (visible <= mKhE->maxCols() && mKhE->colHidden(visible))
        ++visible;
    // The user's count starts at the first visible column from 4 on. With columns 4 and 5 hidden
    // and 7 frozen, visible is 6 and the dialog shows 2; the answer 3 then freezes 3 + 6 - 1 = 8
    // columns.
    const int shown = std::max(0, mKhE->frozenCols() - visible + 1);
    const QString current = QString::number(shown);
    std::optional<QString> answer;
    if (askText) {
        answer = askText(QStringLiteral("現在の固定列位置を確認します"), QStringLiteral("固定列の確認"), current);
    } else {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("固定列の確認"),
                                                   QStringLiteral("現在の固定列位置を確認します"), QLineEdit::Normal,
                                                   current, &ok);
        if (ok)
            answer = text;
    }
    // A cancelled dialog, an empty answer and an unchanged number all leave the columns as they
    // are.
    if (!answer || answer->isEmpty() || int(core::Val(*answer)) == shown)
        return;
    setColsFrzn(int(core::Val(*answer)) + visible - 1);
}

void uKhE::sp列表示(const QString &list)
{
    // The sign decides: "5,-6" shows column 5 and hides column 6. Zero or text without a number is
    // passed over.
    for (const QString &item : list.split(u',')) {
        const int k = int(core::Val(item));
        if (k > 0)
            mKhE->setColHidden(k, false);
        else if (k < 0)
            mKhE->setColHidden(-k, true);
    }
}

}  // namespace grids
