// Binding a grid by kind: each kind's settings reach the grid as the table of kinds says.
#include "grids/zSpr.h"

#include "tests/platform/spread/SpreadTestSupport.h"

#include "core/Sys.h"

#include <gtest/gtest.h>

using namespace spreadtest;
using grids::zSpr;

namespace {

// A row pairs a kind with what cOn must leave on the grid. sideBorders adds left and right to the
// top and bottom lines of a data cell; valueColumnOnly means column 1 gets no lines while column 2
// does.
struct KindCase {
    int kind;
    OperationMode mode;  // Normal for kind 0 means the grid's own mode was left alone
    bool protect;
    bool permanentEdit;
    bool sideBorders;
    bool textTips;
    bool valueColumnOnly;
};

}  // namespace

TEST(zSprSetUp, everyKindSetsModeProtectionEditBordersAndTips)
{
    const KindCase cases[] = {
        {0, OperationMode::Normal, true, true, false, false, false},
        {1, OperationMode::Normal, true, true, false, false, false},
        {10, OperationMode::SingleSelect, false, true, true, true, false},
        {11, OperationMode::Normal, true, true, true, true, false},
        {13, OperationMode::ReadOnly, true, true, false, false, false},
        {15, OperationMode::ExtendedSelect, true, true, true, true, false},
        {20, OperationMode::ReadOnly, true, true, true, false, true},
        {21, OperationMode::Normal, true, true, true, false, true},
        {30, OperationMode::ReadOnly, true, true, true, true, false},
        {50, OperationMode::Normal, true, false, true, false, false},
        {60, OperationMode::Normal, true, true, false, false, false},
        {70, OperationMode::ReadOnly, true, true, true, false, false},
        {71, OperationMode::Normal, true, true, true, false, false},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.kind);
        // Grid and zSpr are built anew for each kind, so a setting left by the previous kind
        // cannot satisfy the next row.
        GridFixture f(4, 3);
        zSpr spr;
        spr.cOn(&f.grid, std::int16_t(c.kind));
        EXPECT_EQ(f.grid.operationMode(), c.mode);
        EXPECT_EQ(f.grid.protect(), c.protect);
        EXPECT_EQ(f.grid.editModePermanent(), c.permanentEdit);
        const Border border = *f.grid.style(2, 2).border;
        const int sides = BorderTop | BorderBottom | (c.sideBorders ? BorderLeft | BorderRight : 0);
        EXPECT_EQ(border.sides, sides);
        EXPECT_EQ(border.color, 0x8000000Fu);
        // Kinds 20 and 21 expect 0 sides in column 1, yet the style there must still carry a
        // border, as it is dereferenced.
        EXPECT_EQ(f.grid.style(1, 2).border->sides, c.valueColumnOnly ? 0 : sides);
        // Row 0 has the same look for all kinds listed: a single line below, in 8421504 instead of
        // the data cells' 0x8000000F.
        EXPECT_EQ(f.grid.style(1, 0).border->sides, int(BorderBottom));
        EXPECT_EQ(f.grid.style(1, 0).border->color, 8421504u);
        EXPECT_EQ(spr.kind(), c.kind);
    }
}

TEST(zSprSetUp, everyKindShowsTheSelectionUnfocusedAndOnlyTheFrameLessKindsLetArrowsLeaveTheEditor)
{
    for (const int kind : {0, 1, 13, 50, 70, 71}) {
        SCOPED_TRACE(kind);
        GridFixture f(4, 3);
        zSpr spr;
        spr.cOn(&f.grid, std::int16_t(kind));
        EXPECT_TRUE(f.grid.selectionShownUnfocused());
        EXPECT_EQ(f.grid.arrowsLeaveEdit(), kind == 70 || kind == 71);
        EXPECT_EQ(f.grid.outsideColor(), spreadColor(0x8000000F)) << "beyond the cells";
    }
}

