// The checked list window on the practice database: the opening in edit and view-only mode, the
// extraction (the pick list's "?" items resolved by the controller or refused, the sort order,
// hostile condition values), the question before edited rows are dropped (a new extraction,
// closing), the row popup, the update read back with sqlite3 (refused, written, and failing
// part-way in one transaction) and the stored layout.
#include "tests/windows/Fs10TestSupport.h"

#include "windows/lists/Fd10.h"
#include "windows/lists/Fd10Controller.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "slip/uDnr.h"

#include "shell/MenuArray.h"
#include "shell/PaneSplitter.h"
#include "shell/Panes.h"
#include "shell/uFky.h"

#include "data/zClt.h"

#include "core/Convert.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/win/Twips.h"

#include "tests/support/PythonCsv.h"
#include "tests/windows/WindowTestSupport.h"

#include <QAction>
#include <QMenu>

namespace fs10test {
namespace {

using namespace Qt::StringLiterals;

const QString kFd10Sql = u"Select K.no個人, K.sz勤務先 + ' ' + K.sz個人 As sz登録名, K.bo確認, K.sz住所補足"
                         u", '' As sk連絡, K.sa郵便, K.sz住所1, K.sz住所2, K.sz勤務先, K.sz事業所, K.sz肩書"
                         u", K.sz個人, K.sk敬称, K.bo喪中, K.sa喪中, K.bo年賀 From ms個人 K"_s;

struct Fd10Script {
    QString sJk = kConditions;
    QString sSQ = kFd10Sql;
    QString sJK1, sJK2;
    QString sFL = u"年賀確認"_s;
    QString sSrt;
    bool bVew = false;
    QString localTools;
    QMap<QString, QString> clauses;  // GetWhrE's answers; an item not here stays unanswered
};

class Fd10Recorder : public windows::Fd10Controller {
public:
    Fd10Recorder(const Fd10Script &script, QStringList &calls) : m_script(script), m_calls(calls) {}

    void SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &sFL, QString &sSrt,
                bool &bVew) override
    {
        m_calls << u"SetUsr"_s;
        sJk = m_script.sJk;
        sSQ = m_script.sSQ;
        sJK1 = m_script.sJK1;
        sJK2 = m_script.sJK2;
        sFL = m_script.sFL;
        sSrt = m_script.sSrt;
        bVew = m_script.bVew;
    }
    void SetLcMnu(QString &sLc) override { sLc = m_script.localTools; }
    void SetDef(bool bAftAct) override { m_calls << u"SetDef %1"_s.arg(bAftAct); }
    void GetWhrE(QString &sWhr) override
    {
        m_calls << u"GetWhrE "_s + sWhr;
        sWhr = m_script.clauses.value(sWhr, sWhr);
    }
    void eBfrSelect() override { m_calls << u"eBfrSelect"_s; }
    void eAftrSelect() override { m_calls << u"eAftrSelect"_s; }
    void eAftSAry(data::FieldRowArray &) override { m_calls << u"eAftSAry"_s; }

private:
    const Fd10Script &m_script;
    QStringList &m_calls;
};

class Fd10Test : public Fs10Test {
protected:
    Fd10Test()
    {
        Sys::sActJob = u"年賀確認"_s;
        windows::Fd10ControllerFactory::install(
            [this](windows::Fd10 &) { return std::make_unique<Fd10Recorder>(fd10, calls); });
    }
    ~Fd10Test() override
    {
        delete checks.data();
        windows::Fd10ControllerFactory::install({});
    }

