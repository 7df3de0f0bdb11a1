// What the views show: caption rows with spans, frozen columns, sizes and hidden rows.
#include "SpreadTestSupport.h"

#include "platform/spread/SpreadHeader.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

using namespace spreadtest;

TEST(SpreadView, captionSpansCoverTheirCellsInTheHeaderAndTheData)
{
    GridFixture f(6, 4);
    SpreadGrid &grid = f.grid;
    grid.setColHeaderRows(2);
    grid.addSpan(2, 0, 3, 1);         // upper caption over columns 2 to 4
    grid.addSpan(1, kHeader, 1, 2);   // column 1's caption over both caption rows
    grid.addSpan(5, 2, 2, 2);         // a data block
    GridCells::Span span;
    EXPECT_FALSE(grid.isCovered(2, kHeader, span));
    EXPECT_EQ(span.cols, 3);
    EXPECT_TRUE(grid.isCovered(3, 0, span));
    EXPECT_TRUE(grid.isCovered(1, -999, span));
    EXPECT_FALSE(grid.isCovered(2, -999, span));
    EXPECT_TRUE(grid.isCovered(6, 3, span));
    EXPECT_EQ(grid.view().rowSpan(1, 4), 2);
    EXPECT_EQ(grid.view().columnSpan(1, 4), 2);
    const auto *header = static_cast<SpreadHeader *>(grid.view().horizontalHeader());
    EXPECT_EQ(header->sizeHint().height(), header->captionRowHeight(0) + header->captionRowHeight(1));
    // A new span over part of an old one replaces it.
    grid.addSpan(3, 0, 2, 1);
    EXPECT_FALSE(grid.isCovered(3, 0, span));
    EXPECT_EQ(grid.model().spans().size(), 3u);
}

TEST(SpreadView, frozenColumnsStayWhileTheRestScrolls)
{
    GridFixture f(20, 60);
    SpreadGrid &grid = f.grid;
    grid.setFrozenCols(2);
    EXPECT_TRUE(grid.frozenView().isVisible());
    EXPECT_FALSE(grid.frozenView().isColumnHidden(1));
    EXPECT_TRUE(grid.frozenView().isColumnHidden(2));
    const QRect before = grid.cellRect(1, 1);
    grid.setLeftCol(10);
    EXPECT_EQ(grid.leftCol(), 10);
    EXPECT_EQ(grid.cellRect(1, 1), before) << "a frozen column does not move";
    EXPECT_GE(grid.cellRect(10, 1).left(), grid.cellRect(2, 1).right()) << "the first scrolling column follows the frozen ones";
    grid.setTopRow(30);
    EXPECT_EQ(grid.cellRect(1, 30).top(), grid.cellRect(10, 30).top()) << "the frozen rows scroll with the others";
    f.click(12, 31);
    EXPECT_GE(grid.cellRect(12, 31).left(), grid.cellRect(2, 31).right()) << "a clicked cell is never under the frozen ones";
    grid.setFrozenCols(0);
    EXPECT_FALSE(grid.frozenView().isVisible());
}

