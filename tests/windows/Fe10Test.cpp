// The table and card window on the practice database: the opening with and without a pick list,
// the data states, reading and paging with F4, the pick list's answered and unanswered
// conditions, row edits, the batch update, the card kept in step with the table, carry-over in
// ka繰越, the stored layout and the view modes, and the question before pending edits are
// dropped. What was written is read back with sqlite3.
#include "tests/windows/EditTableTestSupport.h"

#include "windows/tables/Fe10.h"
#include "windows/tables/Fe10Controller.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKhE.h"
#include "grids/uSho.h"

#include "shell/PaneSplitter.h"
#include "shell/Panes.h"
#include "shell/uFky.h"

#include "data/AppHooks.h"
#include "data/zClt.h"

#include "core/Convert.h"

#include "platform/spread/SpreadGrid.h"

#include "tests/support/PythonCsv.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace fs10test {
namespace {

using namespace Qt::StringLiterals;

// Grid columns 4 to 7 are number, name, reading and workplace in this order, and card rows 1 and 2
// are the first two of them. Column 2 holds the edit word, 修正 or 削除. The tests address cells by
// these positions, so the order must stay.
const QString kFe10PersonSql = u"Select K.no個人, K.sz個人, K.sa個人, K.sz勤務先 From ms個人 K"_s;
// A master whose code, typed into a new row, is its key.
const QString kFe10CodeSql = u"Select N.sk区分1, N.gs並順, N.sz補足, N.dy更新 From ms区分1 N Order By N.gs並順"_s;
const QString kFe10CodeConditions = u"区分,,N.sk区分1"_s;

// The controller's answers, read by reference at each event. The opening members must be set
// before openWindow, while answer, rowEditWord and keepRow may change between two commands of the
// same window.
struct Fe10Script {
    QString sJk = kConditions;
    QString sSQ = kFe10PersonSql;
    std::int16_t iEd = 1;
    // With empty pick list texts the window opens without a pick list; an empty sCryA leaves the
    // carry-over item disabled.
    QString sJK1, sJK2, sCryA;
    QString answer;            // RetLcMnu's answer to a "?" condition
    // The mark is "-" and not an empty text, because an empty word is itself an answer: it stops
    // the row edit.
    QString rowEditWord = u"-"_s;  // eKhERwEdt's answer, "-" leaves the word
    bool keepRow = false;      // eKhEDelRw's answer
};

// Records events in order and answers from the script, so a test can compare what the window told
// the controller with what it then did. Arguments are written down as received, before the answer
// changes them.
class Fe10Recorder : public windows::Fe10Controller {
public:
    Fe10Recorder(const Fe10Script &script, QStringList &calls) : m_script(script), m_calls(calls) {}

    void SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEd, QString &sJK1, QString &sJK2, QString &, QString &,
                QString &sCryA) override
    {
        m_calls << u"SetUsr"_s;
        sJk = m_script.sJk;
        sSQ = m_script.sSQ;
        iEd = m_script.iEd;
        sJK1 = m_script.sJK1;
        sJK2 = m_script.sJK2;
        sCryA = m_script.sCryA;
    }
    void SetLcMnu(QString &) override { m_calls << u"SetLcMnu"_s; }
    void RetLcMnu(QString &sCp) override
    {
        m_calls << u"RetLcMnu "_s + sCp;
        // Null, not empty, means unanswered: the "?" text then stays as it is and the window
        // refuses to read.
        if (!m_script.answer.isNull())
            sCp = m_script.answer;
    }
    void SetDef(bool bAftAct) override { m_calls << u"SetDef %1"_s.arg(bAftAct); }
    void eBfrSelect(QString &sWhr) override { m_calls << u"eBfrSelect "_s + sWhr; }
    void eAftSelect() override { m_calls << u"eAftSelect"_s; }
    void eKhEChng(QString &sFds, std::int32_t &nR1, std::int32_t &nR2, bool &bSho) override
    {
        // The closing digit tells where the change came from: 1 for a value typed on the card, 0
        // for a change reported by the table.
        m_calls << u"eKhEChng %1 %2-%3 %4"_s.arg(sFds).arg(nR1).arg(nR2).arg(bSho);
    }
    void eKhEAftUdt() override { m_calls << u"eKhEAftUdt"_s; }
    void eKhEDelRw(std::int32_t &nRw, bool &bCn) override
    {
        m_calls << u"eKhEDelRw %1"_s.arg(nRw);
        // True keeps the row from being marked for deletion.
        bCn = m_script.keepRow;
    }
    void eKhERwEdt(QString &sEd) override
    {
        m_calls << u"eKhERwEdt "_s + sEd;
        if (m_script.rowEditWord != u"-")
            sEd = m_script.rowEditWord;
    }

private:
    const Fe10Script &m_script;
    QStringList &m_calls;
};

