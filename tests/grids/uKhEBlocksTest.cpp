// The editable table's cell entry from code, cursor moves by the entry order, block mode and
// its clipboard engine; the copied text is also read by Python's csv module.
#include "tests/grids/uKhETestSupport.h"

#include "services/PopupMenus.h"

#include "core/Sys.h"
#include "tests/support/Waits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ukhe_test;
using platform::spread::Block;

namespace {

const QString kPersonsWithKeyword = QStringLiteral("Select no個人, sz個人, sk担当, saKwd From ms個人");

class TableBlocks : public TableTest {
protected:
    void persons(int count, int mode)
    {
        startWith(count);
        setUp(kPersonsWithKeyword, mode);
        readAll();
    }
    void select(std::initializer_list<Block> blocks)
    {
        grid().clearSelection();
        bool add = false;
        for (const Block &block : blocks) {
            grid().selectBlock(block, add);
            add = true;
        }
    }
    // A key with Ctrl held, pressed and released on the table as the user types it.
    void ctrlKey(Qt::Key key) { QTest::keyClick(&grid().view(), key, Qt::ControlModifier); }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    void setClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }
};

}  // namespace

TEST_F(TableBlocks, aCopiedBlockEndsEachCellWithTabAndEachRowWithCarriageReturn)
{
    persons(3, 1);
    act(QStringLiteral("B_Mode"), QStringLiteral("1"));
    select({{5, 1, 6, 2}});
    ctrlKey(Qt::Key_C);
    EXPECT_EQ(folder.ui.clipboard, QStringLiteral("人1\tA\t\r人2\tB\t\r"));

    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import csv,sys\n"
                                         "rows=list(csv.reader(sys.stdin.read().split('\\r')[:-1],dialect='excel-tab'))\n"
                                         "print(repr([r[:2] for r in rows]), all(r[2:]==[''] for r in rows))")});
    reader.write(folder.ui.clipboard.toUtf8());
    reader.closeWriteChannel();
    ASSERT_TRUE(reader.waitForFinished(testing_support::waitCeilingMs()));
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(),
              QStringLiteral("[['人1', 'A'], ['人2', 'B']] True"));
}

