/*
 * Query results are turned here into the forms callers work with: variables, a keyed collection, a
 * name and value table, joined text and grid cells. readRows and readIntoGrid run the query
 * themselves and drain the cursor that Connection::open gives them; the other functions shape a
 * ResultSet already read. readIntoGrid passes its batches through fillGrid, so both ways into a
 * grid give the same cells. Nothing is kept between calls. A failed open takes its error text from
 * the connection, a failed fetch from the cursor.
 */
#include "data/ResultShapes.h"

#include "core/Convert.h"

namespace data {

namespace {

// A value as a cell or a text dump shows it: Null as "".
QString cellText(const core::Variant &value)
{
    return core::CStr(value);
}

}  // namespace

bool readRows(Connection &connection, const QString &sql, qint64 maxRows, platform::db::ResultSet &rows,
              QString &error, bool *cut, const std::vector<core::Variant> &values)
{
    // Emptied before the query runs, so that a refused statement does not leave the caller with
    // the rows of an earlier one.
    rows = platform::db::ResultSet();
    std::unique_ptr<Cursor> cursor = connection.open(sql, values);
    if (!cursor) {
        error = connection.lastError();
        return false;
    }
    // The columns are set before the fetch, so a query without rows still tells its field names.
    rows = platform::db::ResultSet(cursor->columns());
    if (!cursor->fetch(rows, maxRows)) {
        error = cursor->error();
        return false;
    }
    // Only a result that filled the limit can have been cut: with maxRows 100 and 100 rows read,
    // atEnd() looks for a 101st. With 99 rows, or no limit, it is not asked.
    if (cut)
        *cut = maxRows >= 0 && rows.rowCount() == maxRows && !cursor->atEnd();
    return true;
}

void storeFirstRow(const platform::db::ResultSet &rows, const std::vector<core::Variant *> &variables,
                   const ValueRules &rules)
{
    // The shorter side decides: 3 fields and 5 variables set the first 3. The pointers up to that
    // count must not be null.
    const int count = qMin(rows.columnCount(), int(variables.size()));
    for (int i = 0; i < count; ++i) {
        const QString &name = rows.columns()[size_t(i)].name;
        *variables[size_t(i)] = rows.isEmpty() ? nullDefaultOf(name) : readerValue(rows.value(0, i), name, rules);
    }
}

NamedValues firstRowCollection(const platform::db::ResultSet &rows, const ValueRules &rules)
{
    NamedValues values;
    // No row gives an empty collection here, not the Null defaults that storeFirstRow and
    // namesAndValues put in.
    if (rows.isEmpty())
        return values;
    for (int i = 0; i < rows.columnCount(); ++i) {
        const QString &name = rows.columns()[size_t(i)].name;
        values.add(name, readerValue(rows.value(0, i), name, rules));
    }
    return values;
}

Array2D namesAndValues(const platform::db::ResultSet &rows, const ValueRules &rules, const QString &leaveOut)
{
    // Commas on both sides make the search match whole names only: in ",no1,memo," the name "no1"
    // is found as ",no1,", but "no" is not. Case counts, and the list must have no blanks around
    // its commas.
    const QString unwanted = u',' + leaveOut + u',';
    std::vector<int> kept;
    for (int i = 0; i < rows.columnCount(); ++i) {
        if (!unwanted.contains(u',' + rows.columns()[size_t(i)].name + u','))
            kept.push_back(i);
    }
    // kept maps a table column to its result column: leaving out the middle one of 3 fields gives
    // {0, 2}, so k = 1 reads field 2.
    Array2D table(2, int(kept.size()));
    for (int k = 0; k < int(kept.size()); ++k) {
        const QString &name = rows.columns()[size_t(kept[size_t(k)])].name;
        table(0, k) = name;
        table(1, k) = rows.isEmpty() ? nullDefaultOf(name) : readerValue(rows.value(0, kept[size_t(k)]), name, rules);
    }
    return table;
}

QString fieldList(const std::vector<platform::db::ResultColumn> &columns)
{
    QStringList names;
    for (const platform::db::ResultColumn &column : columns)
        names << column.name;
    return names.join(u',');
}

QString resultText(const platform::db::ResultSet &rows, const QString &fieldSeparator, const QString &rowEnd,
                   bool separatorAfterEach)
{
    QString text;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < rows.columnCount(); ++c) {
            if (c > 0 && !separatorAfterEach)
                text += fieldSeparator;
            text += cellText(rows.value(r, c));
            if (separatorAfterEach)
                text += fieldSeparator;
        }
        text += rowEnd;
    }
    return text;
}

