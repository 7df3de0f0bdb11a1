// The report list window on the practice database, with the staff report's queries: the opening
// and its data state, the extraction (conditions, sort, hostile values), the right-click menu,
// the stored layout and the .dxml description.
#include "windows/lists/Rt10.h"
#include "windows/lists/Rt10Controller.h"

#include "search/uJkn.h"

#include "grids/uKhR.h"

#include "shell/PaneSplitter.h"
#include "shell/Panes.h"
#include "shell/uFky.h"

#include "output/OutputWindows.h"
#include "output/sbSvw.h"

#include "services/CommonServicesImpl.h"
#include "services/OutputDialogs.h"
#include "services/PopupMenus.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "platform/spread/SpreadGrid.h"

#include "tests/data/DataTestSupport.h"
#include "tests/output/PrintFixtures.h"
#include "tests/shell/KeyBarFixture.h"
#include "tests/support/PythonCsv.h"
#include "tests/windows/WindowTestSupport.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// What the controller hands the window: sQH lists the staff, sQM the persons of one staff member,
// with '?' where the staff code belongs. sJk describes two condition rows, the first on the code
// and the second on the name; the tests address them as rows 1 and 2.
struct Rt10Script {
    QString sQH = u"Select T.sk担当, T.sz担当 From ms担当 T"_s;
    QString sQM = u"Select K.no個人, K.sz個人 From ms個人 K Where K.sk担当='?'"_s;
    QString sPs = u"1>ｺｰﾄﾞ|2>担当名"_s;
    QString sJk = u"担当,ｺｰﾄﾞ,T.sk担当/担当,No,T.sz担当/"_s;
    QString sJK1, sJK2, sSrt;
};

// Keeps a reference to the fixture's script, not a copy, so a test can change the script until the
// window asks for it. The unnamed integer stays as the window passed it.
class ScriptedRt10Controller : public windows::Rt10Controller {
public:
    explicit ScriptedRt10Controller(const Rt10Script &script) : m_script(script) {}
    void SetUsr(QString &sQH, QString &sQM, QString &sPs, QString &sJk, QString &sJK1, QString &sJK2, std::int32_t &,
                QString &sSrt) override
    {
        sQH = m_script.sQH;
        sQM = m_script.sQM;
        sPs = m_script.sPs;
        sJk = m_script.sJk;
        sJK1 = m_script.sJK1;
        sJK2 = m_script.sJK2;
        sSrt = m_script.sSrt;
    }

private:
    const Rt10Script &m_script;
};

// The shared popup menus, answering as the user would click.
class AnsweringPopups : public services::PopupMenus {
public:
    std::int16_t iAns() const override { return m_answer; }
    void setAns(std::int16_t index) override { m_answer = index; }
    void prRange(std::int16_t) override {}
    // No menu opens and nothing waits: the group is noted and the prepared click becomes the
    // answer at once. A test therefore sets click before it sends the right-click; -1 stands for
    // closing the menu without a choice.
    void popUp(int group) override
    {
        shown << group;
        m_answer = click;
    }
    std::int16_t click = -1;
    QList<int> shown;

private:
    std::int16_t m_answer = -1;
};