    windows::Fd10 &openChecks()
    {
        windows::Fd10 &shown = windowtest::showInMainArea(checks, mainArea);
        shown.popUpRowMenu = [this](QMenu &menu) { popups << menu.title(); };
        return shown;
    }
    // Types a value into condition row `row` (1 the first), as the user does.
    void setCondition(int row, const QString &value)
    {
        platform::spread::SpreadGrid *grid = nullptr;
        checks->conditions().GtObject(grid);
        grid->userEdit(5, row, value);
    }
    bool enabled(const QString &array, int index) const
    {
        const QAction *item = checks->menuItem(array, index);
        return item && item->isEnabled();
    }
    std::vector<int> shownNumbers() const
    {
        std::vector<int> numbers;
        slip::uDnr &rows = checks->rows();
        for (int r = 0; r < rows.MaxRows(); ++r) {
            // Edit mode keeps an empty entry row at the end.
            if (const int number = core::CStr(rows.GetText(u"no個人"_s, r)).toInt(); number > 0)
                numbers.push_back(number);
        }
        return numbers;
    }
    // Changes a row's value as the controller's tools do: the value, then the row marked changed.
    void change(int row, const QString &cell, const core::Variant &value)
    {
        checks->rows().SetText(cell, value, row);
        checks->rows().spAct(u"修正"_s, QString::number(row));
    }
    int rowOf(int number) const
    {
        const std::vector<int> numbers = shownNumbers();
        const auto found = std::find(numbers.begin(), numbers.end(), number);
        return found == numbers.end() ? -1 : int(found - numbers.begin());
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &shown : data.ui.messages)
            texts << shown.message;
        return texts;
    }

    Fd10Script fd10;
    QPointer<windows::Fd10> checks;
    QStringList popups;
};

TEST_F(Fd10Test, EditAndViewOnlyOpeningsDifferInTheirEditMenusAndTheUpdateKey)
{
    const struct {
        bool bVew;
        const char16_t *keys;
    } cases[] = {
        {false, u"F1=83,F2=30,F3=22,F4=50,F5=20,F8=33,C8=78,C9=24,"},
        {true, u"F1=83,F2=30,F3=22,F4=50,F5=20,C8=78,C9=24,"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bVew);
        fd10.bVew = c.bVew;
        windows::Fd10 &shown = openChecks();
        EXPECT_EQ(shown.keyBar().keyMap(), QString::fromUtf16(c.keys));
        EXPECT_EQ(shown.menuItem(u"mnJb"_s, 2)->isVisible(), !c.bVew) << "編集(&E)";
        EXPECT_EQ(shown.menuItem(u"mnEdit"_s, 1)->isVisible(), !c.bVew) << "明細行";
        EXPECT_FALSE(shown.menuItem(u"mnJb"_s, 3)->isVisible()) << "no tools";
        EXPECT_FALSE(shown.menuItem(u"mnSelc"_s, 5)->isVisible()) << "no sort list";
        EXPECT_FALSE(shown.hasPickList());
        EXPECT_FALSE(shown.Splitter()->hasPane(u"pLtJ"_s));
        EXPECT_EQ(shown.dataState(), 1);
        for (int item : {0, 2})
            EXPECT_FALSE(enabled(u"mnFile"_s, item)) << item;
        for (int item : {0, 3})
            EXPECT_FALSE(enabled(u"mnEdit"_s, item)) << item;
        EXPECT_EQ(joined(takeCalls()), "SetUsr|SetDef 0");
        windowtest::closeShown(checks);
    }
}

// Edit mode extracts rows to edit, view-only reads them for reference; either way the controller
// sees them before they show. Neither ever opens the row popup in view-only mode.
TEST_F(Fd10Test, TheExtractionReadsTheRowsAndRelaysThemToTheControllerInEitherMode)
{
    const std::vector<int> all = numbersOf(u"Select no個人 From ms個人 Order By no個人"_s);
    for (bool viewOnly : {false, true}) {
        SCOPED_TRACE(viewOnly);
        fd10.bVew = viewOnly;
        windows::Fd10 &shown = openChecks();
        takeCalls();
        setCondition(1, u"< 1011"_s);
        shown.fnMenu(5, 0);
        EXPECT_EQ(shownNumbers(), (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010}));
        EXPECT_EQ(joined(takeCalls()), "eBfrSelect|eAftSAry|eAftrSelect");
        EXPECT_EQ(shown.dataState(), 2);
        EXPECT_TRUE(enabled(u"mnFile"_s, 0));
        EXPECT_TRUE(enabled(u"mnEdit"_s, 0));
        EXPECT_FALSE(enabled(u"mnEdit"_s, 3));
        EXPECT_FALSE(Sys::bBusy);
        QString none;
        bool copy = false, remove = false, undo = true;
        emit shown.rows().ePop(none, copy, remove, undo);
        EXPECT_EQ(popups.size(), viewOnly ? 0 : 1);
        popups.clear();
        windowtest::closeShown(checks);
    }
    EXPECT_GT(all.size(), 10u);
}

