// The condition grid as a window holds it: set-up from a definition and a list query, flag rows
// in three states, typed entry raising the row event, the dispatcher behind F12, Enter and the
// right click, the command words, tips, widths and the WHERE fragment it hands its host.
#include "search/uJkn.h"

#include "tests/support/FakeUiHost.h"

#include "data/AppHooks.h"

#include "platform/spread/SpreadView.h"

#include "core/Sys.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using search::uJkn;

namespace {

// Rows end in a slash and consist of group caption, name and field; 受 has an empty caption and so
// belongs to 年賀. The braces hold a preset of operator and value, then a colon and the description:
// 2010#4#1 appears in the value cell as 2010/4/1. The last row uses the alias T, which the list
// query lacks.
const QString kConditionDefinition = QStringLiteral(
    "登録,No,K.no個人/担当,ｺｰﾄﾞ,K.sk担当/お名前,,K.sz個人/年賀,出,K.bo年賀/,受,K.bo年賀U/"
    "更新,,K.dy更新{>=2010#4#1:2010/4/1 以上}/他,,T.sz担当");
// Rows and columns of the grid count from 1. These numbers follow the definition's order, so
// inserting a row there shifts them.
constexpr int kNo = 1, kStaff = 2, kName = 3, kSent = 4, kReceived = 5, kUpdated = 6;
constexpr int kOp = 4, kValueColumn = 5, kDescription = 7;

class ConditionGrid : public ::testing::Test {
protected:
    // The old flag is read in the initialiser, before the body changes it, so the destructor can
    // restore what was there.
    ConditionGrid() : m_prefixed(Sys::bPfx)
    {
        // Set before cOn because the expected column names in these tests carry their prefixes.
        Sys::bPfx = true;
        view.resize(900, 200);
        QString definition = kConditionDefinition;
        QString sql = QStringLiteral("  Select * From ms個人 K Order By K.no個人\r\nsecond line  ");
        view.cOn(definition, sql, &aliases);
        view.GtObject(grid);
        // Records the requested input-method modes instead of switching the real one, which a test
        // run could not observe.
        view.helper().switchIme = [this](std::int16_t mode) { imeModes.push_back(mode); };
        view.show();
    }
    ~ConditionGrid() override
    {
        // The handler captures this fixture and is stored outside it, so it has to go before the
        // object does, or the next request would call into a destroyed fixture.
        Usr::setConditionAskHandler({});
        Sys::bPfx = m_prefixed;
    }

    // Every value request, as the application exit sees it (column and explicit flag); the exit
    // answers "ask nothing", so the row is then parsed as typed.
    std::vector<std::pair<QString, bool>> recordAsks()
    {
        Usr::setConditionAskHandler([this](Usr::ConditionAsk &ask) {
            asks.emplace_back(ask.column, ask.explicitRequest);
            ask.kind = 3;
        });
        return {};
    }
    // Filled in the order of the requests; tests compare the sequence and not just the columns.
    std::vector<std::pair<QString, bool>> asks;

