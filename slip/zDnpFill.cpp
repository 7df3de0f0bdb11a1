// Filling a slip from SQL: one row into current values, rows as stored rows, rows as new rows.
#include "slip/zDnp.h"

#include "slip/NoEvents.h"
#include "slip/StepRunner.h"

#include "data/FieldRowArray.h"
#include "data/NamedValues.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"

namespace slip {

using platform::slipgrid::SlipGrid;

namespace {

// Splitting an empty text would give a list holding one empty name, so that case is answered with
// an empty list. Otherwise the fills below would look for a cell without a name.
QStringList columnNames(const QString &names)
{
    return names.isEmpty() ? QStringList() : names.split(u',');
}

}  // namespace

// Reads one row as pairs of name and value and hands each pair to StVALTagRaw. The grid stays
// untouched when no column names come back, which also covers a read that failed.
void zDnp::StDnSql(QString &sSQ, std::int32_t *nRw)
{
    NoEvents quiet(bNEvn);
    StepRunner step(m_reporter, QStringLiteral("StDnSql"));
    data::NamedValues values;
    QString names;
    step([&] {
        // A statement starting with "CL:" is read through zClt, any other through zSvr. The prefix
        // is cut from the caller's own string, so the caller gets it back shortened.
        if (sSQ.startsWith(QStringLiteral("CL:"))) {
            sSQ.remove(0, 3);
            zClt::instance().R_Clctn(sSQ, values, &names);
        } else {
            zSvr::instance().R_Clctn(sSQ, values, &names);
        }
    });
    if (names.isEmpty())
        return;
    // Without nRw the values go to row 0. When m_kind is 0 they go there too, whatever the caller
    // passed, and the caller's row is set to 0 to match.
    std::int32_t row = nRw ? *nRw : 0;
    if (m_kind == 0) {
        row = 0;
        if (nRw)
            *nRw = 0;
    }
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    const QString remembered = grid->ActiveCell();
    // The cursor waits on the end cell while the values are written and then returns to the cell
    // it came from. Each value is a step of its own, so one that fails does not stop the rest.
    grid->setActiveCell(kEndCell);
    for (int i = 0; i < values.count(); ++i)
        step([&] { StVALTagRaw(values.key(i), row, values.at(i), 1); });
    grid->setActiveCell(remembered);
}

// Rebuilds the grid from a query so that every row counts as unchanged: current and stored values
// are set alike, and ChkEdtRw later compares the two. nCn returns the number of rows read.
void zDnp::StDnSqlR(QString sSQ, const QString &sPky, std::int32_t &nCn, std::int32_t nMx,
                    const std::function<void(data::FieldRowArray &)> &fetched)
{
    NoEvents quiet(bNEvn);
    StepRunner step(m_reporter, QStringLiteral("StDnSqlR"));
    data::FieldRowArray rows;
    QString names;
    nCn = 0;
    step([&] { zSvr::instance().R_Ary(sSQ, rows, nCn, false, false, &names); });
    // Runs before the grid is looked at, so the caller gets the rows even when there is no grid.
    // The rows are passed by reference, and the filling below uses them as the callback leaves
    // them.
    if (fetched && nCn > 0)
        step([&] { fetched(rows); });
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    const bool wasDrawing = grid->Redraw();
    grid->setRedraw(false);
    grid->ClearRows();
    // The cleared grid gets its first row here, and the loop adds one after each row but the last.
    // Three rows read thus give three grid rows, and none read leaves one blank row.
    grid->AddRow(-1, true);
    // RdmMemRow takes the highest row index, so nCn = 3 makes four memory rows, the last one for a
    // blank row at the end.
    RdmMemRow(nCn, true);

    // Where each column goes, worked out once for all rows.
    struct Column {
        QString name;
        Place place;
        int cell = -1;
        bool longText = false;
        bool numeric = false;
        bool key = false;
    };
    zClt &clt = zClt::instance();
    std::vector<Column> columns;
    const int keyCell = m_kind != 0 ? grid->Cells().indexOf(kKeyCell) : -1;
    const int endCell = grid->Cells().indexOf(kEndCell);
    for (const QString &name : columnNames(names)) {
        Column column{name, nMemCL(name)};
        if (column.place.slot == Slot::Ordinary) {
            column.cell = grid->Cells().indexOf(name);
            // A missing cell is reported once, here, and not again for each row. The column still
            // joins the list with cell -1, because its position must go on matching the column
            // index used in rows(c, i).
            if (column.cell < 0)
                step([&] { throw StepFailure(QStringLiteral("no cell ") + name); });
        }
        column.longText = clt.ksPfx(name) == u"st";
        column.numeric = clt.KbFdNum(name);
        column.key = m_kind != 0 && name == sPky;
        columns.push_back(std::move(column));
    }

    for (std::int32_t i = 0; i < nCn; ++i) {
        for (int c = 0; c < int(columns.size()); ++c) {
            const Column &column = columns[std::size_t(c)];
            core::Variant value = rows(c, i);
            // A null is skipped: the cell keeps what AddRow gave it, and the memory slot stays
            // empty from RdmMemRow.
            if (value.isNull())
                continue;
            if (column.longText)
                value = core::CStr(value).replace(QStringLiteral("∥"), QStringLiteral("\r\n"));
            else if (column.numeric)
                // A number read is its own text's value; only a text needs reading.
                value = value.isNumber() ? core::CDbl(value) : core::Val(core::CStr(value));
            // The key cell shows the row's state as its current value and holds the record's key
            // as its stored value. The empty state with a filled stored key is what tells an
            // unchanged stored row from a new one.
            if (column.key && keyCell >= 0) {
                grid->setCellValue(keyCell, i, QString());
                grid->setCellStoredValue(keyCell, i, value);
            }
            // The value's last use takes it: a text is shared once less.
            switch (column.place.slot) {
            case Slot::Ordinary:
                if (column.cell >= 0)
                    grid->setCellValueAndStored(column.cell, i, std::move(value));
                break;
            case Slot::Memory:
                memorySlot(false, column.place.column, i) = value;
                memorySlot(true, column.place.column, i) = std::move(value);
                break;
            case Slot::SortOrder:
                // The sort order has no cell of its own; it is kept as a number in the stored
                // value of the end cell.
                if (endCell >= 0)
                    grid->setCellStoredValue(endCell, i, core::Val(core::CStr(value)));
                break;
            }
        }
        if (i < nCn - 1)
            grid->AddRow(i, true);
    }
    // Adds a blank row for input if the limit leaves room, where nMx = 0 means no limit. Five rows
    // with nMx = 5 get none, with nMx = 6 they get one.
    if (nCn > 0 && (nMx == 0 || nCn < nMx) && grid->BlankRowAtEnd())
        grid->AddRow(nCn - 1, true);
    grid->setRedraw(wasDrawing);
}

// Lays the rows out as additions: each row's state becomes "追加", and no key is put into the key
// cell's stored value here.
void zDnp::StDnSqlB(QString sSQ, bool bNwRw)
{
    NoEvents quiet(bNEvn);
    StepRunner step(m_reporter, QStringLiteral("StDnSqlB"));
    data::FieldRowArray rows;
    QString names;
    std::int32_t count = 0;
    step([&] { zSvr::instance().R_Ary(sSQ, rows, count, false, false, &names); });
    RdmMemRow(count, true);
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    grid->ClearRows();
    grid->AddRow(-1, true);
    const QStringList columns = columnNames(names);
    for (std::int32_t r = 0; r < count; ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const core::Variant &value = rows(c, r);
            if (!value.isNull())
                step([&] { StVALTagRaw(columns[c], r, value, 1); });
        }
        step([&] { grid->setCellValue(requireCellIndex(kKeyCell), r, QStringLiteral("追加")); });
        // Three rows read end as three grid rows, or as four with a blank one at the end when
        // bNwRw is set. The count + 1 memory rows made above cover both cases.
        if (bNwRw || r < count - 1)
            grid->AddRow(r, true);
    }
}

}  // namespace slip
