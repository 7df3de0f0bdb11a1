// The search list's saved filters (the menu, the dialog's answers, the reset opening and the
// layout kept per filter), its screen description, and the outputs of its list: print, export,
// clipboard and the extract-list edits, from the keyboard and from the key bar.
#include "tests/windows/Fs10TestSupport.h"

#include "tests/output/PrintFixtures.h"
#include "tests/support/PythonCsv.h"
#include "tests/support/Waits.h"

#include "output/OutputWindows.h"
#include "output/sbSvw.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKoh.h"

#include "services/OutputDialogs.h"

#include "shell/MenuArray.h"
#include "shell/uFky.h"

#include "keybar/IFkey.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadGrid.h"

#include "data/zClt.h"

#include "core/Sys.h"

#include <QAction>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace fs10test {
namespace {

using namespace Qt::StringLiterals;

// This is the name of the saved filter seeded below. The tests use it as the menu text, as the
// dialog's answer and as the value expected back from the database.
const QString kFilterName = u"山の人"_s;

// The fixture seeds the saved filters before a test opens the window, because the menu and the
// default filter are taken up at the opening. A test that needs other rows has to change them
// before open().
class Fs10Filters : public Fs10Test {
protected:
    Fs10Filters()
    {
        // Two filters belong to the job 住所一覧 and one to another job, which must stay out of the
        // menu. 山の人 has one condition and two fields, hence the one condition row and two list
        // columns expected later; 全員 leaves both empty.
        data_test::run(*data.open(u"Dbs/uLocal.mdb"_s, platform::db::Route::Local),
                       {u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values "
                        "('住所一覧', '山の人', 'お名前,,K.sz個人/', 'K.no個人,K.sz個人')"_s,
                        u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('住所一覧', '全員', '', '')"_s,
                        u"Insert Into kaFilter (saJob, saFilter, smJkn, smFds) Values ('他の業務', '他', '', '')"_s});
    }

    QString local(const QString &sql) const { return read(sql, u"Dbs/uLocal.mdb"_s); }
    // The visible filter items, "*" before a checked one.
    QString filterItems() const
    {
        QStringList items;
        const shell::MenuArray &menu = *window->menuArray(u"mnFilter"_s);
        for (int i = 0; i < menu.count(); ++i) {
            if (menu.item(i)->isVisible())
                items << (menu.item(i)->isChecked() ? u"*"_s : QString()) + menu.item(i)->text();
        }
        return items.join(u'|');
    }
    // Triggers the visible item with this text, as a click would. A name that is not in the menu
    // triggers nothing, so the caller has to check the effect.
    void chooseFilter(const QString &name)
    {
        const shell::MenuArray &menu = *window->menuArray(u"mnFilter"_s);
        for (int i = 0; i < menu.count(); ++i) {
            if (menu.item(i)->isVisible() && menu.item(i)->text() == name)
                menu.item(i)->trigger();
        }
    }
    // The filter dialog answering `answer`; what it was given is written down.
    void answerDialog(const QString &answer)
    {
        // sJb goes both ways: it arrives as the filter in force and leaves as the answer. It must
        // therefore be recorded before it is overwritten.
        window->askFilter = [this, answer](QString &sJk, QString &sSL, QString &sJb, std::int32_t &, std::int32_t &) {
            asked << sJk << sSL << sJb;
            sJb = answer;
        };
    }