    QString text(int col, int row) const { return grid->text(col, row); }
    // Sends the key to the grid's view, so it takes the same route as a user's key press with no
    // editor open.
    void key(int col, int row, Qt::Key pressed)
    {
        grid->setActiveCell(col, row);
        QTest::keyClick(&grid->view(), pressed);
    }
    // Enters a finished value at once; tests that need an editor still open use openEditor.
    void type(int row, const QString &typed) { grid->userEdit(kValueColumn, row, typed); }
    // The value cell's editor, opened as a user's typing opens it.
    QLineEdit *openEditor(int row)
    {
        grid->setActiveCell(kValueColumn, row);
        // The grid counts from 1 and the Qt model from 0, so row 3 in the value column is index
        // (2, 4).
        grid->view().edit(grid->model().index(row - 1, kValueColumn - 1));
        // The view may own further line edits that are hidden, so the visible one is taken. Null
        // means that no editor opened, which callers assert against.
        for (QLineEdit *editor : grid->view().findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }

    testing_support::FakeUiHost ui;
    uJkn view;
    platform::spread::SpreadGrid *grid = nullptr;
    QString aliases;
    std::vector<std::int16_t> imeModes;

private:
    bool m_prefixed;
};

}  // namespace

// Seven rows are defined and six remain, because T is no alias of the list query. The field stays
// in hidden column 3, where the grid still needs it to build conditions.
TEST_F(ConditionGrid, SetUpReadsTheRowsOfTheListsAliasesAndConsumesTheDefinition)
{
    EXPECT_EQ(aliases, QStringLiteral("K."));
    EXPECT_EQ(view.aliasTable(), QStringList{QStringLiteral("K:ms個人")});
    EXPECT_EQ(view.GetMaxRw(), 6);  // the "T." row is dropped
    EXPECT_EQ(text(1, kName), QStringLiteral("お名前"));
    EXPECT_EQ(text(3, kReceived), QStringLiteral("K.bo年賀U"));
    EXPECT_TRUE(grid->colHidden(3));
    EXPECT_EQ(text(kValueColumn, kSent), QStringLiteral("2"));  // a flag without preset is grey
    EXPECT_EQ(text(kOp, kUpdated), QStringLiteral(">="));
    EXPECT_EQ(text(kValueColumn, kUpdated), QStringLiteral("2010/4/1"));
    EXPECT_EQ(text(6, kNo), QStringLiteral(":"));

    // A second grid with local texts shows what cOn does to its arguments: it empties the
    // definition and trims the SQL.
    QString definition = kConditionDefinition, sql = QStringLiteral("  Select * From ms個人 K  ");
    uJkn other;
    other.cOn(definition, sql);
    EXPECT_TRUE(definition.isEmpty());
    EXPECT_EQ(sql, QStringLiteral("Select * From ms個人 K"));
}

// A blank SQL text is refused with one message before the definition is consumed, so the caller
// still has it and could try again.
TEST_F(ConditionGrid, AListWithoutSqlIsRefusedAndLeavesTheDefinition)
{
    QString definition = kConditionDefinition, sql = QStringLiteral("   ");
    uJkn other;
    other.cOn(definition, sql);
    EXPECT_EQ(definition, kConditionDefinition);
    EXPECT_EQ(other.GetMaxRw(), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, QStringLiteral("抽出対象のSQLを指定して下さい"));

    // Here the SQL is valid but the single row uses an unknown alias. The grid stays empty, and
    // DxmJkn must replace the old content of its argument, not leave the x standing.
    QString none = QStringLiteral("担当,,T.sk担当"), list = QStringLiteral("Select * From ms個人 K");
    other.cOn(none, list);
    QString written = QStringLiteral("x");
    other.DxmJkn(written);
    EXPECT_EQ(other.GetMaxRw(), 0);
    EXPECT_TRUE(written.isEmpty());
}

// A flag starts at 2, meaning no restriction, and clicks lead to 0, 1 and back to 2. The captions
// No, Yes and none follow the same steps.
TEST_F(ConditionGrid, FlagRowsStepThroughThreeStatesAndRaiseNoRowEvent)
{
    QSignalSpy changes(&view, &uJkn::eJknChng);
    const QString captions[] = {QStringLiteral("No"), QStringLiteral("Yes"), QString()};
    const QString values[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    for (int step = 0; step < 3; ++step) {
        grid->userButton(kValueColumn, kSent);
        EXPECT_EQ(text(kValueColumn, kSent), values[step]);
        // The caption is optional; the question mark keeps a caption that was not set apart from
        // one set to empty text.
        EXPECT_EQ(grid->style(kValueColumn, kSent).caption.value_or(QStringLiteral("?")), captions[step]);
    }
    EXPECT_EQ(changes.count(), 0);

    // From 2, one click gives 0 for 出, and two clicks give 1 for 受. Both then appear in the
    // written definition and in the WHERE text, followed by the preset date, which SQL gets as
    // month/day/year.
    grid->userButton(kValueColumn, kSent);   // off
    grid->userButton(kValueColumn, kReceived);
    grid->userButton(kValueColumn, kReceived);  // on
    QString definition;
    view.DxmJkn(definition);
    EXPECT_TRUE(definition.contains(QStringLiteral("年賀,出,K.bo年賀{=0:}/,受,K.bo年賀U{=1:}/")));
    QString where;
    bool bEr = true;
    view.AdWhr(where, bEr);
    EXPECT_FALSE(bEr);
    EXPECT_EQ(where, QStringLiteral("(K.bo年賀=0) And (K.bo年賀U=1) And ( K.dy更新>=#4/1/2010# )"));
}

// The operator is split from the typed text, so "> 5" fills two cells and the description. A
// leading asterisk means contains and becomes Like with a percent sign on both sides. The
// untouched flags are at 2 and appear neither in the summary nor in the WHERE text.
TEST_F(ConditionGrid, TypedEntryDescribesTheRowAndTellsTheHost)
{
    QSignalSpy changes(&view, &uJkn::eJknChng);
    type(kNo, QStringLiteral("> 5"));
    EXPECT_EQ(text(kOp, kNo), QStringLiteral(">"));
    EXPECT_EQ(text(kValueColumn, kNo), QStringLiteral("5"));
    EXPECT_EQ(text(kDescription, kNo), QStringLiteral("5 より大きい"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), kNo);

    type(kName, QStringLiteral("* 山"));
    EXPECT_EQ(text(kDescription, kName), QStringLiteral("'山' を含む"));
    QString summary;
    view.AdJkn(summary, true);
    EXPECT_EQ(summary, QStringLiteral("抽出条件 : 登録 5 より大きい / お名前 '山' を含む / 更新 2010/4/1 以上"));
    QString where;
    bool bEr = true;
    view.AdWhr(where, bEr);
    EXPECT_EQ(where, QStringLiteral("( K.no個人>5 ) And ( K.sz個人 Like '%山%' ) And ( K.dy更新>=#4/1/2010# )"));
}

// The column decides what the key does: in the operator column it opens the chooser, in the value
// column it asks for a value. F12 makes an explicit request there, while Enter's request is not
// explicit.
TEST_F(ConditionGrid, TheDispatcherOpensTheChooserOrTheValuePrompt)
{
    recordAsks();
    QString offered;
    // Captured by reference, so the test changes the chooser's reply between key presses; an empty
    // optional stands for closing it.
    std::optional<QString> answer = QStringLiteral("=*");
    view.chooseOperator = [&](const QString &choices, const QRect &) {
        offered = choices;
        return answer;
    };
    QSignalSpy changes(&view, &uJkn::eJknChng);

    view.SetText(kStaff, QString(), QStringLiteral("100"), QString());
    key(kOp, kStaff, Qt::Key_F12);
    EXPECT_TRUE(offered.startsWith(QStringLiteral("= 等しい|>= 以上")));
    EXPECT_EQ(text(kOp, kStaff), QStringLiteral("=*"));
    EXPECT_EQ(text(kDescription, kStaff), QStringLiteral("'100' で始まる"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(asks.empty());

    answer.reset();  // the chooser closed: nothing changes
    key(kOp, kStaff, Qt::Key_Return);
    EXPECT_EQ(text(kOp, kStaff), QStringLiteral("=*"));

    // Enter asks because the cell is empty, but not for 担当, where =* already has 100 as its value.
    // F12 asks for that same row regardless.
    key(kValueColumn, kName, Qt::Key_Return);  // empty value: the prompt, not explicit
    key(kValueColumn, kStaff, Qt::Key_Return);  // "=*" with a value: nothing
    key(kValueColumn, kStaff, Qt::Key_F12);     // explicit request
    view.SetText(kNo, QString(), QStringLiteral("12-3"), QString());
    key(kValueColumn, kNo, Qt::Key_F12);  // the check only describes, so the prompt is asked; unanswered,
    EXPECT_EQ(text(kValueColumn, kNo), QStringLiteral("12"));  // the value is then parsed as typed
    // Five uses of the keys in the value and operator columns above could be mistaken for
    // requests; just these three reach the exit, with the alias removed from the column name.
    const std::vector<std::pair<QString, bool>> expected = {
        {QStringLiteral("sz個人"), false}, {QStringLiteral("sk担当"), true}, {QStringLiteral("no個人"), true}};
    EXPECT_EQ(asks, expected);

    grid->setActiveCell(kValueColumn, kSent);  // the right click does nothing over a check box
    // The active cell is the check box while the event names another row. The count stays at 3, so
    // the row passed with the event does not lead to a request by itself.
    grid->events()->RightClick(0, kValueColumn, kName, 0, 0);
    EXPECT_EQ(asks.size(), 3u);
}

// Text in an open editor is not yet in the cell. The key has to commit it first, otherwise the row
// would be read as empty and the parsed operator and description would be missing.
TEST_F(ConditionGrid, AnOpenEditorIsCommittedBeforeEnterReadsTheRow)
{
    recordAsks();
    QLineEdit *editor = openEditor(kName);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("abc"));
    QTest::keyClick(editor, Qt::Key_F12);
    EXPECT_EQ(text(kValueColumn, kName), QStringLiteral("abc"));
    EXPECT_EQ(text(kOp, kName), QStringLiteral("="));
    EXPECT_EQ(text(kDescription, kName), QStringLiteral("'abc' と等しい"));
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].first, QStringLiteral("sz個人"));

    // Enter takes the same path as F12: 7 is committed, asked about and then parsed with =. The
    // editor is looked up again, as the earlier pointer belongs to a finished edit.
    editor = openEditor(kStaff);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(text(kValueColumn, kStaff), QStringLiteral("7"));
    EXPECT_EQ(text(kOp, kStaff), QStringLiteral("="));
    EXPECT_EQ(asks.size(), 2u);
}

// The words act relative to the active cell. 前指定 hands back the value of the row above it, so from
// the row after お名前 it returns 山, and from row 1 it must overwrite the old text with nothing.
TEST_F(ConditionGrid, CommandWordsClearAndReadTheRowAbove)
{
    type(kName, QStringLiteral("山"));
    // Moves the flag from 2 to 0, so that clearing has a state to put back.
    grid->userButton(kValueColumn, kSent);
    QString above;
    grid->setActiveCell(kValueColumn, kName + 1);
    view.spAct(QStringLiteral("前指定"), &above);
    EXPECT_EQ(above, QStringLiteral("山"));
    grid->setActiveCell(kValueColumn, 1);
    view.spAct(QStringLiteral("前指定"), &above);
    EXPECT_EQ(above, QString()) << "the first row has nothing above it";

    QSignalSpy changes(&view, &uJkn::eJknChng);
    view.spAct(QStringLiteral("消去"));
    EXPECT_EQ(changes.count(), 0);
    for (int row = 1; row <= view.GetMaxRw(); ++row) {
        EXPECT_TRUE(text(kOp, row).isEmpty()) << row;
        // Clearing returns flags to 2, their state without restriction, and empties the other
        // rows, including the preset date. The host gets no row event for it and has to read the
        // conditions itself.
        EXPECT_EQ(text(kValueColumn, row), row == kSent || row == kReceived ? QStringLiteral("2") : QString()) << row;
    }
    QString where = QStringLiteral("x");
    bool bEr = true;
    view.AdWhr(where, bEr);
    EXPECT_TRUE(where.isEmpty());
    EXPECT_FALSE(bEr);

    view.spAct(QStringLiteral("表頭"));
    EXPECT_EQ(grid->activeCol(), kValueColumn);
    EXPECT_EQ(grid->activeRow(), 1);
}

TEST_F(ConditionGrid, TipsBelongToTheirOwnRowAndTheInputMethodFollowsTheField)
{
    bool multi = false, show = true;
    int width = 0;
    QString tip;
    // show goes in as true and the second call must turn it false; a handler that leaves it
    // untouched would show the staff tip over the name row.
    grid->events()->TextTipFetch(2, kStaff, multi, width, tip, show);
    EXPECT_TRUE(show);
    EXPECT_EQ(tip, QStringLiteral("担当ｺｰﾄﾞを指定して下さい"));
    grid->events()->TextTipFetch(2, kName, multi, width, tip, show);
    EXPECT_FALSE(show);

    // Drops what the set-up may have recorded. The mode depends on the cell being entered: 1 for
    // the name, 0 for the date.
    imeModes.clear();
    bool cancel = false;
    grid->events()->LeaveCell(kValueColumn, kNo, kValueColumn, kName, cancel);
    grid->events()->LeaveCell(kValueColumn, kName, kValueColumn, kUpdated, cancel);
    EXPECT_EQ(imeModes, (std::vector<std::int16_t>{1, 0}));
}

// CoLsWd reports the description width that was set, not the width on screen, so fitting a narrow
// view cannot overwrite the user's setting.
TEST_F(ConditionGrid, WidthsFitTheViewAndTheDescriptionWidthIsKept)
{
    const bool running = Sys::bRun;
    // While the program is not running there is no width to report, so the value is set and read
    // after switching this on.
    Sys::bRun = false;
    EXPECT_TRUE(view.CoLsWd().isEmpty());
    Sys::bRun = true;
    // The part before the bar is the description width; what follows it is not taken over.
    view.setCoLsWd(QStringLiteral("25.5|ignored"));
    EXPECT_EQ(view.CoLsWd(), QStringLiteral("25.5"));

    view.resize(250, 100);  // too narrow for the value column's 31 units
    view.StSize();
    EXPECT_LT(grid->colWidth(kValueColumn), 31);
    EXPECT_EQ(view.CoLsWd(), QStringLiteral("25.5"));
    // With room again the value column returns to its 31 units and the description takes the rest,
    // growing beyond the stored 25.5.
    view.resize(1200, 100);
    view.StSize(1);
    EXPECT_EQ(grid->colWidth(kValueColumn), 31);
    EXPECT_GT(grid->colWidth(kDescription), 25.5);
    EXPECT_EQ(grid->geometry(), view.rect());
    Sys::bRun = running;
}