// Gives every test an open database, scripted controllers and popup menus that answer by
// themselves. Much of this is process-wide state pointing into the fixture, so whatever the
// constructor installs the destructor has to take out again.
class Rt10Test : public ::testing::Test {
protected:
    Rt10Test()
    {
        // The destructor restores these by index, so the order matters.
        m_saved = {Sys::sActJob, Sys::sUsrFld};
        m_wasRunning = Sys::bRun;
        Sys::bRun = true;  // the views keep their widths only in a running program
        services::installCommonServices();
        data.openLocal();
        data.install(data_test::Template::Lesson, u"Dbs/Zelta.mdb"_s);
        // Starts as true, so the expectation below holds only if D_Open clears it.
        bool failed = true;
        zSvr::instance().D_Open(failed);
        EXPECT_FALSE(failed);
        Sys::sActJob = u"担当別一覧"_s;
        zClt::instance().nHwnd = &mainArea;
        // Only a pointer to a member is registered; it is reset to null before the member is
        // destroyed.
        services::setPopupMenus(&popups);
        windows::Rt10ControllerFactory::install(
            [this](windows::Rt10 &) { return std::make_unique<ScriptedRt10Controller>(script); });
        mainArea.resize(1280, 860);
    }
    ~Rt10Test() override
    {
        // The window goes first, while the controller maker, the popup menus and the main area it
        // was shown in are still in place.
        delete window.data();
        windows::Rt10ControllerFactory::install({});
        services::setPopupMenus(nullptr);
        zClt::instance().nHwnd = nullptr;
        Sys::oActFrm = nullptr;
        Sys::bBusy = false;
        Sys::sActJob = m_saved[0];
        Sys::sUsrFld = m_saved[1];
        Sys::bRun = m_wasRunning;
    }

    windows::Rt10 &open()
    {
        return windowtest::showInMainArea(window, mainArea);
    }
    void setCondition(int row, const QString &value)
    {
        // Column 5 takes the value, entered as a user's edit rather than set from code.
        platform::spread::SpreadGrid *grid = nullptr;
        window->conditions().GtObject(grid);
        grid->userEdit(5, row, value);
    }
    bool itemEnabled(const QString &array, int index) const
    {
        const QAction *item = window->menuItem(array, index);
        // A missing item reads as disabled, so an expectation of false alone does not prove that
        // the item exists.
        return item && item->isEnabled();
    }
    static QString firstValue(const QString &sql)
    {
        QString query = sql;
        data::FieldRowArray rows;
        std::int32_t count = 0;
        zSvr::instance().R_Ary(query, rows, count);
        // A query without records gives a null string, which toInt() turns into 0.
        return count > 0 ? core::CStr(rows(0, 0)) : QString();
    }
    QStringList panelTexts() const
    {
        QStringList texts;
        for (const auto &[text, kind] : data.ui.panel)
            texts << text;
        return texts;
    }

    // Declared first, so it is built before the members below and destroyed after them.
    keybar_testing::RegisteredLibrary library;
    data_test::DataFolder data;
    AnsweringPopups popups;
    Rt10Script script;
    QWidget mainArea;
    QPointer<windows::Rt10> window;

private:
    std::vector<QString> m_saved;
    bool m_wasRunning = false;
};

TEST_F(Rt10Test, TheOpeningBindsTheKeysRemovesTheAbsentPickListAndStartsWithNothingToPrint)
{
    windows::Rt10 &shown = open();
    // Each code is a group and an item as fnMenu takes them: F5=20 is fnMenu(2, 0), the print
    // preview, and F2=52 is fnMenu(5, 2), the reset.
    EXPECT_EQ(shown.keyBar().keyMap(), u"F1=83,F2=52,F4=50,F5=20,C2=21,C3=22,C8=74,C9=26,"_s);
    EXPECT_FALSE(shown.hasPickList());
    EXPECT_FALSE(shown.Splitter()->hasPane(u"pLtJ"_s));
    EXPECT_NEAR(Sys::syPnGS(u"pJkn/H"_s), 645, 30) << "nothing stored: the design height";
    // State 1 holds until the first extraction, which sets it to 2; the output items follow it.
    EXPECT_EQ(shown.dataState(), 1);
    for (int item : {0, 1, 2})
        EXPECT_FALSE(itemEnabled(u"mnFile"_s, item)) << item;
    EXPECT_FALSE(shown.menuItem(u"mnSelc"_s, 3)->isVisible()) << "the sort separator";
    EXPECT_FALSE(shown.menuItem(u"mnSelc"_s, 4)->isVisible()) << "the sort item";
    EXPECT_FALSE(shown.menuItem(u"mnJb"_s, 2)->isVisible()) << "no tools";
    EXPECT_TRUE(panelTexts().contains(u"対象を指定して下さい"_s));
}

