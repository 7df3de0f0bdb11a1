// The list table's pivot mode: the grid handed to the cross-table engine, the shown values
// given back as arrays, the keys of a cell and the cell of two keys, and formula columns.
#include "grids/uKoh.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Sys.h"

namespace grids {

using namespace platform::spread;

void uKoh::cOnPv(const QString &sSQ, const QString &sQY, const QString &sLbs, const QString &sClc,
                 const QString &sT_Y, const QString &sT_X, bool bMap)
{
    bPvt = true;
    m_fit.stop();
    helper().cOn(mKoh, bMap ? 50 : 15);
    m_pivot = makePivotEngine();
    if (!m_pivot) {
        ErrRpt(QStringLiteral("cOnPv"), QStringLiteral("no cross-table engine is installed"));
        return;
    }
    m_pivot->cOn(sSQ, sQY, sLbs, sClc, sT_Y, sT_X);
    m_pivot->cOnSpr(mKoh, bMap);
    if (bMap)
        mKoh->setLocked(Block(), true);
}

void uKoh::pvSLC(const QString &sWhr_, const QString &sYmn, const QString &sCfd)
{
    // The engine writes the grid: its notifications are the engine's own doing.
    zSpr::NoEvents quiet(helper());
    if (!m_pivot) {
        ErrRpt(QStringLiteral("pvSLC"), QStringLiteral("no cross table is defined"));
        return;
    }
    bool ok = false;
    QString valueField = sCfd;
    m_pivot->cDat(sWhr_, ok, sYmn, sCfd.isEmpty() ? nullptr : &valueField);
    if (ok)
        m_pivot->cSpr();
    else
        mKoh->setMaxRows(0);
}

void uKoh::SetDtG(const QString &sDt)
{
    nDtCl.clear();
    zClt &clt = zClt::instance();
    if (sDt.isEmpty()) {
        QString select = sSlcSQ, qualifiers;
        QStringList entries;
        clt.Q_Flds(select, qualifiers, entries);
        for (int k = 1; k <= entries.size(); ++k)
            nDtCl.push_back(k);
        return;
    }
    // "1:3,4" and "1,3,4" are the same list: the key column first.
    QString list = sDt;
    list.replace(u':', u',');
    clt.T_DelRwd(list);
    for (const QString &item : list.split(u','))
        nDtCl.push_back(core::CLng(item.trimmed()));
}

QString uKoh::ColsPv() const
{
    return Sys::bRun && m_pivot ? m_pivot->GetCols() : QString();
}

void uKoh::setColsPv(const QString &sWd)
{
    if (m_pivot)
        m_pivot->ColsPv(sWd);
}

void uKoh::pvGetDtg(data::Array2D &vDtG)
{
    if (m_pivot)
        m_pivot->GetDtG(vDtG);
}

void uKoh::pvGetDt1(QString &sLbs)
{
    QStringList captions;
    for (size_t k = 1; k < nDtCl.size(); ++k)
        captions << mKoh->headerText(nDtCl[k], 0);
    sLbs = captions.join(u',');
}

void uKoh::pvGetDt2(data::Array2D &vDt)
{
    const int rows = mKoh->maxRows();
    vDt = nDtCl.empty() ? data::Array2D() : data::Array2D(rows + 1, int(nDtCl.size()));
    for (int r = 1; r <= rows && !nDtCl.empty(); ++r) {
        for (size_t k = 0; k < nDtCl.size(); ++k)
            vDt(r, int(k)) = mKoh->cellValue(nDtCl[k], r);
    }
}

void uKoh::pvGetKeys(QString &sKyC, QString &sKyR_)
{
    const int r = mKoh->activeRow();
    int c = mKoh->activeCol();
    sKyR_ = mKoh->text(1, r);
    std::int16_t headerRows = 1, keyCols = 1, values = 1;
    if (m_pivot)
        m_pivot->GetHdCnt(headerRows, keyCols, values);
    if (headerRows == 1 && values == 1) {
        sKyC = mKoh->headerText(c, 0);
        return;
    }
    // With two values per key the column key stands over the first of each pair. A second
    // header row alone (the keys' names) leaves every column under its own key.
    if (values == 2 && (c - keyCols) % 2 == 0)
        --c;
    sKyC = mKoh->headerText(c, kHeader);
}

void uKoh::sjCellPos(const QString &keys)
{
    if (!bPvt || !m_pivot)
        return;
    const qsizetype colon = keys.indexOf(u':');
    QString columnKey = colon < 0 ? keys : keys.left(colon);
    QString rowKey = colon < 0 ? QString() : keys.mid(colon + 1);
    std::int32_t col = 0, row = 0;
    m_pivot->GetCellPos(columnKey, rowKey, col, row);
    if (col <= 0 || row <= 0)
        return;
    activate(col, row);
    core::Variant value = mKoh->cellValue(col, row);
    emit eCelSlct(columnKey, rowKey, value);
}

void uKoh::setColumnFormula(int col, const QString &formula)
{
    CellStyle look;
    look.formula = formula;
    mKoh->setStyle({col, kAll, col, kAll}, look);
}

void uKoh::RetFrmra(const QString &sFmr)
{
    {
        // The list says when to recalculate: "!" at once, and once at its end.
        const bool autoCalc = mKoh->autoCalc();
        mKoh->setAutoCalc(false);
        for (const QString &item : sFmr.split(u' ')) {
            if (item == u"!") {
                Calc();
                continue;
            }
            const qsizetype equals = item.indexOf(u'=');
            if (equals < 1)
                continue;
            const int col = item.at(0).unicode() - 64;
            if (col >= 1 && col <= mKoh->maxCols())
                setColumnFormula(col, item.mid(equals + 1));
        }
        mKoh->setAutoCalc(autoCalc);
    }
    Calc();
}

void uKoh::SetFrmra(std::int32_t nCL, const QString &sFrmL)
{
    if (nCL >= 1 && nCL <= mKoh->maxCols())
        setColumnFormula(nCL, sFrmL);
}

void uKoh::Calc()
{
    mKoh->recalc();
}

}  // namespace grids
