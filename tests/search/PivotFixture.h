// The cross-table tests' ground: a started program whose main database holds a small sales table
// (keys with ties, Null and "", keys that differ only in case, fractional values, months), an
// engine bound to a grid, and oracles that run hand-written SQL directly on SQLite.
#pragma once

#include "search/zPvt.h"

#include "tests/services/QueryTestSupport.h"
#include "tests/support/FakeUiHost.h"

#include "platform/spread/SpreadGrid.h"

#include <QString>

#include <memory>
#include <vector>

namespace pivot_test {

class PivotTest : public query_test::QueryTest {
protected:
    void SetUp() override;
    // A new engine with the definition, bound to the grid.
    search::zPvt &define(const QString &sql, const QString &axisY, const QString &axisX,
                         const QString &calc = QString(), const QString &labels = QString(),
                         const QString &nameQuery = QString());
    // Hand-written SQL run directly on SQLite (with the program's text collation): each row.
    std::vector<std::vector<core::Variant>> oracle(const QString &sql);
    // The array row of a row key and the array column of a column key (-1 when absent).
    int rowOf(const QString &key) const;
    int colOf(const QString &key) const;
    // The numeric value of a result cell, 0 when empty.
    double cell(int row, int col) const;
    bool empty(int row, int col) const;

    testing_support::FakeUiHost ui;
    std::unique_ptr<platform::spread::SpreadGrid> grid;
    std::unique_ptr<search::zPvt> pvt;
};

}  // namespace pivot_test