// The clause is wrapped in " (" and " )" and joined with " And ": the "or" inside it stays
// inside the parentheses, so the number condition still holds for every row.
TEST_F(Fd10Test, APickListItemWithAQuestionMarkIsResolvedByTheControllerOrStopsTheExtraction)
{
    fd10.sJK1 = u"中元|歳暮|不明"_s;
    fd10.sJK2 = u"?中元|?歳暮|?不明"_s;
    fd10.clauses = {{u"?中元"_s, u"K.bo中元>0 or K.bo歳暮>0"_s}, {u"?歳暮"_s, u"K.bo歳暮>0"_s}};
    windows::Fd10 &shown = openChecks();
    ASSERT_TRUE(shown.hasPickList());

    shown.pickList().setILstNdx(0);
    shown.fnMenu(5, 0);
    EXPECT_EQ(shownNumbers(), numbersOf(u"Select no個人 From ms個人 K Where K.bo中元>0 or K.bo歳暮>0 Order By no個人"_s));
    EXPECT_TRUE(calls.contains(u"GetWhrE ?中元"_s));

    setCondition(1, u"< 1101"_s);
    shown.fnMenu(5, 0);
    const std::vector<int> both = numbersOf(
        u"Select no個人 From ms個人 K Where K.no個人 < 1101 And (K.bo中元>0 or K.bo歳暮>0) Order By no個人"_s);
    ASSERT_FALSE(both.empty());
    EXPECT_EQ(shownNumbers(), both);

    data.ui.messages.clear();
    shown.pickList().setILstNdx(2);
    shown.fnMenu(5, 0);
    EXPECT_EQ(messages(), QStringList{u"条件の指定が正しくありません"_s});
    EXPECT_EQ(shownNumbers(), both) << "the rows stay";
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(Fd10Test, TheCheckedSortFieldOrdersTheRows)
{
    fd10.sSrt = u"K.no個人,K.sa個人"_s;
    windows::Fd10 &shown = openChecks();
    ASSERT_TRUE(shown.menuItem(u"mnSelc"_s, 5)->isVisible());
    setCondition(1, u"< 1041"_s);
    shown.menuArray(u"mnSort"_s)->item(1)->trigger();
    shown.fnMenu(5, 0);
    EXPECT_EQ(shownNumbers(),
              numbersOf(u"Select no個人 From ms個人 K Where K.no個人 < 1041 Order By K.sa個人"_s));
    shown.menuArray(u"mnSort"_s)->item(0)->trigger();
    shown.fnMenu(5, 0);
    EXPECT_TRUE(std::ranges::is_sorted(shownNumbers()));
}

// A condition value is a value: quotes and SQL in it change no statement and touch no table.
TEST_F(Fd10Test, HostileConditionValuesChangeNoStatement)
{
    windows::Fd10 &shown = openChecks();
    const QString persons = read(u"Select Count(*) From ms個人 Not Indexed"_s);
    for (const QString &value :
         {u"' Or '1'='1"_s, u"x'; Delete From ms個人; --"_s, u"%' Or 1=1 Or sz個人 Like '"_s}) {
        setCondition(2, value);
        shown.fnMenu(5, 0);
        EXPECT_TRUE(shownNumbers().empty()) << value.toStdString();
    }
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Not Indexed"_s), persons);
}

// Every command that drops edited rows asks first: a new extraction (F4) and the reset (F2);
// No keeps the rows as edited.
TEST_F(Fd10Test, EveryCommandThatDropsEditedRowsAsksFirst)
{
    const struct {
        const char *name;
        int group, index;
        int stateAfter;
    } commands[] = {{"F4 新規抽出", 5, 0, 2}, {"F2 初期化", 3, 0, 1}};
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        windows::Fd10 &shown = openChecks();
        setCondition(1, u"< 1006"_s);
        shown.fnMenu(5, 0);
        change(0, u"sz個人"_s, u"仮の名"_s);
        ASSERT_EQ(shown.dataState(), 4);
        data.ui.messages.clear();
        data.ui.refuse = true;
        shown.fnMenu(c.group, c.index);
        EXPECT_EQ(messages(), QStringList{u"修正をすべてｸﾘｱして良いですか?"_s});
        EXPECT_EQ(core::CStr(shown.rows().GetText(u"sz個人"_s, 0)), u"仮の名"_s);
        EXPECT_EQ(shown.dataState(), 4);
        data.ui.refuse = false;
        shown.fnMenu(c.group, c.index);
        EXPECT_NE(core::CStr(shown.rows().GetText(u"sz個人"_s, 0)), u"仮の名"_s);
        EXPECT_EQ(shown.dataState(), c.stateAfter);
    }
}

