// zSvr: the result readers.
#include "data/zSvr.h"

#include "data/CommonServices.h"
#include "data/ResultShapes.h"

#include "core/Convert.h"

namespace {

// Main-database readers give long texts back with their line breaks and Null as the column's
// default, where the reader says so.
const data::ValueRules kSingleRowRules{true, true};

// The text is rewritten in place, so the readers that take sQ by non-const reference hand the
// formatted query back to their caller.
void formatSelect(QString &sql, bool top, bool day)
{
    data::commonServices().Q_SqFmt(sql, top, day, false);
}

}  // namespace

void zSvr::R_Clp(QString &sQ, platform::spread::GridAccess &vSpr, std::int32_t &nCL1, std::int32_t &nRw1,
                 std::int32_t &nCn, bool bTop, bool bDay, bool bUdt, QString *vFds, QString *sCp)
{
    // Zero stands for a position not given: column and row then start at 1, and the caller's
    // variables are changed to match.
    if (nCL1 == 0)
        nCL1 = 1;
    if (nRw1 == 0)
        nRw1 = 1;
    formatSelect(sQ, bTop, bDay);
    nCn = 0;
    data::GridFill fill;
    fill.firstCol = nCL1;
    fill.firstRow = nRw1;
    fill.keepLargerRowCount = bUdt;
    std::vector<platform::db::ResultColumn> columns;
    // Rows that overwrite nothing go straight into the grid; the clip text needs the whole result.
    if (!sCp && vSpr.maxRows() < nRw1) {
        // A grid with maxRows 5 and nRw1 6 takes this way; with nRw1 3, or when sCp is given, the
        // result is read completely first. Both ways fill nCn and columns for the field list
        // below.
        qint64 count = 0;
        if (!readWith(QStringLiteral("R_Clp"), sQ, false, [&](data::Connection &connection, QString &error) {
                return data::readIntoGrid(connection, sQ, vSpr, fill, count, columns, error);
            }))
            return;
        nCn = std::int32_t(count);
    } else {
        platform::db::ResultSet rows;
        if (!read(QStringLiteral("R_Clp"), sQ, -1, rows))
            return;
        columns = rows.columns();
        nCn = std::int32_t(rows.rowCount());
        // sCp is set only when there are rows; an empty result leaves the caller's text alone.
        if (sCp && nCn > 0)
            *sCp = data::resultText(rows, QStringLiteral("燬"), QStringLiteral("燧"));
        if (nCn > 0)
            data::fillGrid(vSpr, rows, fill);
    }
    // The names are appended to what vFds holds, whereas R_Ary replaces it.
    if (vFds && nCn > 0)
        *vFds += data::fieldList(columns);
}

void zSvr::R_ClpRev(QString &sQ, platform::spread::GridAccess &vSpr, std::int32_t &nRw)
{
    formatSelect(sQ, true, true);
    nRw = 0;
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_ClpRev"), sQ, -1, rows) || rows.isEmpty())
        return;
    nRw = std::int32_t(rows.rowCount());
    data::GridFill fill;
    // The result is shown upside down: rows A, B, C of the query appear as C, B, A.
    fill.lastRowFirst = true;
    data::fillGrid(vSpr, rows, fill);
}

void zSvr::R_Ary(QString &sQ, data::FieldRowArray &vAry, std::int32_t &nCn, bool bTop, bool bDay, QString *vFds)
{
    vAry.clear();
    formatSelect(sQ, bTop, bDay);
    nCn = 0;
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_Ary"), sQ, -1, rows) || rows.isEmpty())
        return;
    // Names and count are taken before the rows are moved into vAry, since rows cannot be relied
    // on after the move.
    if (vFds)
        *vFds = data::fieldList(rows.columns());
    nCn = std::int32_t(rows.rowCount());
    vAry = data::FieldRowArray(std::move(rows));
}

void zSvr::R_AryK(QString &sQ, data::FieldRowArray &vAry, bool &bOk, bool bTop, bool bDay)
{
    vAry.clear();
    if (bTop || bDay)
        formatSelect(sQ, bTop, bDay);
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_AryK"), sQ, 1, rows))
        return;
    // bOk is settled only after a successful read. A failed one leaves the caller's value in
    // place, with vAry already emptied.
    bOk = !rows.isEmpty();
    if (bOk)
        vAry = data::FieldRowArray(std::move(rows));
}

void zSvr::R_Rset(const QString &sQ, data::Recordset &xRs, bool &bOk, std::int16_t iTyp)
{
    bOk = false;
    QString error;
    // Types 1 and 2 open the recordset for changes; any other value gives a read-only one.
    const auto access = iTyp == 1 || iTyp == 2 ? data::Recordset::Access::Updatable : data::Recordset::Access::ReadOnly;
    if (!xRs.open(m_connection, sQ, access, error)) {
        report(QStringLiteral("R_Rset"), error, sQ);
        return;
    }
    bOk = true;
}

