/*
 * Checks where the bar puts its buttons and which button or key lies under a point. The layout
 * works in steps: it takes the area inside the border, computes one button size from it, and then
 * places the buttons or tests a point with that size. The size has to be computed first, and until
 * then each point misses. The table cases compare sizes and rectangles directly, and the later
 * tests ask the same questions through the hit test and the control's FKeyFromPoint.
 */
#include "BarHost.h"

#include "keybar/FkBarLayout.h"

#include <map>

namespace keybartest {
namespace {

struct LayoutCase {
    const char *name;
    std::function<void(Fkey &)> configure;
    QSize client;
    // The computed size of one button, before its rectangle is cut. With a fixed height of 40 in a
    // bar 30 high, the height stays 40 although the rectangle ends at 29.
    int width;
    int height;
    // position, its rectangle as left, top, right, bottom (cut to the area)
    std::vector<std::pair<int, FkRect>> buttons;
};

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ButtonsFollowRowsGroupsMarginsAndSpacing)
{
    const LayoutCase &c = GetParam();
    ComPtr<Fkey> control = newControl();
    c.configure(*control);
    FkBarLayout layout(*control);
    const FkRect area = layout.area(FkRect{0, 0, c.client.width(), c.client.height()});
    // Placing the buttons uses the size stored here, so this has to come before forEachButton.
    layout.ComputeButtonSize(area);
    EXPECT_EQ(layout.buttonWidth(), c.width);
    EXPECT_EQ(layout.buttonHeight(), c.height);
    std::map<int, FkRect> rects;
    layout.forEachButton(area, [&](int position, const FkRect &rect) { rects[position] = rect; });
    // Buttons cut down to nothing are still visited. In the TooNarrow case the last one runs from
    // 44 to 44 and counts among the twelve.
    EXPECT_EQ(static_cast<int>(rects.size()), control->rows() * control->columnTotal());
    for (const auto &[position, expected] : c.buttons) {
        const FkRect &rect = rects[position];
        EXPECT_EQ(rect, expected) << "button " << position << ": " << rect.left << "," << rect.top << "," << rect.right
                                  << "," << rect.bottom;
    }
}

const auto noChange = [](Fkey &) {};

INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(
        // Area 198 wide: gaps 9 x 0 + 2 x 10 + 2 + 2 = 24, so (198 - 24) / 12 = 14; height (28 - 4) / 1.
        LayoutCase{"DefaultGroups", noChange, {200, 30}, 14, 24,
                   {{0, {3, 3, 17, 27}}, {4, {59, 3, 73, 27}}, {5, {83, 3, 97, 27}}, {11, {177, 3, 191, 27}}}},
        LayoutCase{"ShellGroups", [](Fkey &f) { f.put_ColGroups(u"4|4|1"_s); }, {200, 30}, 19, 24,
                   {{3, {60, 3, 79, 27}}, {4, {89, 3, 108, 27}}, {8, {175, 3, 194, 27}}}},
        // Narrower than the columns and gaps: 2 pixels wide, and cut at the area's right edge.
        LayoutCase{"TooNarrow", noChange, {45, 30}, 2, 24, {{0, {3, 3, 5, 27}}, {10, {43, 3, 44, 27}}, {11, {44, 3, 44, 27}}}},
        LayoutCase{"ButtonWidthOne", [](Fkey &f) { f.put_ButtonWidth(1); }, {200, 30}, 2, 24, {{1, {5, 3, 7, 27}}}},
        LayoutCase{"FixedSizeIsCutAtTheArea", [](Fkey &f) { f.put_ButtonHeight(40); }, {200, 30}, 14, 40, {{0, {3, 3, 17, 29}}}},
        LayoutCase{"NoBorder", [](Fkey &f) { f.put_BorderStyle(fkNoBorder); }, {200, 30}, 14, 26, {{0, {2, 2, 16, 28}}}},
        LayoutCase{"FrameBorder", [](Fkey &f) { f.put_Appearance(fkFrame); }, {200, 30}, 14, 22, {{0, {4, 4, 18, 26}}}},
        LayoutCase{"TwoRowsWithSpacing",
                   [](Fkey &f) {
                       // Between groups the gap of 10 replaces the column spacing. That gives 9 x
                       // 1 + 2 x 10 + 4 = 33, and (198 - 33) / 12 = 13. The height is (38 - 4 - 3)
                       // / 2 = 15, so the second row starts at 3 + 15 + 3 = 21. Position 17 is
                       // column 5 of that row: five steps of 14, plus the 9 by which the group gap
                       // exceeds the spacing.
                       f.put_Rows(2);
                       f.put_RowSpacing(3);
                       f.put_ColSpacing(1);
                   },
                   {200, 40}, 13, 15, {{0, {3, 3, 16, 18}}, {12, {3, 21, 16, 36}}, {17, {3 + 5 * 14 + 9, 21, 3 + 5 * 14 + 9 + 13, 36}}}}),
    [](const testing::TestParamInfo<LayoutCase> &param) { return std::string(param.param.name); });