// Closing over edited rows asks as a new extraction does, a value still being typed into a row
// included; No keeps the window and the value.
TEST_F(Fd10Test, ClosingOverRowsBeingEditedAsksFirst)
{
    windows::Fd10 &shown = openChecks();
    setCondition(1, u"< 1006"_s);
    shown.fnMenu(5, 0);
    ASSERT_EQ(shown.dataState(), 2);
    platform::slipgrid::SlipGrid &grid = shown.rows().grid();
    grid.setActiveRow(0);
    grid.setActiveCell(u"sz住所補足"_s);
    grid.setEditing(true);
    ASSERT_TRUE(grid.Editing());
    grid.setEditText(u"仮の補足"_s);
    data.ui.refuse = true;
    shown.fnMenu(2, 4);
    EXPECT_EQ(messages(), QStringList{u"修正をすべてｸﾘｱして良いですか?"_s});
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(core::CStr(shown.rows().GetText(u"sz住所補足"_s, 0)), u"仮の補足"_s);
    EXPECT_EQ(shown.dataState(), 4);

    data.ui.refuse = false;
    shown.fnMenu(2, 4);
    EXPECT_FALSE(checks && checks->isVisible());
}

TEST_F(Fd10Test, TheUpdateAsksThenWritesEveryChangedRowAndKeepsTheUpdateEnabled)
{
    windows::Fd10 &shown = openChecks();
    setCondition(1, u"< 1011"_s);
    shown.fnMenu(5, 0);
    change(rowOf(1002), u"bo年賀"_s, 2);
    change(rowOf(1005), u"sz住所補足"_s, u"裏口"_s);
    ASSERT_EQ(shown.dataState(), 4);
    EXPECT_TRUE(enabled(u"mnEdit"_s, 3));

    data.ui.refuse = true;
    shown.fnMenu(3, 3);
    EXPECT_EQ(messages(), QStringList{u"一括更新します"_s});
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Where (sz住所補足 || '')='裏口'"_s), u"0"_s);
    EXPECT_EQ(shown.dataState(), 4);

    data.ui.refuse = false;
    shown.fnMenu(3, 3);
    EXPECT_EQ(read(u"Select no個人 || ':' || bo年賀 From ms個人 Where no個人=1002"_s), u"1002:2"_s);
    EXPECT_EQ(read(u"Select no個人 From ms個人 Where (sz住所補足 || '')='裏口'"_s), u"1005"_s);
    EXPECT_EQ(shown.dataState(), 5);
    EXPECT_TRUE(enabled(u"mnEdit"_s, 3)) << "state 5 changes no item";
    EXPECT_FALSE(Sys::bBusy);
}

