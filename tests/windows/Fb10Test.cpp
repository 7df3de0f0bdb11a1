// The batch-run window on the practice database: its opening, the log the run writes, the run
// inside the busy state (the re-read it asks for at its end) and its stored layout.
#include "windows/batch/Fb10.h"
#include "windows/batch/Fb10Controller.h"

#include "grids/uKoh.h"

#include "shell/PaneSplitter.h"
#include "shell/uFky.h"

#include "services/CommonServicesImpl.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Busy.h"
#include "core/Sys.h"

#include "tests/data/DataTestSupport.h"
#include "tests/shell/KeyBarFixture.h"
#include "tests/support/PythonCsv.h"
#include "tests/windows/WindowTestSupport.h"

#include <QAction>
#include <QListWidget>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;

// Runs the window on the practice database with a controller that takes its statement, tools and
// work from a script and notes the calls it gets. Script and call list belong to the fixture and
// are held by reference. The statement and tools are handed over in SetUsr during the opening, so
// a test must set them before open(), while `run` is looked up at each RetDt and may change
// between runs. The fixture opens the database before a window can read it, and afterwards resets
// the shared state in Sys and zClt.
struct Fb10Script {
    QString sSQ = u"Select K.no個人, K.sz個人 From ms個人 K Order By K.no個人"_s;
    QString sLc;
    std::function<void()> run;
};

class ScriptedFb10Controller : public windows::Fb10Controller {
public:
    ScriptedFb10Controller(const Fb10Script &script, QStringList &calls) : m_script(script), m_calls(calls) {}

    void SetUsr(QString &sSQ, QString &sLc) override
    {
        m_calls << u"SetUsr"_s;
        sSQ = m_script.sSQ;
        sLc = m_script.sLc;
    }
    void RetDt() override
    {
        // The busy flag is noted before the script's work starts, because that work may itself
        // leave the busy state.
        m_calls << (Sys::bBusy ? u"RetDt busy"_s : u"RetDt idle"_s);
        if (m_script.run)
            m_script.run();
    }
    void RetLcMnu(QString &sCp) override { m_calls << u"RetLcMnu "_s + sCp; }

private:
    const Fb10Script &m_script;
    QStringList &m_calls;
};

class Fb10Test : public ::testing::Test {
protected:
    Fb10Test()
    {
        m_savedJob = Sys::sActJob;
        m_pageSize = zClt::instance().nKmx;
        services::installCommonServices();
        data.openLocal();
        data.install(data_test::Template::Lesson, u"Dbs/Zelta.mdb"_s);
        // Starts as true, so an open that never reports success counts as failed.
        bool failed = true;
        zSvr::instance().D_Open(failed);
        EXPECT_FALSE(failed);
        Sys::sActJob = u"年次更新"_s;
        zClt::instance().nHwnd = &mainArea;
        // A page size well below the persons: the list reads past it, every record.
        zClt::instance().nKmx = 100;
        windows::Fb10ControllerFactory::install(
            [this](windows::Fb10 &) { return std::make_unique<ScriptedFb10Controller>(script, calls); });
        mainArea.resize(1280, 860);
    }
    ~Fb10Test() override
    {
        // The window goes before the script, the call list and mainArea, which it or its
        // controller still refers to.
        delete window.data();
        windows::Fb10ControllerFactory::install({});
        zClt::instance().nHwnd = nullptr;
        zClt::instance().nKmx = m_pageSize;
        Sys::oActFrm = nullptr;
        Sys::bBusy = false;
        Sys::sActJob = m_savedJob;
    }

    windows::Fb10 &open()
    {
        return windowtest::showInMainArea(window, mainArea);
    }
    QStringList logLines() const
    {
        QStringList lines;
        for (int i = 0; i < window->log().count(); ++i)
            lines << window->log().item(i)->text();
        return lines;
    }
    // Counts in the table at each call, so the tests rest on no fixed number of persons and an
    // added one is included.
    static int personCount()
    {
        QString sql = u"Select Count(*) From ms個人"_s;
        data::FieldRowArray rows;
        std::int32_t count = 0;
        zSvr::instance().R_Ary(sql, rows, count);
        return core::CStr(rows(0, 0)).toInt();
    }
    static void addPerson()
    {
        bool failed = true;
        zSvr::instance().D_ExeSq(u"Insert Into ms個人 (no個人, sz個人) Values (9901, '追加')"_s, &failed);
        // A failed ASSERT returns from this function only; the calling test goes on.
        ASSERT_FALSE(failed);
    }

