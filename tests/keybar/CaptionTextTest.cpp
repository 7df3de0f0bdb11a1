/*
 * Measures, wraps and draws captions with FkCaptionText and checks the results against font
 * metrics and pixels. DrawCaptionText is used in two forms: with a rectangle alone it returns the
 * space needed, and with a painter it draws. Line breaking is read through lines(), whose starts
 * and lengths are cut out of the source text. The drawing tests compare exact pixel colours, so
 * they rely on the unsmoothed test font.
 */
#include "BarHost.h"

#include "keybar/FkCaptionText.h"

#include <QPainter>

namespace keybartest {
namespace {

class CaptionText : public testing::Test {
protected:
    FkCaptionText caption(const QString &text, FkCaptionText::Wrapping wrapping = FkCaptionText::WordWrap,
                          fkFont3DConst effect = fkFont3DNone, bool justify = false) const
    {
        return FkCaptionText(text, font, &canvas, wrapping, justify, effect);
    }
    // Lines carry positions, not text, so the text passed here has to be the one the caption was
    // built from.
    QStringList lineTexts(const FkCaptionText &c, const QString &text, int width) const
    {
        QStringList texts;
        for (const FkCaptionText::Line &line : c.lines(width))
            texts << text.mid(line.start, line.length);
        return texts;
    }
    // Adds up the advance of each character on its own, which can differ from the advance of the
    // whole string when the font kerns; expected widths below use this sum.
    int width(const QString &text) const
    {
        int sum = 0;
        for (const QChar ch : text)
            sum += metrics.horizontalAdvance(QString(ch));
        return sum;
    }
    // Draws the text in black on white and gives the image.
    QImage drawn(const FkCaptionText &c, const FkRect &rect, QColor pen = Qt::black) const
    {
        QImage image(200, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(pen);
        c.DrawCaptionText(painter, rect);
        return image;
    }

    QImage canvas{1, 1, QImage::Format_RGB32};
    // Declared ahead of metrics, which is built from font and canvas.
    QFont font = BarHost::testFont();
    QFontMetrics metrics{font, &canvas};
};

TEST_F(CaptionText, AnEffectWidensTheMeasureAndALineIsTheFontsHeight)
{
    const std::pair<fkFont3DConst, int> effects[] = {
        {fkFont3DNone, 0}, {fkFont3DInset, 3}, {fkFont3DRaised, 3}, {fkFont3DInsetLite, 1}, {fkFont3DRaisedLite, 1}};
    for (const auto &[effect, extra] : effects) {
        // The rectangle goes in with bottom equal to top, 7; left and top are kept and bottom
        // comes back one line lower. For an inset ABC the right edge is 5 + text width + 3.
        const FkRect needed = caption(u"ABC"_s, FkCaptionText::WordWrap, effect).DrawCaptionText(FkRect{5, 7, 105, 7});
        EXPECT_EQ(needed, (FkRect{5, 7, 5 + width(u"ABC"_s) + extra, 7 + metrics.height()})) << "effect " << effect;
    }
}

TEST_F(CaptionText, AnEmptyCaptionTakesOneLine)
{
    EXPECT_EQ(caption(QString(), FkCaptionText::SingleLine).DrawCaptionText(FkRect{0, 0, 50, 0}), (FkRect{0, 0, 0, metrics.height()}));
    // The inset effect's 3 pixels are counted even with no text.
    EXPECT_EQ(caption(QString(), FkCaptionText::WordWrap, fkFont3DInset).DrawCaptionText(FkRect{0, 0, 50, 0}),
              (FkRect{0, 0, 3, metrics.height()}));
}

TEST_F(CaptionText, WordsWrapAtSpacesAndJapaneseBetweenAnyTwoCharacters)
{
    struct Case {
        QString text;
        int width;
        QStringList lines;
    };
    // Four such widths hold four characters, so the six-character text breaks after the fourth.
    const int wide = metrics.horizontalAdvance(u"検"_s);
    const Case cases[] = {
        {u"Save record"_s, width(u"Save rec"_s), {u"Save"_s, u"record"_s}},
        {u"Save record"_s, width(u"Save record"_s), {u"Save record"_s}},
        {u"検索登録削除"_s, 4 * wide, {u"検索登録"_s, u"削除"_s}},
        // A word longer than the line is cut after the last character that fits.
        {u"ABCDEFGH"_s, width(u"ABCDE"_s), {u"ABCDE"_s, u"FGH"_s}},
        // A line always takes one character.
        {u"WW"_s, 1, {u"W"_s, u"W"_s}},
        // Leading spaces of the text stay on the first line.
        {u"  AB CD"_s, width(u"  AB C"_s), {u"  AB"_s, u"CD"_s}},
        {u"AB\r\nCD\nEF"_s, 200, {u"AB"_s, u"CD"_s, u"EF"_s}},
        // Spaces where a line wraps before a line end leave no empty line behind.
        {u"AB   \r\nCD"_s, width(u"AB "_s), {u"AB"_s, u"CD"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lineTexts(caption(c.text), c.text, c.width), c.lines) << c.text.toStdString();
}

TEST_F(CaptionText, ASingleLineEndsAtTheFirstLineBreak)
{
    const FkCaptionText single = caption(u"AB\r\nCD"_s, FkCaptionText::SingleLine);
    // The width of 2 is too small for AB, yet nothing wraps: a single line ignores the width, and
    // the rectangle returned below is wider than the one given.
    EXPECT_EQ(lineTexts(single, u"AB\r\nCD"_s, 2), QStringList{u"AB"_s});
    EXPECT_EQ(single.DrawCaptionText(FkRect{0, 0, 2, 0}), (FkRect{0, 0, width(u"AB"_s), metrics.height()}));
}

// Columns of the image that hold ink, as the starts of runs.
std::vector<int> inkRunStarts(const QImage &image)
{
    std::vector<int> starts;
    bool previous = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = (image.pixel(x, y) & RGB_MASK) != (qRgb(255, 255, 255) & RGB_MASK);
        // A run starts where ink follows a blank column, so glyphs that touch would give one
        // start, not two.
        if (ink && !previous)
            starts.push_back(x);
        previous = ink;
    }
    return starts;
}

TEST_F(CaptionText, JustifyingSpreadsTheShortfallBetweenTheCharacters)
{
    // A line 40 pixels short of the width with 5 characters: 10 more pixels between each two.
    const QString text = u"IIIII"_s;
    const FkRect rect{0, 0, width(text) + 40, metrics.height()};
    const std::vector<int> plain = inkRunStarts(drawn(caption(text, FkCaptionText::SingleLine), rect));
    const std::vector<int> spread = inkRunStarts(drawn(caption(text, FkCaptionText::SingleLine, fkFont3DNone, true), rect));
    // Asserted, because the loop below indexes both lists by character.
    ASSERT_EQ(plain.size(), 5u);
    ASSERT_EQ(spread.size(), 5u);
    // Glyphs sit on fractional advances, so a start may round one pixel either way.
    for (std::size_t i = 0; i < spread.size(); ++i)
        EXPECT_NEAR(spread[i] - plain[i], static_cast<int>(i) * 10, 1) << "character " << i;
}

TEST_F(CaptionText, OnlyTheLinesThatFitTheHeightAreDrawn)
{
    const int line = metrics.height();
    // One and a half lines of height: B would be cut, so its line must be left blank altogether.
    const QImage image = drawn(caption(u"A\nB"_s), FkRect{0, 0, 100, line + line / 2});
    for (int y = line; y < line + line / 2; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(image.pixel(x, y) & RGB_MASK, qRgb(255, 255, 255) & RGB_MASK) << "second line drawn at " << x << "," << y;
    // Counterpart to the check above: with room for two lines B must appear, so the blank strip
    // came from the height and not from a caption that draws one line at most.
    const QImage tall = drawn(caption(u"A\nB"_s), FkRect{0, 0, 100, 2 * line});
    EXPECT_NE(tall.copy(0, line, 100, line), drawn(caption(QString()), FkRect{0, 0, 100, 2 * line}).copy(0, line, 100, line));
}

TEST_F(CaptionText, TheLightInsetEffectAddsAWhiteCopyDownRightAndLeavesTheTextInPlace)
{
    // Grey on black keeps text, background and the white copy apart by colour.
    const QColor grey(128, 128, 128);
    // Set in from the image's edges, so that x - 1 and y - 1 below stay inside the image for
    // pixels of the copy.
    const FkRect rect{10, 10, 100, 10 + metrics.height()};
    QImage plain(200, 60, QImage::Format_RGB32);
    plain.fill(Qt::black);
    QImage effect = plain;
    {
        QPainter painter(&plain);
        painter.setPen(grey);
        caption(u"E"_s, FkCaptionText::SingleLine).DrawCaptionText(painter, rect);
    }
    {
        QPainter painter(&effect);
        painter.setPen(grey);
        caption(u"E"_s, FkCaptionText::SingleLine, fkFont3DInsetLite).DrawCaptionText(painter, rect);
    }
    int whites = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const bool text = (plain.pixel(x, y) & RGB_MASK) == (grey.rgb() & RGB_MASK);
            if (text) {
                EXPECT_EQ(effect.pixel(x, y), plain.pixel(x, y)) << "text moved at " << x << "," << y;
            }
            if ((effect.pixel(x, y) & RGB_MASK) == (qRgb(255, 255, 255) & RGB_MASK)) {
                ++whites;
                // A white pixel at 15, 12 needs a text pixel at 14, 11 in the plain image.
                EXPECT_EQ(plain.pixel(x - 1, y - 1) & RGB_MASK, grey.rgb() & RGB_MASK) << "white copy not one down-right at " << x << "," << y;
            }
        }
    // Without this the loop would pass for an effect that draws no white at all.
    EXPECT_GT(whites, 0);
}

}  // namespace
}  // namespace keybartest
