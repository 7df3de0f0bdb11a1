/*
 * Draws a function key bar into an image and compares single pixels, sets of colours or whole
 * images with the expected look; two tests call FkBarPainter directly for colour scaling and
 * bevels. The other tests build a BarHost, change the control, a style set or a key item, and call
 * BarHost::settle before they sample the result. Presses are made by sending keys to host.edit,
 * and the pixels are read right after the key without a settle. Rectangles are half-open, so a
 * button's last column is right - 1 and its last row bottom - 1. Colours given to the control
 * carry red in the low byte: 0x0000FF comes back as qRgb(255, 0, 0).
 */
#include "BarHost.h"

#include "keybar/FkBarPainter.h"
#include "tests/support/PaintedArea.h"

#include <functional>
#include <utility>
#include <vector>

namespace keybartest {
namespace {

// The default bar is 200 x 30: button 0 is (3, 3, 17, 27), button 4 (F5) is (59, 3, 73, 27),
// button 10 (no item) is (163, 3, 177, 27).
constexpr FkRect button0{3, 3, 17, 27};
// Buttons are 14 pixels wide and touch within a group: 3 + 4 * 14 = 59.
constexpr FkRect button4{59, 3, 73, 27};
// Ten buttons and 20 pixels of space between the groups come before it: 3 + 140 + 20 = 163.
constexpr FkRect button10{163, 3, 177, 27};

// The expected fill of the bar and of a button as long as no other background was set.
QRgb back()
{
    return systemRgb(systemButtonFace);
}

// The expected channel is channel * (100 + percent) / 100 without its fraction: 192 at -35 is
// 124.8 and gives 124. At 100 a red of 200 would become 400 and is held at 255, while the green of
// 100 becomes 200.
TEST(ScaleColor, ScalesEachChannelAndKeepsItInRange)
{
    struct Case {
        QRgb colour;
        int percent;
        QRgb expected;
    };
    const Case cases[] = {
        {qRgb(192, 192, 192), 25, qRgb(240, 240, 240)},
        {qRgb(192, 192, 192), -35, qRgb(124, 124, 124)},
        {qRgb(200, 100, 0), 100, qRgb(255, 200, 0)},
        {qRgb(200, 100, 0), -100, qRgb(0, 0, 0)},
        {qRgb(10, 20, 30), 0, qRgb(10, 20, 30)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FkBarPainter::ScaleColor(c.colour, c.percent), c.expected) << qRed(c.colour) << " at " << c.percent;
}

// An empty innerLeft selects the checks for a single ring. It is a finished QRgb, while the outer
// colours are system colours that the test resolves with systemRgb.
struct BorderCase {
    const char *name;
    fkAppearanceConst appearance;
    OleColor outerLeft, outerRight;
    std::optional<QRgb> innerLeft;  // the second ring of the etched frame
};

class BarBorder : public testing::TestWithParam<BorderCase> {};

TEST_P(BarBorder, IsOneRingOrAnEtchedFrame)
{
    const BorderCase &c = GetParam();
    BarHost host;
    host.control->put_Appearance(c.appearance);
    BarHost::settle();
    // Each side is sampled 10 pixels away from a corner, so it does not matter which edge owns the
    // corner pixels. Column 199 and row 29 are the last ones of the 200 x 30 bar.
    EXPECT_EQ(host.pixel(0, 10), systemRgb(c.outerLeft));
    EXPECT_EQ(host.pixel(10, 0), systemRgb(c.outerLeft));
    EXPECT_EQ(host.pixel(199, 10), systemRgb(c.outerRight));
    EXPECT_EQ(host.pixel(10, 29), systemRgb(c.outerRight));
    // The etched frame reverses its shading inside: on the right the outer ring has the highlight
    // and the inner one the shadow.
    if (c.innerLeft) {
        EXPECT_EQ(host.pixel(1, 10), *c.innerLeft);
        EXPECT_EQ(host.pixel(198, 10), systemRgb(systemButtonShadow));
        EXPECT_EQ(host.pixel(2, 10), back()) << "the area starts inside both rings";
    } else {
        EXPECT_EQ(host.pixel(1, 10), back()) << "the area starts inside the ring";
    }
}

// The last argument names each case after BorderCase::name, so the names must be unique and
// consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Appearances, BarBorder,
    testing::Values(BorderCase{"Flat", fkFlat, systemButtonShadow, systemButtonShadow, std::nullopt},
                    BorderCase{"Raised", fkRaised, systemButtonHighlight, systemButtonShadow, std::nullopt},
                    BorderCase{"Inset", fkInset, systemButtonShadow, systemButtonHighlight, std::nullopt},
                    BorderCase{"Frame", fkFrame, systemButtonShadow, systemButtonHighlight, qRgb(255, 255, 255)}),
    [](const testing::TestParamInfo<BorderCase> &param) { return std::string(param.param.name); });

TEST(Painting, WithoutABorderTheBackColourReachesTheEdge)
{
    BarHost host;
    host.control->put_BorderStyle(fkNoBorder);
    host.control->put_BackColor(0x0000FF);
    BarHost::settle();
    EXPECT_EQ(host.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(host.pixel(1, 15), qRgb(255, 0, 0)) << "margin";
}

// The two rings of a normal button, sampled on each edge.
struct Rings {
    QRgb outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
};

// Reads one row, 10 pixels below the top: for button4 that is row 13 at columns 59, 72, 60 and 71.
// The aggregate is filled by position, so the order must match the fields of Rings.
Rings ringsOf(const BarHost &host, const FkRect &r)
{
    return {host.pixel(r.left, r.top + 10), host.pixel(r.right - 1, r.top + 10), host.pixel(r.left + 1, r.top + 10),
            host.pixel(r.right - 2, r.top + 10)};
}

TEST(Painting, ANormalButtonHasTwoRingsThatSwapWhenItIsPressed)
{
    BarHost host;
    // The inner ring is scaled from the back colour, while the outer ring uses system colours as
    // they are.
    const QRgb light = FkBarPainter::ScaleColor(back(), 25);
    const QRgb shade = FkBarPainter::ScaleColor(back(), -35);
    const QRgb highlight = systemRgb(systemButtonHighlight);
    const QRgb darkShadow = systemRgb(system3DDarkShadow);

    Rings up = ringsOf(host, button4);
    EXPECT_EQ(up.outerTopLeft, highlight);
    EXPECT_EQ(up.outerBottomRight, darkShadow);
    EXPECT_EQ(up.innerTopLeft, light);
    EXPECT_EQ(up.innerBottomRight, shade);
    EXPECT_EQ(host.pixel(button4.left + 5, button4.top), highlight) << "top edge";
    EXPECT_EQ(host.pixel(button4.left, button4.bottom - 1), darkShadow) << "the bottom-left corner belongs to the bottom edge";
    EXPECT_EQ(host.pixel(button4.right - 1, button4.top), darkShadow) << "the top-right corner belongs to the right edge";

    QTest::keyPress(host.edit, Qt::Key_F5);
    Rings down = ringsOf(host, button4);
    EXPECT_EQ(down.outerTopLeft, darkShadow);
    EXPECT_EQ(down.outerBottomRight, highlight);
    EXPECT_EQ(down.innerTopLeft, shade);
    EXPECT_EQ(down.innerBottomRight, light);
    QTest::keyRelease(host.edit, Qt::Key_F5);
    EXPECT_EQ(ringsOf(host, button4).outerTopLeft, highlight);
}

TEST(Painting, AButtonWithoutAnItemHasItsFrameButNoCaption)
{
    BarHost host;
    EXPECT_EQ(host.pixel(button10.left, 10), systemRgb(systemButtonHighlight));
    // Skipping the two rings leaves columns 165 to 174 and rows 5 to 24. ASSERT ends the test at
    // the first wrong pixel instead of reporting up to 200 of them.
    for (int y = button10.top + 2; y < button10.bottom - 2; ++y)
        for (int x = button10.left + 2; x < button10.right - 2; ++x)
            ASSERT_EQ(host.pixel(x, y), back()) << x << "," << y;
}

// The colours found inside a button's frame.
std::set<QRgb> coloursInside(const BarHost &host, const FkRect &r, int frame)
{
    // A set drops position and frequency, but comparing it with == also proves that no further
    // colour occurs. Captions compared this way must be drawn without smoothed edges, whose mixed
    // colours would show up here.
    std::set<QRgb> colours;
    for (int y = r.top + frame; y < r.bottom - frame; ++y)
        for (int x = r.left + frame; x < r.right - frame; ++x)
            colours.insert(host.pixel(x, y));
    return colours;
}

TEST(Painting, ADisabledCaptionIsDrawnInTheShadeWithAWhiteCopy)
{
    BarHost host;
    const QRgb shade = FkBarPainter::ScaleColor(back(), -35);
    EXPECT_EQ(coloursInside(host, button0, 2), (std::set<QRgb>{back(), systemRgb(systemWindowText)}));
    host.item(u"F1"_s)->put_Enabled(VariantFalse);
    BarHost::settle();
    EXPECT_EQ(coloursInside(host, button0, 2), (std::set<QRgb>{back(), shade, qRgb(255, 255, 255)}));
    // The item is enabled again first, so that the grey caption can come only from the disabled
    // control.
    host.item(u"F1"_s)->put_Enabled(VariantTrue);
    host.control->put_Enabled(VariantFalse);
    BarHost::settle();
    EXPECT_EQ(coloursInside(host, button0, 2), (std::set<QRgb>{back(), shade, qRgb(255, 255, 255)}))
        << "a disabled control greys every caption";
}

TEST(Painting, ItemColoursAndThePressColourReplaceTheStyles)
{
    BarHost host;
    host.item(u"F5"_s)->put_BackColor(0x00FF00);
    host.item(u"F5"_s)->put_ForeColor(0x0000FF);
    BarHost::settle();
    EXPECT_EQ(coloursInside(host, button4, 2), (std::set<QRgb>{qRgb(0, 255, 0), qRgb(255, 0, 0)}));
    host.control->put_UsePressColor(VariantTrue);
    host.control->put_PressColor(0xFF0000);
    QTest::keyPress(host.edit, Qt::Key_F5);
    // (61, 24) is the bottom-left pixel inside the two rings. The press colour must win there over
    // the item's own green.
    EXPECT_EQ(host.pixel(button4.left + 2, button4.bottom - 3), qRgb(0, 0, 255)) << "below the caption";
    QTest::keyRelease(host.edit, Qt::Key_F5);
}

TEST(Painting, FlatButtonsShowNoFrameAtRestAndASunkenBevelWhenPressed)
{
    BarHost host;
    host.control->put_ButtonStyle(fkFlatButton);
    host.item(u"F5"_s)->put_BackColor(0x00FF00);
    BarHost::settle();
    EXPECT_EQ(host.pixel(button4.left, 10), back()) << "no frame, and the item's colour is not used at rest";
    EXPECT_EQ(host.pixel(button4.left + 1, button4.bottom - 3), back());
    QTest::keyPress(host.edit, Qt::Key_F5);
    // These are the two tones of a normal button's inner ring, used here for the only ring.
    EXPECT_EQ(host.pixel(button4.left, 10), FkBarPainter::ScaleColor(back(), -35)) << "sunken: shade at the top left";
    EXPECT_EQ(host.pixel(button4.right - 1, 10), FkBarPainter::ScaleColor(back(), 25));
    EXPECT_EQ(host.pixel(button4.left + 1, 10), back()) << "one ring only, and still not the item's colour";
    QTest::keyRelease(host.edit, Qt::Key_F5);
    EXPECT_EQ(host.pixel(button4.left, 10), back());
}

TEST(Painting, AnInsetPanelHasItsRingsAndDoesNotMoveWhenPressed)
{
    BarHost host;
    ComPtr<IFkStyleSet> style = host.activeStyle();
    host.control->put_ButtonStyle(fkPanel);
    // The sign gives the direction and the magnitude the width: -3 means three sunken rings.
    style->put_Bevel(-3);
    BarHost::settle();
    // A panel's light side is scaled by 15, not by the 25 of a normal button; the dark side has
    // the same -35.
    const QRgb light = FkBarPainter::ScaleColor(back(), 15);
    const QRgb shade = FkBarPainter::ScaleColor(back(), -35);
    for (int ring = 0; ring < 3; ++ring) {
        EXPECT_EQ(host.pixel(button0.left + ring, 13), shade) << "inset: shade at the top left, ring " << ring;
        EXPECT_EQ(host.pixel(button0.right - 1 - ring, 13), light) << "ring " << ring;
    }
    EXPECT_EQ(host.pixel(button0.left + 3, button0.bottom - 4), back());
    const QImage before = host.bar()->surface().copy(button0.toQRect());
    QTest::keyPress(host.edit, Qt::Key_F1);
    // Without this check, an unchanged image could also mean that the key never reached the bar.
    EXPECT_TRUE(host.control->pressedButtons().isPressed(0));
    EXPECT_EQ(host.bar()->surface().copy(button0.toQRect()), before) << "the pressed state changes neither frame nor caption";
    QTest::keyRelease(host.edit, Qt::Key_F1);
}

TEST(Painting, ABevelHasAsManyRingsAsItsWidthWithinHalfTheShorterSide)
{
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = qRgb(128, 128, 128);
    // The ground is black so that pixels the bevel leaves alone can be recognised. A positive
    // width puts white at the top left and grey at the bottom right; a negative one exchanges
    // them.
    const auto bevel = [&](int width) {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        FkBarPainter::DrawBevel(painter, FkRect{0, 0, 30, 20}, width, white, grey);
        return image;
    };
    const QImage three = bevel(3);
    for (int ring = 0; ring < 3; ++ring) {
        EXPECT_EQ(three.pixel(ring, 10), white) << "ring " << ring;
        EXPECT_EQ(three.pixel(29 - ring, 10), grey) << "ring " << ring;
    }
    EXPECT_EQ(three.pixel(3, 10), qRgb(0, 0, 0)) << "a bevel is not filled";

    // 20 pixels high: at most 10 rings, the last one's bottom edge on row 10.
    const QImage fifty = bevel(50);
    // Ring n has its top-left corner at (n, n), which belongs to the white sides. The tenth ring
    // covers rows 9 and 10, and its grey bottom edge runs through (15, 10).
    for (int ring = 0; ring < 10; ++ring)
        EXPECT_EQ(fifty.pixel(ring, ring), white) << "ring " << ring;
    EXPECT_EQ(fifty.pixel(15, 10), grey) << "no eleventh ring";

    const QImage inset = bevel(-1);
    EXPECT_EQ(inset.pixel(0, 10), grey);
    EXPECT_EQ(inset.pixel(29, 10), white);
}

TEST(Painting, ABorderedStyleDrawsTheBorderRectangleOutsideTheFrame)
{
    BarHost host;
    ComPtr<IFkStyleSet> style = host.activeStyle();
    style->put_BorderStyle(fkFixedSingle);
    style->put_BorderColor(0x0000FF);
    BarHost::settle();
    // The border line takes the outermost pixel and pushes the frame inwards by one: column 59 is
    // red, and the highlight usually found there moves to column 60.
    EXPECT_EQ(host.pixel(button4.left, 10), qRgb(255, 0, 0));
    EXPECT_EQ(host.pixel(button4.right - 1, 10), qRgb(255, 0, 0));
    EXPECT_EQ(host.pixel(button4.left + 1, 10), systemRgb(systemButtonHighlight)) << "the frame starts inside it";
}

TEST(Painting, WithRedrawOffAPaintRequestDrawsNothingUntilAKeyTurnsItBackOn)
{
    BarHost host;
    // Row 28 lies between the buttons, whose last row is 26, and the border ring on row 29, so
    // this pixel shows plain background.
    const QRgb before = host.pixel(100, 28);
    host.control->put_Redraw(VariantFalse);
    host.control->put_BackColor(0x0000FF);
    // Asks for a paint explicitly, so the test does not depend on whether setting the colour asks
    // for one while Redraw is off.
    host.bar()->update();
    BarHost::settle();
    EXPECT_EQ(host.pixel(100, 28), before);
    QTest::keyClick(host.edit, Qt::Key_F5);
    VariantBool redraw = VariantFalse;
    host.control->get_Redraw(&redraw);
    EXPECT_EQ(redraw, VariantTrue);
    EXPECT_EQ(host.pixel(100, 28), qRgb(255, 0, 0));
}

TEST(Painting, AnItemsChangeDrawsOnlyItsButtonAndLooksAsTheWholeBarDrawsIt)
{
    BarHost host(QSize(200, 40), QFont(u"DejaVu Sans"_s));
    // The changes add up on one bar: F1 is still disabled when it gets its back colour, and only
    // the last entry enables it again.
    const auto changes = std::vector<std::pair<QString, std::function<void(IFkKeyItem &)>>>{
        {u"F1"_s, [](IFkKeyItem &item) { item.put_Enabled(VariantFalse); }},
        {u"F5"_s, [](IFkKeyItem &item) { item.put_Caption(u"更新 登録"_s); }},
        {u"F5"_s, [](IFkKeyItem &item) { item.put_ForeColor(0x0000FF); }},
        {u"F1"_s, [](IFkKeyItem &item) { item.put_BackColor(0x00FF00); }},
        {u"F1"_s, [](IFkKeyItem &item) { item.put_Enabled(VariantTrue); }},
    };
    for (const auto &[key, change] : changes) {
        SCOPED_TRACE(key.toStdString());
        // The recorder must exist before the change, and its area is checked before the update of
        // the whole bar below could enlarge it.
        testing_support::PaintedArea painted(host.bar());
        change(*host.item(key));
        BarHost::settle();
        const FkRect button = key == u"F1"_s ? FkRect{3, 3, 17, 37} : FkRect{59, 3, 73, 37};
        EXPECT_EQ(painted.area, QRegion(button.toQRect())) << "only the item's button is drawn";
        // The partial result is kept as a separate copy before the whole bar is painted again.
        // Equal images mean that the single button's paint left no trace of the former look and
        // missed no pixel elsewhere.
        const QImage drawn = host.bar()->surface().copy();
        host.bar()->update();
        BarHost::settle();
        EXPECT_EQ(host.bar()->surface(), drawn) << "a whole paint draws the same pixels";
    }
}

TEST(Painting, ADisabledPictureIsCoveredByItsSilhouette)
{
    BarHost host(QSize(200, 40));
    // Without a caption, no text colour can be mistaken for a part of the picture.
    host.item(u"F1"_s)->put_Caption(QString());
    // A blue mark on a magenta ground: the ground stays, the mark becomes the silhouette.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    ComPtr<IPictureDisp> created;
    Picture::create(PictureBitmap, image, created.put());
    host.item(u"F1"_s)->put_Picture(created.get());
    BarHost::settle();
    const std::set<QRgb> enabled = coloursInside(host, FkRect{3, 3, 17, 37}, 2);
    EXPECT_TRUE(enabled.contains(qRgb(0, 0, 255)));
    host.item(u"F1"_s)->put_Enabled(VariantFalse);
    BarHost::settle();
    const std::set<QRgb> disabled = coloursInside(host, FkRect{3, 3, 17, 37}, 2);
    EXPECT_FALSE(disabled.contains(qRgb(0, 0, 255)));
    EXPECT_TRUE(disabled.contains(qRgb(255, 0, 255)));
    // The silhouette has a dark and a light tone. The light one is scaled by 25 from the back
    // colour, whereas a disabled caption gets a pure white copy.
    EXPECT_TRUE(disabled.contains(FkBarPainter::ScaleColor(back(), -35)));
    EXPECT_TRUE(disabled.contains(FkBarPainter::ScaleColor(back(), 25)));
}

TEST(Painting, TheMaskColourOfABitmapLetsTheButtonShowThrough)
{
    BarHost host(QSize(200, 40));
    ComPtr<IFkStyleSet> style = host.activeStyle();
    // Masking is switched on in the style set, while the colour to leave out belongs to the item.
    style->put_UseMaskColor(VariantTrue);
    host.item(u"F1"_s)->put_Caption(QString());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    image.setPixel(4, 4, qRgb(0, 0, 255));
    ComPtr<IPictureDisp> created;
    Picture::create(PictureBitmap, image, created.put());
    host.item(u"F1"_s)->put_Picture(created.get());
    // Red and blue are equal in 0xFF00FF, so it is magenta in either byte order. The single blue
    // pixel must survive, which shows that the picture was drawn at all.
    host.item(u"F1"_s)->put_MaskColor(0xFF00FF);
    BarHost::settle();
    const std::set<QRgb> colours = coloursInside(host, FkRect{3, 3, 17, 37}, 2);
    EXPECT_FALSE(colours.contains(qRgb(255, 0, 255)));
    EXPECT_TRUE(colours.contains(qRgb(0, 0, 255)));
}

}  // namespace
}  // namespace keybartest
