// The slip window's search dialog over a small person list, with a fake slip window taking the
// rows: searches from the menu, its keys and the list header, the toggle's extra condition,
// Ok and Cancel, clearing, and the stored layout per job.
#include "search/So10.h"
#include "search/uJkn.h"

#include "tests/services/QueryTestSupport.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/UrlRecorder.h"

#include "slip/SlipWindow.h"

#include "grids/uKoh.h"

#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/support/Waits.h"

#include <QAction>
#include <QSplitter>
#include <QTest>

using search::So10;

namespace {

// Takes the place of the slip window and records what the dialog hands over. It is a QObject so
// that it can be set as Sys::oActFrm.
class FakeSlipWindow : public QObject, public slip::SlipWindow {
public:
    // The array is indexed by field first and row second. Field 0 is the first one of kSelect,
    // K.no個人, so a list of person numbers stands for the rows.
    bool fnDnSnsho(const data::FieldRowArray &vAry) override
    {
        QStringList keys;
        for (qsizetype row = 0; row < vAry.rowCount(); ++row)
            keys << core::CStr(vAry(0, row));
        handed.push_back(keys);
        return true;
    }
    // One entry per call, so the size tells how often rows were handed over and back() gives the
    // latest.
    std::vector<QStringList> handed;
};

// The rows of this definition become grid rows 1 to 3 in this order. kNoRow and kStaffRow depend
// on it, so a row added in front would shift them.
const QString kSearchDefinition = QStringLiteral("No,,K.no個人/お名前,,K.sz個人/担当,ｺｰﾄﾞ,K.sk担当");
const QString kSelect = QStringLiteral("Select K.no個人, K.sz個人, K.sk担当 From ms個人 K");
constexpr int kNoRow = 1, kStaffRow = 3, kValue = 5;

// Sets the program-wide state the dialog works with, and six persons with staff "A" for odd
// numbers and "B" for even ones.
class SearchDialog : public query_test::QueryTest {
protected:
    // The old values are saved in the initialiser list, before the body overwrites them.
    SearchDialog() : m_run(Sys::bRun), m_busy(Sys::bBusy), m_job(Sys::sActJob), m_window(Sys::oActFrm)
    {
        Sys::bRun = true;
        Sys::bBusy = false;
        Sys::sActJob = QStringLiteral("個人");
        Sys::oActFrm = &slipWindow;
        QStringList persons;
        for (int i = 1; i <= 6; ++i)
            persons << QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当) Values (%1, '人%1', '%2')")
                           .arg(i)
                           .arg(i % 2 ? QStringLiteral("A") : QStringLiteral("B"));
        start(query_test::Naming::Prefixed, query_test::Main::New, {}, persons);
    }
    // Runs before slipWindow is destroyed, so Sys::oActFrm is put back while the fake window still
    // exists.
    ~SearchDialog() override
    {
        Sys::bRun = m_run;
        Sys::bBusy = m_busy;
        Sys::sActJob = m_job;
        Sys::oActFrm = m_window;
    }

    // The third argument, true, asks the dialog to hand its rows to the slip window. Tests that
    // want no hand-over call SetUsr with false themselves.
    void setUp(So10 &dialog, const QString &caption = QString(), const QString &extra = QString())
    {
        dialog.SetUsr(kSearchDefinition, kSelect, true, caption, extra);
    }
    static platform::spread::SpreadGrid &conditionGrid(So10 &dialog)
    {
        platform::spread::SpreadGrid *grid = nullptr;
        dialog.conditions().GtObject(grid);
        return *grid;
    }
    // Enters the value in the value column as a user's edit.
    static void type(So10 &dialog, int row, const QString &value)
    {
        conditionGrid(dialog).userEdit(kValue, row, value);
    }
    static QStringList listed(So10 &dialog)
    {
        QStringList keys;
        grids::uKoh &list = dialog.list();
        // GetTextRC takes the row first and the column second, while text() of the condition grid
        // takes the column first.
        for (int row = 1; row <= list.MaxRows(); ++row)
            keys << core::CStr(list.GetTextRC(row, 1));
        return keys;
    }
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper. The
    // window has to be active because the key tests send shortcuts to it.
    static void showActive(So10 &dialog)
    {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(testing_support::windowActive(&dialog));
    }

