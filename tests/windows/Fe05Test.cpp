// The editable table window on the practice database: the opening by edit level, the keys and
// panes of output mode, extraction and paging with F4, the question before pending edits are
// dropped, clearing, and the bulk update with the controller's say over its question and its
// pre-update rule, read back with sqlite3.
#include "tests/windows/EditTableTestSupport.h"

#include "windows/tables/Fe05.h"
#include "windows/tables/Fe05Controller.h"

#include "search/uJkn.h"

#include "grids/uKhE.h"

#include "shell/MenuCode.h"
#include "shell/PaneSplitter.h"
#include "shell/Panes.h"
#include "shell/uFky.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/spread/SpreadGrid.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace fs10test {
namespace {

using namespace Qt::StringLiterals;

// The order of the fields fixes the grid columns the tests address: the name, second in this list,
// is column 5, so type(5, 1, ...) edits the name of the first row. Moving a field here would send
// the typed edits to another one.
const QString kFe05Sql = u"Select K.no個人, K.sz個人, K.sa個人 From ms個人 K"_s;

// What the controller answers in a test. The recorder reads it through a reference, so a test may
// change a member while the window is open and the next call of that event uses the new value. The
// SetUsr members count at the opening, so they are set before openWindow.
struct Fe05Script {
    QString sJk = kConditions;
    QString sSQ = kFe05Sql;
    // The tests open at 1 for editing and at 4 and 5 for output mode.
    std::int16_t iEdt = 1;
    // Left empty, the window asks its own question: 一括更新します at level 1, 一括出力します at levels 4 and 5.
    QString updateMessage;    // ePrUdtMsg's answer
    bool cancelUpdate = false;
    QString whereRewrite;     // eBfrSelect's answer, "" leaves the text alone
    bool preUpdateRule = false;  // eKhEPrUdt writes a staff row named after each row's key
};

// Writes each event it overrides into a shared list, in the order of arrival, and then answers
// from the script. The tests join that list with "|" and compare it whole, so an extra, missing or
// reordered event fails them; hasPreUpdateRule alone leaves no entry.
class Fe05Recorder : public windows::Fe05Controller {
public:
    // Both arguments are kept as references, so the script and the list must outlive the window
    // that owns this controller.
    Fe05Recorder(const Fe05Script &script, QStringList &calls) : m_script(script), m_calls(calls) {}

    // The two unnamed parameters stay as the window passed them.
    void SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEdt, QString &, QString &) override
    {
        m_calls << u"SetUsr"_s;
        sJk = m_script.sJk;
        sSQ = m_script.sSQ;
        iEdt = m_script.iEdt;
    }
    void SetLcMnu(QString &) override { m_calls << u"SetLcMnu"_s; }
    // The flag is written as a digit: "SetDef 1" at the opening, "SetDef 0" after clearing.
    void SetDef(bool bAftAct) override { m_calls << u"SetDef %1"_s.arg(bAftAct); }
    void eBfrSelect(QString &sWhr) override
    {
        // The text is recorded as it arrived, before any rewriting. Without conditions the entry
        // is "eBfrSelect " with its trailing blank.
        m_calls << u"eBfrSelect "_s + sWhr;
        if (!m_script.whereRewrite.isEmpty())
            sWhr = m_script.whereRewrite;
    }
    void ePrUdtMsg(QString &sMsg, bool &bEr) override
    {
        m_calls << u"ePrUdtMsg"_s;
        // An empty script text overwrites the window's text too, which is how the tests reach the
        // window's fallback question.
        sMsg = m_script.updateMessage;
        bEr = m_script.cancelUpdate;
    }
    void eKhEPrUdt(QString &sEdt, QString &, QString &sKy, std::int32_t &) override
    {
        m_calls << u"eKhEPrUdt "_s + sEdt + u' ' + sKy;
        // The staff row takes the key as its code, so reading ms担当 back tells for which rows the
        // rule's write was kept.
        zSvr::instance().D_ExeSq(u"Insert Into ms担当 (sk担当, sz担当) Values ('%1', '前')"_s.arg(sKy));
    }
    // Not recorded, so the expected event lists do not depend on how often the window asks.
    bool hasPreUpdateRule() const override { return m_script.preUpdateRule; }
    void eKhEAftUdt() override { m_calls << u"eKhEAftUdt"_s; }
    void eUdtRet() override { m_calls << u"eUdtRet"_s; }

private:
    const Fe05Script &m_script;
    QStringList &m_calls;
};