void zSvr::R_PAry(const QString &sQ, const std::vector<core::Variant *> &Ary)
{
    QString sql = sQ;
    // A leading question mark asks for a silent read and is cut off before the query runs:
    // "?Select noX From kaX" runs as "Select noX From kaX".
    const bool silent = sql.startsWith(u'?');
    if (silent)
        sql.remove(0, 1);
    if (sql.isEmpty())
        return;
    platform::db::ResultSet rows;
    if (read(QStringLiteral("R_PAry"), sql, 1, rows, silent))
        data::storeFirstRow(rows, Ary, kSingleRowRules);
}

void zSvr::R_GtVaL(const QString &sQ, core::Variant &vVL, const core::Variant &vDef, bool bNoMsg)
{
    // The default is set first and stays when the read fails, finds no row or finds Null in the
    // first column.
    vVL = vDef;
    platform::db::ResultSet rows;
    if (read(QStringLiteral("R_GtVaL"), sQ, 1, rows, bNoMsg) && !rows.isEmpty() && !rows.value(0, 0).isNull())
        vVL = rows.value(0, 0);
}

core::Variant zSvr::DvNz(core::Variant &vVL)
{
    // The argument itself is changed as well as returned, so the caller's variable holds 0
    // afterwards instead of Null.
    if (vVL.isNull())
        vVL = std::int32_t(0);
    return vVL;
}

void zSvr::R_PAry_OLE(const QString &sQ, bool &bOk, const std::vector<core::Variant *> &Ary)
{
    if (sQ.isEmpty())
        return;
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_PAry_OLE"), sQ, 1, rows))
        return;
    bOk = !rows.isEmpty();
    if (!bOk)
        return;
    const int count = qMin(rows.columnCount(), int(Ary.size()));
    for (int i = 0; i < count; ++i) {
        const core::Variant &value = rows.value(0, i);
        const QString &name = rows.columns()[size_t(i)].name;
        // A Null leaves the target untouched when the column's prefix starts with o; other columns
        // get the default that belongs to their name. Values that are not Null are stored just as
        // read, without kSingleRowRules.
        if (!value.isNull())
            *Ary[size_t(i)] = value;
        else if (!data::commonServices().ksPfx(name).startsWith(u'o'))
            *Ary[size_t(i)] = data::nullDefaultOf(name);
    }
}

void zSvr::R_Clctn(const QString &sQ, data::NamedValues &cCn, QString *vFds)
{
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_Clctn"), sQ, 1, rows))
        return;
    // After a successful read cCn is replaced even if no row came; a failed read leaves it as it
    // was. The field list is set only when there is a row.
    cCn = data::firstRowCollection(rows, kSingleRowRules);
    if (!rows.isEmpty() && vFds)
        *vFds = data::fieldList(rows.columns());
}

void zSvr::R_FdVL(const QString &sQ, data::Array2D &vAry, bool &bOk, const QString &sNoNeed)
{
    bOk = false;
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_FdVL"), sQ, 1, rows))
        return;
    vAry = data::namesAndValues(rows, kSingleRowRules, sNoNeed);
    // bOk tells that the read succeeded, not that a row was found, unlike in R_AryK and
    // R_PAry_OLE.
    bOk = true;
}

bool zSvr::RbSqClp(const QString &sQ, QString &sClp, std::int32_t &nRcn)
{
    // An empty query returns before the outputs are cleared, so sClp and nRcn keep their values;
    // in the other false cases they are empty and 0.
    if (sQ.isEmpty())
        return false;
    sClp.clear();
    nRcn = 0;
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("RbSqClp"), sQ, -1, rows) || rows.isEmpty())
        return false;
    sClp = data::resultText(rows, QStringLiteral("\t"), QStringLiteral("\r"));
    nRcn = std::int32_t(rows.rowCount());
    return true;
}

// The rows of the query are counted as the query returns them: a grouped query by its groups,
// a query with a row limit at most up to it.
std::int32_t zSvr::RnSqlRc(const QString &sSQ, const QString &sWh)
{
    QString sql = sSQ;
    const qsizetype select = sql.indexOf(QStringLiteral("Select"), 0, Qt::CaseInsensitive);
    const qsizetype from = sql.indexOf(QStringLiteral("From"), 0, Qt::CaseInsensitive);
    if (select < 0 || from < select)
        return 0;
    // The extra condition goes in before the ordering is cut off, while the query is still
    // complete.
    if (!sWh.isEmpty())
        data::commonServices().Q_WhrOrd(sql, sWh);
    // The ordering has no bearing on a plain count and is dropped with all that follows it:
    // "Select noX From kaX Order By noX" is counted as "Select Count(*) From (Select noX From kaX
    // ) As jet_count".
    const qsizetype order = sql.indexOf(QStringLiteral("Order By"), 0, Qt::CaseInsensitive);
    if (order >= 0)
        sql.truncate(order);
    const QString count = QStringLiteral("Select Count(*) From (") + sql + QStringLiteral(") As jet_count");
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("RnSqlRc"), count, 1, rows) || rows.isEmpty())
        return 0;
    return core::CLng(rows.value(0, 0));
}