// Frozen after the rows are there, and kept while rows come and go and while the columns thaw
// and freeze again: the frozen cells show the grid's rows, heights, spans and selection.
TEST(SpreadView, frozenColumnsFollowRowsSetBeforeAndAfterFreezing)
{
    GridFixture f(6, 30);
    SpreadGrid &grid = f.grid;
    for (int row = 1; row <= 30; ++row)
        grid.setText(1, row, QStringLiteral("r%1").arg(row));
    grid.setRowHeight(3, 30);
    grid.addSpan(1, 5, 1, 2);
    grid.setSortIndicator(1, 2);
    const auto expectInStep = [&grid](const char *when) {
        SCOPED_TRACE(when);
        SpreadView &frozen = grid.frozenView();
        ASSERT_TRUE(frozen.isVisible());
        EXPECT_EQ(frozen.model()->rowCount(), grid.view().model()->rowCount());
        EXPECT_EQ(frozen.selectionModel(), grid.view().selectionModel());
        for (int row = 1; row <= grid.maxRows(); ++row) {
            EXPECT_EQ(frozen.model()->index(row - 1, 0).data().toString(), grid.text(1, row));
            EXPECT_EQ(frozen.rowHeight(row - 1), grid.view().rowHeight(row - 1)) << row;
        }
        EXPECT_EQ(frozen.rowSpan(4, 0), grid.view().rowSpan(4, 0));
        EXPECT_EQ(frozen.horizontalHeader()->sortIndicatorSection(), 0);
        EXPECT_EQ(frozen.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    };
    grid.setFrozenCols(1);
    expectInStep("frozen after the rows");
    EXPECT_EQ(grid.view().rowSpan(4, 0), 2);
    grid.insertRows(2, 3);
    grid.setText(1, 2, QStringLiteral("new"));
    grid.deleteRows(10, 5);
    grid.setMaxRows(40);
    expectInStep("rows inserted, deleted and added");
    f.click(3, 8);
    EXPECT_EQ(grid.frozenView().currentIndex().row(), 7);
    grid.setFrozenCols(0);
    grid.deleteRows(1, 2);
    grid.setRowHeight(5, 24);
    grid.setFrozenCols(2);
    expectInStep("thawed, changed and frozen again");
    EXPECT_FALSE(grid.frozenView().isColumnHidden(1));
    EXPECT_TRUE(grid.frozenView().isColumnHidden(2));
}

// A wheel or a touchpad over the frozen columns moves the whole grid: the frozen columns keep
// showing the rows beside them, drawn as when the grid is moved by code.
TEST(SpreadView, aMoveOverTheFrozenColumnsKeepsThemBesideTheirRows)
{
    const auto filled = [](GridFixture &f) {
        for (int row = 1; row <= 60; ++row) {
            for (int col = 1; col <= 20; ++col)
                f.grid.setText(col, row, QStringLiteral("%1-%2").arg(col).arg(row));
        }
        f.grid.setFrozenCols(2);
    };
    GridFixture wheeled(20, 60), moved(20, 60);
    filled(wheeled);
    filled(moved);
    QWidget *frozenCells = wheeled.grid.frozenView().viewport();
    const QPoint at(10, 10);
    for (const QPoint delta : {QPoint(-240, 0), QPoint(0, -240)}) {
        QWheelEvent wheel(at, frozenCells->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(frozenCells, &wheel);
    }
    SpreadGrid &grid = wheeled.grid;
    EXPECT_GT(grid.leftCol(), 3) << "the scrolling view moved right";
    EXPECT_GT(grid.topRow(), 1) << "and down";
    EXPECT_EQ(grid.frozenView().verticalScrollBar()->value(), grid.view().verticalScrollBar()->value());
    EXPECT_EQ(grid.frozenView().horizontalScrollBar()->value(), 0);

    moved.grid.view().horizontalScrollBar()->setValue(grid.view().horizontalScrollBar()->value());
    moved.grid.view().verticalScrollBar()->setValue(grid.view().verticalScrollBar()->value());
    const QRect frozenColumns(grid.frozenView().pos(), grid.frozenView().size());
    const QImage seen = grid.view().grab(frozenColumns).toImage();
    const QImage expected = moved.grid.view().grab(frozenColumns).toImage();
    EXPECT_EQ(seen, expected);
}

// A fill with drawing off replaces the rows, moves the active cell and may set the left column
// or top row after it: once drawing is back, the moves hold in the order they were made.
TEST(SpreadView, movesMadeWithDrawingOffHoldOnceDrawingResumes)
{
    struct Case {
        const char *name;
        int frozen;
        int leftBefore;  // 0: not set
        int col, row;    // the cell made active
        int leftAfter, topAfter;
        int expectLeft, expectTop;  // 0: the active cell in view is all that is asked
    };
    const Case cases[] = {
        {"active cell far down", 0, 0, 3, 150, 0, 0, 0, 0},
        {"active cell far right and down", 0, 0, 18, 150, 0, 0, 0, 0},
        {"a left column set afterwards holds", 0, 0, 18, 150, 1, 0, 1, 0},
        {"a left column set before stays when the cell is in view", 0, 10, 12, 5, 0, 0, 10, 0},
        {"a top row set afterwards holds", 0, 0, 3, 150, 0, 1, 0, 1},
        {"frozen columns", 2, 0, 12, 150, 0, 0, 0, 0},
        {"a frozen cell", 2, 0, 1, 150, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f(20, 10);
        SpreadGrid &grid = f.grid;
        grid.setFrozenCols(c.frozen);
        {
            RedrawOff off(grid);
            grid.setMaxRows(0);
            grid.setMaxRows(200);
            if (c.leftBefore)
                grid.setLeftCol(c.leftBefore);
            ASSERT_TRUE(grid.setActiveCell(c.col, c.row));
            if (c.leftAfter)
                grid.setLeftCol(c.leftAfter);
            if (c.topAfter)
                grid.setTopRow(c.topAfter);
        }
        SpreadView &view = grid.view();
        const QRect shown(view.viewport()->mapTo(&grid, QPoint(0, 0)), view.viewport()->size());
        if (c.expectLeft) {
            EXPECT_EQ(grid.leftCol(), c.expectLeft);
        }
        if (c.expectTop) {
            EXPECT_EQ(grid.topRow(), c.expectTop);
        }
        if (!c.expectLeft && !c.expectTop) {
            EXPECT_TRUE(shown.contains(grid.cellRect(c.col, c.row))) << "the active cell is in view";
            if (c.col > c.frozen) {
                EXPECT_GE(grid.cellRect(c.col, c.row).left(), shown.left() + grid.frozenWidth())
                    << "not under the frozen columns";
            }
        }
        if (c.frozen) {
            EXPECT_EQ(grid.cellRect(1, c.row).top(), grid.cellRect(c.frozen + 1, c.row).top())
                << "the frozen columns follow the rows";
        }
    }
}

TEST(SpreadView, sizesHiddenRowsAndTopRow)
{
    GridFixture f(3, 50);
    SpreadGrid &grid = f.grid;
    grid.setColWidth(2, 20);
    grid.setRowHeight(3, 30);
    grid.setRowHidden(4, true);
    grid.setColHidden(3, true);
    EXPECT_GT(grid.cellRect(2, 1).width(), grid.cellRect(1, 1).width() * 2 - 8);
    EXPECT_EQ(grid.view().rowHeight(2), heightToPixels(30, &grid));
    EXPECT_TRUE(grid.view().isRowHidden(3));
    EXPECT_TRUE(grid.view().isColumnHidden(2));
    EXPECT_EQ(grid.colWidth(2), 20);
    grid.setTopRow(30);
    EXPECT_EQ(grid.topRow(), 30);
}

TEST(SpreadView, theJapaneseFontNamesDrawWithNotoCjk)
{
    for (const QString &name : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ ゴシック")}) {
        SpreadGrid grid;
        QFont font(name);
        EXPECT_TRUE(QFontInfo(font).family().contains(QStringLiteral("Noto"))) << QFontInfo(font).family().toStdString();
    }
}

TEST(SpreadView, rowHeightsAndHiddenRowsMoveWithTheirRowsAndWaitForRedraw)
{
    GridFixture f(1, 4);
    SpreadGrid &grid = f.grid;
    grid.setBlockText(1, 1, QStringLiteral("d\rc\rb\ra"));
    {
        RedrawOff off(grid);
        grid.setRowHeight(1, 30);
        grid.setRowHidden(2, true);
        EXPECT_FALSE(grid.view().isRowHidden(1)) << "applied when painting comes back";
    }
    EXPECT_TRUE(grid.view().isRowHidden(1));
    grid.setActiveCell(1, 4);
    grid.sortRows(1, 4, {{1, true}});
    EXPECT_EQ(grid.activeRow(), 4) << "the active cell keeps its place";
    EXPECT_EQ(grid.view().rowHeight(3), heightToPixels(30, &grid)) << "d went to row 4, c to row 3";
    EXPECT_TRUE(grid.view().isRowHidden(2));
    EXPECT_FALSE(grid.view().isRowHidden(1));
    EXPECT_EQ(grid.rowHeight(3), 0) << "a hidden row reads height 0";
}

// A fill sizes many rows with drawing off; once drawing is back the view scrolls over the rows
// as they are now, and the frozen columns keep in step.
TEST(SpreadView, rowsSizedWithDrawingOffReachTheScrollRangeWhenDrawingResumes)
{
    GridFixture f(3, 60);
    SpreadGrid &grid = f.grid;
    grid.setFrozenCols(1);
    const int before = grid.view().verticalScrollBar()->maximum();
    {
        RedrawOff off(grid);
        for (int row = 1; row <= 60; row += 2)
            grid.setRowHeight(row, 40);
        grid.setRowHidden(60, true);
    }
    EXPECT_GT(grid.view().verticalScrollBar()->maximum(), before);
    EXPECT_EQ(grid.frozenView().rowHeight(0), heightToPixels(40, &grid));
    EXPECT_TRUE(grid.frozenView().isRowHidden(59));
    grid.setTopRow(50);
    EXPECT_EQ(grid.topRow(), 50);
    EXPECT_EQ(grid.frozenView().verticalScrollBar()->value(), grid.view().verticalScrollBar()->value());
}

TEST(SpreadView, aLookOverACaptionRowReachesEachColumnsCaption)
{
    GridFixture f(4, 2);
    CellStyle look;
    look.back = 255;
    f.grid.setStyle({kAll, 0, kAll, 0}, look);
    look.back = 65280;
    f.grid.setStyle({2, 0, 3, 0}, look);
    EXPECT_EQ(*f.grid.style(1, 0).back, 255u);
    EXPECT_EQ(*f.grid.style(2, 0).back, 65280u);
    EXPECT_EQ(*f.grid.style(3, -1000).back, 65280u);
    EXPECT_EQ(*f.grid.style(4, 0).back, 255u);
    EXPECT_NE(*f.grid.style(1, 1).back, 255u);
}

TEST(SpreadView, theAreaBeyondTheCellsGridLinesAndAnUnfocusedSelectionTakeTheirColours)
{
    GridFixture f(2, 2);
    SpreadGrid &grid = f.grid;
    grid.setOutsideColor(0x8000000F);
    grid.setGridLineColor(0x0000FF);
    grid.setSelectionShownUnfocused(true);
    const QImage shot = grid.view().viewport()->grab().toImage();
    const QRect cell = grid.view().visualRect(grid.model().index(0, 0));
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() - 2), spreadColor(0x8000000F)) << "beyond the cells";
    EXPECT_EQ(shot.pixelColor(cell.right() + 1, cell.center().y()), QColor(Qt::red)) << "a grid line";
    EXPECT_EQ(grid.view().palette().color(QPalette::Inactive, QPalette::Highlight),
              grid.view().palette().color(QPalette::Active, QPalette::Highlight));
}

// The grid paints its text cells itself (one layout of a line that fits, no fill where a cell
// has the view's own background, the outside colour beyond the cells): pixel for pixel what
// Qt's own item delegate paints over the same view, for text that fits, is cut off, runs over
// two lines or is empty, in every alignment, in colours, bold, in a row lower than the font,
// in a selected row, in a grid scrolled to its end.
TEST(SpreadView, textCellsPaintAsQtsOwnItemDelegatePaintsThem)
{
    struct Case {
        const char *name;
        int rows;
        bool scrolledToEnd;
    };
    for (const Case &c : {Case{"rows ending above the bottom", 8, false}, Case{"scrolled to its last row", 40, true}}) {
        SCOPED_TRACE(c.name);
        GridFixture f(4, c.rows);
        SpreadGrid &grid = f.grid;
        grid.setOutsideColor(0x8000000F);
        const QStringList texts = {QStringLiteral("1001"), QStringLiteral("山田 太郎"), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"),
                                   QString(), QStringLiteral("two\nlines"),
                                   QStringLiteral("東京都千代田区千代田一丁目一番一号 株式会社サンプル商事 本社ビル")};
        for (int row = 1; row <= grid.maxRows(); ++row) {
            for (int col = 1; col <= grid.maxCols(); ++col)
                grid.setText(col, row, texts[(row + col) % texts.size()]);
        }
        for (int row = 1; row <= 3; ++row) {
            CellStyle look;
            look.hAlign = HAlign(row - 1);
            look.vAlign = VAlign(row - 1);
            grid.setStyle({1, row, grid.maxCols(), row}, look);
        }
        CellStyle coloured;
        coloured.fore = 0x0000FF;
        coloured.back = 0x00FFFF;
        coloured.bold = true;
        grid.setStyle({1, 4, 2, 4}, coloured);
        grid.setRowHeight(5, 6);
        grid.setOperationMode(OperationMode::RowMode);
        grid.setActiveCell(1, 6);
        SpreadView &view = grid.view();
        if (c.scrolledToEnd)
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        const QImage own = view.viewport()->grab().toImage();
        QAbstractItemDelegate *gridDelegate = view.itemDelegate();
        QStyledItemDelegate qtDelegate;
        view.setItemDelegate(&qtDelegate);
        const QImage qts = view.viewport()->grab().toImage();
        view.setItemDelegate(gridDelegate);
        ASSERT_EQ(own.size(), qts.size());
        int differing = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x)
                differing += own.pixel(x, y) != qts.pixel(x, y);
        }
        EXPECT_EQ(differing, 0);
        // The outside colour begins past the grid lines after the last column and the last
        // row; the cells beside it keep their own colour.
        const QRect last = view.visualRect(grid.model().index(grid.maxRows() - 1, grid.maxCols() - 1));
        const QColor outside = spreadColor(0x8000000F);
        ASSERT_LT(last.right() + 2, own.width());
        EXPECT_EQ(own.pixelColor(last.right() + 2, last.top() + 1), outside);
        EXPECT_NE(own.pixelColor(last.right() - 1, last.top() + 1), outside);
        if (!c.scrolledToEnd) {
            ASSERT_LT(last.bottom() + 2, own.height());
            EXPECT_EQ(own.pixelColor(last.left() + 1, last.bottom() + 2), outside);
            EXPECT_NE(own.pixelColor(last.left() + 1, last.bottom() - 1), outside);
        }
    }
}

