// Binding the slip logic to its grid: memory columns, keys, the template, the cell map,
// generated columns and their width text, the state colours.
#include "tests/slip/SlipTestSupport.h"

namespace sliptest {
namespace {

// Binds the slip logic to a grid through cOn and checks what that leaves behind: memory columns,
// keys, options, cell paint, generated columns and colours. Header tests go through setUpHeader,
// while tests of detail rows and generated columns call cOn themselves with another kind. Settings
// have to be in the map before the binding, because it takes the keys and colours from them. The
// cell map needs two further calls in order: StNep names the fields, then GtCeInfo ranks their
// positions and hands back the first entry cell.
TEST_F(SlipTest, MemoryColumnsAreNumberedFromTheCleanedList)
{
    struct Case {
        QString list;
        QString map;
        int highest;
    };
    for (const Case &c : {Case{u"no備考, sa控え,,gs並順"_s, u"|no備考=00|sa控え=01|gs並順=02"_s, 2},
                          Case{u""_s, u""_s, -1}, Case{u"  "_s, u""_s, -1}, Case{u"m1"_s, u"|m1=00"_s, 0}}) {
        zDnp fresh([](const QString &) { return core::Variant(std::int32_t(0)); });
        fresh.cOn(*grid, write(headerLayout()), 0, QString(), c.list);
        EXPECT_EQ(fresh.memoryColumnMap(), c.map) << c.list.toStdString();
        EXPECT_EQ(fresh.highestMemoryIndex(), c.highest) << c.list.toStdString();
    }
}

// 並順 is the tail of a listed name and xsa控え has a listed name as its tail. Neither may match, or a
// column would read another one's memory value.
TEST_F(SlipTest, AMemoryNameEndingAnotherNameIsNotThatName)
{
    setUpHeader(u"sa控え,gs並順"_s);
    EXPECT_TRUE(logic.bMemCL(u"GS並順"_s));
    EXPECT_FALSE(logic.bMemCL(u"並順"_s));
    EXPECT_FALSE(logic.bMemCL(u"xsa控え"_s));
    EXPECT_EQ(logic.memoryIndex(u"gs並順"_s), 1);
}

TEST_F(SlipTest, EnterAndRowKeysFollowTheSettings)
{
    // An empty rowMoves acts like 0. Row keys exist for kind 1 alone: with rowMoves 1 they are the
    // plain arrows, otherwise the arrows with a plus sign. Enter moves for any nonzero value, so
    // both 1 and -1 give the Enter keys.
    struct Case {
        std::int16_t kind;
        core::Variant enterMoves;
        core::Variant rowMoves;
        QString next, prev, nextRow, prevRow;
    };
    const QString rowsPath = write(slipgridtest::rowsLayout());
    for (const Case &c : {Case{0, std::int32_t(0), {}, u""_s, u""_s, u""_s, u""_s},
                          Case{0, std::int32_t(1), {}, u"{ENTER}"_s, u"+{ENTER}"_s, u""_s, u""_s},
                          Case{1, std::int32_t(1), {}, u"{ENTER}"_s, u"+{ENTER}"_s, u"+{Down}"_s, u"+{UP}"_s},
                          Case{1, std::int32_t(-1), std::int32_t(0), u"{ENTER}"_s, u"+{ENTER}"_s, u"+{Down}"_s, u"+{UP}"_s},
                          Case{1, std::int32_t(0), std::int32_t(1), u""_s, u""_s, u"{Down}"_s, u"{UP}"_s}}) {
        settings[u"bo改行移動"_s] = c.enterMoves;
        settings[u"bo明細行移動"_s] = c.rowMoves;
        SlipGrid fresh(&window);
        // Unlike the fixture's logic, this lookup does not fall back to defaults, so a key missing
        // from the map comes back as an empty Variant.
        zDnp one([this](const QString &key) { return settings.value(key); });
        one.cOn(fresh, c.kind == 0 ? write(headerLayout()) : rowsPath, c.kind, QString(), QString());
        const auto &keys = fresh.keyMap();
        EXPECT_EQ(keys.NextCellKey(), c.next);
        EXPECT_EQ(keys.PrevCellKey(), c.prev);
        EXPECT_EQ(keys.NextRowKey(), c.nextRow);
        EXPECT_EQ(keys.PrevRowKey(), c.prevRow);
        // Kind 0 gives 0 when Enter moves and 2 when it does not; kind 1 gives 1 whatever the
        // settings say.
        EXPECT_EQ(fresh.SetupOption('H'), core::Variant(c.kind == 0 ? (core::CDbl(c.enterMoves) != 0 ? 0 : 2) : 1));
    }
}

TEST_F(SlipTest, AMissingTemplateIsNamedAndEndsTheSetUp)
{
    settings[u"bo改行移動"_s] = std::int32_t(0);
    // write returns the path of the file it made, so this path lies beneath a plain file and
    // cannot exist.
    const QString path = folder.write(u"x.txt"_s, "") + u"/nothing.tpl"_s;
    logic.cOn(*grid, path, 1, QString(), QString());
    // Asserted, not just expected, because the next lines index the first message.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, path + u" Not Found"_s);
    EXPECT_FALSE(ui.messages[0].question);
    // Keys and colours were set before the template; nothing after it ran.
    EXPECT_EQ(grid->keyMap().NextRowKey(), u"+{Down}"_s);
    EXPECT_EQ(logic.nLokClr(3), 16054261u);
    EXPECT_TRUE(grid->SetupOption('F').isEmpty());
    EXPECT_FALSE(grid->BlankRowAtEnd());
}

TEST_F(SlipTest, HeaderSetUpMarksTheEndCellAndFindsCompanionCells)
{
    setUpHeader();
    const SlipCell *end = grid->Cells().Item(u"dEnd"_s);
    EXPECT_EQ(end->CellOption, 3);
    EXPECT_EQ(end->BackColor, 0xC0C0C0u);
    EXPECT_EQ(end->ForeColor, 0xC0C0C0u);
    EXPECT_EQ(end->BorderStyle(platform::slipgrid::BorderLeft), 0);
    // Companions are found by name: sz名前_L makes sz名前 a field with a caption, and ns金額_R gives
    // ns金額 a right companion. The lists hold the field names without the suffix.
    EXPECT_EQ(logic.leftCaptions(), QStringList{u"sz名前"_s});
    EXPECT_EQ(logic.rightCompanions(), QStringList{u"ns金額"_s});
    EXPECT_FALSE(grid->BlankRowAtEnd());
    EXPECT_EQ(grid->ProtectLevel(), 0);
    EXPECT_EQ(grid->SetupColor(), 0x8000000Fu);
    EXPECT_EQ(grid->SetupOption('F'), core::Variant(0));
}

TEST_F(SlipTest, DetailRowsPaintTheRowMarkerAndAddABlankRow)
{
    logic.cOn(*grid, write(slipgridtest::rowsLayout()), 1, QString(), QString());
    const SlipCell *marker = grid->Cells().Item(u"vKey"_s);
    EXPECT_EQ(marker->BackColor, 0x8000000Au);
    EXPECT_EQ(marker->ForeColor, 0xFFFFFFu);
    EXPECT_TRUE(grid->BlankRowAtEnd());
    // Kind 1 gives 2 here, where the header set-up gives 0.
    EXPECT_EQ(grid->SetupOption('F'), core::Variant(2));
}

TEST_F(SlipTest, ViewOnlyProtectsTheGridAndLeavesTheEntrySwitches)
{
    logic.cOn(*grid, write(slipgridtest::rowsLayout()), 1, QString(), QString(), true);
    EXPECT_EQ(grid->ProtectLevel(), 3);
    EXPECT_FALSE(grid->BlankRowAtEnd());
    // The marker keeps the text colour 0. In the editable set-up it is painted 0xFFFFFF, so that
    // step is left out for viewing.
    EXPECT_EQ(grid->Cells().Item(u"vKey"_s)->ForeColor, 0u);
}

TEST_F(SlipTest, CellMapRanksDistinctEdges)
{
    // Left edges 10, 10, 50 and top edges 5, 30, 5.
    setUpHeader();
    // The third list names the fields to map. dEnd is not in it but joins the map all the same.
    logic.StNep(QString(), u"sz名前,ns金額,sa電話"_s, u"sz名前,sa電話,ns金額"_s);
    QString first;
    logic.GtCeInfo(first);
    const auto &map = logic.cellMap();
    struct Case {
        QString name;
        int row, column;
    };
    // Equal edges share a rank, and ranks start at 1. With dEnd the left edges are 10, 50 and 390
    // and the top edges 5, 30 and 60, so ns金額 at (50, 5) is row 1, column 2, and dEnd is row 3,
    // column 3.
    for (const Case &c : {Case{u"sz名前"_s, 1, 1}, Case{u"sa電話"_s, 2, 1}, Case{u"ns金額"_s, 1, 2},
                          Case{u"dEnd"_s, 3, 3}}) {
        const auto place = map.find(c.name);
        // Asserted because the next lines dereference the result.
        ASSERT_TRUE(place) << c.name.toStdString();
        EXPECT_EQ(place->row, c.row) << c.name.toStdString();
        EXPECT_EQ(place->column, c.column) << c.name.toStdString();
    }
    EXPECT_EQ(map.rowCount(), 3);
    EXPECT_EQ(map.columnCount(), 3);
    EXPECT_EQ(map.text(), u"sz名前:1>1\rns金額:1>2\rsa電話:2>1\rdEnd:3>3\r"_s);
    EXPECT_EQ(first, u"sz名前"_s);
}

TEST(CellMapTest, ThreeCellsGiveTwoRowsAndTwoColumns)
{
    slip::CellMap map;
    // Each entry is a name, a left edge and a top edge, in that order. Without an end cell the
    // ranks stop at 2.
    map.build({{u"a"_s, 10, 5}, {u"b"_s, 10, 30}, {u"c"_s, 50, 5}});
    EXPECT_EQ(map.rowCount(), 2);
    EXPECT_EQ(map.columnCount(), 2);
    EXPECT_EQ(map.find(u"b"_s)->row, 2);
    EXPECT_EQ(map.find(u"c"_s)->column, 2);
    EXPECT_EQ(map.at(1, 2), u"c"_s);
    // A row and a column can both exist without a cell where they cross; here nothing lies at left
    // 50, top 30.
    EXPECT_FALSE(map.at(2, 2));
    EXPECT_FALSE(map.find(u"x"_s));
    slip::CellMap empty;
    empty.build({});
    EXPECT_EQ(empty.rowCount(), 0);
}

TEST_F(SlipTest, FirstEntryCellSkipsLockedAndNonStopCells)
{
    setUpHeader();
    // sz名前 comes first in the tab order, so locking it moves the choice on to ns金額 with tab index
    // 1.
    grid->Cells().Item(u"sz名前"_s)->Locked = true;
    QString first = u"unchanged"_s;
    logic.GtCeInfo(first);
    EXPECT_EQ(first, u"ns金額"_s);
    grid->Cells().Item(u"ns金額"_s)->TabStop = false;
    grid->Cells().Item(u"sa電話"_s)->TabStop = false;
    first = u"unchanged"_s;
    logic.GtCeInfo(first);
    // With no cell left to enter, GtCeInfo does not touch its argument, so a caller has to preset
    // it. The caption and the end cell are no substitutes, although they still have tab indexes.
    EXPECT_EQ(first, u"unchanged"_s);
}

// A name the layout lacks is a fault of the statement or the template; a cell the layout hides
// (a kept update stamp) is there by design and only stays off the arrow keys' walk.
TEST_F(SlipTest, AMappedNameTheLayoutLacksIsReportedAndAHiddenCellIsOnlyLeftOut)
{
    struct Case {
        QString fields;
        bool reported;
    };
    setUpHeader();
    grid->Cells().Item(u"sa電話"_s)->visible = false;
    for (const Case &c : {Case{u"sz名前,sa電話"_s, false}, Case{u"sz名前,nothing"_s, true}}) {
        // The log outlives a single case, so its content is kept here for comparison.
        const QStringList before = core::DiagnosticLog::recent();
        logic.StNep(QString(), QString(), c.fields);
        QString first;
        logic.GtCeInfo(first);
        EXPECT_TRUE(logic.cellMap().find(u"sz名前"_s)) << c.fields.toStdString();
        // section from index 1 gives the text after the first comma, which is the second field
        // name.
        EXPECT_FALSE(logic.cellMap().find(c.fields.section(u',', 1))) << c.fields.toStdString();
        // reported looks at the latest line alone, which may come from earlier. Requiring the log
        // to have changed ties the report to this case.
        const bool added = core::DiagnosticLog::recent() != before;
        EXPECT_EQ(added && reported(u"GtCeInfo"_s), c.reported) << c.fields.toStdString();
    }
}

TEST_F(SlipTest, GeneratedColumnsSplitEvenlyWithoutAWidthText)
{
    logic.cOn(*grid, shippedTemplate(u"Row.tpl"_s), 2, QString(), QString(), false, 3, QString());
    const auto &cells = grid->Cells();
    // Three generated columns stand between the first cell and dEnd, which moves to index 4.
    // Asserted because the cells are then read by index.
    ASSERT_EQ(cells.Count(), 5);
    EXPECT_EQ(cells.Item(4)->Name, u"dEnd"_s);
    EXPECT_EQ(grid->TitleCells().Count(), 4);
    // The columns start at 24 and are 200 wide: 24 + 200 = 224, and 224 + 200 = 424.
    EXPECT_EQ(cells.Item(2)->rect.left(), 224);
    EXPECT_EQ(cells.Item(3)->rect.left(), 424);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(cells.Item(i)->BorderStyle(platform::slipgrid::BorderRight), 6);
        EXPECT_EQ(grid->TitleCells().Item(i)->BorderColor(platform::slipgrid::BorderRight), 0x80000016u);
    }
    // The text holds the total and then the widths of all columns but the last, whose width is the
    // rest: 624 - 424 = 200.
    EXPECT_EQ(logic.CoLsWd(), u"624,200,200,"_s);
}

TEST_F(SlipTest, GeneratedColumnsFollowAStoredWidthText)
{
    // Total 300 and one width 40: the second width is 10 % of 300.
    for (const QString &widths : {u"300,40,"_s, u"300,40"_s}) {
        SlipGrid fresh(&window);
        zDnp one([](const QString &) { return core::Variant(std::int32_t(1)); });
        one.cOn(fresh, shippedTemplate(u"Row.tpl"_s), 2, QString(), QString(), false, 3, widths);
        const auto &cells = fresh.Cells();
        ASSERT_EQ(cells.Count(), 5) << widths.toStdString();
        // The total in the width text does not include the end cell, which comes on top.
        EXPECT_EQ(cells.Width(), 300 + cells.Item(4)->Width());
        EXPECT_EQ(cells.Item(2)->rect.left(), 300 * 21 / 100);  // (24 + 40) / 300 -> 21 %
        EXPECT_EQ(cells.Item(3)->rect.left(), 300 * 31 / 100);  // (24 + 70) / 300 -> 31 %
        // Whole percentages cost a little width: 64 of 300 is cut to 21 %, or 63, so the stored 40
        // comes back as 39 (63 - 24). The second column is 93 - 63 = 30.
        EXPECT_EQ(one.CoLsWd(), u"300,39,30,"_s);
    }
}

TEST_F(SlipTest, StateColoursComeFromTheSettings)
{
    // Replaces the fixture's default for this one key before the binding; the other keys keep
    // their defaults.
    settings[u"ns背景入力"_s] = std::int32_t(0x123456);
    setUpHeader();
    EXPECT_EQ(logic.nLokClr(1), 16777215u);
    EXPECT_EQ(logic.nLokClr(2), 0x123456u);
    EXPECT_EQ(logic.nLokClr(3), 16054261u);
    // The words reach the same colours as the numbers: 必須 matches 1, 任意 matches 2 and so shows the
    // replaced setting, and 保護 matches 3.
    EXPECT_EQ(logic.nBckClr(u"任意"_s), 0x123456u);
    EXPECT_EQ(logic.nBckClr(u"必須"_s), 16777215u);
    EXPECT_EQ(logic.nBckClr(u"保護"_s), 16054261u);
    // The text colour follows the start of the column name: dy takes the ns文字日付 setting, ns takes
    // ns文字数値 and sk takes ns文字検索. sz has none of these and gives 0.
    EXPECT_EQ(logic.nFreClr(u"dy誕生"_s), 4194432u);
    EXPECT_EQ(logic.nFreClr(u"ns金額"_s), 8388608u);
    EXPECT_EQ(logic.nFreClr(u"sk担当"_s), 8421376u);
    EXPECT_EQ(logic.nFreClr(u"sz名前"_s), 0u);
}

}  // namespace
}  // namespace sliptest