class Fe05Test : public EditTableTest<windows::Fe05> {
protected:
    // The factory must be in place before openWindow, because the window gets its controller from
    // it. The job name set here comes back in the screen description as sJb2 and in the proposed
    // file name.
    Fe05Test()
    {
        Sys::sActJob = u"賀状ﾌﾗｸﾞ"_s;
        windows::Fe05ControllerFactory::install(
            [this](windows::Fe05 &) { return std::make_unique<Fe05Recorder>(fe05, calls); });
    }
    // The window goes first, while the script and the call list its recorder refers to still
    // exist; left to the base class, it would outlive the script. The factory is emptied next,
    // since its lambda holds this fixture's address.
    ~Fe05Test() override
    {
        delete editWindow.data();
        windows::Fe05ControllerFactory::install({});
    }

    Fe05Script fe05;
};

TEST_F(Fe05Test, AnEditingLevelOpensWithConditionsEveryKeyAndNothingToEdit)
{
    fe05.sSQ = u"ms個人 K"_s;
    windows::Fe05 &shown = openWindow();
    EXPECT_EQ(joined(takeCalls()), "SetUsr|SetLcMnu|SetDef 1");
    EXPECT_EQ(shown.editLevel(), 1);
    // Compared as one text, so order counts as well as content. Output mode shows the same list
    // without F3, F4, F6 and F7.
    EXPECT_EQ(shown.keyBar().keyMap(),
              u"F1=82,F2=56,F5=22,F3=54,F4=50,F6=31,F7=32,F8=34,C2=23,C3=24,C4=76,C7=39,C8=78,C9=29,"_s);
    EXPECT_EQ(keybar_testing::keyItem(shown.keyBar(), u"F"_s, u"F8"_s)->caption, u"F8 更新"_s);
    EXPECT_EQ(shown.menuItem(u"mnEdit"_s, 4)->text(), u"更新(&U)"_s);
    EXPECT_TRUE(shown.Splitter()->hasPane(u"pJkn"_s));
    EXPECT_TRUE(shown.menuItem(u"mnJb"_s, 1)->isVisible());
    EXPECT_FALSE(shown.menuItem(u"mnJb"_s, 4)->isVisible());  // no tools
    EXPECT_EQ(shown.dataState(), 1);
    // State 1 means nothing has been read, so these file and edit items have nothing to work on
    // and must be off.
    for (int item : {2, 3, 4})
        EXPECT_FALSE(enabled(u"mnFile"_s, item)) << item;
    for (int item : {1, 2, 4, 6, 7, 9, 10, 12})
        EXPECT_FALSE(enabled(u"mnEdit"_s, item)) << item;
    EXPECT_TRUE(shown.menuItem(u"mnEdit"_s, 14)->isChecked());
    // A table name is expanded to its statement; the table writes to it.
    EXPECT_EQ(shown.table().table(), u"ms個人"_s);
}