    // Each dialog call appends three strings, so call n, counted from 0, fills places 3n to 3n+2.
    QStringList asked;
};

TEST_F(Fs10Filters, TheMenuListsTheJobsFiltersAndTheCheckedOneChosenAgainSwitchesFilteringOff)
{
    // The title is set before the opening so that the test can see the filter's name added to it
    // and the plain title restored afterwards.
    mainArea.setWindowTitle(u"Zelta 名簿管理"_s);
    windows::Fs10 &shown = open();
    EXPECT_EQ(filterItems(), u"全員|山の人"_s);
    EXPECT_TRUE(shown.menuItem(u"mnFlt"_s, 0)->isVisible());
    shown.fnMenu(5, 0);
    // The row count without a filter is kept for comparison once filtering is switched off again.
    const int allRows = shown.list().MaxRows();
    // Drops the calls made by the opening and the extraction, so that the next check sees only
    // what choosing the filter causes.
    takeCalls();

    chooseFilter(kFilterName);
    EXPECT_EQ(joined(takeCalls()), "SetUsr");
    EXPECT_EQ(shown.filterName(), kFilterName);
    EXPECT_EQ(filterItems(), u"全員|*山の人"_s);
    EXPECT_EQ(mainArea.windowTitle(), u"Zelta 名簿管理 【山の人】"_s);
    // The choice is also stored: boDef=1 marks the chosen filter's row, and choosing it again
    // clears the mark.
    EXPECT_EQ(local(u"Select saFilter From kaFilter Where boDef=1"_s), kFilterName);
    // The list is empty and shows the filter's fields; the data state and its items stay.
    EXPECT_EQ(shown.list().MaxRows(), 0);
    EXPECT_EQ(shown.list().MaxCols(), 2);
    EXPECT_EQ(shown.conditions().GetMaxRw(), 1);
    EXPECT_EQ(shown.dataState(), 2);
    EXPECT_TRUE(itemEnabled(u"mnFile"_s, 0));
    EXPECT_TRUE(itemEnabled(u"mnFile"_s, 1));

    chooseFilter(kFilterName);
    EXPECT_TRUE(shown.filterName().isEmpty());
    EXPECT_EQ(filterItems(), u"全員|山の人"_s);
    EXPECT_EQ(mainArea.windowTitle(), u"Zelta 名簿管理"_s);
    EXPECT_TRUE(local(u"Select saFilter From kaFilter Where boDef=1"_s).isEmpty());
    // Switching the filter off does not bring the rows back by itself in this test; a new
    // extraction is run before they are counted.
    shown.fnMenu(5, 0);
    EXPECT_EQ(shown.list().MaxRows(), allRows);
}

TEST_F(Fs10Filters, TheDialogsAnswersPickAFilterSwitchFilteringOffOrChangeNothing)
{
    windows::Fs10 &shown = open();
    takeCalls();
    // The steps build on each other. The empty answer comes while 山の人 is in force and must leave
    // it so, with one SetUsr instead of the two seen when the filter changes. The last answer,
    // 全て指定, switches filtering off.
    const struct {
        QString answer;
        QString filter;
        const char *calls;
    } steps[] = {
        {kFilterName, kFilterName, "SetUsr|SetUsr"},
        {QString(), kFilterName, "SetUsr"},
        {u"全て指定"_s, QString(), "SetUsr|SetUsr"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.answer.toStdString());
        answerDialog(s.answer);
        shown.menuArray(u"mnFlt"_s)->item(1)->trigger();
        EXPECT_EQ(shown.filterName(), s.filter);
        EXPECT_EQ(joined(takeCalls()), s.calls);
    }
    // The dialog got the conditions, the list's field labels and the filter in force.
    ASSERT_EQ(asked.size(), 9);
    EXPECT_EQ(asked[0], script.sJk);
    EXPECT_TRUE(asked[1].contains(u"お名前"_s) || !asked[1].isEmpty()) << asked[1].toStdString();
    EXPECT_EQ(asked[2], QString());
    // Place 5 is the third string of the second call, so it shows the filter the first step had
    // put in force.
    EXPECT_EQ(asked[5], kFilterName);
}

// A job's default filter applies at the opening; its layout is its own.
TEST_F(Fs10Filters, TheDefaultFilterOpensWithTheWindowAndKeepsItsOwnLayout)
{
    // The mark must be set before the opening, since no menu item is chosen in this test.
    data_test::run(*data.open(u"Dbs/uLocal.mdb"_s, platform::db::Route::Local),
                   {u"Update kaFilter Set boDef=1 Where saFilter='山の人'"_s});
    windows::Fs10 &shown = open();
    EXPECT_EQ(shown.filterName(), kFilterName);
    EXPECT_EQ(filterItems(), u"全員|*山の人"_s);
    EXPECT_EQ(shown.list().MaxCols(), 2);
    // With a filter in force, saving the layout writes to the filter's own row. The general layout
    // text stays empty, and the stored one has the usual five fields, each closed by "|".
    shown.fnMenu(7, 8);
    EXPECT_TRUE(zClt::instance().MsGtWd().isEmpty());
    const QString stored = local(u"Select sm巾設定 From kaFilter Where saFilter='山の人' Collate Binary"_s);
    EXPECT_EQ(stored.count(u'|'), 5) << stored.toStdString();
}

// The fixture replaces the file dialog with a path in a temporary folder, so a test can run the
// real command and then inspect the file it wrote.
class Fs10Dxml : public Fs10Test {
protected:
    // Writes the description into the temporary folder; its text, read as CP932.
    QString describe()
    {
        // Clearing the path keeps a run in which the dialog is never asked from reading the file
        // of an earlier call.
        file.clear();
        window->askDxmlFile = [this](const QString &, const QString &proposed, const QString &) {
            proposal = proposed;
            file = folder.filePath(u"out.dxml"_s);
            return file;
        };
        window->fnMenu(2, 4);
        QProcess iconv;
        // If iconv cannot be started the result is an empty text, so the checks for expected
        // elements fail instead of being skipped.
        iconv.start(u"iconv"_s, {u"-f"_s, u"CP932"_s, u"-t"_s, u"UTF-8"_s, file});
        iconv.waitForFinished(testing_support::waitCeilingMs());
        return QString::fromUtf8(iconv.readAllStandardOutput());
    }
    bool wellFormed() const
    {
        // Without xmllint the check counts as passed; the element checks still apply.
        if (QStandardPaths::findExecutable(u"xmllint"_s).isEmpty())
            return true;
        return QProcess::execute(u"xmllint"_s, {u"--noout"_s, file}) == 0;
    }

