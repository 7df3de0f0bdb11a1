// Where the grid keeps a look: a cell's own, its row's and its column's, each staying with its
// cell, row or column through every change of the grid's shape, and gone when cleared.
#include "platform/spread/SpreadModel.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

using namespace platform::spread;
using core::Variant;

namespace {

constexpr Color kRed = 0x0000FF;

// Three columns by four rows, each cell holding its row and column ("21" is row 2, column 1):
// cell (2,2) red of its own, row 3 bold, column 1 right-aligned.
void dress(SpreadModel &model)
{
    model.setMaxCols(3);
    model.setMaxRows(4);
    for (int row = 1; row <= 4; ++row) {
        for (int col = 1; col <= 3; ++col)
            model.storeValue(col, row, Variant(QString::number(row * 10 + col)));
    }
    CellStyle red, bold, right;
    red.back = kRed;
    bold.bold = true;
    right.hAlign = HAlign::Right;
    model.setStyle({2, 2, 2, 2}, red);
    model.setStyle({kAll, 3, kAll, 3}, bold);
    model.setStyle({1, kAll, 1, kAll}, right);
}

// Each cell as its value and its look's marks (R red, B bold, > right-aligned); cells of a row
// apart by commas, rows by blanks.
QString looks(const SpreadModel &model)
{
    QStringList rows;
    for (int row = 1; row <= model.maxRows(); ++row) {
        QStringList cells;
        for (int col = 1; col <= model.maxCols(); ++col) {
            const CellStyle look = model.style(col, row);
            const Variant &value = model.value(col, row);
            QString cell = value.type() == Variant::Type::String ? value.stringValue() : QString();
            if (look.back == kRed)
                cell += u'R';
            if (*look.bold)
                cell += u'B';
            if (look.hAlign == HAlign::Right)
                cell += u'>';
            cells << cell;
        }
        rows << cells.join(u',');
    }
    return rows.join(u' ');
}

}  // namespace