// A cell's border lies on its own edge pixels, each side asked along the whole edge and no
// other; a dotted border leaves gaps along its edge.
TEST(SpreadView, aCellsBorderPaintsTheSidesAskedAlongTheirWholeEdge)
{
    const QColor red(Qt::red);
    struct Side {
        int side;
        const char *name;
    };
    const Side sides[] = {{BorderLeft, "left"}, {BorderRight, "right"}, {BorderTop, "top"}, {BorderBottom, "bottom"}};
    for (const int asked : {int(BorderLeft), int(BorderRight) | int(BorderBottom), int(BorderOutline)}) {
        GridFixture f(3, 3);
        f.grid.setBorder({2, 2, 2, 2}, Border{asked, 0x0000FF, BorderStyle::Solid});
        const QImage shot = f.grid.view().viewport()->grab().toImage();
        const QRect r = f.grid.view().visualRect(f.grid.model().index(1, 1)).adjusted(0, 0, -1, -1);
        for (const Side &side : sides) {
            const bool vertical = side.side == BorderLeft || side.side == BorderRight;
            const int at = side.side == BorderLeft ? r.left()
                           : side.side == BorderRight ? r.right()
                           : side.side == BorderTop   ? r.top()
                                                      : r.bottom();
            int painted = 0;
            const int length = vertical ? r.height() + 1 : r.width() + 1;
            for (int i = 0; i < length; ++i)
                painted += shot.pixelColor(vertical ? QPoint(at, r.top() + i) : QPoint(r.left() + i, at)) == red;
            if (asked & side.side)
                EXPECT_EQ(painted, length) << side.name << " of sides " << asked;
            else
                EXPECT_LE(painted, 2) << side.name << " of sides " << asked << ": only where another side crosses";
        }
        EXPECT_NE(shot.pixelColor(r.center()), red) << "inside the cell";
    }
    GridFixture f(3, 3);
    f.grid.setBorder({2, 2, 2, 2}, Border{BorderTop, 0x0000FF, BorderStyle::Dot});
    const QImage shot = f.grid.view().viewport()->grab().toImage();
    const QRect r = f.grid.view().visualRect(f.grid.model().index(1, 1)).adjusted(0, 0, -1, -1);
    int painted = 0;
    for (int x = r.left(); x <= r.right(); ++x)
        painted += shot.pixelColor(x, r.top()) == red;
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, r.width() + 1);
}

