// The order of the grid's events, each rule as a scenario the slip engine depends on.
#include "SlipFixtures.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QLineEdit>

namespace slipgridtest {
namespace {

using core::Variant;

// A window with a line editor before and after the grid, to see where Tab sends the focus.
struct FocusHost {
    explicit FocusHost(const QByteArray &layout, int rows)
    {
        // Qt's focus chain follows the order in which the children are created, so before, grid,
        // after is also the Tab order. Creating them in another order would change where Tab and
        // Shift+Tab lead.
        before = new QLineEdit(&window);
        grid = new SlipGrid(&window);
        after = new QLineEdit(&window);
        before->setGeometry(0, 0, 100, 20);
        grid->setGeometry(0, 30, 460, 200);
        after->setGeometry(0, 240, 100, 20);
        EXPECT_TRUE(grid->LoadLayout(folder.write(u"t.tpl"_s, layout), false));
        for (int i = 0; i < rows; ++i)
            grid->AddRow(-1, true);
        window.resize(500, 300);
        window.show();
        // The window has to be active before setFocus, since QApplication::focusWidget() reports a
        // widget only in the active window. The wait for activation therefore stands between the
        // two.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(testing_support::windowActive(&window));
        grid->setFocus();
    }

    // Declared before the window so that it is destroyed after it: the grid goes first, then the
    // temporary folder with the template. The three widgets belong to the window as their parent.
    TemplateFolder folder;
    QWidget window;
    QLineEdit *before = nullptr;
    SlipGrid *grid = nullptr;
    QLineEdit *after = nullptr;
};

// Starts each scenario on cell a of a single record row, with Enter and Shift+Enter mapped to the
// next and previous cell.
class Timing : public testing::Test {
protected:
    void SetUp() override
    {
        host.grid->keyMap().setNextCellKey(u"{ENTER}"_s);
        host.grid->keyMap().setPrevCellKey(u"+{ENTER}"_s);
        host.grid->setActiveCell(u"a"_s);
        // Drops what the set-up itself raised, so a test can compare the whole log with its own
        // steps.
        log.lines.clear();
    }

