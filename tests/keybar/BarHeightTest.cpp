/*
 * Works out the expected height from font metrics, margins, spacing and border, and compares it
 * with FkMinimumBarHeight while one bar is changed step by step. The steps build on each other:
 * the style font set first still counts when rows, spacing and border change, so their order
 * matters.
 */
#include "BarHost.h"

#include "keybar/FkBarHeight.h"

#include <QFontMetrics>

namespace keybartest {
namespace {

// Per row: the caption line, a three-pixel frame on each side and the pressed look's shift.
int rowHeight(const QFont &font)
{
    return QFontMetrics(font).height() + 2 * 3 + 1;
}

TEST(BarHeight, FollowsTheActiveStyleFontTheRowsTheMarginsAndTheBorder)
{
    BarHost host;
    IFkey &bar = *host.control;
    std::int32_t top = 0, bottom = 0;
    bar.get_MarginTop(&top);
    bar.get_MarginBottom(&bottom);
    EXPECT_EQ(FkMinimumBarHeight(bar, nullptr), rowHeight(QGuiApplication::font()) + top + bottom + 2)
        << "without a style set, the program's font";

    QFont big(u"DejaVu Sans"_s);
    big.setPointSize(24);
    ComPtr<IFkStyleSets> styles;
    bar.get_StyleSets(styles.put());
    ComPtr<IFkStyleSet> style;
    ASSERT_EQ(styles->Add(0, u"Big"_s, style.put()), S_OK);
    style->put_Font(ComPtr<IFontDisp>(make<Font>(big).get()).get());
    ASSERT_EQ(bar.put_ActiveStyleSet(Variant::string(u"Big"_s)), S_OK);
    const int line = rowHeight(big);
    EXPECT_EQ(FkMinimumBarHeight(bar, nullptr), line + top + bottom + 2);
    // A second caption line adds one font height, not another frame and shift.
    EXPECT_EQ(FkMinimumBarHeight(bar, nullptr, 2), line + QFontMetrics(big).height() + top + bottom + 2)
        << "two caption lines";

    bar.put_Rows(2);
    bar.put_RowSpacing(4);
    bar.put_Appearance(fkFrame);
    // Two rows have one gap of 4 between them, and the frame appearance raises the border share
    // from 2 to 4.
    EXPECT_EQ(FkMinimumBarHeight(bar, nullptr), 2 * line + 4 + top + bottom + 4);
    bar.put_BorderStyle(fkNoBorder);
    EXPECT_EQ(FkMinimumBarHeight(bar, nullptr), 2 * line + 4 + top + bottom);
}

}  // namespace
}  // namespace keybartest