// The active cell of a cell selection keeps its own colours, inside the selection or alone; the
// other cells of a block and a selected row in row mode are shaded.
TEST(SpreadView, theActiveCellOfACellSelectionKeepsItsColoursAndOnlyTheRestIsShaded)
{
    GridFixture f(3, 3);
    SpreadGrid &grid = f.grid;
    grid.setSelectionShownUnfocused(true);
    for (int col = 1; col <= 3; ++col)
        grid.setBackColor(col, 2, 0x0000FF);
    const QColor red(Qt::red);
    const auto shown = [&grid](int col, int row) {
        const QImage shot = grid.view().viewport()->grab().toImage();
        return shot.pixelColor(grid.view().visualRect(grid.model().index(row - 1, col - 1)).center());
    };
    grid.setActiveCell(2, 2);
    grid.selectBlock({2, 2, 2, 2});
    EXPECT_EQ(shown(2, 2), red) << "a single selected cell";
    grid.selectBlock({1, 2, 3, 2});
    EXPECT_EQ(shown(2, 2), red) << "the active cell of a block";
    EXPECT_NE(shown(1, 2), red) << "another cell of the block";
    grid.setOperationMode(OperationMode::RowMode);
    grid.setActiveCell(2, 2);
    EXPECT_NE(shown(2, 2), red) << "a selected row";
}