TEST_F(Fe05Test, OutputModeDropsTheConditionsAndHandsTheUpdateToTheController)
{
    // The two output levels differ in the wording of F8 and of the edit item; everything else in
    // the loop is expected to be the same for both.
    const struct {
        std::int16_t level;
        const char16_t *f8, *item;
    } levels[] = {{4, u"F8 更新", u"更新(&U)"}, {5, u"F8 出力", u"出力"}};
    for (const auto &level : levels) {
        SCOPED_TRACE(level.level);
        fe05.iEdt = level.level;
        windows::Fe05 &shown = openWindow();
        EXPECT_EQ(shown.keyBar().keyMap(), u"F1=82,F2=56,F5=22,F8=34,C2=23,C3=24,C4=76,C7=39,C8=78,C9=29,"_s);
        EXPECT_EQ(keybar_testing::keyItem(shown.keyBar(), u"F"_s, u"F8"_s)->caption, QString::fromUtf16(level.f8));
        EXPECT_EQ(shown.menuItem(u"mnEdit"_s, 4)->text(), QString::fromUtf16(level.item));
        EXPECT_FALSE(shown.menuItem(u"mnJb"_s, 1)->isVisible());
        // Hidden, not merely disabled as at level 1 before a read.
        for (int item : {1, 2, 7, 10, 12, 14, 15})
            EXPECT_FALSE(shown.menuItem(u"mnEdit"_s, item)->isVisible()) << item;
        EXPECT_FALSE(shown.Splitter()->hasPane(u"pJkn"_s));
        const double keyBarHeight = Sys::syPnGS(u"pFky/H"_s);
        // Re-sizing twice leaves the panes as the first time.
        const auto heights = [&shown] {
            return std::pair{shown.Splitter()->paneSize(u"pKhE"_s, Qt::Vertical),
                             shown.Splitter()->paneSize(u"pFky"_s, Qt::Vertical)};
        };
        shown.fnFrmPos();
        const auto once = heights();
        // Two zero heights would also compare equal below, so the panes must first be shown to
        // have a size.
        ASSERT_TRUE(once.first && once.second);
        shown.fnFrmPos();
        EXPECT_EQ(heights(), once);
        EXPECT_FALSE(shown.Splitter()->hasPane(u"pJkn"_s));
        EXPECT_EQ(Sys::syPnGS(u"pFky/H"_s), keyBarHeight);
        // Drops the opening's events, so that the list checked after the update holds the update
        // alone.
        takeCalls();
        shown.fnMenu(3, 4);
        EXPECT_EQ(questions, QStringList{u"一括出力します"_s});
        // Output mode ends with eUdtRet where level 1 ends with eKhEAftUdt: here the controller
        // does the writing.
        EXPECT_EQ(joined(takeCalls()), "ePrUdtMsg|eUdtRet");
        // Questions pile up over the loop; without this the second level would find two.
        questions.clear();
        delete editWindow.data();
    }
}

TEST_F(Fe05Test, F4WalksThePagesAndAConditionChangeEndsThePaging)
{
    // The table holds 420 people with a positive number, so a limit of 200 rows leaves further
    // pages to walk.
    zClt::instance().nKmx = 200;
    windows::Fe05 &shown = openWindow();
    expectF4WalksThePages();
    // One page back, so that a next page exists and the typed condition has something to switch
    // off.
    shown.fnMenu(5, 2);
    ASSERT_TRUE(enabled(u"mnSelc"_s, 1));
    typeCondition(2, u"x"_s);
    EXPECT_FALSE(enabled(u"mnSelc"_s, 1));
    EXPECT_FALSE(enabled(u"mnSelc"_s, 2));
    // F4 is back at the command for a fresh read, the same one fnMenu(5, 0) runs.
    EXPECT_EQ(command(u"F4"_s), u"5.0"_s);
}