class Fe10Test : public EditTableTest<windows::Fe10> {
protected:
    Fe10Test()
    {
        Sys::sActJob = u"個人住所"_s;
        windows::Fe10ControllerFactory::install(
            [this](windows::Fe10 &) { return std::make_unique<Fe10Recorder>(fe10, calls); });
    }
    // The window must go before the script and the call list its controller refers to. The hook
    // handler is cleared as well, because the carry-over test installs one that would otherwise
    // stay on for later tests.
    ~Fe10Test() override
    {
        delete editWindow.data();
        windows::Fe10ControllerFactory::install({});
        Usr::setHookHandler({});
    }

    platform::spread::SpreadGrid &cardGrid() const { return editWindow->card().GtObject(); }
    // The code master at the level that adds rows, its codes read with a blank row after them.
    windows::Fe10 &openCodeMaster()
    {
        fe10.sSQ = kFe10CodeSql;
        fe10.sJk = kFe10CodeConditions;
        // Level 2 gives the blank row after the rows read; at level 1 there would be no row to
        // type a new code into.
        fe10.iEd = 2;
        windows::Fe10 &form = openWindow();
        form.fnMenu(5, 0);
        return form;
    }
    // Searches backwards for the newest read and cuts off the 11 characters of "eBfrSelect ". An
    // empty result is a read without conditions; "(none)" means no read has reached the controller
    // since the list was last emptied.
    QString lastWhere() const
    {
        for (qsizetype i = calls.size() - 1; i >= 0; --i) {
            if (calls[i].startsWith(u"eBfrSelect "_s))
                return calls[i].mid(11);
        }
        return u"(none)"_s;
    }

    Fe10Script fe10;
};

TEST_F(Fe10Test, ATableNameOpensItsStatementWithoutPickListToolsOrWork)
{
    fe10.sSQ = u"ms担当 N"_s;
    fe10.sJk = u"担当,ｺ-ﾄﾞ,N.sk担当/,名,N.sz担当/"_s;
    fe10.iEd = 2;
    windows::Fe10 &form = openWindow();
    // The flag is 0 at the opening and 1 after clearing, the other way round from the Fe05 window.
    EXPECT_EQ(joined(takeCalls()), "SetUsr|SetLcMnu|SetDef 0");
    EXPECT_EQ(form.table().table(), u"ms担当"_s);
    EXPECT_EQ(form.card().table(), u"ms担当"_s);
    EXPECT_FALSE(form.hasPickList());
    EXPECT_FALSE(form.Splitter()->hasPane(u"pLtJ"_s));
    EXPECT_TRUE(form.pickList().isHidden());
    EXPECT_FALSE(form.menuItem(u"mnJb"_s, 4)->isVisible());  // no tools
    // "ﾛ-ｶﾙの同期" and its separator only for a table copied to the local database: the staff
    // master is one, the person table (TheDataStatesEnableTheirItems) is not.
    EXPECT_TRUE(form.menuItem(u"mnFile"_s, 7)->isVisible());
    EXPECT_TRUE(form.menuItem(u"mnFile"_s, 8)->isVisible());
    EXPECT_FALSE(enabled(u"mnUsr"_s, 1));  // no carry-over groups
    EXPECT_EQ(form.keyBar().keyMap(),
              u"F1=84,F2=56,F3=54,F4=50,F5=22,F6=31,F7=32,F8=34,C2=23,C3=24,C4=7A,C7=39,C8=7C,C9=2B,"_s);
    EXPECT_EQ(form.menuItem(u"mnSelc"_s, 1)->text(), u"次の ５００件 (&N)"_s);
    EXPECT_EQ(form.dataState(), 1);
    for (int item : {2, 3, 4})
        EXPECT_FALSE(enabled(u"mnFile"_s, item)) << item;
    for (int item : {1, 2, 4, 6, 7, 9, 10, 12})
        EXPECT_FALSE(enabled(u"mnEdit"_s, item)) << item;
    // Adding '' turns the column into an expression, so sqlite3 compares with its built-in order
    // and does not need the collation of the column. The second argument picks the local database.
    EXPECT_EQ(read(u"Select Count(*) From ka繰越 Where saDnp || '' = 'KE'"_s, u"Dbs/uLocal.mdb"_s), u"0"_s);
}

// Each state switches its item sets once; printing follows the rows, editing the edits.
TEST_F(Fe10Test, TheDataStatesEnableTheirItems)
{
    windows::Fe10 &form = openWindow();
    EXPECT_FALSE(form.menuItem(u"mnFile"_s, 7)->isVisible()) << "the person table has no local copy";
    EXPECT_FALSE(form.menuItem(u"mnFile"_s, 8)->isVisible());
    // State 4 appears twice with different results: before any rows exist it allows no printing
    // and no inserting, after state 2 it allows both. State 2 comes twice running to show that a
    // repeat changes nothing.
    const struct {
        int state;
        bool print, undo, insert;
    } steps[] = {{4, false, true, false}, {2, true, false, true}, {2, true, false, true}, {4, true, true, true},
                 {5, true, false, true},  {1, false, false, false}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.state);
        // The state is set directly, without a read, so the items are tested apart from the data.
        form.prEdtMode(step.state);
        EXPECT_EQ(enabled(u"mnFile"_s, 2), step.print);
        EXPECT_EQ(enabled(u"mnEdit"_s, 1), step.undo);
        EXPECT_EQ(enabled(u"mnEdit"_s, 4), step.undo);
        EXPECT_EQ(enabled(u"mnEdit"_s, 6), step.insert);
        EXPECT_EQ(form.dataState(), step.state);
    }
}

