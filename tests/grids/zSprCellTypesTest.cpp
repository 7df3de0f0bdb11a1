// Columns and rows laid out from field definitions: state colours, locks, hiding, captions,
// the input-method map and the pivot kind's rows.
#include "grids/zSpr.h"

#include "tests/platform/spread/SpreadTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace spreadtest;
using grids::zSpr;

namespace {

struct BoundTypesGrid {
    // The fixture is declared before the helper, so the grid exists when cOn binds it and is
    // destroyed only after the helper.
    explicit BoundTypesGrid(int kind = 11, int cols = 6, int rows = 5) : f(cols, rows) { spr.cOn(&f.grid, std::int16_t(kind)); }
    GridFixture f;
    zSpr spr;
};

}  // namespace

TEST(zSprCellTypes, anEmptyEntryAttributeIsRequiredAndOpen)
{
    BoundTypesGrid b;
    QString attribute;
    // The attribute is passed by reference and filled in: an empty one comes back as 必須. A literal
    // can't be passed here, and reading row 4 shows that the colour reaches down the column.
    b.spr.StClTYp(2, QStringLiteral("氏名"), QStringLiteral("szName"), QStringLiteral("Z * 10"), attribute, 1);
    EXPECT_EQ(attribute, QStringLiteral("必須"));
    EXPECT_EQ(b.f.grid.backColor(2, 4), b.spr.nSprClr(QStringLiteral("Nep")));
    EXPECT_FALSE(b.f.grid.locked(2, 4));
    EXPECT_EQ(b.f.grid.headerText(2, 0), QStringLiteral("氏名"));
    EXPECT_EQ(b.f.grid.colWidth(2), 17);
    EXPECT_EQ(*b.f.grid.style(2, 1).maxLength, 10) << "ten characters of either width: the width alone doubles";

    QString protectedField = QStringLiteral("保護");
    b.spr.StClTYp(3, QStringLiteral("番号"), QStringLiteral("noCode"), QStringLiteral("9999"), protectedField);
    EXPECT_TRUE(b.f.grid.locked(3, 1));
    EXPECT_EQ(b.f.grid.backColor(3, 1), b.spr.nSprClr(QStringLiteral("Lok")));
    EXPECT_EQ(b.f.grid.foreColor(3, 1), b.spr.nSprClr(QStringLiteral("Cno")));

    std::vector<std::int16_t> modes;
    // Recording the mode through this hook shows which one ChkIME picks for a column: 1 for the
    // text column 2, then 0 for the protected numeric column 3.
    b.spr.switchIme = [&](std::int16_t mode) { modes.push_back(mode); };
    b.spr.ChkIME(2);
    b.spr.ChkIME(3);
    EXPECT_EQ(modes, (std::vector<std::int16_t>{1, 0}));
}

TEST(zSprCellTypes, anEmptyFormatHidesTheColumnButKeepsItFindable)
{
    BoundTypesGrid b;
    QString attribute = QStringLiteral("任意");
    b.spr.StClTYp(4, QStringLiteral("内部"), QStringLiteral("inId"), QString(), attribute);
    EXPECT_EQ(b.f.grid.colWidth(4), 0);
    EXPECT_TRUE(b.f.grid.colHidden(4));
    // StCrID searches by whichever part is given. With a field name and column 0 it fills in the
    // column, here 4, which proves that hiding the column did not lose its name.
    QString field = QStringLiteral("inId");
    std::int32_t col = 0;
    b.spr.StCrID(field, col);
    EXPECT_EQ(col, 4);
    EXPECT_NE(b.f.grid.headerText(4, 0), QStringLiteral("内部"));
}

TEST(zSprCellTypes, aTextFieldEndingInADayWithoutFormatBecomesADateColumn)
{
    BoundTypesGrid b;
    QString attribute = QStringLiteral("任意");
    // The empty format alone would hide the column, as it does for inId in the test above. Here
    // the field name ends in 日, which makes it a date column instead.
    b.spr.StClTYp(2, QStringLiteral("入社日"), QStringLiteral("sz入社日"), QString(), attribute);
    EXPECT_EQ(b.f.grid.cellType(2, 1), int(CellType::Date));
    EXPECT_EQ(*b.f.grid.style(2, 1).dateFormat, QStringLiteral("yy/MM/dd"));
    EXPECT_EQ(b.f.grid.foreColor(2, 1), b.spr.nSprClr(QStringLiteral("Day")));
    // Entries before 1900 or after 2099 are refused by the cell.
    for (const char *typed : {"1899/12/31", "2100/01/01"}) {
        // userEdit goes through the cell's own entry check. Nothing was stored before, so a
        // refused date leaves the cell empty and the second one starts from the same state.
        b.f.grid.userEdit(2, 1, QString::fromLatin1(typed));
        EXPECT_TRUE(b.f.grid.cellValue(2, 1).isEmpty()) << typed;
    }
    b.f.grid.userEdit(2, 1, QStringLiteral("2099/12/31"));
    // The stored value drops the separators: 2099/12/31 reads back as 20991231.
    EXPECT_EQ(b.f.grid.value(2, 1), QStringLiteral("20991231"));
    QString field;
    // The reverse lookup: an empty field name with column 2 fills in the name.
    std::int32_t col = 2;
    b.spr.StCrID(field, col);
    EXPECT_EQ(field, QStringLiteral("sz入社日"));
}