// A read, each page turn and the update run under the wait banner.
TEST_F(Fe05Test, ReadsPageTurnsAndTheUpdateRunUnderTheWaitBanner)
{
    zClt::instance().nKmx = 200;
    windows::Fe05 &shown = openWindow();
    EXPECT_EQ(bannersDuring([&] { shown.fnMenu(5, 0); }), 1) << "read";
    EXPECT_EQ(bannersDuring([&] { shown.fnMenu(5, 1); }), 1) << "next page";
    EXPECT_EQ(bannersDuring([&] { shown.fnMenu(5, 2); }), 1) << "previous page";
    // Back on the first page, row 1 is person 1001, whose name is read back after the update. That
    // shows the counted banner belonged to an update that really wrote.
    type(5, 1, u"改名"_s);
    EXPECT_EQ(bannersDuring([&] { shown.fnMenu(3, 4); }), 1) << "update";
    EXPECT_EQ(read(u"Select sz個人 From ms個人 Where no個人=1001"_s), u"改名"_s);
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(Fe05Test, TheControllerMayRewriteTheWhereTextAndWrongConditionsReadNothing)
{
    fe05.whereRewrite = u"K.no個人 < 1003"_s;
    windows::Fe05 &shown = openWindow();
    takeCalls();
    shown.fnMenu(5, 0);
    EXPECT_EQ(shownNumbers(), (std::vector<int>{1001, 1002}));
    // No condition was typed, so the controller got an empty text and the two rows come from its
    // rewriting alone.
    EXPECT_EQ(joined(takeCalls()), "eBfrSelect ");
    // A hostile value is a literal: no row has that name, nothing was dropped.
    fe05.whereRewrite.clear();
    typeCondition(2, u"x' Or '1'='1"_s);
    shown.fnMenu(5, 0);
    EXPECT_EQ(shownNumbers(), std::vector<int>{});
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Where no個人 > 0"_s), u"420"_s);
}

TEST_F(Fe05Test, TheUpdateWritesTheChangedRowsAfterItsQuestionAndEndsThePaging)
{
    zClt::instance().nKmx = 200;
    windows::Fe05 &shown = openWindow();
    shown.fnMenu(5, 0);
    ASSERT_TRUE(enabled(u"mnSelc"_s, 1));
    // Rows 3 and 4 are skipped on purpose: the update has to pick the edited rows, not a run from
    // the first to the last.
    for (int row : {1, 2, 5})
        type(5, row, u"改名%1"_s.arg(row));
    // State 4 stands for edits not yet written; a finished update moves to 5, a refused one leaves
    // 4 and the edits in place.
    EXPECT_EQ(shown.dataState(), 4);
    for (int item : {1, 2, 4})
        EXPECT_TRUE(enabled(u"mnEdit"_s, item)) << item;

    // Cancelled by the controller without a word, then by the user: nothing is written.
    fe05.cancelUpdate = true;
    shown.fnMenu(3, 4);
    EXPECT_TRUE(questions.isEmpty());
    fe05.cancelUpdate = false;
    fe05.updateMessage = u"賀状フラグを更新します"_s;
    // From here the user declines the question, while the controller agrees and supplies its
    // wording.
    answerOk = false;
    shown.fnMenu(3, 4);
    EXPECT_EQ(questions, QStringList{u"賀状フラグを更新します"_s});
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Where sz個人 Like '改名%'"_s), u"0"_s);
    EXPECT_EQ(shown.dataState(), 4);

    answerOk = true;
    // With no wording from the controller, the window's own question must return.
    fe05.updateMessage.clear();
    takeCalls();
    shown.fnMenu(3, 4);
    EXPECT_EQ(questions.last(), u"一括更新します"_s);
    EXPECT_EQ(read(u"Select no個人 || ':' || sz個人 From ms個人 Where sz個人 Like '改名%' Order By no個人"_s),
              u"1001:改名1\n1002:改名2\n1005:改名5"_s);
    EXPECT_EQ(joined(takeCalls()), "ePrUdtMsg|eKhEAftUdt");
    EXPECT_EQ(shown.dataState(), 5);
    // The stored page stays on show with its 200 rows, but it can no longer be turned: F4 starts a
    // new read.
    EXPECT_FALSE(enabled(u"mnSelc"_s, 1));
    EXPECT_EQ(command(u"F4"_s), u"5.0"_s);
    EXPECT_EQ(shownNumbers().size(), 200u);
}

// The pre-update event reaches only a controller with a rule for it, and what the rule writes
// goes with its row: kept with a written row, gone with a failing one. Without a rule each row is
// still whole: the rows before the failing one are stored, it and the rows after it are not.
TEST_F(Fe05Test, APreUpdateRuleWritesWithItsRowAndAControllerWithoutOneIsNotAsked)
{
    // Makes the database itself refuse the second of three edited rows. Row 1 is then already
    // written, row 2 fails and row 3 must not be reached.
    read(u"Create Trigger refuse1002 Before Update On ms個人 When New.no個人 = 1002 "
         u"Begin Select Raise(Abort, 'refused'); End"_s);
    const QString name1001 = read(u"Select sz個人 From ms個人 Where no個人 = 1001"_s);
    for (const bool rule : {false, true}) {
        SCOPED_TRACE(rule);
        fe05.preUpdateRule = rule;
        windows::Fe05 &shown = openWindow();
        shown.fnMenu(5, 0);
        for (int row : {1, 2, 3})
            type(5, row, u"改名%1"_s.arg(row));
        takeCalls();
        shown.fnMenu(3, 4);
        EXPECT_EQ(read(u"Select no個人 From ms個人 Where sz個人 Like '改名%'"_s), u"1001"_s);
        // Text compared as plain bytes: sqlite3 does not know the program's collation.
        EXPECT_EQ(read(u"Select sk担当 From ms担当 Where sz担当 || '' = '前'"_s), rule ? u"1001"_s : QString());
        // With the rule, the event comes for 1001 and for 1002 just before its failure, but not
        // for 1003. eKhEAftUdt is missing both times because the update did not finish.
        EXPECT_EQ(joined(takeCalls()), rule ? "ePrUdtMsg|eKhEPrUdt 修正 1001|eKhEPrUdt 修正 1002" : "ePrUdtMsg");
        EXPECT_EQ(shown.dataState(), 4);
        // Puts the name and the staff table back, so the second pass starts from the same data and
        // its counts are its own.
        zSvr::instance().D_ExeSq(u"Update ms個人 Set sz個人 = '%1' Where no個人 = 1001"_s.arg(name1001));
        zSvr::instance().D_ExeSq(u"Delete From ms担当 Where sz担当 = '前'"_s);
    }
}

TEST_F(Fe05Test, PendingEditsAreDroppedOnlyWhenTheUserAgrees)
{
    windows::Fe05 &shown = openWindow();
    shown.fnMenu(5, 0);
    type(5, 1, u"仮の名"_s);
    ASSERT_EQ(shown.dataState(), 4);
    // The commands that would replace the rows: two kinds of read and the cancelling of edits.
    const struct {
        int group, item;
    } reads[] = {{5, 0}, {5, 4}, {3, 1}};
    for (const auto &r : reads) {
        // The trace number joins group and item: 500, 504 or 301.
        SCOPED_TRACE(r.group * 100 + r.item);
        data.ui.messages.clear();
        data.ui.refuse = true;
        shown.fnMenu(r.group, r.item);
        ASSERT_EQ(data.ui.messages.size(), 1u);
        EXPECT_EQ(data.ui.messages[0].message, u"修正をすべてｸﾘｱして良いですか?"_s);
        EXPECT_EQ(grid().text(5, 1), u"仮の名"_s);
        EXPECT_EQ(shown.dataState(), 4);
    }
    data.ui.refuse = false;
    shown.fnMenu(3, 1);
    EXPECT_NE(grid().text(5, 1), u"仮の名"_s);
    // Cancelling the edits returns to state 2, rows read and unedited, not to the empty state 1.
    EXPECT_EQ(shown.dataState(), 2);
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Where sz個人 Like '仮の名'"_s), u"0"_s);
}

// 初期化 empties conditions and table; over edits not yet written it asks first, No keeping them.
TEST_F(Fe05Test, ClearingAsksOverEditsThenEmptiesConditionsAndTable)
{
    windows::Fe05 &shown = openWindow();
    shown.fnMenu(5, 0);
    type(5, 1, u"仮の名"_s);
    ASSERT_EQ(shown.dataState(), 4);
    // A typed condition gives the clearing something to empty besides the table.
    typeCondition(2, u"山"_s);
    data.ui.messages.clear();
    data.ui.refuse = true;
    shown.fnMenu(5, 6);
    ASSERT_EQ(data.ui.messages.size(), 1u);
    EXPECT_EQ(data.ui.messages[0].message, u"修正をすべてｸﾘｱして良いですか?"_s);
    EXPECT_EQ(grid().text(5, 1), u"仮の名"_s);
    EXPECT_EQ(shown.dataState(), 4);

    data.ui.refuse = false;
    data.ui.messages.clear();
    takeCalls();
    shown.fnMenu(5, 6);
    EXPECT_EQ(data.ui.messages.size(), 1u);
    EXPECT_EQ(shownNumbers(), std::vector<int>{});
    QString op, value, description;
    shown.conditions().GetText(2, op, value, description);
    EXPECT_EQ(value, QString());
    EXPECT_EQ(shown.dataState(), 1);
    // Clearing asks the controller for its defaults again, this time with false.
    EXPECT_EQ(joined(takeCalls()), "SetDef 0");
    EXPECT_EQ(panelTexts().last(), u"初期化しました"_s);
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Where sz個人 Like '仮の名'"_s), u"0"_s);

    // Nothing edited, nothing to ask.
    data.ui.messages.clear();
    shown.fnMenu(5, 6);
    EXPECT_TRUE(data.ui.messages.empty());
}

TEST_F(Fe05Test, TheScreenDescriptionIsWellFormedAndNamesTheWindowItsLevelAndRows)
{
    QTemporaryDir folder;
    // The closing slash is needed, because the window appends "Doc/" directly to this folder.
    Sys::sUsrFld = folder.path() + u'/';
    windows::Fe05 &shown = openWindow();
    QString proposal;
    const QString file = folder.filePath(u"out.dxml"_s);
    // Stands in for the file dialog: it keeps the proposed path and returns a different one, so
    // the test can tell that the chosen path is used. It refers to local variables and must not be
    // called after the test body.
    shown.askDxmlFile = [&](const QString &, const QString &proposed, const QString &) {
        proposal = proposed;
        return file;
    };
    // "&" and "<" would break the XML if they were written as typed; xmllint checks this below.
    typeCondition(2, u"山&<"_s);
    shown.fnMenu(5, 0);
    shown.fnMenu(2, 7);
    EXPECT_EQ(proposal, Sys::sUsrFld + u"Doc/賀状ﾌﾗｸﾞ.dxml"_s);
    QProcess iconv;
    // The file is written in CP932, so iconv turns it into UTF-8 before the text is compared.
    iconv.start(u"iconv"_s, {u"-f"_s, u"CP932"_s, u"-t"_s, u"UTF-8"_s, file});
    iconv.waitForFinished(testing_support::waitCeilingMs());
    const QString text = QString::fromUtf8(iconv.readAllStandardOutput());
    for (const char *element : {"<sJb1>Fe05</sJb1>", "<sJb2>賀状ﾌﾗｸﾞ</sJb2>", "<iEdt>1</iEdt>", "<sLck></sLck>"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(element))) << element << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(u"<sSql>"_s + kFe05Sql + u"</sSql>"_s)) << text.toStdString();
    // Where xmllint is not installed, this one check is left out and the test goes on.
    if (!QStandardPaths::findExecutable(u"xmllint"_s).isEmpty()) {
        EXPECT_EQ(QProcess::execute(u"xmllint"_s, {u"--noout"_s, file}), 0);
    }
    EXPECT_EQ(data.ui.messages.back().message, file + u"を作成しました"_s);
}

TEST_F(Fe05Test, TheStoredLayoutComesBackAtTheNextOpening)
{
    windows::Fe05 &shown = openWindow();
    shown.table().setColsFrzn(2);
    shown.fnMenu(7, 8);
    const QString stored = zClt::instance().MsGtWd();
    // Four bars, so five fields.
    EXPECT_EQ(stored.count(u'|'), 4) << stored.toStdString();
    // Closing first makes the second window take its layout from the stored text.
    delete editWindow.data();
    windows::Fe05 &again = openWindow();
    EXPECT_EQ(again.table().ColsFrzn(), 2);
    EXPECT_EQ(zClt::instance().MsGtWd(), stored);
}

}  // namespace
}  // namespace fs10test