    keybar_testing::RegisteredLibrary library;
    data_test::DataFolder data;
    Fb10Script script;
    QStringList calls;
    QWidget mainArea;
    QPointer<windows::Fb10> window;

private:
    QString m_savedJob;
    std::int32_t m_pageSize = 0;
};

TEST_F(Fb10Test, TheOpeningBindsTheKeysAndReadsEveryRecord)
{
    windows::Fb10 &shown = open();
    EXPECT_EQ(calls.join(u'|'), u"SetUsr"_s);
    EXPECT_EQ(shown.keyBar().keyMap(), u"F1=82,F4=50,F5=20,F6=51,C4=74,C8=75,C9=24,"_s);
    // With 100 persons or fewer, the next check could not tell a full read from a single page.
    ASSERT_GT(personCount(), zClt::instance().nKmx);
    EXPECT_EQ(shown.list().MaxRows(), personCount());
    EXPECT_EQ(logLines(), QStringList{u" "_s});
    EXPECT_FALSE(shown.menuItem(u"mnJb"_s, 4)->isVisible()) << "no tools without a list";
    EXPECT_TRUE(shown.Splitter()->hasPane(u"pKoh"_s));
}

// "ｸﾘｯﾌﾟﾎﾞ-ﾄﾞ": every listed record as tab-separated text that Python's csv reads
// (excel-tab), past the page size too.
TEST_F(Fb10Test, TheClipboardTextHoldsEveryRecordAndParsesAsExcelTab)
{
    windows::Fb10 &shown = open();
    data.ui.clipboard.clear();
    shown.fnMenu(2, 1);
    const std::optional<QList<QStringList>> lines = testing_support::readTabTextWithPython(data.ui.clipboard);
    ASSERT_TRUE(lines.has_value()) << data.ui.clipboard.left(200).toStdString();
    EXPECT_GE(lines->size(), personCount());
    // Compares the first column only, which is no個人 in the script's statement; value(0) gives
    // empty text for a line without fields.
    EXPECT_TRUE(std::ranges::any_of(*lines, [](const QStringList &line) { return line.value(0) == u"1420"_s; }));
}

