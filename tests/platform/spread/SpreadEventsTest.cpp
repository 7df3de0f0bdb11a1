// The event contract: what raises LeaveCell, KeyDown and Change, in which order, and what an
// answer by reference does.
#include "SpreadTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using namespace spreadtest;
using core::Variant;

// Key, click and code each ask once, naming their own target, and all three start from 1,1 because
// no refused move took effect.
TEST(SpreadEvents, aRefusedLeaveCellKeepsTheCellForKeysClicksAndCode)
{
    GridFixture f;
    f.events.refuseLeave = true;
    f.key(Qt::Key_Down);
    f.click(3, 4);
    EXPECT_FALSE(f.grid.setActiveCell(2, 2));
    EXPECT_EQ(f.grid.activeCol(), 1);
    EXPECT_EQ(f.grid.activeRow(), 1);
    EXPECT_EQ(f.events.named(QStringLiteral("LeaveCell")),
              (QStringList{QStringLiteral("LeaveCell 1,1>1,2"), QStringLiteral("LeaveCell 1,1>3,4"),
                           QStringLiteral("LeaveCell 1,1>2,2")}));
    EXPECT_TRUE(f.events.named(QStringLiteral("Click")).isEmpty()) << "a refused click is no click";

    // With leave granted the same key and click go through: down to (1, 2), then to (3, 4), and
    // now the click is reported too.
    f.events.refuseLeave = false;
    f.key(Qt::Key_Down);
    f.click(3, 4);
    EXPECT_EQ(f.grid.activeCol(), 3);
    EXPECT_EQ(f.grid.activeRow(), 4);
    EXPECT_TRUE(f.events.log.contains(QStringLiteral("Click 3,4")));
}

TEST(SpreadEvents, aKeyAnsweredWithZeroIsSwallowed)
{
    GridFixture f;
    // Key codes are the Windows virtual keys: 0x28 is the 40 in the log. The number after the
    // slash holds the modifiers, 1 for Shift and 2 for Ctrl.
    f.events.swallowKey = 0x28;  // down arrow
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.grid.activeRow(), 1);
    // The whole log is compared, so a swallowed key must not even ask to leave the cell. Taking
    // the log also empties it, which lets the next key be found first in it.
    EXPECT_EQ(f.events.taken(), QStringList{QStringLiteral("KeyDown 40/0")});
    f.events.swallowKey = 0;
    f.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(f.grid.activeRow(), 2);
    EXPECT_EQ(f.events.log.first(), QStringLiteral("KeyDown 40/1"));
}

TEST(SpreadEvents, keysInTheEditorReachKeyDownFirst)
{
    GridFixture f;
    QLineEdit *editor = f.edit(2, 2);
    ASSERT_NE(editor, nullptr);
    // The code belongs to the key and not to the character typed, so the capital letter also stops
    // a lower-case x before the editor inserts it.
    f.events.swallowKey = 'X';
    QTest::keyClicks(editor, QStringLiteral("axb"));
    EXPECT_EQ(editor->text(), QStringLiteral("ab"));
}

// A key reaches KeyDown once: one the editor leaves to the grid, the key that opens an editor,
// and one typed into an editor a view opened for the grid's permanent edit mode.
TEST(SpreadEvents, everyKeyReachesKeyDownOnce)
{
    GridFixture f;
    QLineEdit *editor = f.edit(2, 2);
    ASSERT_NE(editor, nullptr);
    // Opening the editor may log events of its own; they are dropped so that only the keys below
    // count.
    f.events.log.clear();
    // A line editor has no use for F12 (123) and F5 (116) and leaves them to the grid, which must
    // not report them a second time.
    QTest::keyClick(editor, Qt::Key_F12);
    QTest::keyClick(editor, Qt::Key_F5);
    EXPECT_EQ(f.events.taken(), (QStringList{QStringLiteral("KeyDown 123/0"), QStringLiteral("KeyDown 116/0")}));
    // Return closes the editor, so the A below goes to the grid itself.
    QTest::keyClick(editor, Qt::Key_Return);
    f.events.log.clear();
    f.key(Qt::Key_A);  // opens the editor with the key
    EXPECT_EQ(f.events.named(QStringLiteral("KeyDown")), QStringList{QStringLiteral("KeyDown 65/0")});
    ASSERT_NE(f.openEditor(), nullptr);
    QTest::keyClick(f.openEditor(), Qt::Key_Return);
    f.grid.setEditModePermanent(true);
    f.events.log.clear();
    // The editor is looked up afresh each time, as the one opened earlier was closed by Return and
    // its pointer must not be used again.
    ASSERT_NE(f.openEditor(), nullptr);
    QTest::keyClicks(f.openEditor(), QStringLiteral("b"));
    QTest::keyClick(f.openEditor(), Qt::Key_F12);
    EXPECT_EQ(f.events.named(QStringLiteral("KeyDown")),
              (QStringList{QStringLiteral("KeyDown 66/0"), QStringLiteral("KeyDown 123/0")}));
}