TEST_F(Fe10Test, F4WalksThePagesAndF3ReadsTheRecentRowsWithoutConditions)
{
    zClt::instance().nKmx = 200;
    windows::Fe10 &form = openWindow();
    expectF4WalksThePages();
    // Nobody has this name, so any row shown after the next command proves that the conditions
    // were ignored.
    typeCondition(2, u"該当なし"_s);
    form.fnMenu(5, 4);
    EXPECT_FALSE(shownNumbers().empty()) << "the conditions do not narrow a recent read";
    // A recent read has its own limit of 100, below the page size of 200 set above.
    EXPECT_LE(shownNumbers().size(), 100u);
    EXPECT_FALSE(enabled(u"mnSelc"_s, 1));
    EXPECT_FALSE(enabled(u"mnSelc"_s, 2));
    EXPECT_EQ(command(u"F4"_s), u"5.0"_s);
    // Empty and not "(none)": the controller was asked, with no condition text.
    EXPECT_EQ(lastWhere(), QString());
}

// A read, each page turn and the update run under the wait banner.
TEST_F(Fe10Test, ReadsPageTurnsAndTheUpdateRunUnderTheWaitBanner)
{
    // The staff table is small, so the limit goes down to three rows to get a second page.
    zClt::instance().nKmx = 3;
    fe10.sSQ = u"ms担当 N"_s;
    fe10.sJk = u"担当,ｺ-ﾄﾞ,N.sk担当/,名,N.sz担当/"_s;
    fe10.iEd = 2;
    windows::Fe10 &form = openWindow();
    EXPECT_EQ(bannersDuring([&] { form.fnMenu(5, 0); }), 1) << "read";
    ASSERT_TRUE(enabled(u"mnSelc"_s, 1));
    EXPECT_EQ(bannersDuring([&] { form.fnMenu(5, 1); }), 1) << "next page";
    EXPECT_EQ(bannersDuring([&] { form.fnMenu(5, 2); }), 1) << "previous page";
    // At level 2 the last row is the blank one, which is where the new code and name go.
    const int added = grid().maxRows();
    type(4, added, u"T8"_s);
    type(5, added, u"八番の担当"_s);
    EXPECT_EQ(bannersDuring([&] { form.fnMenu(3, 4); }), 1) << "update";
    EXPECT_EQ(read(u"Select sz担当 From ms担当 Where sk担当 || '' = 'T8'"_s), u"八番の担当"_s);
    EXPECT_FALSE(Sys::bBusy);
}

// Level 2 opens a new row after the rows read; level 1 does not.
TEST_F(Fe10Test, OnlyLevelTwoOpensANewRowAfterARead)
{
    fe10.sSQ = kFe10CodeSql;
    fe10.sJk = kFe10CodeConditions;
    for (std::int16_t level : {1, 2}) {
        SCOPED_TRACE(level);
        fe10.iEd = level;
        windows::Fe10 &form = openWindow();
        form.fnMenu(5, 0);
        // The master has seven codes; the eighth row is the blank one for entry.
        EXPECT_EQ(grid().maxRows(), level == 2 ? 8 : 7);
        EXPECT_EQ(grid().text(4, 1), u"取引先"_s);
    }
}

TEST_F(Fe10Test, APickListConditionJoinsTheGridsAndAnAnsweredOneReplacesIt)
{
    // Captions and conditions are matched by position: row 0 stands for a plain condition, row 1
    // for one with "?" that the controller has to answer.
    fe10.sJK1 = u"名前無|照会|"_s;
    fe10.sJK2 = u"K.sz個人=''|?照会|"_s;
    windows::Fe10 &form = openWindow();
    ASSERT_TRUE(form.hasPickList());
    // This condition asks for 1001 alone, so the later result of 1003 and 1005 shows that the
    // answer replaced it and did not join it.
    typeCondition(1, u"1001"_s);
    form.pickList().mLst1().setCurrentRow(1);
    // Unanswered: the read stops with a message, nothing is read.
    data.ui.messages.clear();
    form.fnMenu(5, 0);
    ASSERT_EQ(data.ui.messages.size(), 1u);
    EXPECT_EQ(data.ui.messages[0].message, u"条件の指定が正しくありません"_s);
    // The read stopped before the controller saw any condition text.
    EXPECT_EQ(lastWhere(), u"(none)"_s);
    EXPECT_TRUE(shownNumbers().empty());
    // Answered: the answer replaces the grid's condition.
    fe10.answer = u"K.no個人 In (1003,1005)"_s;
    form.fnMenu(5, 0);
    EXPECT_EQ(shownNumbers(), (std::vector<int>{1003, 1005}));
    EXPECT_EQ(lastWhere(), fe10.answer);
    // A plain fragment joins the grid's.
    form.pickList().mLst1().setCurrentRow(0);
    form.fnMenu(5, 0);
    EXPECT_TRUE(lastWhere().endsWith(u" And K.sz個人=''"_s)) << lastWhere().toStdString();
}