TEST(SpreadLooks, eachLookStaysWithItsCellRowOrColumnAndGoesWhenCleared)
{
    struct Case {
        const char *name;
        std::function<void(SpreadModel &)> change;
        const char *expected;
    };
    const Case cases[] = {
        {"as set", [](SpreadModel &) {}, "11>,12,13 21>,22R,23 31B>,32B,33B 41>,42,43"},
        {"sorted", [](SpreadModel &m) { m.sortRows(1, 4, {{1, false}}); },
         "41>,42,43 31B>,32B,33B 21>,22R,23 11>,12,13"},
        {"row inserted above", [](SpreadModel &m) { m.insertRows(1, 1); },
         ">,, 11>,12,13 21>,22R,23 31B>,32B,33B 41>,42,43"},
        {"row deleted above", [](SpreadModel &m) { m.deleteRows(1, 1); }, "21>,22R,23 31B>,32B,33B 41>,42,43"},
        {"column inserted before", [](SpreadModel &m) { m.insertCols(1, 1); },
         ",11>,12,13 ,21>,22R,23 B,31B>,32B,33B ,41>,42,43"},
        {"column deleted before", [](SpreadModel &m) { m.deleteCols(1, 1); }, "12,13 22R,23 32B,33B 42,43"},
        {"the cell's column deleted", [](SpreadModel &m) { m.deleteCols(2, 1); },
         "11>,13 21>,23 31B>,33B 41>,43"},
        // A row taking the place of a deleted one has no look of the old row's cells.
        {"row with a look deleted, one added, a cell of it given a look",
         [](SpreadModel &m) {
             m.deleteRows(2, 1);
             m.insertRows(4, 1);
             CellStyle bold;
             bold.bold = true;
             m.setStyle({3, 4, 3, 4}, bold);
         },
         "11>,12,13 31B>,32B,33B 41>,42,43 >,,B"},
        {"every row deleted and rows added", [](SpreadModel &m) {
             m.setMaxRows(0);
             m.setMaxRows(2);
         }, ">,, >,,"},
        {"rows reset", [](SpreadModel &m) { m.resetRows(4); }, ">,, >,, >,, >,,"},
        {"rows reset from the third", [](SpreadModel &m) { m.resetRows(4, 3); }, "11>,12,13 21>,22R,23 >,, >,,"},
        {"the cell's column given a colour", [](SpreadModel &m) {
             CellStyle white;
             white.back = 0xFFFFFF;
             m.setStyle({2, kAll, 2, kAll}, white);
         },
         "11>,12,13 21>,22,23 31B>,32B,33B 41>,42,43"},
        {"the cell's row given a colour", [](SpreadModel &m) {
             CellStyle white;
             white.back = 0xFFFFFF;
             m.setStyle({kAll, 2, kAll, 2}, white);
         },
         "11>,12,13 21>,22,23 31B>,32B,33B 41>,42,43"},
        {"the whole grid's alignment and weight set", [](SpreadModel &m) {
             CellStyle plain;
             plain.bold = false;
             plain.hAlign = HAlign::Left;
             m.setStyle({kAll, kAll, kAll, kAll}, plain);
         },
         "11,12,13 21,22R,23 31,32,33 41,42,43"},
        {"the cell's design copied", [](SpreadModel &m) { m.copyDesign({2, 2, 2, 2}, 3, 4); },
         "11>,12,13 21>,22R,23 31B>,32B,33B 41>,42,22R"},
        // A design copy gives the target its source's whole look, over the row's bold.
        {"the cell's row copied over a bold row", [](SpreadModel &m) { m.copyDesign({1, 2, 3, 2}, 1, 3); },
         "11>,12,13 21>,22R,23 21>,22R,23 41>,42,43"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SpreadModel model;
        dress(model);
        c.change(model);
        EXPECT_EQ(looks(model), QString::fromUtf8(c.expected));
    }
}

// A copy keeps every look and goes its own way: a look set on either afterwards stays there.
TEST(SpreadLooks, aCopyKeepsTheLooksApartFromItsSource)
{
    SpreadModel source, copy;
    dress(source);
    copy.copyFrom(source);
    CellStyle red;
    red.back = kRed;
    source.setStyle({1, 1, 1, 1}, red);
    copy.setStyle({3, 4, 3, 4}, red);
    EXPECT_EQ(looks(source), QStringLiteral("11R>,12,13 21>,22R,23 31B>,32B,33B 41>,42,43"));
    EXPECT_EQ(looks(copy), QStringLiteral("11>,12,13 21>,22R,23 31B>,32B,33B 41>,42,43R"));
}

// Many rows, a few with cells of a look of their own, through deletes and inserts in the middle
// and a column inserted: each look stays with its row, and no new row shows an old one's.
TEST(SpreadLooks, manyRowsKeepTheirCellsOwnLooksThroughDeletesInsertsAndColumns)
{
    SpreadModel model;
    model.setMaxCols(2);
    model.setMaxRows(300);
    CellStyle red;
    red.back = kRed;
    for (int row = 1; row <= 300; ++row) {
        model.storeValue(1, row, Variant(row));
        if (row % 7 == 0)
            model.setStyle({2, row, 2, row}, red);
    }
    model.deleteRows(10, 100);  // rows 10 to 109 go
    model.insertRows(5, 150);   // rows 5 to 154 new
    model.insertCols(1, 1);
    for (int row = 5; row <= 154; ++row)
        model.setStyle({1, row, 1, row}, red);
    for (int row = 1; row <= model.maxRows(); ++row) {
        const bool added = row >= 5 && row <= 154;
        const Variant &value = model.value(2, row);
        EXPECT_EQ(value.isEmpty(), added) << row;
        const int was = added ? 0 : value.longValue();
        EXPECT_EQ(model.style(3, row).back == kRed, !added && was % 7 == 0) << row;
        EXPECT_EQ(model.style(1, row).back == kRed, added) << row;
    }
}
