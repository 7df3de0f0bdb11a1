// The shapes the readers of both data services give a result: the first row into the caller's
// variables, a keyed collection, a name and value table, texts, and a grid filled cell by cell.
// The main-database readers and their local twins differ only in the rules they pass.
#pragma once

#include "data/Array2D.h"
#include "data/ColumnValues.h"
#include "data/Connection.h"
#include "data/NamedValues.h"

#include "platform/db/ResultSet.h"
#include "platform/spread/GridAccess.h"

#include <QString>

#include <vector>

namespace data {

// Reads up to maxRows rows (all when negative) of a query, values bound to its "?" parameters;
// false with error on failure.
bool readRows(Connection &connection, const QString &sql, qint64 maxRows, platform::db::ResultSet &rows,
              QString &error, bool *cut = nullptr, const std::vector<core::Variant> &values = {});

// The first row into the variables, as far as both reach; with no row, each gets its field's
// Null default. Variables past the last field keep their values.
void storeFirstRow(const platform::db::ResultSet &rows, const std::vector<core::Variant *> &variables,
                   const ValueRules &rules);

NamedValues firstRowCollection(const platform::db::ResultSet &rows, const ValueRules &rules);

// Two rows by the kept fields: (0, k) the name, (1, k) the value of the first row, or its Null
// default when there is no row. A field is left out when its whole name is one of the comma list
// leaveOut.
Array2D namesAndValues(const platform::db::ResultSet &rows, const ValueRules &rules,
                       const QString &leaveOut = QString());

// The field names joined by ",".
QString fieldList(const std::vector<platform::db::ResultColumn> &columns);

// The whole result as text (Null as ""): fieldSeparator between (or, with separatorAfterEach, after) the
// fields of a row, rowEnd after every row.
QString resultText(const platform::db::ResultSet &rows, const QString &fieldSeparator, const QString &rowEnd,
                   bool separatorAfterEach = false);

struct GridFill {
    int firstCol = 1;
    int firstRow = 1;
    bool keepLargerRowCount = false;  // bUdt: the grid never shrinks
    bool trimmed = false;              // blanks around each text removed
    bool lastRowFirst = false;         // the last record in the first row
};

// Sets the grid's row count (to firstRow + rows - 1) and every cell, with redraw off.
void fillGrid(platform::spread::GridAccess &grid, const platform::db::ResultSet &rows, const GridFill &fill);

// Reads a query's rows straight into a grid that has no row at fill.firstRow or below yet, a
// batch at a time, as fillGrid would fill them (not lastRowFirst): a large result is never held
// whole beside the grid. rowsRead tells how many rows it took and columns what they were. On
// failure the grid is given back its row count and false returned with error.
bool readIntoGrid(Connection &connection, const QString &sql, platform::spread::GridAccess &grid,
                  const GridFill &fill, qint64 &rowsRead, std::vector<platform::db::ResultColumn> &columns,
                  QString &error);

}  // namespace data