// A row that fails part-way undoes the rows written before it; the rows stay as edited, and the
// update given again writes them all.
TEST_F(Fd10Test, AnUpdateThatFailsPartWayWritesNothingAndCanBeGivenAgain)
{
    windows::Fd10 &shown = openChecks();
    setCondition(1, u"< 1011"_s);
    shown.fnMenu(5, 0);
    read(u"Create Trigger fd10_refuse Before Update On ms個人 When (New.sz住所補足 || '')='拒否' "
         u"Begin Select Raise(Abort, 'refused'); End"_s);
    change(rowOf(1001), u"sz住所補足"_s, u"先に書く"_s);
    change(rowOf(1009), u"sz住所補足"_s, u"拒否"_s);
    shown.fnMenu(3, 3);
    EXPECT_TRUE(messages().contains(u"更新を中止しました"_s));
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Where (sz住所補足 || '') In ('先に書く', '拒否')"_s), u"0"_s);
    EXPECT_EQ(shown.dataState(), 4);
    EXPECT_FALSE(Sys::bBusy);

    read(u"Drop Trigger fd10_refuse"_s);
    shown.fnMenu(3, 3);
    EXPECT_EQ(read(u"Select no個人 || ':' || sz住所補足 From ms個人 Where (sz住所補足 || '') In ('先に書く', '拒否') "
                   u"Order By no個人"_s),
              u"1001:先に書く\n1009:拒否"_s);
    EXPECT_EQ(shown.dataState(), 5);
}

TEST_F(Fd10Test, ResetEmptiesConditionsAndRowsAndTellsTheController)
{
    windows::Fd10 &shown = openChecks();
    setCondition(1, u"< 1004"_s);
    shown.fnMenu(5, 0);
    takeCalls();
    shown.fnMenu(3, 0);
    EXPECT_TRUE(shownNumbers().empty());
    EXPECT_EQ(shown.dataState(), 1);
    EXPECT_EQ(joined(takeCalls()), "SetDef 1");
    EXPECT_TRUE(panelTexts().contains(u"初期化しました"_s));
}

// F3: the rows as tab-separated text, one line per row, that Python's csv reads (excel-tab).
TEST_F(Fd10Test, TheClipboardTextParsesAsExcelTabWithTheRowsNames)
{
    windows::Fd10 &shown = openChecks();
    setCondition(1, u"< 1006"_s);
    shown.fnMenu(5, 0);
    data.ui.clipboard.clear();
    shown.fnMenu(2, 2);
    const std::optional<QList<QStringList>> lines = testing_support::readTabTextWithPython(data.ui.clipboard);
    ASSERT_TRUE(lines.has_value()) << data.ui.clipboard.toStdString();
    const QStringList names = read(u"Select sz個人 From ms個人 Where no個人<1006 Order By no個人"_s).split(u'\n');
    ASSERT_EQ(names.size(), 5);
    for (const QString &name : names) {
        const bool found = std::ranges::any_of(*lines, [&](const QStringList &line) { return line.contains(name); });
        EXPECT_TRUE(found) << name.toStdString();
    }
}

// Saved: pick-list width (0 without one), condition height, condition widths. The width is
// skipped on apply without a pick list; a resize of the main window restores the stored layout.
TEST_F(Fd10Test, TheLayoutKeepsThreeFieldsAndTheMainWindowsResizeRestoresIt)
{
    windows::Fd10 &shown = openChecks();
    const double height = Sys::syPnGS(u"pJkn/H"_s);
    EXPECT_NEAR(height, std::max(810.0, platform::win::pixelsToTwips(shown.conditions().rowsHeight(), &shown)), 30)
        << "nothing stored: the design height, or more so that every condition shows";
    shown.fnMenu(7, 8);
    const QString stored = zClt::instance().MsGtWd();
    const QStringList fields = stored.split(u'|');
    ASSERT_EQ(fields.size(), 4) << stored.toStdString();
    EXPECT_TRUE(fields[0].isEmpty()) << "no pick list: 0";
    const QString widths = shown.conditions().CoLsWd();
    shown.conditions().setCoLsWd(u"1,2,3"_s);
    ASSERT_NE(shown.conditions().CoLsWd(), widths);
    EXPECT_TRUE(shown.fnFrmPos());
    EXPECT_FALSE(shown.conditions().CoLsWd().startsWith(u"1,"_s)) << "the stored widths are back";
}

}  // namespace
}  // namespace fs10test
