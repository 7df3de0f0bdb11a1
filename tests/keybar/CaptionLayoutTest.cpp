/*
 * Checks where LayoutCaptionAndPicture puts a picture and a caption inside a fixed rectangle of
 * 100 by 40. Expected positions are worked out from the metrics of the same font and canvas that
 * the caption is built with, so they follow the font's size. The tests vary picture position,
 * alignment, line count and pressed state.
 */
#include "BarHost.h"

#include "keybar/FkCaptionLayout.h"

namespace keybartest {
namespace {

class CaptionLayout : public testing::Test {
protected:
    FkCaptionText caption(const QString &text, FkCaptionText::Wrapping wrapping = FkCaptionText::SingleLine) const
    {
        return FkCaptionText(text, BarHost::testFont(), &canvas, wrapping, false, fkFont3DNone);
    }
    // The arguments are reordered here: spacing comes last in the call because it has a default,
    // but second in Style.
    static FkCaptionLayout::Style style(fkPicturePosConst position, fkAlignHConst h, fkAlignVConst v, int spacing = 2)
    {
        return {position, spacing, h, v};
    }

    // Declared before lh and textWidth, which measure against it while the members are being
    // initialised in order.
    QImage canvas{1, 1, QImage::Format_RGB32};
    const int lh = QFontMetrics(BarHost::testFont(), &canvas).height();
    const int textWidth = QFontMetrics(BarHost::testFont(), &canvas).horizontalAdvance(u"OK"_s);
    const FkRect inner{10, 20, 110, 60};  // 100 x 40
};

TEST_F(CaptionLayout, APictureAboveTheCaptionIsCentredAsOneBlock)
{
    const FkCaptionLayout l = FkCaptionLayout::LayoutCaptionAndPicture(
        inner, QSize(16, 16), caption(u"OK"_s), style(fkTopOfText, fkAlignHLeft, fkAlignVCenter), false);
    // With a line height of 14, the block is 16 + 2 + 14 = 32 high, leaving 8, so it starts 4
    // below the top, at 24.
    const int blockTop = inner.top + (40 - (16 + 2 + lh)) / 2;
    EXPECT_EQ(l.picture, QPoint(inner.left, blockTop));
    EXPECT_EQ(l.caption, (FkRect{inner.left, blockTop + 18, inner.left + textWidth, blockTop + 18 + lh}));
}

TEST_F(CaptionLayout, AnEmptyCaptionHasNoSpacerButStillTakesALine)
{
    const FkCaptionLayout l = FkCaptionLayout::LayoutCaptionAndPicture(
        inner, QSize(16, 16), caption(QString()), style(fkTopOfText, fkAlignHLeft, fkAlignVCenter), false);
    // The spacing of 2 drops out: with a line height of 14 the block is 30 high and the picture
    // starts at 25.
    EXPECT_EQ(l.picture.y(), inner.top + (40 - (16 + lh)) / 2);
}

TEST_F(CaptionLayout, BesideThePictureTheShorterBoxIsAlignedToTheTaller)
{
    const FkCaptionLayout left = FkCaptionLayout::LayoutCaptionAndPicture(
        inner, QSize(24, 30), caption(u"OK"_s), style(fkLeftOfText, fkAlignHLeft, fkAlignVBottom, 3), false);
    EXPECT_EQ(left.picture, QPoint(inner.left, inner.top + 10)) << "the block of 30 sits at the bottom of 40";
    // 24 of picture width plus 3 of spacing.
    EXPECT_EQ(left.caption.left, inner.left + 27);
    EXPECT_EQ(left.caption.bottom, inner.bottom) << "the caption moved down to the picture's bottom";

    const FkCaptionLayout right = FkCaptionLayout::LayoutCaptionAndPicture(
        inner, QSize(24, 30), caption(u"OK"_s), style(fkRightOfText, fkAlignHLeft, fkAlignVTop, 3), false);
    EXPECT_EQ(right.caption.left, inner.left) << "laid out from the right, then moved to the left edge";
    EXPECT_EQ(right.picture, QPoint(inner.left + textWidth + 3, inner.top));
}

TEST_F(CaptionLayout, HorizontalAlignmentMovesTheBlockAndJustifyReachesTheFarEdge)
{
    struct Case {
        fkAlignHConst align;
        int left;
        int right;
    };
    // For a text 16 wide the edges are 10 to 26, 94 to 110, 52 to 68 and, justified, 10 to 110.
    const Case cases[] = {
        {fkAlignHLeft, inner.left, inner.left + textWidth},
        {fkAlignHRight, inner.right - textWidth, inner.right},
        {fkAlignHCenter, inner.left + (100 - textWidth) / 2, inner.left + (100 - textWidth) / 2 + textWidth},
        {fkAlignHJustify, inner.left, inner.right},
    };
    for (const Case &c : cases) {
        const FkCaptionLayout l = FkCaptionLayout::LayoutCaptionAndPicture(inner, QSize(0, 0), caption(u"OK"_s),
                                                                           style(fkTopOfText, c.align, fkAlignVTop), false);
        EXPECT_EQ(l.caption.left, c.left) << "alignment " << c.align;
        EXPECT_EQ(l.caption.right, c.right) << "alignment " << c.align;
    }
}

TEST_F(CaptionLayout, ATwoLineCaptionIsCentredAsABlockOfItsWidestLine)
{
    const QString text = u"OK\nOKOK"_s;
    const int widest = QFontMetrics(BarHost::testFont(), &canvas).horizontalAdvance(u"OKOK"_s);
    const FkCaptionLayout l = FkCaptionLayout::LayoutCaptionAndPicture(
        inner, QSize(0, 0), caption(text, FkCaptionText::WordWrap), style(fkTopOfText, fkAlignHCenter, fkAlignVCenter), false);
    // With a widest line of 32 and a line height of 14, the rectangle runs from 44, 26 to 76, 54.
    EXPECT_EQ(l.caption, (FkRect{inner.left + (100 - widest) / 2, inner.top + (40 - 2 * lh) / 2,
                                 inner.left + (100 - widest) / 2 + widest, inner.top + (40 - 2 * lh) / 2 + 2 * lh}));
}

TEST_F(CaptionLayout, APressedButtonMovesCaptionAndPictureOneDownRight)
{
    const FkCaptionLayout up = FkCaptionLayout::LayoutCaptionAndPicture(
        inner, QSize(8, 8), caption(u"OK"_s), style(fkTopOfText, fkAlignHLeft, fkAlignVTop), false);
    const FkCaptionLayout down = FkCaptionLayout::LayoutCaptionAndPicture(
        inner, QSize(8, 8), caption(u"OK"_s), style(fkTopOfText, fkAlignHLeft, fkAlignVTop), true);
    EXPECT_EQ(down.picture, up.picture + QPoint(1, 1));
    // The pressed rectangle must equal the raised one shifted as a whole; its size may not change.
    FkRect moved = up.caption;
    moved.moveBy(1, 1);
    EXPECT_EQ(down.caption, moved);
}

}  // namespace
}  // namespace keybartest