TEST(zSprSetUp, theProgramsClipboardOptionDecidesWhetherCaptionsTravel)
{
    // iClpOpt is shared by the whole program, so it is put back for tests that run later. A failed
    // EXPECT does not leave the function, so the restore is still reached.
    const std::int16_t saved = Sys::iClpOpt;
    for (const int option : {0, 15}) {
        Sys::iClpOpt = std::int16_t(option);
        GridFixture f(2, 2);
        zSpr spr;
        spr.cOn(&f.grid, 11);
        EXPECT_EQ(f.grid.clipboardHeaders(), option == 15) << option;
    }
    Sys::iClpOpt = saved;
}

TEST(zSprSetUp, rebindingStartsBothMapsAfresh)
{
    GridFixture f(3, 3);
    zSpr spr;
    spr.cOn(&f.grid, 11);
    spr.StHideCl(2, QStringLiteral("szName"));
    spr.maps().setImeMode(2, 1);
    // The same grid and the same kind are bound again, so clearing must not depend on either
    // having changed.
    spr.cOn(&f.grid, 11);
    QString field;
    // Column 2 goes in with an empty field; szName would come back if the first map had survived.
    std::int32_t col = 2;
    spr.StCrID(field, col);
    EXPECT_EQ(field, QString());
    // -1 is not an expected mode, so reading 0 proves that ChkIME called switchIme and that the
    // mode 1 stored for column 2 is gone.
    std::int16_t mode = -1;
    spr.switchIme = [&](std::int16_t m) { mode = m; };
    spr.ChkIME(2);
    EXPECT_EQ(mode, 0);
}

TEST(zSprSetUp, stateColoursComeFromTheSettingsDefaultsAndFixedNames)
{
    GridFixture f(2, 2);
    zSpr spr;
    spr.cOn(&f.grid, 10);
    // Names are case sensitive: Nep gives 16777215 but nep gives 0, the same as the unknown xyz.
    const std::pair<const char *, Color> cases[] = {
        {"Nep", 16777215}, {"Cep", 16056318}, {"Lok", 16054261}, {"Err", 16759275}, {"Del", 12500640},
        {"Brd", 12632256}, {"Day", 4194432}, {"Num", 8388608}, {"Cno", 8421376},
        {"Act", 0x80000002}, {"Bak", 0x80000010}, {"Sbr", 0x8000000F}, {"xyz", 0}, {"nep", 0}};
    for (const auto &[name, colour] : cases)
        EXPECT_EQ(spr.nSprClr(QString::fromUtf8(name)), colour) << name;
    EXPECT_EQ(spr.nBckClr(QStringLiteral("保護")), 16054261u);
    EXPECT_EQ(spr.nBckClr(QStringLiteral("必須")), 16777215u);
    EXPECT_EQ(spr.nBckClr(QStringLiteral("任意")), 16056318u);
    // The start of the name picks the colour: D and dy give the Day value, ns the Num value, no
    // the Cno value; csMemo matches none and gives 0.
    EXPECT_EQ(spr.nFreClr(QStringLiteral("D")), 4194432u);
    EXPECT_EQ(spr.nFreClr(QStringLiteral("dy生年月日")), 4194432u);
    EXPECT_EQ(spr.nFreClr(QStringLiteral("nsAge")), 8388608u);
    EXPECT_EQ(spr.nFreClr(QStringLiteral("noCode")), 8421376u);
    EXPECT_EQ(spr.nFreClr(QStringLiteral("csMemo")), 0u);
}

TEST(zSprSetUp, membersLeaveTheGridAloneWhileNoneIsBound)
{
    // cOn is not called here, so these calls run with no grid: reads give empty, false or 0, and
    // Actn leaves nTmpRow at 0.
    zSpr spr;
    int col = 0;
    int row = 0;
    EXPECT_TRUE(spr.vGtTxt(col, row).isEmpty());
    EXPECT_FALSE(spr.bGtLck(col, row));
    spr.Actn(1, 1, 0);
    EXPECT_EQ(spr.nTmpRow, 0);
    EXPECT_EQ(spr.MxRws(), 0);
}
