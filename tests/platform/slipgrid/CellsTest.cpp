// Cell collections as the engine reshapes them for generated columns.
#include "SlipFixtures.h"

#include "platform/slipgrid/SlipCells.h"

#include <cmath>

namespace slipgridtest {
namespace {

using namespace platform::slipgrid;

// Tab indexes count up from 0 in the order given. The band size is set once the cells are in; the
// tests pass the sum of their widths, so no cell needs stretching.
SlipCells band(const QList<std::pair<QString, QRect>> &cells, int width)
{
    SlipCells result;
    int tab = 0;
    for (const auto &[name, rect] : cells) {
        SlipCell cell;
        cell.Name = name;
        cell.rect = rect;
        cell.TabIndex = tab++;
        result.append(cell);
    }
    result.setBandSize(width, 22);
    return result;
}

// Positions in item order, not sorted, so a cell put in at the wrong index shows up as well.
QList<int> lefts(const SlipCells &cells)
{
    QList<int> result;
    for (int i = 0; i < cells.Count(); ++i)
        result << cells.Item(i)->rect.x();
    return result;
}

QList<int> widths(const SlipCells &cells)
{
    QList<int> result;
    for (int i = 0; i < cells.Count(); ++i)
        result << cells.Item(i)->Width();
    return result;
}

QList<int> tabIndexes(const SlipCells &cells)
{
    QList<int> result;
    for (int i = 0; i < cells.Count(); ++i)
        result << cells.Item(i)->TabIndex;
    return result;
}

TEST(Cells, ItemsAreFoundByNameWithoutRegardToCaseAlsoAfterARename)
{
    SlipCells cells = band({{u"vKey"_s, QRect(0, 0, 24, 22)}, {u"c1"_s, QRect(24, 0, 600, 22)}}, 624);
    EXPECT_EQ(cells.indexOf(u"VKEY"_s), 0);
    // Renamed through the pointer, without a call to the collection, so a lookup cannot count on
    // being told that a name has changed.
    cells.Item(1)->Name = u"sz品名"_s;
    EXPECT_EQ(cells.indexOf(u"c1"_s), -1);
    EXPECT_EQ(cells.indexOf(u"SZ品名"_s), 1);
    EXPECT_EQ(cells.Item(u"nothing"_s), nullptr);
    // An index past the end gives null, just as an unknown name does.
    EXPECT_EQ(cells.Item(7), nullptr);
}

// A name asked for before it had a cell is found as soon as one takes it, however it came to.
TEST(Cells, ANameThatMissedIsFoundOnceACellTakesIt)
{
    SlipCells cells = band({{u"a"_s, QRect(0, 0, 50, 22)}, {u"b"_s, QRect(50, 0, 50, 22)}}, 100);
    EXPECT_EQ(cells.indexOf(u"vKey"_s), -1);
    // Asked twice so that a miss remembered from the first call is covered too.
    EXPECT_EQ(cells.indexOf(u"vKey"_s), -1);
    cells.Item(1)->Name = u"VKEY"_s;
    EXPECT_EQ(cells.indexOf(u"vKey"_s), 1);
    EXPECT_EQ(cells.indexOf(u"b"_s), -1);
    cells.Item(1)->Name[0] = u'x';  // changed in place
    EXPECT_EQ(cells.indexOf(u"vKey"_s), -1);
    EXPECT_EQ(cells.indexOf(u"xKEY"_s), 1);
    // The miss comes first on purpose: AddCell then names the third cell Cell3 by itself, and the
    // lookup must find it.
    EXPECT_EQ(cells.indexOf(u"Cell3"_s), -1);
    cells.AddCell(1, 0, 0, 10);
    EXPECT_EQ(cells.indexOf(u"Cell3"_s), 2);
    EXPECT_EQ(cells.indexOf(u"dEnd"_s), -1);
    // After clearing, the name is taken by an appended cell, one more way for an earlier miss to
    // become out of date.
    cells.clear();
    for (const QString &name : {u"a"_s, u"dEnd"_s, u"c"_s}) {
        SlipCell cell;
        cell.Name = name;
        cells.append(cell);
    }
    EXPECT_EQ(cells.indexOf(u"dEnd"_s), 1);
}

TEST(Cells, SplitEvenMakesEqualColumnsAndTheLastTakesTheRest)
{
    SlipCells cells = band({{u"vKey"_s, QRect(0, 0, 24, 22)}, {u"c1"_s, QRect(24, 0, 600, 22)}}, 624);
    cells.Item(1)->Kind = KindInteger;
    // 600 / 7 is 85 with 5 left over, so six columns are 85 wide and the last is 90. The first
    // starts at 24 and the last at 24 + 6 * 85 = 534.
    cells.SplitEven(1, 7, 1);
    ASSERT_EQ(cells.Count(), 8);
    EXPECT_EQ(lefts(cells), (QList<int>{0, 24, 109, 194, 279, 364, 449, 534}));
    EXPECT_EQ(widths(cells), (QList<int>{24, 85, 85, 85, 85, 85, 85, 90}));
    EXPECT_EQ(tabIndexes(cells), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(cells.Item(7)->Kind, KindInteger);  // a split keeps the cell's settings
    QSet<QString> names;
    for (int i = 0; i < cells.Count(); ++i)
        names.insert(cells.Item(i)->Name.toCaseFolded());
    // Names are compared case-folded because lookups ignore case: two that differ only in case
    // would hide one of the cells.
    EXPECT_EQ(names.size(), 8);
}

TEST(Cells, WidthStretchesTheLastCell)
{
    SlipCells cells = band({{u"vKey"_s, QRect(0, 0, 24, 22)}, {u"c1"_s, QRect(24, 0, 600, 22)}}, 624);
    cells.setWidth(300);
    EXPECT_EQ(cells.Width(), 300);
    // The first cell keeps its 24, which leaves 300 - 24 = 276.
    EXPECT_EQ(cells.Item(1)->Width(), 276);
}

// The generated columns of a standard row layout: three columns from the stored width text
// "300,40," — the total 300, then one width 40 and the missing second one 10 % of 300.
TEST(Cells, GeneratedColumnsFromAStoredWidthText)
{
    SlipCells title = band({{u"t0"_s, QRect(0, 0, 24, 20)}, {u"t1"_s, QRect(24, 0, 600, 20)}}, 624);
    SlipCells cells = band({{u"vKey"_s, QRect(0, 0, 24, 22)}, {u"c1"_s, QRect(24, 0, 600, 22)}}, 624);
    const int columns = 3;
    const double total = 300;
    title.setWidth(static_cast<int>(total));
    cells.setWidth(static_cast<int>(total));
    // Boundaries are added up from the left, beginning behind the first cell, which the stored
    // widths do not include.
    double x = title.Item(0)->Width();
    const QList<double> stored = {40};
    for (int i = 1; i < columns; ++i) {
        // The first pass adds the stored 40 and gives 64; the second finds no stored width and
        // adds 300 * 0.1 = 30, giving 94.
        x += i - 1 < stored.size() ? stored[i - 1] : total * 0.1;
        const int percent = static_cast<int>(std::lround(x / total * 100));
        // The percentage is of the whole band, not of one cell, and title and cells are split
        // alike so that their columns stay in line.
        title.SplitAt(0, percent);
        cells.SplitAt(0, percent);
    }
    // Added behind the last column, at index 4, and only to the cells: the title keeps its total
    // of 300.
    cells.AddCell(columns, 0, 0, 10);
    cells.Item(columns + 1)->Name = u"dEnd"_s;
    // (24 + 40) / 300 gives 21 %, the boundary at 63; (24 + 70) / 300 gives 31 %, at 93.
    EXPECT_EQ(lefts(title), (QList<int>{0, 24, 63, 93}));
    EXPECT_EQ(lefts(cells), (QList<int>{0, 24, 63, 93, 300}));
    // Rounding to whole percents costs the stored width a pixel: 63 - 24 is 39 instead of 40. The
    // last column takes 300 - 93 = 207.
    EXPECT_EQ(widths(cells), (QList<int>{24, 39, 30, 207, 10}));
    EXPECT_EQ(tabIndexes(cells), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(cells.indexOf(u"dEnd"_s), 4);
    // The width text reads the title's total and items 1 to Count - 2: the last takes the rest.
    EXPECT_EQ(title.Width(), 300);
    EXPECT_EQ(title.Item(1)->Width() + title.Item(2)->Width(), 69);
}

TEST(Cells, SplitAtAnEdgeOrOutsideChangesNothing)
{
    SlipCells cells = band({{u"a"_s, QRect(0, 0, 50, 22)}, {u"b"_s, QRect(50, 0, 50, 22)}}, 100);
    // 50 percent of 100 falls on the boundary the two cells already share; 0 is the band's left
    // edge and 150 lies beyond its right one.
    cells.SplitAt(0, 50);
    cells.SplitAt(0, 0);
    cells.SplitAt(0, 150);
    EXPECT_EQ(cells.Count(), 2);
}

TEST(Cells, AddCellInTheMiddleMovesTheFollowersRight)
{
    SlipCells cells = band({{u"a"_s, QRect(0, 0, 50, 22)}, {u"b"_s, QRect(50, 0, 50, 22)}}, 100);
    // The new cell goes in behind item 0, at 50. The follower moves from 50 to 80, the band grows
    // from 100 to 130, and the tab indexes are numbered anew.
    cells.AddCell(0, 0, 0, 30);
    EXPECT_EQ(lefts(cells), (QList<int>{0, 50, 80}));
    EXPECT_EQ(cells.Width(), 130);
    EXPECT_EQ(cells.Item(2)->Name, u"b"_s);
    EXPECT_EQ(tabIndexes(cells), (QList<int>{0, 1, 2}));
}

}  // namespace
}  // namespace slipgridtest