// F2 edits the text as it stands: the caret after it, so that typing adds to it.
TEST(SpreadEvents, f2KeepsTheTextAndPutsTheCaretAtItsEnd)
{
    GridFixture f;
    f.grid.setText(2, 2, QStringLiteral("Yamada"));
    f.grid.setActiveCell(2, 2);
    f.key(Qt::Key_F2);
    QLineEdit *editor = f.openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("-san"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(f.grid.text(2, 2), QStringLiteral("Yamada-san"));

    // In the permanent edit mode the editor is open already.
    f.grid.setEditModePermanent(true);
    f.grid.setActiveCell(3, 2);
    f.grid.setText(3, 2, QStringLiteral("abc"));
    // The text was stored while the cell was already active, so leaving and coming back gives an
    // editor that starts out with "abc".
    f.grid.setActiveCell(2, 2);
    f.grid.setActiveCell(3, 2);
    QLineEdit *open = f.openEditor();
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->text(), QStringLiteral("abc"));
    // F2 has to work inside an open editor too: the d must land after "abc" and not replace it.
    QTest::keyClick(open, Qt::Key_F2);
    QTest::keyClicks(open, QStringLiteral("d"));
    EXPECT_EQ(open->text(), QStringLiteral("abcd"));
}

// Writing by code, whether text, value or a whole block, raises no event at all; a Change needs an
// edit by the user.
TEST(SpreadEvents, changeComesOnlyFromUserEditsWhileTheEditedCellIsActive)
{
    GridFixture f;
    f.grid.setText(2, 2, QStringLiteral("code"));
    f.grid.setValue(2, 3, Variant(1.0));
    // A tab parts columns, so x goes to (1, 1) and y to (2, 1).
    f.grid.setBlockText(1, 1, QStringLiteral("x\ty"));
    EXPECT_TRUE(f.events.log.isEmpty());

    QLineEdit *editor = f.edit(2, 2);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The first pair is the edited cell and the second the active cell at that moment. Their being
    // equal shows that the commit came before any move.
    EXPECT_EQ(f.events.named(QStringLiteral("Change")), QStringList{QStringLiteral("Change 2,2 at 2,2")});
    EXPECT_EQ(f.grid.text(2, 2), QStringLiteral("typed"));
    EXPECT_EQ(f.grid.activeRow(), 2) << "Enter does not move by default";

    // The same text again is no change.
    f.events.log.clear();
    editor = f.edit(2, 2);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(f.events.named(QStringLiteral("Change")).isEmpty());
}

// The order matters to a host that reads the active cell in its Change handler: the edit must be
// reported while (2, 2) is still active, and the click only once the move is granted.
TEST(SpreadEvents, aClickThatLeavesAnEditCommitsItFirstThenAsksToLeaveThenClicks)
{
    GridFixture f;
    QLineEdit *editor = f.edit(2, 2);
    ASSERT_NE(editor, nullptr);
    f.events.log.clear();
    editor->setText(QStringLiteral("new"));
    f.click(4, 5);
    EXPECT_EQ(f.events.log, (QStringList{QStringLiteral("Change 2,2 at 2,2"), QStringLiteral("LeaveCell 2,2>4,5"),
                                         QStringLiteral("Click 4,5")}));
    EXPECT_EQ(f.grid.text(2, 2), QStringLiteral("new"));
}

// KeyDown comes first because the host may still swallow the key; only then is the edit committed
// and the move asked for.
TEST(SpreadEvents, anArrowKeyInTheEditorCommitsBeforeLeaving)
{
    GridFixture f;
    QLineEdit *editor = f.edit(3, 3);
    ASSERT_NE(editor, nullptr);
    f.events.log.clear();
    editor->setText(QStringLiteral("v"));
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(f.events.log, (QStringList{QStringLiteral("KeyDown 40/0"), QStringLiteral("Change 3,3 at 3,3"),
                                         QStringLiteral("LeaveCell 3,3>3,4")}));
    EXPECT_EQ(f.grid.activeRow(), 4);
}

TEST(SpreadEvents, sidewaysArrowsLeaveTheEditorOnlyWhenAsked)
{
    GridFixture f;
    QLineEdit *editor = f.edit(3, 3);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("ab"));
    // Setting the text leaves the caret after it, at 2, so one Left brings it to 1 and the editor
    // stays open.
    QTest::keyClick(editor, Qt::Key_Left);
    EXPECT_EQ(f.grid.activeCol(), 3) << "Left moves inside the text by default";
    EXPECT_EQ(editor->cursorPosition(), 1);

    // The switch acts on the editor already open. The caret stands at 1, between the two letters,
    // so Right leaves the cell without first having to reach the end of the text.
    f.grid.setArrowsLeaveEdit(true);
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(f.grid.text(3, 3), QStringLiteral("ab")) << "the edit is committed first";
    EXPECT_EQ(f.grid.activeCol(), 4);
}