TEST_F(TableBlocks, aSeveralLinePasteIntoOneCellFillsTheBlockWhateverTheLineEnds)
{
    for (const QString &end : {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        persons(3, 1);
        act(QStringLiteral("B_Mode"), QStringLiteral("1"));
        setClipboard(QStringLiteral("甲\tX\t") + end + QStringLiteral("乙\tY\t") + end);
        select({{5, 2, 5, 2}});
        grid().setActiveCell(5, 2);
        ctrlKey(Qt::Key_V);
        EXPECT_EQ(rows(2), (QStringList{QStringLiteral("|1|1|人1|A|"), QStringLiteral("修正|2|2|甲|X|"),
                                        QStringLiteral("修正|3|3|乙|Y|")}))
            << "line end " << end.toUtf8().toHex().toStdString();
        view.cOff();
    }
}

// The range menu of block mode, answering with the item the test picks.
struct RangeMenu : services::PopupMenus {
    std::int16_t choice = -1;
    std::int16_t answer = -1;
    RangeMenu() { services::setPopupMenus(this); }
    ~RangeMenu() override { services::setPopupMenus(nullptr); }
    std::int16_t iAns() const override { return answer; }
    void setAns(std::int16_t index) override { answer = index; }
    void prRange(std::int16_t) override {}
    void popUp(int) override { answer = choice; }
};

// Every paste command of the table in block mode reaches the same paste over the selection, and
// every copy command the same copy: the keys act when pressed, whether Ctrl or the key is let go
// first, as the range menu's items do.
TEST_F(TableBlocks, everyPasteAndCopyCommandOfBlockModeReachesTheSamePasteAndCopy)
{
    RangeMenu menu;
    QWidget &table = grid().view();
    // The commands of one action: its letter with Ctrl, Insert with its modifier, the menu's item.
    const auto commands = [&](Qt::Key letter, Qt::KeyboardModifier withInsert, std::int16_t item, int row) {
        return std::vector<std::pair<std::string, std::function<void()>>>{
            {"Ctrl+letter", [&table, letter] { QTest::keyClick(&table, letter, Qt::ControlModifier); }},
            {"Ctrl+letter, Ctrl let go first",
             [&table, letter] {
                 QTest::keyPress(&table, Qt::Key_Control, Qt::ControlModifier);
                 QTest::keyPress(&table, letter, Qt::ControlModifier);
                 QTest::keyRelease(&table, Qt::Key_Control, Qt::NoModifier);
                 QTest::keyRelease(&table, letter, Qt::NoModifier);
             }},
            {"Insert", [&table, withInsert] { QTest::keyClick(&table, Qt::Key_Insert, withInsert); }},
            {"the range menu's item",
             [this, &menu, item, row] {
                 menu.choice = item;
                 grid().events()->RightClick(0, 5, row, 0, 0);
             }},
        };
    };
    for (const auto &[name, paste] : commands(Qt::Key_V, Qt::ShiftModifier, 1, 2)) {
        SCOPED_TRACE("paste: " + name);
        persons(3, 1);
        act(QStringLiteral("B_Mode"), QStringLiteral("1"));
        setClipboard(QStringLiteral("甲\tX\t\r乙\tY\t\r"));
        select({{5, 2, 5, 2}});
        grid().setActiveCell(5, 2);
        paste();
        EXPECT_EQ(rows(2), (QStringList{QStringLiteral("|1|1|人1|A|"), QStringLiteral("修正|2|2|甲|X|"),
                                        QStringLiteral("修正|3|3|乙|Y|")}));
        EXPECT_TRUE(view.edited());
        view.cOff();
    }
    for (const auto &[name, copy] : commands(Qt::Key_C, Qt::ControlModifier, 0, 1)) {
        SCOPED_TRACE("copy: " + name);
        persons(3, 1);
        act(QStringLiteral("B_Mode"), QStringLiteral("1"));
        folder.ui.clipboard.clear();
        select({{5, 1, 6, 2}});
        copy();
        EXPECT_EQ(folder.ui.clipboard, QStringLiteral("人1\tA\t\r人2\tB\t\r"));
        view.cOff();
    }
}

// A paste goes through each column's entry rule: a name past its thirty characters is refused in
// every row it would fill, said once for the whole paste, and a paste refused whole is no edit.
TEST_F(TableBlocks, aPasteTheColumnsRefuseWholeIsSaidOnceAndIsNoEdit)
{
    persons(3, 1);
    act(QStringLiteral("B_Mode"), QStringLiteral("1"));
    const QString tooLong(31, u'長');
    setClipboard(tooLong + QStringLiteral("\t\r") + tooLong + QStringLiteral("\t\r"));
    select({{5, 1, 5, 2}});
    grid().setActiveCell(5, 1);
    folder.ui.panel.clear();
    ctrlKey(Qt::Key_V);
    EXPECT_EQ(rows(2), (QStringList{QStringLiteral("|1|1|人1|A|"), QStringLiteral("|2|2|人2|B|"),
                                    QStringLiteral("|3|3|人3|A|")}));
    ASSERT_EQ(folder.ui.panel.size(), 1u);
    EXPECT_EQ(folder.ui.panel[0].first, QStringLiteral("入力できるのは30文字までです 長すぎる入力は入りません"));
    EXPECT_FALSE(view.edited());
    EXPECT_TRUE(events.of(QStringLiteral("eEdtRw")).isEmpty());
}

TEST_F(TableBlocks, aOneLinePasteGoesIntoEveryRowOfEveryBlock)
{
    persons(5, 1);
    act(QStringLiteral("B_Mode"), QStringLiteral("1"));
    setClipboard(QStringLiteral("同\tZ\t"));
    select({{5, 1, 5, 2}, {5, 4, 6, 5}});
    act(QStringLiteral("行編集"), QStringLiteral("取消"));  // nothing to cancel yet
    grid().events()->RightClick(0, 5, 1, 0, 0);           // no menu installed: nothing
    ctrlKey(Qt::Key_V);
    EXPECT_EQ(rows(5), (QStringList{QStringLiteral("同|Z|"), QStringLiteral("同|Z|"), QStringLiteral("人3|A|"),
                                    QStringLiteral("同|Z|"), QStringLiteral("同|Z|")}));
    EXPECT_EQ(events.of(QStringLiteral("eEdtRw")), QStringList{QStringLiteral("eEdtRw 1")});
    EXPECT_TRUE(view.edited());
}

// A row copy is an edit the host hears of, as a paste is: its next read asks first.
TEST_F(TableBlocks, aRowCopyIsAnEditTheHostHearsOf)
{
    persons(1, 2);
    view.helper().nTmpRow = 1;
    act(QStringLiteral("行編集"), QStringLiteral("複写"));
    EXPECT_EQ(rowText(2), QStringLiteral("追加||1|人1|A|"));
    EXPECT_TRUE(view.edited());
    EXPECT_EQ(events.of(QStringLiteral("eEdtRw")), QStringList{QStringLiteral("eEdtRw 1")});
}

// A cell holding a line break or a TAB (stored so before) is quoted by the copy and read back as
// one cell by the paste; the one-line column takes the break and the TAB as blanks.
TEST_F(TableBlocks, aCellWithALineBreakCopiedAndPastedStaysOneCell)
{
    persons(4, 1);
    act(QStringLiteral("B_Mode"), QStringLiteral("1"));
    grid().setText(5, 1, QStringLiteral("一行\n二行"));
    grid().setText(5, 2, QStringLiteral("左\t右"));
    select({{5, 1, 6, 2}});
    ctrlKey(Qt::Key_C);
    setClipboard(folder.ui.clipboard);
    select({{5, 3, 5, 3}});
    grid().setActiveCell(5, 3);
    ctrlKey(Qt::Key_V);
    EXPECT_EQ(grid().text(5, 3), QStringLiteral("一行 二行"));
    EXPECT_EQ(grid().text(6, 3), QStringLiteral("A"));
    EXPECT_EQ(grid().text(5, 4), QStringLiteral("左 右"));
    EXPECT_EQ(grid().text(6, 4), QStringLiteral("B"));
    EXPECT_EQ(grid().text(5, 5), QString()) << "no row below the block";
}

TEST_F(TableBlocks, thePasteAsksForLockedCellsInAnyRowAndNeverWritesThem)
{
    persons(3, 1);
    act(QStringLiteral("B_Mode"), QStringLiteral("1"));
    // The number column is protected in every row: a paste from it onto row 2 and 3 asks.
    QStringList asked;
    bool goOn = false;
    view.askLockedPaste = [&](const QString &question) {
        asked << question;
        return goOn;
    };
    grid().setLocked({6, 3, 6, 3}, true);
    setClipboard(QStringLiteral("乙\tQ"));
    select({{5, 2, 6, 3}});
    ctrlKey(Qt::Key_V);
    EXPECT_EQ(asked.size(), 1) << "the locked cell is in the block's second row";
    EXPECT_EQ(rows(5).mid(1), (QStringList{QStringLiteral("人2|B|"), QStringLiteral("人3|A|")}));
    goOn = true;
    ctrlKey(Qt::Key_V);
    EXPECT_EQ(rows(5).mid(1), (QStringList{QStringLiteral("乙|Q|"), QStringLiteral("乙|A|")}));
}

TEST_F(TableBlocks, deletingRowsOverABlockMarksStoredRowsAndRemovesNewOnes)
{
    persons(1, 2);
    type(5, 2, QStringLiteral("新1"));
    type(5, 3, QStringLiteral("新2"));
    ASSERT_EQ(grid().maxRows(), 4);
    act(QStringLiteral("B_Mode"), QStringLiteral("1"));
    select({{-1, 1, -1, 3}});
    act(QStringLiteral("行編集"), QStringLiteral("削除"));
    EXPECT_EQ(grid().maxRows(), 2);
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("削除"));
    select({{-1, 1, -1, 1}});
    act(QStringLiteral("行編集"), QStringLiteral("復活"));
    EXPECT_EQ(grid().text(2, 1), QString());
}

