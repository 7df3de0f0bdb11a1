// The card's one record: read by key into column 2, checked for required values and written
// back as an INSERT or an UPDATE of the changed rows. The statement and its change-log row are
// written in one transaction, so a change is never stored without its log row or the reverse.
#include "grids/uKoh.h"
#include "grids/uSho.h"
#include "grids/WriteTransactions.h"

#include "data/SysData.h"
#include "data/tSQL.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"

namespace grids {

using namespace platform::spread;

namespace {

// A value against the one read: a Null read counts as empty; numbers and dates compare as
// values, so that a cell holding what was read is not written again.
bool sameValue(const core::Variant &now, const core::Variant &read)
{
    const QString nowText = core::CStr(now);
    const QString readText = read.isNull() ? QString() : core::CStr(read);
    if (nowText == readText)
        return true;
    if (nowText.isEmpty() || readText.isEmpty())
        return false;
    if (core::IsNumeric(now) && core::IsNumeric(read))
        return core::toDouble(now) == core::toDouble(read);
    if (core::IsDate(now) && core::IsDate(read))
        return core::toDate(now) == core::toDate(read);
    return false;
}

}  // namespace

void uSho::dbSLC(const QString &sNo, const QString &sEdt)
{
    const bool local = sSQL.startsWith(QStringLiteral("CL:"));
    QString sql = local ? sSQL.mid(3) : sSQL;
    // The key becomes a literal: it never changes what the statement does.
    if (!fillKey(sql, sNo)) {
        ErrRpt(QStringLiteral("dbSLC"), QStringLiteral("a key is no number: ") + sNo);
        return;
    }
    data::FieldRowArray record;
    if (local) {
        std::int32_t count = 0;
        zClt::instance().R_Ary(sql, record, count, false, true);
    } else {
        bool found = false;
        zSvr::instance().R_AryK(sql, record, found, false, true);
    }
    if (record.rowCount() < 1)
        return;
    vOrg = record;
    zSpr::NoEvents quiet(helper());
    emptyValues();
    if (sEdt == u"修正")
        mSho->setValue(2, 1, sNo);
    const int last = mSho->maxRows();
    for (int row = 2; row <= last && row - 1 < vOrg.fieldCount(); ++row)
        mSho->setValue(2, row, vOrg(row - 1, 0));
}

void uSho::NllChkRw(bool &bEr)
{
    const Color required = helper().nSprClr(QStringLiteral("Nep"));
    const Color error = helper().nSprClr(QStringLiteral("Err"));
    for (int row = 1; row <= mSho->maxRows() && size_t(row) < m_required.size(); ++row) {
        if (!m_required[size_t(row)] || mSho->cellType(2, row) > int(CellType::Time))
            continue;
        const bool empty = mSho->cellValue(2, row).isNull() || mSho->text(2, row).trimmed().isEmpty();
        const Color wanted = empty ? error : required;
        if (mSho->backColor(2, row) != wanted)
            mSho->setBackColor(2, row, wanted);
        if (empty)
            bEr = true;
    }
}

void uSho::spUpdate(const QString &sEdt, bool *bEr_, core::Variant *vKy_)
{
    bool ownFlag = false;
    core::Variant ownKey;
    bool &bEr = bEr_ ? *bEr_ : ownFlag;
    core::Variant &vKy = vKy_ ? *vKy_ : ownKey;
    const bool adding = sEdt == u"追加";
    if (adding && iNoKy == 1) {
        // The number is drawn before the required check: a failed check keeps it in row 1.
        std::int32_t number = 0;
        if (!Sys::syDnNo(sTb, 1, number)) {
            ErrRpt(QStringLiteral("spUpdate"), QStringLiteral("no record number for ") + sTb);
            bEr = true;
            return;
        }
        helper().vStTxt(2, 1, number);
    }
    NllChkRw(bEr);
    if (bEr)
        return;

    tSQL &statement = tSQL::instance();
    const int last = mSho->maxRows();
    bool master = false;
    if (adding) {
        statement.INS(sTb);
        for (int row = 1; row <= last; ++row) {
            const QChar marker = markerOf(row);
            if (marker != u'-' && marker != u'/')
                statement.VLU(fieldOf(row), mSho->cellValue(2, row));
        }
        vKy = mSho->cellValue(2, 1);
        master = true;
    } else if (sEdt == u"修正") {
        statement.UDT(sTb);
        vKy = mSho->cellValue(2, 1);
        statement.WHR(fieldOf(1), vKy);
        for (int row = 2; row <= last; ++row) {
            const QChar marker = markerOf(row);
            if (marker == u'-' || marker == u'/')
                continue;
            const core::Variant read =
                vOrg.rowCount() > 0 && row - 1 < vOrg.fieldCount() ? vOrg(row - 1, 0) : core::Variant();
            const core::Variant now = mSho->cellValue(2, row);
            if (sameValue(now, read))
                continue;
            statement.VLU(fieldOf(row), now);
            if (!sLcKyFd.isEmpty() && zClt::instance().TbExWd(sLcKyFd, fieldOf(row)))
                master = true;
        }
    } else {
        return;
    }

    const WriteTransactions transactions = writeTransactionsOf(false);
    if (!transactions || !transactions.begin()) {
        ErrRpt(QStringLiteral("spUpdate"), QStringLiteral("the card could not begin a transaction"));
        bEr = true;
        return;
    }
    bool failed = false;
    statement.Execute(failed);
    if (!failed && !sLcKyFd.isEmpty() && master) {
        QString logged = sEdt;
        failed = !zSvr::instance().D_MsUdt(sTb, logged, core::CStr(vKy));
    }
    if (failed || !transactions.commit()) {
        transactions.rollback();
        bEr = true;
    }
}

}  // namespace grids