TEST(zSprCellTypes, thePivotKindCaptionsRowOneAndTypesFromRowThreeWithoutColours)
{
    BoundTypesGrid b(50);
    // Painting rows 1 to 5 beforehand makes a repaint visible: row 3 must still read 255 after
    // StClTYp. The attribute 保護 locks a column of kind 11, but here row 3 has to stay open.
    b.spr.BckClr(2, 2, 1, 5, 255);
    QString attribute = QStringLiteral("保護");
    b.spr.StClTYp(2, QStringLiteral("金額|合計"), QStringLiteral("nsAmount"), QStringLiteral("99,999"), attribute);
    // The bar in the caption turns into a line break, and the caption lands in data row 1, not in
    // the header. Row 2 keeps its type, so number cells start at row 3.
    EXPECT_EQ(b.f.grid.text(2, 1), QStringLiteral("金額\n合計"));
    EXPECT_EQ(b.f.grid.cellType(2, 3), int(CellType::Number));
    EXPECT_EQ(b.f.grid.cellType(2, 5), int(CellType::Number));
    EXPECT_NE(b.f.grid.cellType(2, 2), int(CellType::Number));
    EXPECT_EQ(b.f.grid.backColor(2, 3), 255u);
    EXPECT_FALSE(b.f.grid.locked(2, 3));
}

TEST(zSprCellTypes, aRowOfAStripedSheetGetsItsLabelAndTypeButNoColours)
{
    for (const bool striped : {false, true}) {
        BoundTypesGrid b(10, 2, 6);
        // A row height of 12 switches striping on for kind 10. The first pass skips this call, so
        // the same row gets the Cep colour there.
        if (striped)
            b.spr.RwHeight(12);
        // Taken after the striping, so the comparison below shows only what StRwTYp changes.
        const Color before = b.f.grid.backColor(2, 3);
        QString format = QStringLiteral(" 9999 ");
        b.spr.StRwTYp(3, QStringLiteral("年齢"), QStringLiteral("inAge"), format, QString());
        // The format is trimmed in place through the reference, so the caller's own string changes
        // from " 9999 " to "9999".
        EXPECT_EQ(format, QStringLiteral("9999"));
        EXPECT_EQ(b.f.grid.text(1, 3), QStringLiteral("年齢"));
        EXPECT_EQ(b.f.grid.cellType(2, 3), int(CellType::Number));
        EXPECT_EQ(b.f.grid.backColor(2, 3), striped ? before : b.spr.nSprClr(QStringLiteral("Cep")));
        EXPECT_FALSE(b.spr.bNEvn);
    }
}

// Every way a caption goes into a data cell (a card's row, a column section, the pivot's first
// row) locks it: typing never replaces a label, and Tab passes it.
TEST(zSprCellTypes, aCaptionInADataCellTakesNoTyping)
{
    // One way of placing a caption: place runs it on a helper bound with kind, and col and row
    // tell where the caption must land. For the column section that is row 2, the first row of its
    // range 2 to 4.
    struct Case {
        const char *name;
        int kind;
        std::function<void(zSpr &)> place;
        int col;
        int row;
    };
    const Case cases[] = {
        {"card row", 21, [](zSpr &spr) {
             QString format = QStringLiteral("Z * 10");
             spr.StRwTYp(3, QStringLiteral("事業所"), QStringLiteral("sz事業所"), format, QStringLiteral("任意"));
         }, 1, 3},
        {"column section", 11, [](zSpr &spr) {
             spr.StClTYpGt(2, 2, 4, QStringLiteral("電話"), QStringLiteral("sa電話"), QStringLiteral("X * 20"));
         }, 2, 2},
        {"pivot", 50, [](zSpr &spr) {
             QString attribute = QStringLiteral("任意");
             spr.StClTYp(2, QStringLiteral("件数"), QStringLiteral("nsCount"), QStringLiteral("99,999"), attribute);
         }, 2, 1},
    };
    for (const Case &c : cases) {
        BoundTypesGrid b(c.kind);
        c.place(b.spr);
        const QString caption = b.f.grid.text(c.col, c.row);
        // Stops the whole test, not just this case: with an empty caption the checks below would
        // be looking at a cell that never got its label.
        ASSERT_FALSE(caption.isEmpty()) << c.name;
        EXPECT_TRUE(b.f.grid.locked(c.col, c.row)) << c.name;
        b.f.grid.setActiveCell(c.col, c.row);
        // Typing is tried in two ways, as a key press on the active cell and as a direct edit.
        // Both must leave the caption as it was.
        b.f.key(Qt::Key_X);
        b.f.grid.userEdit(c.col, c.row, QStringLiteral("typed"));
        EXPECT_EQ(b.f.grid.text(c.col, c.row), caption) << c.name;
    }
}
