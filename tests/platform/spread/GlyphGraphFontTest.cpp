// The bar-graph fonts' stand-in: cells keep their letters while the grid paints the pieces.
#include "tests/platform/spread/SpreadTestSupport.h"

#include "platform/spread/GlyphGraphFont.h"
#include "platform/spread/SpreadHeader.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace spreadtest;

namespace {

// The columns and rows holding ink (any pixel darker than mid grey) in a rectangle.
struct Ink {
    // Coordinates start at -1 for "no ink found", so an area without ink keeps all four at -1. Its
    // extents then come out as 0, the same as for a single pixel, and only the pixel count tells
    // the two apart.
    int left = -1, right = -1, top = -1, bottom = -1, pixels = 0;
};

// QRect's right and bottom are the last column and row inside it, hence the inclusive loops. The
// area has to lie within the image, as pixel() has no valid answer outside it.
Ink inkIn(const QImage &image, const QRect &area)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) >= 128)
                continue;
            ++ink.pixels;
            // Left and top need the test for -1, since a plain minimum would stay at -1 for good;
            // right and bottom grow from -1 by the maximum alone.
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = ink.top < 0 ? y : std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// Paints into a cell of 200 by 24 pixels with characters 7 pixels wide, so a ten-unit piece of two
// characters covers 14 pixels.
Ink painted(const QString &letters, Qt::Alignment alignment = Qt::AlignLeft)
{
    QImage image(200, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintGlyphGraph(painter, QRectF(0, 0, 200, 24), letters, Qt::black, alignment, 7);
    // The painter must be finished with the image before its pixels are read.
    painter.end();
    return inkIn(image, image.rect());
}

}  // namespace

TEST(GlyphGraphFont, onlyTheTwoBarGraphFontsAreDrawnAsPieces)
{
    EXPECT_TRUE(isGlyphGraphFont(QStringLiteral("VX-KanniGrph")));
    EXPECT_TRUE(isGlyphGraphFont(QStringLiteral("Dazi Dud02")));
    EXPECT_FALSE(isGlyphGraphFont(QStringLiteral("ＭＳ Ｐゴシック")));
    EXPECT_FALSE(isGlyphGraphFont(QString()));
}

TEST(GlyphGraphFont, aTenUnitPieceIsTwoCharactersWideSoABarFillsItsCapacity)
{
    struct Case {
        QString letters;
        double chars;
    };
    const Case cases[] = {
        {QStringLiteral("IILLL"), 4.6}, {QStringLiteral("IIMII"), 10}, {QStringLiteral("OOOPST"), 2.5},
        {QStringLiteral("qp t"), 4},    {QStringLiteral("u"), 2},      {QString(), 0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(glyphGraphWidth(c.letters, 10), c.chars * 10, 1e-9) << c.letters.toStdString();

    // Five pieces of 14 pixels make 70, so the bar ends near 70 from the left, or starts near 200
    // - 70 = 130 when right-aligned.
    const Ink left = painted(QStringLiteral("IIIII"));
    EXPECT_LE(left.left, 1);
    EXPECT_NEAR(left.right, 70, 1.5) << "five tens of 14 pixels";
    const Ink right = painted(QStringLiteral("IIIII"), Qt::AlignRight);
    EXPECT_NEAR(right.left, 130, 1.5) << "a minus bar grows from the right";
    EXPECT_GE(right.right, 198);
}

TEST(GlyphGraphFont, arrowsPointUpOrDownAndLevelMarksGrowWithTheirDigit)
{
    const Ink up = painted(QStringLiteral("x"));
    const Ink down = painted(QStringLiteral("{"));
    const Ink level = painted(QStringLiteral("u"));
    EXPECT_GT(up.bottom - up.top, level.bottom - level.top) << "straight up is tall, level is flat";
    EXPECT_GT(down.bottom - down.top, level.bottom - level.top);
    EXPECT_LT(level.right - level.left, 15);
    EXPECT_GT(painted(QStringLiteral("i")).pixels, 3 * painted(QStringLiteral("q")).pixels) << "9 against 1";
    EXPECT_EQ(painted(QStringLiteral(" ")).pixels, 0);
}

TEST(GlyphGraphFont, theGridPaintsPiecesForCellsInABarGraphFontAndKeepsTheirLetters)
{
    GridFixture f(2, 2);
    SpreadGrid &grid = f.grid;
    // Twenty characters leave room for the ten of the bar, so its right end is measured and not
    // the cell's edge.
    grid.setColWidth(1, 20);
    grid.setText(1, 1, QStringLiteral("IIIII"));
    // The same letters in the default font serve as the measure for ordinary text.
    grid.setText(1, 2, QStringLiteral("IIIII"));
    CellStyle look;
    look.fontName = QStringLiteral("VX-KanniGrph");
    look.fore = 0;
    grid.setStyle({1, 1, 1, 1}, look);
    // The active cell goes to the other column so that its marking adds no ink to the two cells
    // measured.
    grid.setActiveCell(2, 2);
    grid.clearSelection();
    const QImage shot = grid.view().viewport()->grab().toImage();
    // Model indexes count from 0 with the row first, so (0, 0) is cell (1, 1) and (1, 0) is column
    // 1, row 2. The trimmed edges keep grid lines out of the count.
    const QRect graph = grid.view().visualRect(grid.model().index(0, 0)).adjusted(1, 1, -2, -2);
    const QRect text = grid.view().visualRect(grid.model().index(1, 0)).adjusted(1, 1, -2, -2);
    const Ink bars = inkIn(shot, graph);
    EXPECT_GT(bars.pixels, 3 * inkIn(shot, text).pixels) << "solid bars, not five thin letters";
    EXPECT_NEAR(bars.right - graph.left(), widthToPixels(10, &grid), 3) << "ten characters for fifty units";
    EXPECT_EQ(grid.clipText({1, 1, 1, 1}), QStringLiteral("IIIII\r\n")) << "copies carry the letters";
}