TEST_F(Rt10Test, ASortListShowsTheSortItemAndItsSeparator)
{
    // Set before open(), because the window takes the sort list from the controller's SetUsr.
    script.sSrt = u"T.sk担当, T.sz担当"_s;
    windows::Rt10 &shown = open();
    EXPECT_TRUE(shown.menuItem(u"mnSelc"_s, 3)->isVisible());
    EXPECT_TRUE(shown.menuItem(u"mnSelc"_s, 4)->isVisible());
    EXPECT_EQ(shown.sortMap().left(1), u"0"_s);
}

// Each staff member's row, then the persons in his or her charge; a staff member without
// persons stands alone. Found nothing or not, the report may then be printed.
TEST_F(Rt10Test, TheExtractionGroupsTheDetailsUnderTheirHeadersAndEnablesOutputEvenWhenEmpty)
{
    windows::Rt10 &shown = open();
    const int staff = firstValue(u"Select Count(*) From ms担当"_s).toInt();
    // Counts persons, not staff: those whose staff code is found in ms担当. A person with an unknown
    // code has no header to stand under and is left out.
    const int staffed = firstValue(u"Select Count(*) From ms個人 K, ms担当 T Where K.sk担当=T.sk担当"_s).toInt();
    shown.fnMenu(5, 0);
    EXPECT_EQ(shown.dataState(), 2);
    // One row for each staff member and one for each person: 3 staff with 5 persons make at least
    // 8. The comparison leaves room for rows beyond these.
    EXPECT_GE(shown.report().MaxRows(), staff + staffed);
    for (int item : {0, 1, 2})
        EXPECT_TRUE(itemEnabled(u"mnFile"_s, item)) << item;

    shown.fnMenu(5, 2);
    // The row count of a report without data is measured, not assumed to be 0, and serves as the
    // yardstick for the search below that finds nothing.
    const int empty = shown.report().MaxRows();
    EXPECT_LT(empty, staff);
    EXPECT_EQ(shown.dataState(), 2) << "a reset keeps the state";

    // A staff code meant to match nobody, so the extraction runs and finds nothing.
    setCondition(1, u"ZZZ"_s);
    shown.fnMenu(5, 0);
    EXPECT_EQ(shown.report().MaxRows(), empty);
    EXPECT_TRUE(itemEnabled(u"mnFile"_s, 0));
}

// A condition value is a value: quotes and SQL in it change no statement and touch no table.
TEST_F(Rt10Test, HostileConditionValuesChangeNoStatement)
{
    windows::Rt10 &shown = open();
    // Taken before the values are tried, to show at the end that no person was deleted.
    const QString persons = firstValue(u"Select Count(*) From ms個人"_s);
    shown.fnMenu(5, 2);
    const int empty = shown.report().MaxRows();
    // The first tries to make the condition true for all rows, the second to end the statement and
    // add a Delete, the third to break out of a Like pattern.
    const QString hostile[] = {u"' Or '1'='1"_s, u"x'; Delete From ms個人; --"_s, u"%' Or 1=1 Or sk担当 Like '"_s};
    for (const QString &value : hostile) {
        // Row 2 is the condition on the staff name. Taken literally, none of the values is a name
        // in the table, so the report has to come out as empty as after the reset; any extra row
        // would mean that the text had acted as SQL.
        setCondition(2, value);
        shown.fnMenu(5, 0);
        EXPECT_EQ(shown.report().MaxRows(), empty) << value.toStdString();
    }
    EXPECT_EQ(firstValue(u"Select Count(*) From ms個人"_s), persons);
}