void fillGrid(platform::spread::GridAccess &grid, const platform::db::ResultSet &rows, const GridFill &fill)
{
    using platform::spread::Cell;
    const int count = int(rows.rowCount());
    const int cols = rows.columnCount();
    // 5 rows from row 3 end at row 7; an empty result gives firstRow - 1, which keeps just the
    // rows above the fill.
    const int lastRow = fill.firstRow + count - 1;
    platform::spread::RedrawOff redrawOff(grid);
    if (!fill.keepLargerRowCount || grid.maxRows() < lastRow)
        grid.setMaxRows(lastRow);
    // The grid takes each value straight from the result, working out what its columns take once.
    if (!fill.trimmed && !fill.lastRowFirst) {
        grid.setRowsAsText(fill.firstCol, fill.firstRow, cols, count, [&rows](int r, std::span<Cell> cells) {
            for (int c = 0; c < int(cells.size()); ++c)
                rows.valueInto(r, c, cells[size_t(c)].value);
        });
        return;
    }
    grid.setRowsAsText(fill.firstCol, fill.firstRow, cols, count, [&rows, &fill, count](int r, std::span<Cell> cells) {
        for (int c = 0; c < int(cells.size()); ++c) {
            core::Variant &value = cells[size_t(c)].value;
            // Turned round, the last record comes first: of 5 rows, r = 0 reads row 4 and r = 4
            // reads row 0.
            rows.valueInto(fill.lastRowFirst ? count - 1 - r : r, c, value);
            // Only texts can carry blanks to trim; every other value goes as the text it shows.
            const bool text = value.type() == core::Variant::Type::String || value.type() == core::Variant::Type::Bytes;
            if (fill.trimmed && text)
                value = core::Variant(trimBlanks(cellText(value)));
        }
    });
}

bool readIntoGrid(Connection &connection, const QString &sql, platform::spread::GridAccess &grid,
                  const GridFill &fill, qint64 &rowsRead, std::vector<platform::db::ResultColumn> &columns,
                  QString &error)
{
    rowsRead = 0;
    std::unique_ptr<Cursor> cursor = connection.open(sql, {});
    if (!cursor) {
        error = connection.lastError();
        return false;
    }
    columns = cursor->columns();
    const int rowsBefore = grid.maxRows();
    platform::spread::RedrawOff redrawOff(grid);
    // A batch's cells and the free end of its last text block are used again by the next; the
    // texts stay in the blocks the grid's cells share.
    constexpr qint64 kBatchRows = 4096;
    platform::db::ResultSet batch(columns);
    GridFill part = fill;
    for (;;) {
        // fetch appends, so the rows of the batch before must go first.
        batch.clearRows();
        if (!cursor->fetch(batch, kBatchRows)) {
            error = cursor->error();
            // Earlier batches may already have made the grid longer; the old row count drops their
            // rows again.
            grid.setMaxRows(rowsBefore);
            rowsRead = 0;
            return false;
        }
        if (batch.isEmpty())
            return true;
        // From first row 1 the batches start at rows 1, 4097 and 8193.
        part.firstRow = fill.firstRow + int(rowsRead);
        fillGrid(grid, batch, part);
        rowsRead += batch.rowCount();
        // A short batch is the last one. A result of exactly 8192 rows needs a third fetch, which
        // comes back empty and ends the loop above.
        if (batch.rowCount() < kBatchRows)
            return true;
    }
}

}  // namespace data