// A header narrowing's condition joins the others as " And " + " (" + it + ") ".
TEST_F(Fe10Test, AHeaderConditionJoinsInParenthesesAndAsksBeforeDroppingEdits)
{
    windows::Fe10 &form = openWindow();
    typeCondition(1, u"1001"_s);
    form.fnMenu(5, 0);
    const QString conditionText = lastWhere();
    // Without an earlier condition the joining " And " could not be tested.
    ASSERT_FALSE(conditionText.isEmpty());
    QString header = u"K.sz個人 Like '%'"_s;
    // Sends the table's signal directly, in place of a choice in the header. The text is a named
    // variable because the signal takes it by reference.
    emit form.table().ePopSQ(header);
    EXPECT_EQ(lastWhere(), conditionText + u" And  (K.sz個人 Like '%') "_s);
    type(5, 1, u"仮の名"_s);
    ASSERT_EQ(form.dataState(), 4);
    data.ui.refuse = true;
    // Empties the list, so that "(none)" below proves the refused question left the table unread.
    takeCalls();
    emit form.table().ePopSQ(header);
    EXPECT_EQ(lastWhere(), u"(none)"_s);
    EXPECT_EQ(grid().text(5, 1), u"仮の名"_s);
}

TEST_F(Fe10Test, AHostileConditionIsALiteral)
{
    windows::Fe10 &form = openWindow();
    typeCondition(2, u"x' Or '1'='1"_s);
    form.fnMenu(5, 0);
    EXPECT_TRUE(shownNumbers().empty());
    // All 420 people are still there, so the typed text did not run as a statement.
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Where no個人 > 0"_s), u"420"_s);
}

TEST_F(Fe10Test, ARowEditTheControllerEmptiesChangesNothing)
{
    fe10.iEd = 2;
    windows::Fe10 &form = openWindow();
    form.fnMenu(5, 0);
    // Column first, then row: this is the name in row 2. The row command works on the row of the
    // active cell.
    grid().setActiveCell(5, 2);
    const QString before = core::CStr(form.card().GetText(1));
    // An empty word from the controller cancels the edit: no mark in column 2 and the card
    // unchanged.
    fe10.rowEditWord = QString();
    form.fnMenu(3, 9);
    EXPECT_EQ(grid().text(2, 2), QString());
    EXPECT_EQ(core::CStr(form.card().GetText(1)), before);
    // The word as it stands: the row is marked, the card emptied.
    fe10.rowEditWord = u"-"_s;
    form.fnMenu(3, 9);
    EXPECT_EQ(grid().text(2, 2), u"削除"_s);
    EXPECT_EQ(core::CStr(form.card().GetText(1)), QString());
    EXPECT_TRUE(calls.contains(u"eKhERwEdt 削除"_s));
}

// The controller is asked about the row; kept, the row stays unmarked, let go, the same command
// marks it.
TEST_F(Fe10Test, TheControllerMayKeepARowFromDeletion)
{
    windows::Fe10 &form = openWindow();
    form.fnMenu(5, 0);
    grid().setActiveCell(5, 1);
    fe10.keepRow = true;
    calls.clear();
    form.fnMenu(3, 9);
    EXPECT_TRUE(calls.contains(u"eKhEDelRw 1"_s)) << calls.join(u'|').toStdString();
    EXPECT_EQ(grid().text(2, 1), QString());
    fe10.keepRow = false;
    form.fnMenu(3, 9);
    EXPECT_EQ(grid().text(2, 1), u"削除"_s);
}