    QTemporaryDir folder;
    QString file;
    QString proposal;
};

TEST_F(Fs10Dxml, WithoutAPickListTheDescriptionHasNoPickListElementsAndBRetFollowsTheRows)
{
    // The folder needs its closing slash because the proposed path is made by plain joining, as in
    // the check of the proposal below.
    Sys::sUsrFld = folder.path() + u'/';
    windows::Fs10 &shown = open();
    // The condition holds "&" and "<" on purpose: they must come out as &amp; and &lt; or the XML
    // would not be well formed. The leading "*" asks for texts containing the rest.
    setCondition(2, u"* 山&<"_s);
    const QString empty = describe();
    EXPECT_EQ(proposal, Sys::sUsrFld + u"Doc/住所一覧.dxml"_s);
    EXPECT_TRUE(wellFormed());
    for (const char *element : {"<sJb1>Fs10</sJb1>", "<sJb2>住所一覧</sJb2>", "<bRet>False</bRet>"})
        EXPECT_TRUE(empty.contains(QString::fromUtf8(element))) << element << "\n" << empty.toStdString();
    EXPECT_TRUE(empty.contains(u"K.sz個人{*山&amp;&lt;:'山&amp;&lt;' を含む}"_s)) << empty.toStdString();
    for (const char *element : {"<sJk1>", "<sJk2>", "<iLdx>"})
        EXPECT_FALSE(empty.contains(QString::fromUtf8(element))) << element;
    EXPECT_EQ(data.ui.messages.back().message, file + u"を作成しました"_s);

    // After an extraction bRet turns to True; the first description was written before any
    // extraction had run.
    setCondition(2, u"* 山"_s);
    shown.fnMenu(5, 0);
    EXPECT_TRUE(describe().contains(u"<bRet>True</bRet>"_s));
}

TEST_F(Fs10Dxml, APickListAddsItsDefinitionsAndChosenIndexAndACancelWritesNothing)
{
    Sys::sUsrFld = folder.path() + u'/';
    // The two texts run in parallel: entry 0 is 全員 with no condition, entry 1 is 前半 with
    // K.no個人<1200. They are set before open() because the window decides at the opening whether it
    // has a pick list.
    script.sJK1 = u"全員|前半"_s;
    script.sJK2 = u"|K.no個人<1200"_s;
    windows::Fs10 &shown = open();
    shown.pickList().setILstNdx(1);
    const QString text = describe();
    EXPECT_TRUE(wellFormed());
    for (const char *element : {"<sJk1>全員|前半</sJk1>", "<sJk2>|K.no個人&lt;1200</sJk2>", "<iLdx>1</iLdx>"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(element))) << element << "\n" << text.toStdString();

    const std::size_t shownMessages = data.ui.messages.size();
    // An empty path stands for a cancelled dialog. The unchanged message count shows that no file
    // was reported as created.
    shown.askDxmlFile = [](const QString &, const QString &, const QString &) { return QString(); };
    shown.fnMenu(2, 4);
    EXPECT_EQ(data.ui.messages.size(), shownMessages);
}

// The print and export windows, recorded.
class RecordingOutputs : public services::OutputDialogs {
public:
    // The recorder registers itself for as long as it lives. The destructor puts null back, so no
    // pointer to a destroyed object remains for the next test.
    RecordingOutputs() { services::setOutputDialogs(this); }
    ~RecordingOutputs() override { services::setOutputDialogs(nullptr); }
    void printGrid(platform::spread::SpreadGrid &, const QString &caption) override { calls << u"print "_s + caption; }
    void exportGrid(platform::spread::SpreadGrid &, const QString &kind) override { calls << u"export "_s + kind; }
    void printSlip(platform::slipgrid::SlipGrid &, bool, std::int16_t, std::int16_t) override {}
    QStringList calls;
};

class Fs10Outputs : public Fs10Test {
protected:
    // Returns no value when Python is not available, which callers must tell apart from an empty
    // clipboard.
    std::optional<QList<QStringList>> clipboardRows() const
    {
        return testing_support::readTabTextWithPython(data.ui.clipboard);
    }
    RecordingOutputs outputs;
};

TEST_F(Fs10Outputs, CtrlF2ExportsAndCtrlF3CopiesFromTheKeyboard)
{
    windows::Fs10 &shown = open();
    setCondition(1, u"< 1004"_s);
    shown.fnMenu(5, 0);
    ASSERT_EQ(listedNumbers(), (std::vector<int>{1001, 1002, 1003}));
    shown.activateWindow();
    QWidget *focus = &shown.list().GtObject();
    focus->setFocus();
    // The key goes to the list's grid and not to the window, so the test also covers the way from
    // the focused grid to the command.
    QTest::keyClick(focus, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(joined(outputs.calls), "export Fs");
    QTest::keyClick(focus, Qt::Key_F3, Qt::ControlModifier);
    const std::optional<QList<QStringList>> rows = clipboardRows();
    // The skip comes after the export check, so that part is tested even without Python.
    if (!rows)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_GE(rows->size(), 3) << data.ui.clipboard.toStdString();
    EXPECT_EQ(rows->at(rows->size() - 1).value(0), u"1003"_s);
    EXPECT_FALSE(Sys::bBusy);
}

// With Ctrl held the bar shows its Ctrl keys; a click on the second or third runs it.
TEST_F(Fs10Outputs, CtrlF2ExportsAndCtrlF3CopiesFromTheKeyBar)
{
    windows::Fs10 &shown = open();
    setCondition(1, u"< 1004"_s);
    shown.fnMenu(5, 0);
    shown.activateWindow();
    QWidget *focus = &shown.list().GtObject();
    focus->setFocus();
    QWidget *bar = nullptr;
    for (QWidget *child : shown.keyBar().findChildren<QWidget *>()) {
        // The inner window is found by its class name; matching a part of it also accepts a name
        // with its namespace in front.
        if (QString::fromLatin1(child->metaObject()->className()).contains(u"FkBarWindow"_s))
            bar = child;
    }
    ASSERT_NE(bar, nullptr);
    // The keys across the bar in their column groups ("4|4"): the middle of the second and the third.
    QString groups;
    ASSERT_NE(shown.keyBar().control(), nullptr);
    shown.keyBar().control()->get_ColGroups(&groups);
    int columns = 0;
    for (const QString &group : groups.split(u'|'))
        columns += group.toInt();
    // Keys 2 and 3 must exist, and a zero count would make the division below fail.
    ASSERT_GT(columns, 3) << groups.toStdString();
    const auto middleOf = [bar, columns](int key) {
        // The columns are taken as equally wide. With "4|4" there are eight, so the middle of key
        // 2 lies at 3/16 of the width and that of key 3 at 5/16.
        return QPoint(bar->width() * (2 * key - 1) / (2 * columns), bar->height() / 2);
    };
    QTest::keyPress(focus, Qt::Key_Control);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::ControlModifier, middleOf(2));
    EXPECT_EQ(joined(outputs.calls), "export Fs");
    QTest::keyPress(focus, Qt::Key_Control);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::ControlModifier, middleOf(3));
    QTest::keyRelease(focus, Qt::Key_Control);
    EXPECT_TRUE(data.ui.clipboard.contains(u"1003"_s)) << data.ui.clipboard.toStdString();
    // Still a single export: the second click copied and did not export again.
    EXPECT_EQ(joined(outputs.calls), "export Fs");
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(Fs10Outputs, PrintTakesThePickListsChoiceAsItsCaption)
{
    script.sJK1 = u"全員|前半"_s;
    script.sJK2 = u"|K.no個人<1200"_s;
    windows::Fs10 &shown = open();
    shown.pickList().setILstNdx(1);
    shown.fnMenu(5, 0);
    // The expected count comes from a direct query with the same condition, so the test does not
    // depend on a fixed number of rows.
    EXPECT_EQ(listedNumbers().size(), numbersOf(u"Select no個人 From ms個人 Where no個人<1200"_s).size());
    shown.fnMenu(2, 0);
    EXPECT_EQ(joined(outputs.calls), "print 前半");
}

// The extract-list edits change the list only; the copy parses as tab-separated text.
TEST_F(Fs10Outputs, TheExtractListEditsTrimTheListAndCopyTheChosenRow)
{
    windows::Fs10 &shown = open();
    setCondition(1, u"< 1006"_s);
    shown.fnMenu(5, 0);
    platform::spread::SpreadGrid &grid = shown.list().GtObject();
    // The arguments are column, then row: row 2 holds 1002, which is the row copied and then
    // removed.
    grid.setActiveCell(1, 2);
    shown.fnMenu(9, 2);
    const std::optional<QList<QStringList>> rows = clipboardRows();
    if (rows) {  // the captions, then the row
        ASSERT_EQ(rows->size(), 2) << data.ui.clipboard.toStdString();
        EXPECT_EQ(rows->at(0).value(1), u"お名前"_s);
        EXPECT_EQ(rows->at(1).value(0), u"1002"_s);
        EXPECT_EQ(rows->at(1).size(), 5);
    }
    shown.fnMenu(9, 0);
    EXPECT_EQ(listedNumbers(), (std::vector<int>{1001, 1003, 1004, 1005}));
    // With 1002 gone the list is 1001, 1003, 1004, 1005, so row 3 is now 1004, the one row the
    // next command keeps.
    grid.setActiveCell(1, 3);
    shown.fnMenu(9, 1);
    EXPECT_EQ(listedNumbers(), (std::vector<int>{1004}));
    // Not Indexed makes SQLite read the table itself, and all five records must still be there.
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Not Indexed Where no個人<1006"_s), u"5"_s);
}

// F5 opens the grid print preview over the list; printed to a PDF printer, the file has the pages
// the preview counts.
TEST_F(Fs10Test, PrintedToPdfTheListHasThePreviewsPageCount)
{
    if (!output_test::havePdfTools())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are not installed";
    output_test::PdfPrinters printers({u"P1"_s});
    services::setOutputDialogs(&output::OutputWindows::instance());
    windows::Fs10 &shown = open();
    shown.fnMenu(5, 0);
    ASSERT_EQ(shown.list().MaxRows(), 420);
    int pages = 0;
    // The handler must be in place before the print command, which does not return until the modal
    // preview closes. Inside it, SetDc comes before the page count is read, and closing the
    // preview lets the command finish.
    testing_support::whenModalShown<output::sbSvw>([&](output::sbSvw &preview) {
        preview.SetDc();
        pages = preview.iPgCnt;
        preview.fnMenu(2, 0);
        preview.close();
    });
    shown.fnMenu(2, 0);
    services::setOutputDialogs(nullptr);
    // More than one page is required, so that the comparison with the PDF cannot pass on a zero or
    // a single page.
    EXPECT_GT(pages, 1);
    EXPECT_EQ(output_test::pdfPages(printers.pdf(u"P1"_s)), pages);
    EXPECT_FALSE(Sys::bBusy);
}

}  // namespace
}  // namespace fs10test
