// The list window frame, on the search list: the opening and what it asks of the controller, the
// command entry and its busy state, the tools and sort menus, the stored layout text and the
// data state.
#include "tests/windows/Fs10TestSupport.h"

#include "search/uJkn.h"

#include "grids/ColumnFit.h"
#include "grids/uKoh.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"

#include "shell/MenuArray.h"
#include "shell/PaneSplitter.h"
#include "shell/Panes.h"
#include "shell/uFky.h"

#include "data/zClt.h"

#include "core/ErrorReport.h"
#include "core/Sys.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

namespace fs10test {
namespace {

using namespace Qt::StringLiterals;

using Fs10Frame = Fs10Test;

TEST_F(Fs10Frame, TheOpeningAsksTheControllerBindsTheKeysAndStartsWithoutRows)
{
    windows::Fs10 &shown = open();
    EXPECT_EQ(joined(takeCalls()), "SetUsr|SetLcMnu|SetDef 0");
    EXPECT_EQ(shown.menuItem(u"mnSelc"_s, 1)->text(), u"次の ５００件 (&N)"_s);
    EXPECT_EQ(shown.menuItem(u"mnSelc"_s, 2)->text(), u"前の ５００件 (&P)"_s);
    EXPECT_FALSE(itemEnabled(u"mnSelc"_s, 1));
    EXPECT_FALSE(itemEnabled(u"mnSelc"_s, 2));
    EXPECT_EQ(shown.dataState(), 1);
    for (int item : {0, 1, 2}) {
        EXPECT_FALSE(itemEnabled(u"mnFile"_s, item)) << item;
        EXPECT_FALSE(itemEnabled(u"mnList"_s, item)) << item;
    }
    EXPECT_EQ(shown.keyBar().keyMap(), u"F1=83,F2=54,F4=50,F5=20,F6=90,F7=91,F8=92,C2=21,C3=22,C4=76,C8=78,C9=26,"_s);
    EXPECT_EQ(key(u"F4"_s)->caption, u"F4 抽出"_s);
    EXPECT_EQ(key(u"C9"_s)->caption, u"C9 終了"_s);
    // Without pick-list definitions the pane leaves the splitter, under either spelling.
    EXPECT_FALSE(shown.hasPickList());
    EXPECT_FALSE(shown.Splitter()->hasPane(u"pLtJ"_s));
    EXPECT_TRUE(shown.Splitter()->hasPane(u"PJKN"_s));
    // The list is ordered by its first column.
    EXPECT_TRUE(shown.list().selectText().contains(u"Order By K.no個人"_s, Qt::CaseInsensitive))
        << shown.list().selectText().toStdString();
}

TEST_F(Fs10Frame, APickListKeepsItsPaneWhateverTheCaseOfItsName)
{
    script.sJK1 = u"指定無し|A"_s;
    script.sJK2 = u"|K.no個人<1005"_s;
    windows::Fs10 &shown = open();
    EXPECT_TRUE(shown.hasPickList());
    EXPECT_TRUE(shown.Splitter()->hasPane(u"pLtJ"_s));
    EXPECT_TRUE(shown.Splitter()->paneSize(u"pltj"_s, Qt::Horizontal).has_value());
}

// A command given while another runs is dropped, the closing one too; closing runs outside the
// busy state and leaves it clear.
TEST_F(Fs10Frame, CommandsWhileBusyAreDroppedAndClosingRunsOutsideTheBusyState)
{
    windows::Fs10 &shown = open();
    takeCalls();
    Sys::bBusy = true;
    shown.fnMenu(5, 0);
    shown.fnMenu(2, 6);
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_TRUE(shown.isVisible());
    Sys::bBusy = false;
    shown.fnMenu(2, 6);
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(joined(takeCalls()), "released");
}

// The command holds the busy state; an error reported inside it does not end it, and the
// command's end does.
TEST_F(Fs10Frame, AnErrorReportInsideACommandLeavesTheBusyStateToTheCommand)
{
    struct Reporting : RecordingController {
        using RecordingController::RecordingController;
        void eBfrSelect() override
        {
            core::ErrorReporter(u"uFs10"_s).report(u"eBfrSelect"_s, u"controller failed"_s);
            busyAfterReport = Sys::bBusy;
            throw std::runtime_error("controller failed");
        }
        bool busyAfterReport = false;
    };
    Reporting *controller = nullptr;
    windows::Fs10ControllerFactory::install([&](windows::Fs10 &) {
        auto made = std::make_unique<Reporting>(script, calls);
        controller = made.get();
        return made;
    });
    windows::Fs10 &shown = open();
    shown.fnMenu(5, 0);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->busyAfterReport);
    EXPECT_FALSE(Sys::bBusy);
    // The extraction went on with its next step.
    EXPECT_EQ(shown.dataState(), 2);
    EXPECT_GT(shown.list().MaxRows(), 0);
}

TEST_F(Fs10Frame, TheToolsMenuShowsOnlyForAListAndHandsBackTheCaptionCutAtItsParenthesis)
{
    const struct {
        const char *tools;
        bool shown;
    } cases[] = {{"", false}, {"かな検索|-|条件検索(&J)|", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tools);
        script.localTools = QString::fromUtf8(c.tools);
        windows::Fs10 &shown = open();
        EXPECT_EQ(shown.menuItem(u"mnJb"_s, 2)->isVisible(), c.shown);
        takeCalls();
        shown.fnMenu(6, 2);
        shown.fnMenu(6, 1);  // a separator, or no item at all
        EXPECT_EQ(joined(takeCalls()), c.shown ? "RetLcMnu 条件検索" : "");
        closeWindow();
        takeCalls();
    }
}

TEST_F(Fs10Frame, TheSortMenuShowsForASortListAndAClickOnlyMovesTheCheck)
{
    windows::Fs10 &plain = open();
    EXPECT_FALSE(plain.menuItem(u"mnSelc"_s, 5)->isVisible());
    EXPECT_TRUE(plain.sortMap().isEmpty());
    closeWindow();

    script.sSrt = u"K.sz個人,K.sa個人"_s;
    windows::Fs10 &shown = open();
    EXPECT_TRUE(shown.menuItem(u"mnSelc"_s, 5)->isVisible());
    EXPECT_EQ(shown.sortMap(), u"0<K.sz個人>1<K.sa個人>"_s);
    shell::MenuArray &sort = *shown.menuArray(u"mnSort"_s);
    ASSERT_EQ(sort.count(), 2);
    EXPECT_TRUE(sort.item(0)->isChecked());
    takeCalls();
    sort.item(1)->trigger();
    EXPECT_FALSE(sort.item(0)->isChecked());
    EXPECT_TRUE(sort.item(1)->isChecked());
    sort.item(1)->trigger();  // the checked one clicked again stays checked
    EXPECT_TRUE(sort.item(1)->isChecked());
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_EQ(shown.list().MaxRows(), 0);
}

// The stored text: fields each followed by "|", 0 written as an empty field; a text saved, read at
// the next opening and saved again comes back unchanged.
TEST_F(Fs10Frame, TheStoredLayoutRoundTripsAndZeroIsAnEmptyField)
{
    windows::Fs10 &first = open();
    EXPECT_TRUE(zClt::instance().MsGtWd().isEmpty());
    first.fnMenu(7, 8);
    const QString saved = zClt::instance().MsGtWd();
    EXPECT_TRUE(saved.startsWith(u'|')) << saved.toStdString();  // no pick list: width 0
    EXPECT_TRUE(saved.endsWith(u"||"_s)) << saved.toStdString();  // no frozen columns
    EXPECT_EQ(saved.count(u'|'), 5);
    EXPECT_EQ(panelTexts().last(), u"現在の画面設定を 保存しました"_s);
    closeWindow();

    // A text of the user's own: the condition pane 3000 twips high, two columns frozen.
    const QStringList fields = saved.split(u'|');
    const QString edited = u"|3000|"_s + fields[2] + u'|' + fields[3] + u"|2|"_s;
    zClt::instance().M_StWd(edited);
    windows::Fs10 &second = open();
    EXPECT_EQ(second.list().ColsFrzn(), 2);
    EXPECT_NEAR(Sys::syPnGS(u"pJkn/H"_s), 3000, 15);
    second.fnMenu(7, 8);
    EXPECT_EQ(zClt::instance().MsGtWd(), edited);
}

// Many columns, most of them long texts: designed four times as wide as the window.
const QString kWideListSql = u"Select K.no個人, K.sz勤務先, K.sz事業所, K.sz肩書, K.sa個人, K.sz個人, K.sk敬称,"
                             u" K.sa郵便, K.sz住所1, K.sz住所2, K.sz住所補足 From ms個人 K"_s;

// The right edge of the last shown column, against the room the list gives its columns.
bool everyColumnShows(grids::uKoh &list)
{
    const QTableView &view = list.GtObject().view();
    const QHeaderView &header = *view.horizontalHeader();
    int last = header.count() - 1;
    while (last > 0 && header.isSectionHidden(last))
        --last;
    return header.sectionViewportPosition(last) + header.sectionSize(last) <= view.viewport()->width();
}

// A list of many columns shows them all at the window's width: its long text columns share what
// the others leave, never below their captions. A width the user sets, or a stored layout, stays.
TEST_F(Fs10Frame, ManyColumnsFitTheWindowUntilTheUserOrAStoredLayoutSetsWidths)
{
    script.sSQ = kWideListSql;
    windows::Fs10 &shown = open();
    grids::uKoh &list = shown.list();
    platform::spread::SpreadGrid &grid = list.GtObject();
    const auto resizeTo = [&](int width) {
        shown.resize(width, 860);
        QApplication::processEvents();
        shown.fnFrmPos();
    };
    resizeTo(5000);
    const std::vector<double> design = grids::columnWidths(grid);
    resizeTo(1280);
    ASSERT_FALSE(grid.view().horizontalScrollBar()->maximum() == 0 && design == grids::columnWidths(grid))
        << "the designed widths must be wider than the window for the fit to show";
    EXPECT_TRUE(list.fitsToWindow());
    EXPECT_TRUE(everyColumnShows(list));
    const int address = 9;  // sz住所1
    EXPECT_LT(grid.colWidth(address), design[address - 1]);
    EXPECT_GE(grid.colWidth(address), 10) << "a text column keeps its minimum";
    resizeTo(5000);
    EXPECT_EQ(grids::columnWidths(grid), design) << "back to the design, never wider";

    // The user's own width stays at the next resize, and fitting ends.
    resizeTo(1280);
    grid.setColWidth(address, grid.colWidth(address) + 3);
    const std::vector<double> own = grids::columnWidths(grid);
    resizeTo(1000);
    EXPECT_EQ(grids::columnWidths(grid), own);
    EXPECT_FALSE(list.fitsToWindow());
    shown.fnMenu(7, 8);
    const QString stored = list.CoLsWd();
    closeWindow();

    // So does the stored layout at the next opening.
    windows::Fs10 &again = open();
    EXPECT_EQ(again.list().CoLsWd(), stored);
    EXPECT_FALSE(again.list().fitsToWindow());
}

// Re-laying out after the main window's resize neither reads nor writes the stored text.
TEST_F(Fs10Frame, FnFrmPosOnlyResizesTheViews)
{
    windows::Fs10 &shown = open();
    zClt::instance().M_StWd(u"|3000|||3|"_s);
    EXPECT_TRUE(shown.fnFrmPos());
    EXPECT_EQ(shown.list().ColsFrzn(), 0);
    EXPECT_EQ(zClt::instance().MsGtWd(), u"|3000|||3|"_s);
}

TEST_F(Fs10Frame, ADataStateGivenAgainChangesNothing)
{
    windows::Fs10 &shown = open();
    shown.fnMenu(5, 0);
    EXPECT_EQ(shown.dataState(), 2);
    EXPECT_TRUE(itemEnabled(u"mnFile"_s, 0));
    shown.menuItem(u"mnFile"_s, 0)->setEnabled(false);
    shown.prEdtMode(2);
    EXPECT_FALSE(itemEnabled(u"mnFile"_s, 0));
    shown.prEdtMode(1);
    EXPECT_FALSE(itemEnabled(u"mnList"_s, 2));
    shown.prEdtMode(2);
    EXPECT_TRUE(itemEnabled(u"mnFile"_s, 0));
    EXPECT_TRUE(itemEnabled(u"mnList"_s, 2));
}

TEST_F(Fs10Frame, TheUnloadLetsTheControllerGoAndClearsTheFilterName)
{
    windows::Fs10 &shown = open();
    takeCalls();
    shown.close();
    EXPECT_EQ(joined(takeCalls()), "released");
    EXPECT_TRUE(shown.filterName().isEmpty());
}

}  // namespace
}  // namespace fs10test