TEST_F(Fb10Test, TheControllersToolsShowAndAnItemReachesItCutBeforeItsParenthesis)
{
    script.sLc = u"過去参照(&R)|過去削除"_s;
    windows::Fb10 &shown = open();
    EXPECT_TRUE(shown.menuItem(u"mnJb"_s, 4)->isVisible());
    shown.fnMenu(6, 0);
    shown.fnMenu(6, 1);
    // mid(1) leaves out the SetUsr of the opening. 過去参照(&R) arrives as 過去参照; 過去削除 has no
    // parenthesis and arrives whole.
    EXPECT_EQ(calls.mid(1).join(u'|'), u"RetLcMnu 過去参照|RetLcMnu 過去削除"_s);
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(Fb10Test, TheLogSplitsAtEverySlashKeepingEmptyPiecesAndSelectsTheLastLine)
{
    open();
    // A slash splits wherever it stands, even inside parentheses. Two in a row give an empty line
    // between them, and one at the end gives an empty last line, so "end/" makes two lines.
    const struct {
        const char16_t *message;
        QStringList lines;
    } cases[] = {
        {u"one line", {u"one line"_s}},
        {u"a/b/c", {u"a"_s, u"b"_s, u"c"_s}},
        {u"a//b", {u"a"_s, u""_s, u"b"_s}},
        {u"No:3 (山田/花子) 様", {u"No:3 (山田"_s, u"花子) 様"_s}},
        {u"end/", {u"end"_s, u""_s}},
    };
    for (const auto &c : cases) {
        window->log().clear();
        window->LstMsg(QString::fromUtf16(c.message));
        EXPECT_EQ(logLines(), c.lines) << QString::fromUtf16(c.message).toStdString();
        EXPECT_EQ(window->log().currentRow(), window->log().count() - 1);
    }
}

TEST_F(Fb10Test, PastAHundredLinesTheLogStartsAgain)
{
    open();
    window->log().clear();
    for (int i = 0; i < 100; ++i)
        window->LstMsg(QString::number(i));
    // This message finds exactly 100 lines and is still added, which makes 101. The next one finds
    // more than a hundred, so the old lines go and only its own two remain.
    window->LstMsg(u"101st"_s);
    EXPECT_EQ(window->log().count(), 101);
    window->LstMsg(u"x/y"_s);
    EXPECT_EQ(logLines(), (QStringList{u"x"_s, u"y"_s}));
}

// A long batch (a run's log handed on a few times a second) shows every one of its lines, in order.
TEST_F(Fb10Test, ALongBatchShowsEveryLine)
{
    open();
    window->log().clear();
    window->LstMsg(u"before"_s);
    QStringList batch;
    for (int i = 0; i < 250; ++i)
        batch << QString::number(i);
    window->LstMsg(batch.join(u'/'));
    const QStringList lines = logLines();
    // The line "before" and 250 pieces. The batch found one line in the log, so it is kept whole
    // although it passes a hundred by itself; the last row is then 250, counted from 0.
    ASSERT_EQ(lines.size(), 251);
    EXPECT_EQ(lines.first(), u"before"_s);
    EXPECT_EQ(lines.mid(1), batch);
    EXPECT_EQ(window->log().currentRow(), 250);
    window->LstMsg(u"next"_s);
    EXPECT_EQ(logLines(), QStringList{u"next"_s}) << "past a hundred lines the next message starts again";
}

// The run holds the busy state; its re-read counts only once it left it, and the window leaves
// the busy state whatever the run did.
TEST_F(Fb10Test, TheRunsReReadNeedsTheBusyStateLeftFirst)
{
    windows::Fb10 &shown = open();
    const int before = shown.list().MaxRows();
    // The person is in the table after this run, but the read asked for while busy does not
    // happen, so the list keeps its old count.
    script.run = [&] {
        addPerson();
        shown.fnMenu(5, 0);
    };
    shown.fnMenu(5, 1);
    EXPECT_EQ(calls.last(), u"RetDt busy"_s);
    EXPECT_EQ(shown.list().MaxRows(), before) << "refused while busy";
    EXPECT_FALSE(Sys::bBusy);

    // This run adds nobody: the one extra row is the person the first run inserted. The order
    // matters, since syEvent(0) has to end the busy state before the re-read is asked for.
    script.run = [&] {
        shown.LstMsg(u"done"_s);
        Sys::syEvent(0);
        shown.fnMenu(5, 0);
    };
    shown.fnMenu(5, 1);
    EXPECT_EQ(shown.list().MaxRows(), before + 1);
    EXPECT_EQ(logLines().last(), u"done"_s);
    EXPECT_FALSE(Sys::bBusy);

    script.run = [] { throw std::runtime_error("run failed"); };
    shown.fnMenu(5, 1);
    EXPECT_FALSE(Sys::bBusy);
    // The qualified name is needed because the fixture's own logLines() reads the window's list;
    // the failure is looked for in the text data_test returns.
    EXPECT_TRUE(data_test::logLines().join(u'\n').contains(u"run failed"_s));
    script.run = nullptr;
    shown.fnMenu(5, 1);
    EXPECT_EQ(calls.last(), u"RetDt busy"_s) << "the window still takes commands";
}

TEST_F(Fb10Test, TheLayoutStoresTheListHeightWidthsAndFrozenColumns)
{
    windows::Fb10 &shown = open();
    shown.list().setColsFrzn(1);
    shown.fnMenu(7, 5);
    const QString stored = zClt::instance().MsGtWd();
    const QStringList fields = stored.split(u'|');
    // Three bars make four pieces; the first three are the list height, the column widths and the
    // number of frozen columns.
    ASSERT_EQ(fields.size(), 4) << stored.toStdString();
    EXPECT_GT(fields[0].toDouble(), 0);
    EXPECT_EQ(fields[1], shown.list().CoLsWd());
    EXPECT_EQ(fields[2], u"1"_s);

    // Set back to 0 so that the 1 found after reopening can come only from the stored layout.
    shown.list().setColsFrzn(0);
    // The QPointer clears itself here, but `shown` now refers to a deleted window and must not be
    // used below.
    delete window.data();
    windows::Fb10 &again = open();
    EXPECT_EQ(again.list().ColsFrzn(), 1);
    EXPECT_TRUE(again.fnFrmPos());
}

}  // namespace