TEST_F(Rt10Test, ARightClickWithoutAChoiceDoesNothingAndAChoiceActsAsItsMenuItem)
{
    windows::Rt10 &shown = open();
    shown.fnMenu(5, 0);
    // Emptied first, so that text found later can only come from the menu choice.
    data.ui.clipboard.clear();
    popups.click = -1;
    emit shown.report().eRightClick();
    // The menu was offered even though nothing was chosen, so the empty clipboard is due to the
    // missing choice and not to a lost signal.
    EXPECT_EQ(popups.shown, QList<int>{services::PopupMenus::TableOutput});
    EXPECT_TRUE(data.ui.clipboard.isEmpty());
    EXPECT_FALSE(Sys::bBusy);

    popups.click = 2;
    emit shown.report().eRightClick();
    // Parsed by Python's reader rather than split by hand, so a quoted cell with a tab or line
    // break in it still counts as one cell.
    const std::optional<QList<QStringList>> rows = testing_support::readTabTextWithPython(data.ui.clipboard);
    ASSERT_TRUE(rows.has_value()) << data.ui.clipboard.toStdString();
    // At least as many rows as the report has; the copied text may hold more.
    EXPECT_GE(rows->size(), shown.report().MaxRows());
}

// F5 opens the grid print preview over the report; printed to a PDF printer, the file's text
// holds the staff members' and their persons' names.
TEST_F(Rt10Test, PrintedToPdfTheReportsNamesAreInTheFilesText)
{
    if (!output_test::havePdfTools())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are not installed";
    output_test::PdfPrinters printers({u"P1"_s});
    services::setOutputDialogs(&output::OutputWindows::instance());
    windows::Rt10 &shown = open();
    // The lowest staff code that has persons, so that the printout holds both a header and a
    // detail row. The two queries for the expected names below settle on this same staff member.
    setCondition(1, firstValue(u"Select Min(K.sk担当) From ms個人 K, ms担当 T Where K.sk担当=T.sk担当"_s));
    shown.fnMenu(5, 0);
    bool printed = false;
    // Has to be registered before the command that opens the preview: a modal window keeps fnMenu
    // from returning until it is closed, so the steps inside must run from here.
    testing_support::whenModalShown<output::sbSvw>([&](output::sbSvw &preview) {
        preview.SetDc();
        preview.fnMenu(2, 0);
        preview.close();
        printed = true;
    });
    shown.fnMenu(2, 0);
    // Reset before the first assertion that can leave the test, so the dialogs do not stay
    // registered for later tests.
    services::setOutputDialogs(nullptr);
    ASSERT_TRUE(printed);
    // Text taken from a PDF may have gaps within a name, so spaces are removed here and from the
    // names. simplified() has already turned full-width spaces into plain ones; the names need
    // them removed separately.
    const QString text = output_test::pdfText(printers.pdf(u"P1"_s)).simplified().remove(u' ');
    const QString staff = u"Select T.sz担当 From ms個人 K, ms担当 T Where K.sk担当=T.sk担当 Order By K.sk担当"_s;
    EXPECT_TRUE(text.contains(firstValue(staff).remove(u' ').remove(u'　'))) << text.left(300).toStdString();
    const QString person =
        u"Select K.sz個人 From ms個人 K Where K.sk担当=(Select Min(sk担当) From ms個人 Where sk担当 In (Select sk担当 From ms担当)) "
        u"Order By K.no個人"_s;
    EXPECT_TRUE(text.contains(firstValue(person).remove(u' ').remove(u'　'))) << text.left(300).toStdString();
    EXPECT_FALSE(Sys::bBusy);
}