    testing_support::FakeUiHost ui;
    FakeSlipWindow slipWindow;

private:
    bool m_run;
    bool m_busy;
    QString m_job;
    // A QPointer turns null if the earlier window is deleted during the test, so no dangling
    // pointer is put back.
    QPointer<QObject> m_window;
};

QStringList keys(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

}  // namespace

TEST_F(SearchDialog, setUpNamesTheWindowAfterTheJobAndBuildsItsMenus)
{
    So10 dialog;
    setUp(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("個人 参照"));
    EXPECT_EQ(dialog.conditions().GetMaxRw(), 3);
    EXPECT_TRUE(dialog.list().narrowsOnHeaderClick());
    EXPECT_EQ(dialog.splitter().widget(0), &dialog.conditionPane());
    EXPECT_EQ(dialog.splitter().widget(1), &dialog.list());
    // No caption was given for the toggle item, so it isn't shown.
    EXPECT_FALSE(dialog.mnFile(3)->isVisible());
    struct Item {
        QAction *action;
        const char *caption;
        QKeySequence keys;
    };
    const Item items[] = {
        {dialog.mnJb(0), "操作(&F)", {}},
        {dialog.mnFile(4), "位置保存", QKeySequence(Qt::Key_F8)},
        {dialog.mnFile(6), "終了", QKeySequence(Qt::CTRL | Qt::Key_F9)},
        {dialog.mnJb(1), "抽出", {}},
        {dialog.mnSelc(0), "抽出の実行", QKeySequence(Qt::Key_F4)},
        {dialog.mnSelc(2), "抽出条件の初期化", QKeySequence(Qt::Key_F2)},
        {dialog.mnJb(2), "ﾍﾙﾌﾟ(&H)", {}},
    };
    for (const Item &item : items) {
        SCOPED_TRACE(item.caption);
        // Stops at a missing action, because the next checks dereference it.
        ASSERT_NE(item.action, nullptr);
        EXPECT_EQ(item.action->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(item.action->shortcut(), item.keys);
    }
    EXPECT_TRUE(dialog.mnFile(5)->isSeparator());
    EXPECT_TRUE(dialog.mnSelc(1)->isSeparator());
    // The window has no close button, so the user leaves through the menu, its key or a choice in
    // the list.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // The recorder has to exist before the help item is triggered, so that it receives the
    // address.
    testing_support::UrlRecorder desktop;
    dialog.mnJb(2)->trigger();
    EXPECT_EQ(desktop.opened.size(), 1) << "the help page of the job";
}

TEST_F(SearchDialog, activatingTheDialogPutsTheUserOnTheFirstConditionAndEndsTheBusyState)
{
    So10 dialog;
    setUp(dialog);
    // Puts the cursor on column 1, row 3, so that finding it in the value column of row 1 shows
    // that activation moved it.
    conditionGrid(dialog).setActiveCell(1, 3);
    Sys::bBusy = true;
    showActive(dialog);
    EXPECT_EQ(conditionGrid(dialog).activeCol(), kValue);
    EXPECT_EQ(conditionGrid(dialog).activeRow(), 1);
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(SearchDialog, f4ListsTheRowsOfTheConditionsAndHandsThemToTheSlipWindow)
{
    So10 dialog;
    setUp(dialog);
    showActive(dialog);
    type(dialog, kStaffRow, QStringLiteral("A"));
    QTest::keyClick(&dialog, Qt::Key_F4);
    // Staff "A" belongs to the odd persons, so the rows are 1, 3 and 5. The slip window gets the
    // same rows in the same order.
    EXPECT_EQ(listed(dialog), keys({"1", "3", "5"}));
    ASSERT_EQ(slipWindow.handed.size(), 1u);
    EXPECT_EQ(slipWindow.handed[0], keys({"1", "3", "5"}));

    // A condition the grid refuses reads nothing: the list and the slip window keep their rows.
    type(dialog, kNoRow, QStringLiteral("x"));
    dialog.mnSelc(0)->trigger();
    EXPECT_EQ(listed(dialog), keys({"1", "3", "5"}));
    EXPECT_EQ(slipWindow.handed.size(), 1u);
    // The refusal also reaches the user as a message.
    ASSERT_FALSE(ui.messages.empty());

    // F2 clears conditions and list; the slip window keeps the last rows it was given.
    QTest::keyClick(&dialog, Qt::Key_F2);
    EXPECT_TRUE(listed(dialog).isEmpty());
    EXPECT_TRUE(conditionGrid(dialog).text(kValue, kStaffRow).isEmpty());
    EXPECT_TRUE(conditionGrid(dialog).text(kValue, kNoRow).isEmpty());
    EXPECT_EQ(slipWindow.handed.size(), 1u);
    // A search after clearing finds all six persons, so neither the staff condition nor the
    // refused "x" is still at work.
    dialog.mnSelc(0)->trigger();
    EXPECT_EQ(listed(dialog).size(), 6);
}

TEST_F(SearchDialog, rowsAreHandedOnlyWhenAskedForAndEvenWhenTheUserDeclinesToSeeThem)
{
    So10 quiet;
    // With false the list is filled as usual, but nothing goes to the slip window.
    quiet.SetUsr(kSearchDefinition, kSelect, false);
    quiet.mnSelc(0)->trigger();
    EXPECT_EQ(listed(quiet).size(), 6);
    EXPECT_TRUE(slipWindow.handed.empty());

    So10 dialog;
    setUp(dialog);
    // Six rows are more than this limit of 4, so the dialog asks before it lists them.
    zClt::instance().nKmx = 4;
    ui.refuse = true;  // "続けますか" answered No
    dialog.mnSelc(0)->trigger();
    // The limit belongs to the shared zClt instance, so it is raised again before the checks and
    // not left at 4 for later tests.
    zClt::instance().nKmx = 500;
    EXPECT_TRUE(listed(dialog).isEmpty());
    ASSERT_EQ(slipWindow.handed.size(), 1u);
    // The refusal concerns only the display: the list stays empty while the slip window receives
    // the six rows.
    EXPECT_EQ(slipWindow.handed[0].size(), 6);
}

TEST_F(SearchDialog, theToggleItemAddsItsConditionWhileChecked)
{
    struct Case {
        const char *caption;
        bool uncheck;
        bool shown;
        QStringList rows;
    };
    // The extra condition K.sk担当='B' is passed in each case. Without a caption the item is hidden
    // and unchecked, and the condition has no effect. With a caption it starts checked and leaves
    // 2, 4 and 6, and unchecking it brings back the six rows.
    const Case cases[] = {
        {"", false, false, keys({"1", "2", "3", "4", "5", "6"})},
        {"B のみ", false, true, keys({"2", "4", "6"})},
        {"B のみ", true, true, keys({"1", "2", "3", "4", "5", "6"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.caption) + (c.uncheck ? " unchecked" : ""));
        // A new dialog for each case, so the toggle's state isn't carried over from the one
        // before.
        So10 dialog;
        setUp(dialog, QString::fromUtf8(c.caption), QStringLiteral("K.sk担当='B'"));
        QAction &toggle = *dialog.mnFile(3);
        EXPECT_EQ(toggle.isVisible(), c.shown);
        EXPECT_EQ(toggle.isChecked(), c.shown);
        if (c.shown) {
            EXPECT_EQ(toggle.text(), QString::fromUtf8(c.caption));
        }
        if (c.uncheck)
            toggle.trigger();
        dialog.mnSelc(0)->trigger();
        EXPECT_EQ(listed(dialog), c.rows);
    }
}

TEST_F(SearchDialog, aRightClickOnTheListHeaderSearchesWithItsFragmentAfterTheConditions)
{
    So10 dialog;
    setUp(dialog);
    type(dialog, kStaffRow, QStringLiteral("B"));
    dialog.mnSelc(0)->trigger();
    // Replaces the question for the header's filter with a fixed answer, so no prompt waits for
    // input.
    dialog.list().helper().askFilter = [](const QString &) { return std::optional<QString>(QStringLiteral("4")); };
    dialog.list().GtObject().events()->RightClick(0, 1, 0, 0, 0);
    // The condition "B" leaves 2, 4 and 6, and the header's "4" narrows them to one row. Both have
    // to hold for a row to be listed.
    EXPECT_EQ(listed(dialog), keys({"4"}));
    EXPECT_EQ(slipWindow.handed.back(), keys({"4"}));

    // The header's fragment never replaces the conditions: person 3 is not a B.
    dialog.list().helper().askFilter = [](const QString &) { return std::optional<QString>(QStringLiteral("3")); };
    dialog.list().GtObject().events()->RightClick(0, 1, 0, 0, 0);
    EXPECT_TRUE(listed(dialog).isEmpty());
}

TEST_F(SearchDialog, okAnswersTheChosenRowAndCancelKeepsTheEarlierAnswer)
{
    So10 dialog;
    setUp(dialog);
    showActive(dialog);
    dialog.mnFile(6)->trigger();  // Cancel before any Ok
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Without an earlier Ok there is nothing to keep, so the key is empty and the row number is 0.
    EXPECT_TRUE(dialog.sAns.isEmpty());
    EXPECT_EQ(dialog.nActRw, 0);

    showActive(dialog);
    type(dialog, kStaffRow, QStringLiteral("B"));
    dialog.mnSelc(0)->trigger();
    dialog.list().setActiveRow(3);
    // The double click acts as Ok. Staff "B" lists 2, 4 and 6, so row 3 answers the key "6", and
    // nActRw counts from 1.
    dialog.list().GtObject().events()->DblClick(1, 3);
    EXPECT_FALSE(dialog.isVisible()) << "hidden, not unloaded";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.sAns, QStringLiteral("6"));
    EXPECT_EQ(dialog.nActRw, 3);

    // Shown again: conditions and rows carried over; Cancel keeps the key and resets the row.
    showActive(dialog);
    EXPECT_EQ(listed(dialog), keys({"2", "4", "6"}));
    EXPECT_EQ(conditionGrid(dialog).text(kValue, kStaffRow), QStringLiteral("B"));
    // Ctrl+F9 is the shortcut of mnFile(6), the item triggered directly above, so this cancels by
    // key.
    QTest::keyClick(&dialog, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.sAns, QStringLiteral("6"));
    EXPECT_EQ(dialog.nActRw, 0);

    // Unloading forgets the answer; the next SetUsr sets the dialog up again.
    dialog.unload();
    // Hiding the dialog kept the key "6"; only unload() clears it.
    EXPECT_TRUE(dialog.sAns.isEmpty());
    // This definition has two rows instead of three, so conditions left over from the earlier
    // set-up would show up as a count of 3.
    dialog.SetUsr(QStringLiteral("No,,K.no個人/担当,ｺｰﾄﾞ,K.sk担当"), kSelect, true);
    EXPECT_EQ(dialog.conditions().GetMaxRw(), 2) << "the conditions were set up again";
}

TEST_F(SearchDialog, theLayoutTextWritesWholeTwipsAndEmptyZerosAndReadsBack)
{
    // The parts are left, top, width, height, pane and list widths, each closed by "|". The top of
    // 0 is written as nothing, which gives the "||" after 120.
    const search::So10Layout example{120, 0, 10170, 5445, 690, QStringLiteral("1200,800")};
    EXPECT_EQ(search::layoutText(example), QStringLiteral("120||10170|5445|690|1200,800|"));
    const std::optional<search::So10Layout> read = search::readLayout(QStringLiteral("120||10170|5445|690|1200,800|"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->left, 120);
    // The empty part reads back as 0, so leaving out zeros loses nothing.
    EXPECT_EQ(read->top, 0);
    EXPECT_EQ(read->width, 10170);
    EXPECT_EQ(read->height, 5445);
    EXPECT_EQ(read->pane, 690);
    EXPECT_EQ(read->widths, QStringLiteral("1200,800"));
    // Fractions are rounded to one decimal: 12.34 becomes 12.3 and 7.06 becomes 7.1. The pane of 0
    // and the empty widths leave only their bars.
    EXPECT_EQ(search::layoutText({12.34, 7.06, 1, 2, 0, QString()}), QStringLiteral("12.3|7.1|1|2|||"));
    // An empty text gives no layout at all, which a caller can tell from a layout of zeros.
    EXPECT_FALSE(search::readLayout(QString()).has_value());
}

TEST_F(SearchDialog, theLayoutIsStoredPerJobAndKindAndATopAbove200IsMovedDown)
{
    // Layouts are stored in twips while widgets measure in pixels, so the expected sizes go
    // through the same conversion.
    const auto px = [](double twips) { return platform::win::twipsToPixels(twips); };
    {
        // This dialog lives only in the inner block and is gone before the next one is set up, so
        // what is restored must come from the stored text.
        So10 dialog;
        setUp(dialog);
        dialog.show();
        QApplication::processEvents();
        // The stored size includes the window frame but resize() sets the size without it, so the
        // difference is measured and subtracted. The frame is known only after the window is shown
        // and its events are processed.
        const QSize frame = dialog.frameGeometry().size() - dialog.size();
        dialog.move(px(120), px(0));
        dialog.resize(QSize(px(10170), px(5445)) - frame);
        QApplication::processEvents();
        // The upper pane gets 690 twips and the list the rest of the height, less the handle
        // between them.
        dialog.splitter().setSizes({px(690), dialog.splitter().height() - dialog.splitter().handleWidth() - px(690)});
        QApplication::processEvents();
        dialog.mnFile(4)->trigger();
        // A dialog that hands over its rows stores under "so" and one that doesn't under "sm", so
        // the two kinds keep separate layouts.
        const QString stored = zClt::instance().MsGtWd(QStringLiteral("so"));
        EXPECT_TRUE(stored.startsWith(QStringLiteral("120||10170|5445|690|"))) << stored.toStdString();
        // The last part is the list's column widths, as CoLsWd() gives them.
        EXPECT_EQ(stored, QStringLiteral("120||10170|5445|690|") + dialog.list().CoLsWd() + u'|');
        EXPECT_TRUE(zClt::instance().MsGtWd(QStringLiteral("sm")).isEmpty()) << "a dialog without rows has its own";
    }
    // Restored when the next dialog of the job is set up; the top of 0 lies above 200 twips.
    So10 dialog;
    // The layout is restored during SetUsr, before the dialog is shown.
    setUp(dialog);
    dialog.show();
    QApplication::processEvents();
    // The stored top of 0 comes back as 200 twips, while left, width and height return as they
    // were saved.
    EXPECT_EQ(dialog.frameGeometry(), QRect(px(120), px(200), px(10170), px(5445)));
    EXPECT_EQ(dialog.conditionPane().height(), px(690));

    // A stored top of 150 is placed at 200; without a stored layout the designed size stays.
    zClt::instance().M_StWd(QStringLiteral("30|150|9000|4000|600||"), QStringLiteral("sm"));
    // Set up with false, this dialog reads the "sm" layout just stored and not the "so" layout
    // from above.
    So10 other;
    other.SetUsr(kSearchDefinition, kSelect, false);
    other.show();
    QApplication::processEvents();
    EXPECT_EQ(other.frameGeometry().topLeft(), QPoint(px(30), px(200)));
    EXPECT_EQ(other.frameGeometry().size(), QSize(px(9000), px(4000)));
    // Nothing has been stored for this job, so the next dialog keeps the size it was designed
    // with, 10170 by 5445 twips.
    Sys::sActJob = QStringLiteral("他");
    So10 fresh;
    fresh.SetUsr(kSearchDefinition, kSelect, false);
    EXPECT_EQ(fresh.size(), QSize(px(10170), px(5445)));
}