TEST_F(TableBlocks, copyDownRepeatsTheTopRowAndClearMarksTheRows)
{
    persons(3, 1);
    act(QStringLiteral("B_Mode"), QStringLiteral("1"));
    grid().setActiveCell(5, 1);
    select({{5, 1, 6, 3}});
    view.spAct(QStringLiteral("行編集"), nullptr);  // no word: nothing
    // The engine's words reach it through the range menu; "下複写" is item 2.
    struct Menu : services::PopupMenus {
        std::int16_t answer = 2;
        std::int16_t iAns() const override { return answer; }
        void setAns(std::int16_t index) override { answer = index; }
        void prRange(std::int16_t) override {}
        void popUp(int) override {}
    } menu;
    services::setPopupMenus(&menu);
    grid().events()->RightClick(0, 5, 1, 0, 0);
    EXPECT_EQ(rows(2), (QStringList{QStringLiteral("|1|1|人1|A|"), QStringLiteral("修正|2|2|人1|A|"),
                                    QStringLiteral("修正|3|3|人1|A|")}));
    // An edit the host hears of, as a paste is: its next read asks first.
    EXPECT_TRUE(view.edited());
    EXPECT_EQ(events.of(QStringLiteral("eEdtRw")), QStringList{QStringLiteral("eEdtRw 1")});
    menu.answer = 5;
    select({{5, 2, 5, 2}});
    grid().events()->RightClick(0, 5, 2, 0, 0);
    EXPECT_EQ(rowText(2), QStringLiteral("修正|2|2||A|"));
    services::setPopupMenus(nullptr);
}

TEST_F(TableBlocks, enterMovesByTheEntryOrderAndTheHostMayKeepTheRow)
{
    persons(2, 1);
    grid().setActiveCell(6, 1);
    keyDown(13);
    EXPECT_EQ(grid().activeCol(), 7);
    events.nextRowAfterTab = false;
    keyDown(13);
    EXPECT_EQ(events.of(QStringLiteral("eEntTAB")), QStringList{QStringLiteral("eEntTAB 1")});
    EXPECT_EQ(grid().activeRow(), 1);
    events.nextRowAfterTab = true;
    keyDown(13);
    EXPECT_EQ(grid().activeRow(), 2);
    EXPECT_EQ(grid().activeCol(), 5);
    // Without the moving setting Enter leaves the cursor alone.
    view.helper().bEntNxt = false;
    keyDown(13);
    EXPECT_EQ(grid().activeCol(), 5);
}

TEST_F(TableBlocks, aCodeWriteGoesToTheRememberedRowOrRowOne)
{
    persons(2, 1);
    view.helper().nTmpRow = 0;
    view.dtUdtCll(6, 0, QStringLiteral("Q"));
    EXPECT_EQ(rowText(1), QStringLiteral("修正|1|1|人1|Q|"));
    view.helper().nTmpRow = 2;
    view.dtUdtCll(6, 0, QStringLiteral("R"));
    EXPECT_EQ(rowText(2), QStringLiteral("修正|2|2|人2|R|"));
}