// Saved: condition height and width, the conditions' and the report's widths. Without a pick
// list the width is kept in the text but not applied.
TEST_F(Rt10Test, TheLayoutKeepsFourFieldsAndRestoresTheWidthsWithoutTheAbsentPaneWidth)
{
    windows::Rt10 &shown = open();
    const QString designed = shown.report().CoLsWd();
    shown.report().setCoLsWd(u"12,7,9"_s);
    // Read back from the grid instead of reusing "12,7,9", because the later comparison is with
    // the grid's own form of the text.
    const QString widths = shown.report().CoLsWd();
    // If the widths equalled the design's, finding them again after reopening would prove nothing.
    ASSERT_NE(widths, designed);
    shown.fnMenu(7, 4);
    const QString stored = zClt::instance().MsGtWd();
    // Each of the four fields is closed by a bar, hence four bars and an empty part after the
    // last. The report's widths are the fourth field.
    EXPECT_EQ(stored.count(u'|'), 4) << stored.toStdString();
    EXPECT_TRUE(stored.endsWith(shown.report().CoLsWd() + u'|')) << stored.toStdString();

    const QStringList fields = stored.split(u'|');
    // Puts 999 in the second field, the width of the pane that is absent here, and keeps the
    // others. Reopening must cope with it and still restore the report's widths.
    zClt::instance().M_StWd(fields[0] + u"|999|"_s + fields[2] + u'|' + fields[3] + u'|');
    // The window is destroyed, not just hidden, so open() has to build a new one that reads the
    // stored layout.
    delete window.data();
    windows::Rt10 &again = open();
    EXPECT_EQ(again.report().CoLsWd(), widths);
    EXPECT_TRUE(again.fnFrmPos());
}

class Rt10Dxml : public Rt10Test {
protected:
    // Has the window write its description and returns it as text. The file is in CP932, so iconv
    // converts it before it is compared with the Unicode strings of the tests. Each call writes to
    // the same out.dxml.
    QString describe()
    {
        // Replaces the question for a file name, so no dialog waits for an answer.
        window->askDxmlFile = [this](const QString &, const QString &, const QString &) {
            return folder.filePath(u"out.dxml"_s);
        };
        window->fnMenu(2, 4);
        QProcess iconv;
        iconv.start(u"iconv"_s, {u"-f"_s, u"CP932"_s, u"-t"_s, u"UTF-8"_s, folder.filePath(u"out.dxml"_s)});
        iconv.waitForFinished(testing_support::waitCeilingMs());
        return QString::fromUtf8(iconv.readAllStandardOutput());
    }
    QTemporaryDir folder;
};

TEST_F(Rt10Dxml, TheDescriptionHoldsTheReportsDefinitionsWithoutPickListValues)
{
    // The base fixture saved the old value and restores it.
    Sys::sUsrFld = folder.path() + u'/';
    windows::Rt10 &shown = open();
    // Taken before any extraction, which is why bRet is False here and True at the end of the
    // test.
    const QString before = describe();
    // The > signs of the script's sPs appear as &gt;, since the text stands inside an XML element.
    for (const char *element : {"<sJb1>Rt10</sJb1>", "<sJb2>担当別一覧</sJb2>", "<sPos>1&gt;ｺｰﾄﾞ|2&gt;担当名</sPos>",
                                "<nLft>0</nLft>", "<bRet>False</bRet>"})
        EXPECT_TRUE(before.contains(QString::fromUtf8(element))) << element << "\n" << before.toStdString();
    EXPECT_TRUE(before.contains(u"<sSqm>Select K.no個人, K.sz個人 From ms個人 K Where K.sk担当='?'</sSqm>"_s))
        << before.toStdString();
    for (const char *element : {"<sJk1>", "<sJk2>", "<iLdx>"})
        EXPECT_FALSE(before.contains(QString::fromUtf8(element))) << element;
    // Checks that the file is well-formed XML, on machines that have xmllint; elsewhere this step
    // is passed over.
    if (!QStandardPaths::findExecutable(u"xmllint"_s).isEmpty()) {
        EXPECT_EQ(QProcess::execute(u"xmllint"_s, {u"--noout"_s, folder.filePath(u"out.dxml"_s)}), 0);
    }

    shown.fnMenu(5, 0);
    EXPECT_TRUE(describe().contains(u"<bRet>True</bRet>"_s));
}

}  // namespace