// A two-line caption in a caption row too low for the font's own line spacing (the greeting
// flags' "中元" over "出") shows both lines whole: as much ink as in a row with room to spare
// (lines cut at the cell's edges lose theirs).
TEST(SpreadView, aCaptionOfTwoLinesShowsBothWholeInALowCaptionRow)
{
    GridFixture f(2, 2);
    SpreadGrid &grid = f.grid;
    grid.setColumnHeader(1, QStringLiteral("中元\n出"));
    grid.setColWidth(1, 6);
    QHeaderView &header = *grid.view().horizontalHeader();
    const auto inkAt = [&](double captionHeight) {
        grid.setRowHeight(0, captionHeight);
        const QImage shot = header.viewport()->grab().toImage();
        const int left = header.sectionViewportPosition(0) + 3, right = left + header.sectionSize(0) - 6;
        int ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = left; x < right; ++x)
                ink += 255 - qGray(shot.pixel(x, y)) > 128 ? 1 : 0;
        return ink;
    };
    const int whole = inkAt(60);
    ASSERT_GT(whole, 0);
    EXPECT_GE(inkAt(20), 0.9 * whole);
}

// A wide column cut by the view's right edge shows its caption in its part on screen, also after
// the view scrolls so that the column is cut at the left edge instead; centred over the whole
// column, the caption stood off the screen.
TEST(SpreadView, aColumnCutByTheViewsEdgeShowsItsCaptionInItsPartOnScreen)
{
    GridFixture f(3, 2);
    SpreadGrid &grid = f.grid;
    QHeaderView &header = *grid.view().horizontalHeader();
    const int room = header.viewport()->width();
    ASSERT_GT(room, 200);
    grid.setColWidth(1, pixelsToWidth(room - 80, &grid));
    grid.setColWidth(2, pixelsToWidth(3 * room, &grid));
    grid.setColumnHeader(2, QStringLiteral("ｶﾅ"));
    const auto inkOverColumn2 = [&] {
        const QImage shot = header.viewport()->grab().toImage();
        const int left = std::max(0, header.sectionViewportPosition(1)) + 3;
        const int right = std::min(room, header.sectionViewportPosition(1) + header.sectionSize(1)) - 3;
        int ink = 0;
        for (int y = 2; y < shot.height() - 2; ++y)
            for (int x = left; x < right; ++x)
                ink += qGray(shot.pixel(x, y)) < 96 ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkOverColumn2(), 0) << "cut at the right edge";
    grid.view().horizontalScrollBar()->setValue(grid.view().horizontalScrollBar()->maximum());
    EXPECT_GT(inkOverColumn2(), 0) << "cut at the left edge";
}