TEST(SpreadEvents, enterMovesDownWhenAskedAndPermanentEditReopensTheEditor)
{
    GridFixture f;
    f.grid.setEnterMovesDown(true);
    f.grid.setEditModePermanent(true);
    // Permanent edit mode opens an editor on the active cell (1, 1) without a key or click.
    QLineEdit *editor = f.grid.view().findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "the active cell is in edit mode";
    editor->setText(QStringLiteral("1"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(f.grid.activeRow(), 2);
    EXPECT_EQ(f.grid.text(1, 1), QStringLiteral("1"));
    // The editor of the next cell may open only once pending events have run, so they are
    // processed before looking for it.
    QApplication::processEvents();
    EXPECT_TRUE(f.grid.view().isEditing());
}

// An empty box counts as off. With three states the clicks give 1, 2, 0 and 1 again; with two they
// give 1 and 0. A button has no state to turn and reports 0, and a locked box raises nothing.
TEST(SpreadEvents, checkBoxesTurnThroughTheirStatesAndLockedOnesDoNot)
{
    GridFixture f;
    CellStyle three;
    three.type = CellType::CheckBox;
    three.threeState = true;
    // With kAll for the rows the style holds for the whole column.
    f.grid.setStyle({2, kAll, 2, kAll}, three);
    f.grid.setCellType({3, kAll, 3, kAll}, CellType::CheckBox);
    f.grid.setCellType({4, kAll, 4, kAll}, CellType::Button);
    f.grid.setLocked({3, 2, 3, 2}, true);
    for (int i = 0; i < 4; ++i)
        f.click(2, 1);
    f.click(3, 1);
    f.click(3, 1);
    f.click(3, 2);
    f.click(4, 1);
    EXPECT_EQ(f.events.named(QStringLiteral("ButtonClicked")),
              (QStringList{QStringLiteral("ButtonClicked 2,1=1"), QStringLiteral("ButtonClicked 2,1=2"),
                           QStringLiteral("ButtonClicked 2,1=0"), QStringLiteral("ButtonClicked 2,1=1"),
                           QStringLiteral("ButtonClicked 3,1=1"), QStringLiteral("ButtonClicked 3,1=0"),
                           QStringLiteral("ButtonClicked 4,1=0")}));
    EXPECT_EQ(f.grid.value(2, 1), QStringLiteral("1"));
    EXPECT_TRUE(f.grid.cellValue(3, 2).isEmpty()) << "a locked box stays";
    // Index (0, 1) is row 1, column 2. Value 1 reads as checked, and the 2 stored below as
    // partially checked.
    EXPECT_EQ(f.grid.model().data(f.grid.model().index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    f.grid.setValue(2, 1, Variant(std::int32_t(2)));
    EXPECT_EQ(f.grid.model().data(f.grid.model().index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
}

// Each way in is tried by itself: a click on a check box, an edit handed straight to the grid, and
// a paste.
TEST(SpreadEvents, readOnlyModeTakesNoInput)
{
    GridFixture f;
    f.grid.setOperationMode(OperationMode::ReadOnly);
    f.grid.setCellType({2, kAll, 2, kAll}, CellType::CheckBox);
    f.click(2, 1);
    f.grid.userEdit(3, 3, QStringLiteral("x"));
    // The clipboard is filled first, so that an empty cell afterwards means the paste was refused
    // and not that there was nothing to paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("p"));
    f.grid.setActiveCell(4, 4);
    f.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(f.grid.cellValue(2, 1).isEmpty());
    EXPECT_TRUE(f.grid.cellValue(3, 3).isEmpty());
    EXPECT_TRUE(f.grid.cellValue(4, 4).isEmpty());
    EXPECT_FALSE(f.grid.model().flags(f.grid.model().index(0, 0)) & Qt::ItemIsEditable);
}

// Copied text ends every row with a line break, the last one included. Pasting starts at the
// active cell, so the block of two by two lands on (2, 2) to (3, 3).
TEST(SpreadEvents, clipboardKeysCopyPasteAndClearOrAreLeftToTheHost)
{
    GridFixture f(3, 3);
    f.grid.setBlockText(1, 1, QStringLiteral("a\tb\r\nc\td"));
    f.grid.selectBlock({1, 1, 2, 2});
    f.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\r\nc\td\r\n"));
    f.grid.setActiveCell(2, 2);
    f.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.grid.clipText({2, 2, 3, 3}), QStringLiteral("a\tb\r\nc\td\r\n"));
    f.grid.selectBlock({2, 3, 3, 3});
    f.key(Qt::Key_Delete);
    // Delete empties every cell of the selected block: two empty cells of one row read back as a
    // tab and a line break.
    EXPECT_EQ(f.grid.clipText({2, 3, 3, 3}), QStringLiteral("\t\r\n"));

    // With the clipboard keys off, Ctrl+C leaves the clipboard alone but still reaches the host as
    // KeyDown, 67 for C and 2 for Ctrl.
    f.grid.setClipboardKeys(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("host"));
    f.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("host"));
    EXPECT_TRUE(f.events.log.contains(QStringLiteral("KeyDown 67/2")));
}

TEST(SpreadEvents, severalSelectedBlocksReadBackWithWholeRowsAsMinusOne)
{
    GridFixture f(4, 8);
    f.grid.selectBlock({1, 1, 2, 2});
    // The last argument adds the block to the selection already there instead of replacing it.
    f.grid.selectBlock({3, 4, 4, 5}, true);
    f.grid.selectBlock({kAll, 7, kAll, 7}, true);
    ASSERT_EQ(f.grid.selectionCount(), 3);
    EXPECT_EQ(f.grid.selectionBlock(0), (Block{1, 1, 2, 2}));
    EXPECT_EQ(f.grid.selectionBlock(1), (Block{3, 4, 4, 5}));
    EXPECT_EQ(f.grid.selectionBlock(2), (Block{kAll, 7, kAll, 7}));
    // The bounds give real columns although the whole-row block has none of its own: columns 1 to
    // 4 and rows 1 to 7 enclose all three blocks.
    EXPECT_EQ(f.grid.selectionBounds(), (Block{1, 1, 4, 7}));
    QList<int> rows;
    // The search begins after the row given, so 0 starts it and each result continues it until -1
    // ends the loop. Rows 3 and 6 lie in no block and are passed over.
    for (int row = f.grid.nextSelectedRow(0); row >= 1; row = f.grid.nextSelectedRow(row))
        rows << row;
    EXPECT_EQ(rows, (QList<int>{1, 2, 4, 5, 7}));
    f.grid.clearSelection();
    EXPECT_EQ(f.grid.selectionCount(), 0);
    EXPECT_EQ(f.grid.nextSelectedRow(0), -1);
}

TEST(SpreadEvents, rowSelectionModesSelectWholeRowsWithTheMouse)
{
    GridFixture f(3, 6);
    f.grid.setOperationMode(OperationMode::ExtendedSelect);
    f.click(2, 2);
    // The cell's rectangle is in the grid's coordinates, while the mouse event goes to the
    // viewport and needs its own, hence the mapping.
    const QRect rect = f.grid.cellRect(2, 4);
    QTest::mouseClick(f.grid.view().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      f.grid.view().viewport()->mapFrom(&f.grid, rect.center()));
    ASSERT_EQ(f.grid.selectionCount(), 2);
    // Ctrl adds a second block, and a click on one cell takes its whole row, so the columns read
    // back as kAll.
    EXPECT_EQ(f.grid.selectionBlock(1), (Block{kAll, 4, kAll, 4}));
}

TEST(SpreadEvents, scrollingReportsTheOldAndNewTopLeftCell)
{
    // Two hundred rows leave enough below row 50 for it to become the top one.
    GridFixture f(5, 200);
    f.grid.setTopRow(50);
    EXPECT_EQ(f.events.named(QStringLiteral("TopLeftChange")), QStringList{QStringLiteral("TopLeftChange 1,1>1,50")});
}

TEST(SpreadEvents, aCutOffCellOffersItsTextAsTipAndTheHostHasTheLastWord)
{
    GridFixture f;
    f.grid.setText(1, 1, QStringLiteral("short"));
    f.grid.setText(2, 1, QStringLiteral("東京都千代田区丸の内一丁目九番地 東京駅"));
    // Asks for the tip of a cell in row 1 with the rectangle it has on screen, which decides
    // whether its text is cut off; the model's column counts from 0.
    const auto tipAt = [&](int col) {
        return f.grid.tip(col, 1, QPoint(10, 10), f.grid.view().visualRect(f.grid.model().index(0, col - 1)));
    };
    // The host is asked even while tips are off, but with no text and a final 0. Once they are on,
    // the short text that fits still gives 0, and only the cut-off one comes with its text and 1.
    tipAt(2);
    EXPECT_EQ(f.events.taken(), QStringList{QStringLiteral("TextTipFetch 2,1  0")}) << "tips are off";
    f.grid.setTextTips(true);
    tipAt(1);
    tipAt(2);
    EXPECT_EQ(f.events.taken(), (QStringList{QStringLiteral("TextTipFetch 1,1  0"),
                                             QStringLiteral("TextTipFetch 2,1 東京都千代田区丸の内一丁目九番地 東京駅 1")}));
}