TEST_F(Fe10Test, TheUpdateWritesTheChangedRowsAndAnEmptyRequiredCellWritesNothing)
{
    fe10.sSQ = u"ms担当 N"_s;
    fe10.sJk = u"担当,ｺ-ﾄﾞ,N.sk担当/,名,N.sz担当/"_s;
    fe10.iEd = 2;
    windows::Fe10 &form = openWindow();
    form.fnMenu(5, 0);
    const int added = grid().maxRows();
    // A name alone makes the row changed but not storable, since its key is missing.
    type(5, added, u"新しい担当"_s);  // the name without its code
    ASSERT_EQ(form.dataState(), 4);
    data.ui.messages.clear();
    form.fnMenu(3, 4);
    // The application's Yes/No box asks, so that Y and N answer it.
    EXPECT_TRUE(questions.isEmpty());
    // First the question, which is agreed to, then the message that refuses the row. State 4
    // afterwards keeps the edits for another try.
    ASSERT_EQ(data.ui.messages.size(), 2u);
    EXPECT_EQ(data.ui.messages[0].message, u"一括更新します"_s);
    EXPECT_TRUE(data.ui.messages[0].question);
    EXPECT_FALSE(data.ui.messages[1].message.isEmpty());
    EXPECT_FALSE(data.ui.messages[1].question);
    EXPECT_EQ(read(u"Select Count(*) From ms担当 Where sz担当 || '' = '新しい担当'"_s), u"0"_s);
    EXPECT_EQ(form.dataState(), 4);

    // Filling the missing code is enough; the name typed before is still in the row.
    type(4, added, u"T9"_s);
    takeCalls();
    form.fnMenu(3, 4);
    EXPECT_EQ(read(u"Select sz担当 From ms担当 Where sk担当 || '' = 'T9'"_s), u"新しい担当"_s);
    EXPECT_TRUE(calls.contains(u"eKhEAftUdt"_s));
    EXPECT_EQ(form.dataState(), 5);
}

TEST_F(Fe10Test, TheCardFollowsTheTableAndATypedValueMarksTheTableRow)
{
    windows::Fe10 &form = openWindow();
    form.fnMenu(5, 0);
    grid().setActiveCell(5, 3);
    // Lets queued events run first, so the card is read after it has followed the move to row 3.
    QApplication::processEvents();
    EXPECT_EQ(core::CStr(form.card().GetText(1)), grid().text(4, 3));
    EXPECT_EQ(core::CStr(form.card().GetText(2)), grid().text(5, 3));

    takeCalls();
    cardGrid().setActiveCell(2, 2);
    // Card rows are fields and column 2 holds the values, so this types a name. It must arrive in
    // table row 3, column 5, and mark that row as changed.
    cardGrid().userEdit(2, 2, u"カードの名"_s);
    EXPECT_EQ(grid().text(5, 3), u"カードの名"_s);
    EXPECT_EQ(grid().text(2, 3), u"修正"_s);
    EXPECT_EQ(form.dataState(), 4);
    EXPECT_TRUE(enabled(u"mnEdit"_s, 4));
    EXPECT_TRUE(calls.contains(u"eKhEChng sz個人 3-3 1"_s)) << joined(calls);
}

// Moving on from a new row to the next blank row shows an empty card: what is typed there goes
// into the blank row the card stands for, and each row is stored with its own values.
TEST_F(Fe10Test, TheBlankRowAfterATypedRowShowsAnEmptyCard)
{
    windows::Fe10 &form = openCodeMaster();
    // The blank row is the last one; typing into it must open another below, which the next step
    // moves to.
    const int typed = grid().maxRows();
    type(4, typed, u"新区分A"_s);
    type(6, typed, u"上の行"_s);
    ASSERT_EQ(grid().maxRows(), typed + 1) << "a new blank row follows";
    EXPECT_EQ(core::CStr(form.card().GetText(1)), u"新区分A"_s);

    grid().setActiveCell(4, typed + 1);
    QApplication::processEvents();
    // The header shows "No=" with nothing behind it.
    EXPECT_EQ(cardGrid().headerText(2, 0), u"No="_s);
    for (std::int32_t row : {1, 2, 3})
        EXPECT_EQ(core::CStr(form.card().GetText(row)), QString()) << "card row " << row;

    cardGrid().setActiveCell(2, 1);
    cardGrid().userEdit(2, 1, u"新区分B"_s);
    EXPECT_EQ(grid().text(4, typed + 1), u"新区分B"_s);
    EXPECT_EQ(grid().text(4, typed), u"新区分A"_s);
    form.fnMenu(3, 4);
    // The second row ends right after the bar: the note typed into the first row must not have
    // come along through the card.
    EXPECT_EQ(read(u"Select sk区分1 || '|' || sz補足 From ms区分1 Where sk区分1 || '' Like '新区分%' Order By 1"_s),
              u"新区分A|上の行\n新区分B|"_s);
}