    // The log needs host.grid in its constructor, so host must be declared first. The row is added
    // before the log connects and leaves no InsertedRow line.
    GridHost host{recordLayout(), 1};
    EventLog log{host.grid};
};

TEST_F(Timing, ChangeComesAtTheCommitWhileTheEditedCellIsActiveThenCellEntered)
{
    QTest::keyClicks(host.grid, u"abc"_s);
    ASSERT_TRUE(host.grid->Editing());
    EXPECT_EQ(host.grid->EditText(), u"abc"_s);
    // Tab closes the editor before it moves. The log line for Change reads ActiveCell() at the
    // moment of the signal, so "active a" shows that the cursor had not yet left the edited cell.
    QTest::keyClick(host.grid, Qt::Key_Tab);
    EXPECT_EQ(log.only({u"Change"_s, u"CellEntered"_s}), (QStringList{u"Change a 0 active a"_s, u"CellEntered b 0"_s})) << joined(log.lines);
    EXPECT_EQ(host.grid->CellValue(u"a"_s, 0), Variant(u"abc"_s));
    EXPECT_FALSE(host.grid->Editing());
}

TEST_F(Timing, SettingActiveCellOrActiveRowCommitsTheOpenEditorFirst)
{
    QTest::keyClicks(host.grid, u"x"_s);
    host.grid->setActiveCell(u"c"_s);
    EXPECT_EQ(log.only({u"Change"_s, u"CellEntered"_s}), (QStringList{u"Change a 0 active a"_s, u"CellEntered c 0"_s})) << joined(log.lines);
    log.lines.clear();
    host.grid->setActiveCell(u"a"_s);
    QTest::keyClicks(host.grid, u"y"_s);
    // The InsertedRow line this raises is filtered out of the expectation below.
    host.grid->AddRow(-1, true);
    host.grid->setActiveRow(1);
    // RowChanged carries the row that was left, 0, not the new one, and follows CellEntered for
    // the new row.
    EXPECT_EQ(log.only({u"Change"_s, u"CellEntered"_s, u"RowChanged"_s}),
              (QStringList{u"CellEntered a 0"_s, u"Change a 0 active a"_s, u"CellEntered a 1"_s, u"RowChanged 0"_s}))
        << joined(log.lines);
}

TEST_F(Timing, ProgrammaticWritesRaiseChangeOnlyForANewCurrentValue)
{
    // The first write changes the empty cell and raises Change; the second finds the same 7 and
    // stays silent.
    host.grid->setCellValue(u"b"_s, 0, Variant(std::int32_t(7)));
    host.grid->setCellValue(u"b"_s, 0, Variant(std::int32_t(7)));
    host.grid->setCellValue(u"b"_s, 0, Variant(7.0));  // another type is another value
    // A stored value is written without a Change, although 1 differs from the 7.0 before it.
    host.grid->setCellStoredValue(u"b"_s, 0, Variant(std::int32_t(1)));
    // The pick row and name address a cell without moving the cursor: the Change is for c while a
    // is still active, and no CellEntered appears. The back colour is not a value and raises
    // nothing.
    host.grid->setPickRow(0);
    host.grid->setPickCellName(u"c"_s);
    host.grid->setPickValue(Variant(u"x"_s));
    host.grid->setPickBackColor(0xFF);
    EXPECT_EQ(log.lines, (QStringList{u"Change b 0 active a"_s, u"Change b 0 active a"_s, u"Change c 0 active a"_s}));
}

TEST_F(Timing, ProgrammaticMovesRaiseCellEnteredAndRowChangedForANewRow)
{
    host.grid->AddRow(-1, true);
    host.grid->setActiveCell(u"a"_s);  // where it is already: nothing
    host.grid->setActiveCell(u"dEnd"_s);
    host.grid->setActiveCell(u"lk"_s);  // a locked cell can be set
    // Changing the row keeps the cell, so lk is entered again on row 1 before RowChanged reports
    // row 0.
    host.grid->setActiveRow(1);
    EXPECT_EQ(log.lines, (QStringList{u"InsertedRow 1"_s, u"CellEntered dEnd 0"_s, u"CellEntered lk 0"_s, u"CellEntered lk 1"_s, u"RowChanged 0"_s}));
}

TEST_F(Timing, AConsumedKeyDoesNothingMore)
{
    // The code is passed by reference, and setting it to 0 consumes the key. Letters arrive as
    // upper-case codes, so a typed z is 'Z'; 9 is Tab.
    log.onKey = [](int &code, int) {
        if (code == 9 || code == 'Z')
            code = 0;
    };
    QTest::keyClicks(host.grid, u"z"_s);  // a consumed letter opens no editor
    EXPECT_FALSE(host.grid->Editing());
    QTest::keyClicks(host.grid, u"q"_s);
    log.lines.clear();
    QTest::keyClick(host.grid, Qt::Key_Tab);
    // The log writes its line before it calls onKey, so even a consumed key shows its original
    // code. No Change or CellEntered follows: the editor on a stays open.
    EXPECT_EQ(log.lines, QStringList{u"KeyDown 9 0"_s});
    EXPECT_TRUE(host.grid->Editing());
    EXPECT_EQ(host.grid->ActiveCell(), u"a"_s);
}

TEST_F(Timing, AfterTheHandlerMovedTheCursorEnterIsNotAppliedAgain)
{
    // The header's Enter on dEnd: the engine goes to the first cell and leaves the key.
    host.grid->setActiveCell(u"dEnd"_s);
    log.lines.clear();
    // The handler moves the cursor but leaves the code at 13. Were Enter still applied, the cursor
    // would go on from a to b and a second CellEntered would be logged.
    log.onKey = [this](int &code, int) {
        if (code == 13 && host.grid->ActiveCell() == u"dEnd")
            host.grid->setActiveCell(u"a"_s);
    };
    QTest::keyClick(host.grid, Qt::Key_Return);
    EXPECT_EQ(host.grid->ActiveCell(), u"a"_s);
    EXPECT_EQ(log.lines, (QStringList{u"KeyDown 13 0"_s, u"CellEntered a 0"_s}));
}

TEST_F(Timing, AChangeHandlerThatMovesTheCursorHasTheLastWord)
{
    // Connected after the log, and Qt calls slots in the order of connection, so the log sees a as
    // the active cell before this handler moves to c.
    QObject::connect(host.grid, &SlipGrid::Change, host.grid, [this](const QString &name, int) {
        if (name == u"a")
            host.grid->setActiveCell(u"c"_s);
    });
    QTest::keyClicks(host.grid, u"v"_s);
    QTest::keyClick(host.grid, Qt::Key_Return);
    // Enter alone would have led from a to b. The commit runs the handler first, and the grid then
    // drops its own move, so b is never entered.
    EXPECT_EQ(host.grid->ActiveCell(), u"c"_s);
    EXPECT_EQ(log.only({u"Change"_s, u"CellEntered"_s}), (QStringList{u"Change a 0 active a"_s, u"CellEntered c 0"_s}));
}

TEST_F(Timing, EnterAndShiftEnterFollowTheKeyMapAndEmptyKeysDoNothing)
{
    QTest::keyClick(host.grid, Qt::Key_Return);
    EXPECT_EQ(host.grid->ActiveCell(), u"b"_s);
    QTest::keyClick(host.grid, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(host.grid->ActiveCell(), u"a"_s);
    // With no key set for the next cell, Enter matches nothing and the cursor stays on a.
    host.grid->keyMap().setNextCellKey(QString());
    QTest::keyClick(host.grid, Qt::Key_Return);
    EXPECT_EQ(host.grid->ActiveCell(), u"a"_s);
}

TEST(TimingFocus, TabAtEitherEndPassesTheFocusOnEvenAfterTheHandlerMoved)
{
    FocusHost host(rowsLayout(), 2);
    EventLog log(host.grid);
    host.grid->setActiveRow(0);
    host.grid->setActiveCell(u"x"_s);
    // Rows, Shift+Tab on row 0: the engine makes the first input cell active and leaves the key.
    log.onKey = [&host](int &code, int shift) {
        if (code == 9 && shift == 1 && host.grid->ActiveRow() <= 0)
            host.grid->setActiveCell(u"x"_s);
    };
    host.grid->setActiveCell(u"y"_s);
    // Qt reports Shift+Tab as Key_Backtab; the handler sees it as code 9 with shift 1. It moves
    // from y to x, the first stop since vKey is locked and has no tab stop, and still the focus
    // goes to before. Unlike Enter, Tab is not swallowed by the handler's move.
    QTest::keyClick(host.grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(host.grid->ActiveCell(), u"x"_s);
    EXPECT_EQ(QApplication::focusWidget(), host.before);
    // Tab from the last stop of the last row, with no row to add, leaves forwards.
    log.onKey = nullptr;
    // The previous step left the focus on before, so the grid takes it back first.
    host.grid->setFocus();
    host.grid->setActiveRow(1);
    host.grid->setActiveCell(u"dEnd"_s);
    QTest::keyClick(host.grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), host.after);
    // Blank rows at the end were not switched on here, so Tab on dEnd of row 1 leaves the grid and
    // the count stays 2.
    EXPECT_EQ(host.grid->RowCount(), 2);
}

TEST(TimingFocus, FocusEventsCountOnlyTheGridWithItsEditorAndLeavingCommits)
{
    FocusHost host(recordLayout(), 1);
    // The host starts with the focus on the grid. Moving it away before connecting makes the later
    // setFocus raise a GotFocus that the list can record.
    host.before->setFocus();
    QStringList seen;
    QObject::connect(host.grid, &SlipGrid::GotFocus, host.grid, [&seen] { seen << u"GotFocus"_s; });
    QObject::connect(host.grid, &SlipGrid::LostFocus, host.grid, [&seen] { seen << u"LostFocus"_s; });
    QObject::connect(host.grid, &SlipGrid::Change, host.grid, [&seen](const QString &name, int) { seen << u"Change "_s + name; });
    host.grid->setFocus(Qt::TabFocusReason);
    host.grid->setActiveCell(u"a"_s);
    QTest::keyClicks(host.grid, u"abc"_s);  // the editor takes the focus from the grid
    ASSERT_TRUE(host.grid->Editing());
    QTest::keyClick(host.grid, Qt::Key_Escape);  // and gives it back
    QTest::keyClicks(host.grid, u"xy"_s);
    // Leaving commits the open editor, so Change comes before LostFocus. The Escape above dropped
    // "abc" without a Change, and the editor's taking and returning the focus raised no focus
    // event.
    host.after->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(seen, (QStringList{u"GotFocus"_s, u"Change a"_s, u"LostFocus"_s}));
    EXPECT_EQ(host.grid->CellValue(u"a"_s, 0), core::Variant(u"xy"_s));
}

TEST(TimingRows, EnterPastTheLastRowAsksBeforeTheGridAddsARowAndARefusalCannotLoop)
{
    GridHost host(rowsLayout(), 1);
    EventLog log(host.grid);
    host.grid->keyMap().setNextCellKey(u"{ENTER}"_s);
    host.grid->setBlankRowAtEnd(true);
    host.grid->setActiveRow(0);
    host.grid->setActiveCell(u"dEnd"_s);
    log.lines.clear();
    QTest::keyClick(host.grid, Qt::Key_Return);
    // The question comes first, then the row, then the move. The cursor lands on x because vKey is
    // no tab stop.
    EXPECT_EQ(log.lines, (QStringList{u"KeyDown 13 0"_s, u"RowInserting 1"_s, u"InsertedRow 1"_s, u"CellEntered x 1"_s, u"RowChanged 0"_s}));
    // Refused: no row, no move, and nothing asked again.
    log.lines.clear();
    // Makes the log set cancel in RowInserting. It stays set to the end of the test, so the AddRow
    // loop below also shows that AddRow does not ask.
    log.refuseInserts = true;
    host.grid->setActiveCell(u"dEnd"_s);
    QTest::keyClick(host.grid, Qt::Key_Down);
    EXPECT_EQ(log.only({u"RowInserting"_s, u"InsertedRow"_s, u"RowChanged"_s}), QStringList{u"RowInserting 2"_s});
    EXPECT_EQ(host.grid->RowCount(), 2);
    EXPECT_EQ(host.grid->ActiveRow(), 1);
    // The engine's own rows are never asked about: a "fill up to n rows" loop always ends.
    log.lines.clear();
    // From two rows the loop adds rows 2, 3 and 4. If AddRow could be refused, RowCount() would
    // stay at 2 and the loop would never end.
    while (host.grid->RowCount() < 5)
        host.grid->AddRow(-1, true);
    EXPECT_EQ(log.lines, (QStringList{u"InsertedRow 2"_s, u"InsertedRow 3"_s, u"InsertedRow 4"_s}));
}

TEST(TimingRows, WithoutBlankRowAtEndOrInputNoRowIsAdded)
{
    // Each case breaks one condition: no blank row at the end, no input, or a protect level of 1.
    // The first element spells out std::tuple so that the type of the list can be deduced; the
    // braces after it follow that type.
    for (const auto &[blank, input, level] : {std::tuple{false, true, 0}, {true, false, 0}, {true, true, 1}}) {
        GridHost host(rowsLayout(), 1);
        EventLog log(host.grid);
        host.grid->setBlankRowAtEnd(blank);
        host.grid->setAllowInput(input);
        host.grid->setProtectLevel(level);
        host.grid->setActiveRow(0);
        host.grid->setActiveCell(u"x"_s);
        QTest::keyClick(host.grid, Qt::Key_Down);
        EXPECT_EQ(host.grid->RowCount(), 1);
        // The grid does not even ask when it may not add a row.
        EXPECT_TRUE(log.only({u"RowInserting"_s}).isEmpty());
    }
}

TEST(TimingCheckBox, ATwoStateBoxTogglesOnTheClickBeforeMouseUp)
{
    GridHost host(recordLayout(), 1);
    EventLog log(host.grid);
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Fills the four variables by reference with the cell's place in the grid; without it there is
    // no point to click.
    ASSERT_TRUE(host.grid->CellRect(0, u"chk"_s, 0, left, top, width, height));
    const QPoint centre(left + width / 2, top + height / 2);
    QTest::mouseClick(host.grid, Qt::LeftButton, {}, centre);
    // The MouseUp line reads the cell's value as the signal arrives, so "value 1" proves that the
    // toggle came before it.
    EXPECT_EQ(log.only({u"MouseDown"_s, u"CellEntered"_s, u"Change"_s, u"CellClick"_s, u"MouseUp"_s}),
              (QStringList{u"MouseDown 1"_s, u"CellEntered chk 0"_s, u"Change chk 0 active chk"_s, u"CellClick"_s, u"MouseUp 1 value 1"_s}))
        << joined(log.lines);
    QTest::mouseClick(host.grid, Qt::LeftButton, {}, centre);
    EXPECT_EQ(host.grid->CellValue(u"chk"_s, 0), Variant(std::int32_t(0)));
    // Space toggles as the click does; a protected grid toggles nothing.
    QTest::keyClick(host.grid, Qt::Key_Space);
    EXPECT_EQ(host.grid->CellValue(u"chk"_s, 0), Variant(std::int32_t(1)));
    // The box holds 1 at this point, so a click that still toggled would show as 0.
    host.grid->setProtectLevel(3);
    QTest::mouseClick(host.grid, Qt::LeftButton, {}, centre);
    EXPECT_EQ(host.grid->CellValue(u"chk"_s, 0), Variant(std::int32_t(1)));
}

TEST(TimingCheckBox, AThreeStateBoxIsLeftToTheEngineWhichCyclesItOnMouseUp)
{
    GridHost host(recordLayout(), 1);
    // With attribute 2 set the grid no longer toggles the box itself, and the handler below is the
    // only one to change it.
    host.grid->Cells().Item(u"chk"_s)->setAttribute(2, Variant(true));
    // The engine's three-state step on MouseUp: 0 to 1, 1 to 2, 2 to 0.
    QObject::connect(host.grid, &SlipGrid::MouseUp, host.grid, [&host](int, int, double, double) {
        const int now = core::CLng(host.grid->CellValue(u"chk"_s, 0), 0);
        host.grid->setCellValue(u"chk"_s, 0, Variant(std::int32_t((now + 1) % 3)));
    });
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(host.grid->CellRect(0, u"chk"_s, 0, left, top, width, height));
    QStringList seen;
    for (int click = 0; click < 4; ++click) {
        QTest::mouseClick(host.grid, Qt::LeftButton, {}, QPoint(left + 5, top + 5));
        seen << core::CStr(host.grid->CellValue(u"chk"_s, 0));
    }
    // A toggle by the grid as well would show at once: 0 to 1 on the click, then 1 to 2 on
    // MouseUp, giving "2" first. The fourth click shows the cycle starting over.
    EXPECT_EQ(seen, (QStringList{u"1"_s, u"2"_s, u"0"_s, u"1"_s}));
}

}  // namespace
}  // namespace slipgridtest