TEST(LayoutHitTest, LeftAndTopEdgesBelongToAButtonRightAndBottomEdgesDoNot)
{
    ComPtr<Fkey> control = newControl();
    FkBarLayout layout(*control);
    const FkRect client{0, 0, 200, 30};
    EXPECT_FALSE(layout.HitTestButton(client, QPoint(10, 10))) << "no button before the size is known";
    layout.ComputeButtonSize(layout.area(client));
    const auto positionAt = [&](int x, int y) {
        const std::optional<FkBarLayout::Hit> hit = layout.HitTestButton(client, QPoint(x, y));
        return hit ? hit->position : -1;
    };
    EXPECT_EQ(positionAt(3, 3), 0);
    EXPECT_EQ(positionAt(16, 26), 0);
    EXPECT_EQ(positionAt(17, 10), 1) << "the right edge is the next button's left edge";
    // Button 4 covers 59 up to, but not including, 73, and the next group starts at 83.
    EXPECT_EQ(positionAt(73, 10), -1) << "the right edge before a group gap";
    EXPECT_EQ(positionAt(10, 27), -1) << "the bottom edge";
    EXPECT_EQ(positionAt(2, 10), -1) << "the margin";
    EXPECT_EQ(positionAt(0, 0), -1) << "the border";
    EXPECT_EQ(positionAt(-5, -5), -1);
    const std::optional<FkBarLayout::Hit> hit = layout.HitTestButton(client, QPoint(90, 20));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->position, 5);
    EXPECT_EQ(hit->rect, (FkRect{83, 3, 97, 27}));
}

TEST(FKeyFromPoint, NamesTheFirstItemOnTheButtonUnderThePoint)
{
    BarHost host;
    const auto keyAt = [&](int x, int y) {
        // Starts as a real key, so a miss is seen only if the call writes 65535 itself.
        fkFKeyConst key = fkF1;
        EXPECT_EQ(host.control->FKeyFromPoint(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), &key), S_OK);
        return static_cast<int>(key);
    };
    // The points match the DefaultGroups rectangles above: x 5 is on button 0, x 90 on button 5
    // and x 180 on button 11.
    EXPECT_EQ(keyAt(5, 10), 1);
    EXPECT_EQ(keyAt(90, 10), 6);
    EXPECT_EQ(keyAt(180, 10), 65535) << "F11 and F12 of a new key set are on no button";
    EXPECT_EQ(keyAt(75, 10), 65535) << "group gap";
    EXPECT_EQ(keyAt(1, 1), 65535) << "margin";
    EXPECT_EQ(keyAt(0, 10), 65535) << "border";

    host.item(u"F2"_s)->put_Enabled(VariantFalse);
    EXPECT_EQ(keyAt(20, 10), 2) << "a disabled item still names its key";
    // Once F12 is put on button 11, the point that missed before names it.
    host.item(u"F12"_s)->put_ButtonIndex(11);
    EXPECT_EQ(keyAt(180, 10), 12);
    host.control->putref_ActiveKeySet(Variant::dispatch(nullptr));
    EXPECT_EQ(keyAt(5, 10), 65535) << "no active key set";
}

TEST(FKeyFromPoint, MissesEverywhereBeforeTheBarIsFirstPainted)
{
    ComPtr<Fkey> control = newControl();
    // Never shown and so never painted, which leaves the button size unknown. On a painted bar the
    // point 5, 10 names F1, as in the test above.
    QWidget hidden;
    control->InPlaceActivate(&hidden, QRect(0, 0, 200, 30));
    Variant key;
    const Variant point[] = {Variant::i2(5), Variant::i2(10)};
    ASSERT_EQ(control->Invoke(DISPID_FKeyFromPoint, InvokeKind::Method, point, &key), S_OK);
    EXPECT_TRUE(key == Variant::i4(65535));
    // The widget is declared after the control and is destroyed first, so the control has to leave
    // it before the test ends.
    control->InPlaceDeactivate();
}

}  // namespace
}  // namespace keybartest