// A key is the row's only after its insert succeeded: a row whose first insert failed on a code
// that another row owns, corrected and stored, is edited and deleted as its own record.
TEST_F(Fe10Test, ARowStoredAfterAFailedInsertKeepsNoKeyFromTheFailure)
{
    windows::Fe10 &form = openCodeMaster();
    const int added = grid().maxRows();
    // The code of an existing row, used below to make the first insert fail.
    const QString owned = grid().text(4, 2);
    ASSERT_FALSE(owned.isEmpty());
    // Code, note and order in one text, so any change to the owner's record shows in a single
    // comparison.
    const QString ownersRow = u"Select sk区分1 || '|' || sz補足 || '|' || gs並順 From ms区分1 Where sk区分1 || '' = '"_s + owned + u"'"_s;
    const QString owner = read(ownersRow);
    type(4, added, owned);
    type(5, added, u"99"_s);
    form.fnMenu(3, 4);
    EXPECT_EQ(form.dataState(), 4) << "the duplicate code is refused";
    EXPECT_EQ(read(ownersRow), owner);

    // The same grid row gets a free code. From here it must be known by this code and no longer by
    // the refused one.
    type(4, added, u"直した区分"_s);
    form.fnMenu(3, 4);
    ASSERT_EQ(form.dataState(), 5);
    EXPECT_EQ(read(u"Select gs並順 From ms区分1 Where sk区分1 || '' = '直した区分'"_s), u"99.0"_s);

    // A second edit after the insert has to find the record by its key; with the refused code it
    // would change the owner's row.
    type(6, added, u"後の補足"_s);
    form.fnMenu(3, 4);
    EXPECT_EQ(read(u"Select sz補足 From ms区分1 Where sk区分1 || '' = '直した区分'"_s), u"後の補足"_s);
    EXPECT_EQ(read(ownersRow), owner) << "the edit reached the record that owns the failed code";

    grid().setActiveCell(4, added);
    form.fnMenu(3, 9);
    // The row command just marks the row; the update carries the deletion out.
    form.fnMenu(3, 4);
    EXPECT_EQ(read(u"Select Count(*) From ms区分1 Where sk区分1 || '' = '直した区分'"_s), u"0"_s);
    EXPECT_EQ(read(ownersRow), owner) << "the delete reached the record that owns the failed code";
}

// A change the table reports for rows 3 to 7 reaches the controller once and the card only with
// the active row's values.
TEST_F(Fe10Test, AChangeOverSeveralRowsReachesTheCardOnlyForTheActiveRow)
{
    windows::Fe10 &form = openWindow();
    form.fnMenu(5, 0);
    grid().setActiveCell(5, 5);
    QApplication::processEvents();
    for (int row = 3; row <= 7; ++row)
        grid().setValue(5, row, u"名%1"_s.arg(row));
    // Drops whatever the cell changes recorded, so the one event expected below comes from the
    // signal.
    takeCalls();
    QString fields = u"sz個人"_s;
    std::int32_t first = 3, last = 7;
    emit form.table().eChng(fields, first, last);
    EXPECT_EQ(joined(takeCalls()), "eKhEChng sz個人 3-7 0");
    // Row 5 is active, so the card shows 名5 and not the last changed row's 名7.
    EXPECT_EQ(core::CStr(form.card().GetText(2)), u"名5"_s);
}

TEST_F(Fe10Test, CarryOverIsStoredPerJobAndFillsNewRowsFromTheRowAbove)
{
    // Plays the application's hook that turns chosen captions into field names. No choice gives no
    // fields. The answer has blanks around a name and a field the table lacks, so the window must
    // cope with both.
    Usr::setHookHandler([](const QString &name, Usr::HookArguments &arguments) {
        if (name == u"GtCrryFd" && arguments.size() > 1)
            arguments[1] = core::Variant(core::CStr(arguments[0]).isEmpty() ? QString() : u"sz勤務先, sa個人 ,無い欄"_s);
    });
    // The quote in the job name would end a literal early. Read back unchanged, the name proves it
    // was stored as plain text and that ka繰越 still exists.
    Sys::sActJob = u"職員'; Drop Table ka繰越; --"_s;
    fe10.sCryA = u"勤務先,読み"_s;
    fe10.iEd = 2;
    windows::Fe10 &form = openWindow();
    EXPECT_TRUE(enabled(u"mnUsr"_s, 1));
    EXPECT_EQ(form.carryOverChoice(), QString());
    QString offered;
    form.askCarryOver = [&](const QString &sCrA, QString &sCrS, bool &bOk) {
        offered = sCrA;
        sCrS = u"勤務先,読み,"_s;
        bOk = true;
    };
    form.menuItem(u"mnUsr"_s, 1)->trigger();
    EXPECT_EQ(offered, u"勤務先,読み"_s);
    // The second choice is shorter than the first. The read below has no Where and expects a
    // single line, so it must replace the stored choice and not add a record.
    form.askCarryOver = [](const QString &, QString &sCrS, bool &bOk) {
        sCrS = u"勤務先,"_s;
        bOk = true;
    };
    form.menuItem(u"mnUsr"_s, 1)->trigger();
    EXPECT_EQ(read(u"Select skJob || '/' || saDnp || '/' || saCrry From ka繰越"_s, u"Dbs/uLocal.mdb"_s),
              Sys::sActJob + u"/KE/勤務先,"_s);

    // The next opening reads the choice back without its trailing comma.
    windows::Fe10 &again = openWindow();
    EXPECT_EQ(again.carryOverChoice(), u"勤務先"_s);
    EXPECT_EQ(again.carryOverFields(), u"sz勤務先, sa個人 ,無い欄"_s);
    again.fnMenu(5, 0);
    const int added = grid().maxRows();
    ASSERT_GT(added, 1);
    std::int16_t kind = 1;
    std::int32_t row = added;
    // Reports a new row as the table would. Workplace and reading, columns 7 and 6, come from the
    // row above; the name was not chosen and stays empty.
    emit again.table().eNewRow(kind, row);
    EXPECT_EQ(grid().text(7, added), grid().text(7, added - 1));
    EXPECT_EQ(grid().text(6, added), grid().text(6, added - 1));
    EXPECT_EQ(grid().text(5, added), QString());
    // The first row has none above.
    row = 1;
    const QString first = grid().text(7, 1);
    emit again.table().eNewRow(kind, row);
    EXPECT_EQ(grid().text(7, 1), first);
}

