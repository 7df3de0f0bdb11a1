// The field and input-method maps of a grid, read through the helper's members.
#include "grids/zSpr.h"

#include "tests/platform/spread/SpreadTestSupport.h"

#include <gtest/gtest.h>

using namespace spreadtest;
using grids::zSpr;

// Registers fields and input modes by column on a zSpr and asks for them again through its own
// calls. StCrID answers in both directions: a given field name fills in the column, and an empty
// name is filled in from the column. The results start from values that would be wrong, so an
// answer that is never written shows up.
TEST(ColumnMaps, fieldsPastColumn99ResolveToTheirOwnColumns)
{
    GridFixture f(120, 1);
    zSpr spr;
    spr.cOn(&f.grid, 11);
    for (int col = 1; col <= 120; ++col)
        spr.StHideCl(col, QStringLiteral("szF%1").arg(col));
    // Columns of one, two and three digits, where szF10 is also the start of szF100 and szF103: a
    // match on the beginning of a name would give the wrong column.
    for (const int col : {3, 10, 99, 100, 103, 120}) {
        std::int32_t found = -1;
        QString field = QStringLiteral("SZF%1").arg(col);
        spr.StCrID(field, found);
        EXPECT_EQ(found, col);
        QString back;
        std::int32_t at = col;
        spr.StCrID(back, at);
        EXPECT_EQ(back, QStringLiteral("szF%1").arg(col));
    }
}

TEST(ColumnMaps, theFirstRegistrationOfAFieldWinsAndUnknownsGiveNothing)
{
    zSpr spr;
    spr.StHideCl(4, QStringLiteral("szName"));
    spr.StHideCl(2, QStringLiteral("szName"));
    spr.StHideCl(5, QStringLiteral("szNameKana"));
    std::int32_t col = 0;
    QString field = QStringLiteral("szname");
    spr.StCrID(field, col);
    EXPECT_EQ(col, 4);
    field = QStringLiteral("szNam");
    spr.StCrID(field, col);
    // col still holds 4 from the lookup above, so 0 shows that an unknown field overwrites it.
    EXPECT_EQ(col, 0);

    // A number is taken as the column itself, though no field is registered at 7; empty, null and
    // unknown names give 0.
    const std::pair<core::Variant, std::int32_t> cases[] = {
        {core::Variant(), 0}, {core::Variant::null(), 0}, {core::Variant(QStringLiteral("szNameKana")), 5},
        {core::Variant(std::int32_t(7)), 7}, {core::Variant(QStringLiteral("nothing")), 0}};
    for (const auto &[given, expected] : cases) {
        std::int32_t resolved = -1;
        spr.StFdCr(given, resolved);
        EXPECT_EQ(resolved, expected);
    }
}

TEST(ColumnMaps, enteringACellSwitchesToItsColumnsInputModeOrOff)
{
    zSpr spr;
    std::vector<std::int16_t> modes;
    spr.switchIme = [&](std::int16_t mode) { modes.push_back(mode); };
    spr.maps().setImeMode(3, 1);
    spr.maps().setImeMode(103, 4);
    spr.ChkIME(3);
    spr.ChkIME(103);
    // Column 10 has no mode, yet the callback must still run, with 0, or the mode of column 103
    // would stay on.
    spr.ChkIME(10);
    EXPECT_EQ(modes, (std::vector<std::int16_t>{1, 4, 0}));
}