TEST_F(Fe10Test, TheHiddenCardIsStoredAndComesBackAtLeast3000TwipsWide)
{
    windows::Fe10 &form = openWindow();
    ASSERT_TRUE(form.Splitter()->hasPane(u"pSho"_s));
    const double width = Sys::syPnGS(u"pSho/W"_s);
    form.fnMenu(7, 8);
    EXPECT_TRUE(form.cardHidden());
    EXPECT_EQ(form.menuItem(u"mnView"_s, 8)->text(), u"ｶ-ﾄﾞを表示(&D)"_s);
    EXPECT_FALSE(form.Splitter()->hasPane(u"pSho"_s));
    EXPECT_EQ(form.table().width(), form.table().parentWidget()->width()) << "the table takes the card's room";
    // Stores the layout here; item 8 of the same group shows and hides the card.
    form.fnMenu(7, 12);
    const QString stored = zClt::instance().MsGtWd();
    EXPECT_TRUE(stored.startsWith(u"0|"_s)) << stored.toStdString();
    // Hiding must not lose the width: the fourth field still holds the value from before. The
    // tolerance of 15 twips is one pixel at 96 dpi.
    EXPECT_NEAR(stored.section(u'|', 3, 3).toDouble(), width, 15);
    EXPECT_EQ(stored.count(u'|'), 8) << stored.toStdString();

    windows::Fe10 &again = openWindow();
    EXPECT_TRUE(again.cardHidden());
    EXPECT_FALSE(again.Splitter()->hasPane(u"pSho"_s));

    // A stored layout with the card hidden and a width of 1200, which showing the card has to
    // raise to 3000.
    zClt::instance().M_StWd(u"0||2000|1200|||||"_s);
    windows::Fe10 &narrow = openWindow();
    ASSERT_TRUE(narrow.cardHidden());
    narrow.fnMenu(7, 8);
    EXPECT_FALSE(narrow.cardHidden());
    EXPECT_EQ(narrow.menuItem(u"mnView"_s, 8)->text(), u"ｶ-ﾄﾞを隠す(&H)"_s);
    EXPECT_NEAR(Sys::syPnGS(u"pSho/W"_s), 3000, 30);
}

TEST_F(Fe10Test, TheEnlargedTableTakesTheWindowOnceAndTheSplitComesBack)
{
    windows::Fe10 &form = openWindow();
    // Enlarging an already enlarged table must change nothing, or the way back to the split could
    // be lost.
    for (int twice = 0; twice < 2; ++twice) {
        form.fnMenu(7, 7);
        EXPECT_TRUE(form.tableEnlarged());
        EXPECT_TRUE(form.Splitter()->isHidden());
        EXPECT_EQ(form.table().geometry(), form.rect());
        EXPECT_TRUE(form.menuItem(u"mnView"_s, 7)->isChecked());
        EXPECT_FALSE(form.menuItem(u"mnView"_s, 6)->isChecked());
    }
    form.fnMenu(7, 6);
    EXPECT_FALSE(form.tableEnlarged());
    EXPECT_FALSE(form.Splitter()->isHidden());
    EXPECT_TRUE(form.menuItem(u"mnView"_s, 6)->isChecked());
    // The table has to be back inside the splitter, not just visible again.
    EXPECT_TRUE(form.Splitter()->isAncestorOf(&form.table()));
}

// Closing, 編集取消, a new read and 初期化 ask before pending edits go; No keeps them.
TEST_F(Fe10Test, PendingEditsAreDroppedOnlyWhenTheUserAgrees)
{
    windows::Fe10 &form = openWindow();
    form.fnMenu(5, 0);
    type(5, 1, u"仮の名"_s);
    ASSERT_EQ(form.dataState(), 4);
    data.ui.refuse = true;
    // A read, a read of the recent rows and the clearing; each has to ask exactly once.
    for (int item : {0, 4, 6}) {
        data.ui.messages.clear();
        form.fnMenu(5, item);
        ASSERT_EQ(data.ui.messages.size(), 1u);
        EXPECT_EQ(data.ui.messages[0].message, u"修正をすべてｸﾘｱして良いですか?"_s);
    }
    EXPECT_FALSE(shell::mayLeave(form));
    form.fnMenu(3, 1);
    EXPECT_EQ(grid().text(5, 1), u"仮の名"_s);
    data.ui.refuse = false;
    EXPECT_TRUE(shell::mayLeave(form));
    // After the user agrees, the old name returns and the state goes back to 2, with the rows
    // still shown.
    form.fnMenu(3, 1);
    EXPECT_NE(grid().text(5, 1), u"仮の名"_s);
    EXPECT_EQ(form.dataState(), 2);
}

TEST_F(Fe10Test, ClearingEmptiesEverythingWithoutAQuestion)
{
    windows::Fe10 &form = openWindow();
    form.fnMenu(5, 0);
    takeCalls();
    data.ui.messages.clear();
    form.fnMenu(5, 6);
    EXPECT_TRUE(data.ui.messages.empty());
    EXPECT_TRUE(shownNumbers().empty());
    EXPECT_EQ(form.dataState(), 1);
    EXPECT_EQ(joined(takeCalls()), "SetDef 1");
    EXPECT_EQ(panelTexts().last(), u"初期化しました"_s);
}

TEST_F(Fe10Test, TheScreenDescriptionNamesThePickListOnlyWhenThereIsOne)
{
    QTemporaryDir folder;
    Sys::sUsrFld = folder.path() + u'/';
    // Each case opens its own window. The pick list elements must appear in the file just when
    // there are captions, and bRet must say whether rows were read.
    const struct {
        const char16_t *captions;
        bool read;
        bool pickList, rows;
        std::int16_t level;
        QString sql;
    } cases[] = {
        {u"", false, false, false, 1, kFe10PersonSql},
        {u"名前無|", true, true, true, 1, kFe10PersonSql},
        // The blank row a level-2 table keeps for entry is not a row the table holds.
        {u"", true, false, false, 2, kFe10PersonSql + u" Where K.no個人 < 0"_s},
        {u"", true, false, true, 2, kFe10PersonSql},
    };
    for (const auto &c : cases) {
        fe10.sJK1 = QString::fromUtf16(c.captions);
        // The condition list has one entry for the one caption, and is null where there is no pick
        // list.
        fe10.sJK2 = c.pickList ? u"K.sz個人<>''|"_s : QString();
        fe10.iEd = c.level;
        fe10.sSQ = c.sql;
        windows::Fe10 &form = openWindow();
        const QString file = folder.filePath(u"out.dxml"_s);
        // Removes the file of the case before, so a failed write cannot pass with old content.
        QFile::remove(file);
        form.askDxmlFile = [&](const QString &, const QString &, const QString &) { return file; };
        if (c.read)
            form.fnMenu(5, 0);
        form.fnMenu(2, 9);
        QProcess iconv;
        iconv.start(u"iconv"_s, {u"-f"_s, u"CP932"_s, u"-t"_s, u"UTF-8"_s, file});
        iconv.waitForFinished(testing_support::waitCeilingMs());
        const QString text = QString::fromUtf8(iconv.readAllStandardOutput());
        EXPECT_TRUE(text.contains(u"<sJb1>Fe10</sJb1>"_s)) << text.toStdString();
        EXPECT_EQ(text.contains(u"<sJk1>"_s), c.pickList);
        EXPECT_EQ(text.contains(u"<iLdx>"_s), c.pickList);
        EXPECT_TRUE(text.contains(c.rows ? u"<bRet>True</bRet>"_s : u"<bRet>False</bRet>"_s)) << text.toStdString();
        if (!QStandardPaths::findExecutable(u"xmllint"_s).isEmpty()) {
            EXPECT_EQ(QProcess::execute(u"xmllint"_s, {u"--noout"_s, file}), 0);
        }
    }
}

// "ｸﾘｯﾌﾟﾎﾞ-ﾄﾞ(&C)": the rows as tab-separated text that Python's csv reads back cell for cell.
TEST_F(Fe10Test, TheClipboardTextReadsBackWithPythonsCsv)
{
    windows::Fe10 &form = openWindow();
    typeCondition(1, u"1001"_s);
    form.fnMenu(5, 0);
    // A tab and quotation marks inside a cell are the hard part: without quoting, the cell would
    // fall apart into two.
    grid().setValue(6, 1, u"かな\t\"引用\""_s);
    form.fnMenu(2, 4);
    const std::optional<QList<QStringList>> rows = testing_support::readTabTextWithPython(data.ui.clipboard);
    ASSERT_TRUE(rows.has_value()) << data.ui.clipboard.toStdString();
    ASSERT_FALSE(rows->isEmpty());
    bool found = false;
    // Both values must stand in the same row, so cells that slipped into another line do not
    // count.
    for (const QStringList &row : *rows)
        found = found || (row.contains(u"1001"_s) && row.contains(u"かな\t\"引用\""_s));
    EXPECT_TRUE(found) << data.ui.clipboard.toStdString();
}

}  // namespace
}  // namespace fs10test
