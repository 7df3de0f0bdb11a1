// The batch-job window as a user meets it through the job "一括": the job grid, ticking and
// running, the log and its stored pages, and each built-in job's effect on the databases.
#include "tests/admin/RosterStart.h"
#include "tests/support/FullDisk.h"

#include "admin/Bt01.h"
#include "admin/Bt01JobList.h"

#include "roster/uBt01.h"

#include "platform/spread/SpreadGrid.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "windows/lists/ListWindow.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QDate>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using platform::spread::CellType;

class Bt01Window : public admin_testing::RosterStart {
protected:
    // The controller factory is shared by the whole test program. ScriptedJobs installs a function
    // that points at a local object of its test, so the usual controller has to be put back before
    // another test opens a window.
    ~Bt01Window() override { admin::Bt01ControllerFactory::install([](admin::Bt01 &) { return std::make_unique<roster::uBt01>(); }); }

    // Gives null when the start fails or the job opens some other window, which is why the tests
    // assert the result before they use it.
    admin::Bt01 *open(bool lesson = false)
    {
        if (!startRoster(lesson))
            return nullptr;
        return qobject_cast<admin::Bt01 *>(chooseJob(u"一括"_s));
    }

    // Reads the check-box captions in column 1, with rows counted from 1. Hidden rows are left
    // out, and a shown row without a caption gives an empty entry.
    static QStringList captions(const admin::Bt01 &window)
    {
        QStringList shown;
        for (int row = 1; row <= window.jobs().maxRows(); ++row) {
            if (!window.jobs().rowHidden(row))
                shown << window.jobs().model().style(1, row).caption.value_or(QString());
        }
        return shown;
    }
    // Cuts at the first double blank and keeps later ones, so "2026/01/01-09:00:00  行1" gives 行1.
    // Blank items are skipped. A line shown without a double blank comes back as "", so tests of
    // such lines read the items directly.
    static QStringList logLines(const admin::Bt01 &window)
    {
        QStringList lines;
        for (int i = 0; i < window.currentLog().count(); ++i) {
            if (!window.currentLog().item(i)->text().isEmpty())
                lines << window.currentLog().item(i)->text().section(u"  "_s, 1);
        }
        return lines;
    }
    static QString menuText(const admin::Bt01 &window, const char16_t *array, int index)
    {
        return window.menuItem(QString::fromUtf16(array), index)->text();
    }
    static bool enabled(const admin::Bt01 &window, const char16_t *array, int index)
    {
        return window.menuItem(QString::fromUtf16(array), index)->isEnabled();
    }
    // Ticks the rows of these captions only.
    static void tick(admin::Bt01 &window, const QStringList &jobs)
    {
        // Row r belongs to jobList()[r - 1]. Rows not named in jobs are set to 0, so ticks from an
        // earlier run do not carry over; separator rows have no box and are left alone.
        for (int row = 1; row <= window.jobs().maxRows(); ++row) {
            if (window.jobs().cellType(1, row) == int(CellType::CheckBox))
                window.jobs().setValue(1, row, std::int32_t(jobs.contains(window.jobList()[size_t(row - 1)].caption)));
        }
    }
    // Cuts the stamp off as logLines does, so shown and stored lines can be checked against the
    // same texts.
    static QStringList storedMessages()
    {
        QStringList lines;
        for (const QString &line : localColumn(u"Select sMsg From zLOG Order By noMsg"_s))
            lines << line.section(u"  "_s, 1);
        return lines;
    }
    // The counters of the main database, "table=number" each.
    static QStringList counters()
    {
        QString sql = u"Select sk伝票, no伝票 From ka伝票 Order By sk伝票"_s;
        data::FieldRowArray rows;
        std::int32_t count = 0;
        // rows is indexed by field first and record second. The Order By fixes the order that the
        // expected lists rely on.
        zSvr::instance().R_Ary(sql, rows, count);
        QStringList lines;
        for (int r = 0; r < count; ++r)
            lines << core::CStr(rows(0, r)) + u'=' + core::CStr(rows(1, r));
        return lines;
    }
    // Runs the ticked jobs as the user does: tick them, F8.
    static void run(admin::Bt01 &window, const QStringList &jobs)
    {
        tick(window, jobs);
        // While a batch runs, this same command asks it to stop. Ticks stay set after a run, so a
        // plain fnMenu(2, 1) repeats the batch.
        window.fnMenu(2, 1);
    }
};

// A controller with a list of its own, whose jobs the test scripts.
struct ScriptedJobs {
    QString list;
    bool doki = false, rept = false;
    std::function<void(admin::Bt01 &window, const QString &job, bool &bEr)> run;
    QStringList ran;

    // Call this before the window opens, because the factory makes the controller for that window.
    // The controller refers back to this object, which must therefore live as long as the window
    // uses it.
    void install()
    {
        admin::Bt01ControllerFactory::install([this](admin::Bt01 &window) {
            struct Controller final : admin::Bt01Controller {
                Controller(ScriptedJobs &s, admin::Bt01 &w) : script(s), window(w) {}
                void SetUsr(QString &sJb, bool &bDoki, bool &bRept) override
                {
                    sJb = script.list;
                    bDoki = script.doki;
                    bRept = script.rept;
                }
                void BatAct(const QString &sJb, bool &bEr) override
                {
                    // Recorded before the script runs, so a job that fails or asks for a stop is
                    // in ran too.
                    script.ran << sJb;
                    if (script.run)
                        script.run(window, sJb, bEr);
                }
                ScriptedJobs &script;
                admin::Bt01 &window;
            };
            return std::make_unique<Controller>(*this, window);
        });
    }
};

TEST(Bt01JobList, SplitsEntriesIntoCaptionsAndDescriptions)
{
    struct Case {
        const char16_t *text;
        std::vector<std::pair<const char16_t *, const char16_t *>> jobs;
    };
    // An empty entry between two commas becomes a separator, but empty ones at the end are
    // dropped. The first colon splits, so "B:b:c" has the description "b:c". Blanks are trimmed at
    // the ends and kept inside. An entry without a description is a separator even when it has a
    // caption, like B in the fourth case.
    const Case cases[] = {
        {u"", {}},
        {u"A:a", {{u"A", u"a"}}},
        {u"A : a ,  B:b,,", {{u"A", u"a"}, {u"B", u"b"}}},
        {u"A:a,,B", {{u"A", u"a"}, {u"", u""}, {u"B", u""}}},
        {u"A:, B:b:c", {{u"A", u""}, {u"B", u"b:c"}}},
        {u"A:  x  y  ", {{u"A", u"x  y"}}},
    };
    for (const Case &c : cases) {
        const std::vector<admin::Bt01Job> jobs = admin::parseBt01Jobs(QString::fromUtf16(c.text));
        ASSERT_EQ(jobs.size(), c.jobs.size()) << QString::fromUtf16(c.text).toStdString();
        for (size_t i = 0; i < jobs.size(); ++i) {
            EXPECT_EQ(jobs[i].caption, QString::fromUtf16(c.jobs[i].first));
            EXPECT_EQ(jobs[i].description, QString::fromUtf16(c.jobs[i].second));
            EXPECT_EQ(jobs[i].isSeparator(), QString::fromUtf16(c.jobs[i].second).isEmpty());
        }
    }
}

// Opening must not bring the message that the screen is not ready, and no box may start ticked.
// The two paging items are off while the current log is shown. Choosing the job a second time has
// to give the same window object.
TEST_F(Bt01Window, TheJobOpensTheBatchWindowWithTheSevenJobsUnticked)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(messageTexts().join(u'|').contains(u"の画面はまだ用意されていません"_s));
    EXPECT_EQ(captions(*window), (QStringList{u"古いﾛｸﾞ削除"_s, u"ﾜ-ｸﾃﾞ-ﾀ-削除"_s, u"自動発番更新"_s, u"ｸﾗｲｱﾝﾄ同期"_s,
                                              u"ﾛ-ｶﾙDB最適化"_s, u"ﾏｽﾀ-DB最適化"_s, u"Null Check"_s}));
    EXPECT_EQ(window->jobs().text(2, 2),
              u"ﾛ-ｶﾙのﾚﾎﾟｰﾄ等のﾜｰｸﾃﾞｰﾀｰを削除します  次の最適化も行なうとﾌｧｲﾙｻｲｽﾞが小さくなります"_s);
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(core::CLng(window->jobs().cellValue(1, row)), 0) << row;
    EXPECT_EQ(window->logCaption().text(), u"現在のﾛｸﾞ"_s);
    EXPECT_FALSE(enabled(*window, u"mnView", 1));
    EXPECT_FALSE(enabled(*window, u"mnView", 2));
    EXPECT_EQ(qobject_cast<admin::Bt01 *>(chooseJob(u"一括"_s)), window) << "one window for the job";
}

// An empty batch still writes its closing line, and that line must be both on screen and in zLOG.
// Afterwards the menu item reads 実行 again and the busy flag is off.
TEST_F(Bt01Window, NothingTickedLogsOnlyTheEndOfTheBatch)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    window->fnMenu(2, 1);
    EXPECT_EQ(logLines(*window), QStringList{u"一括の一括処理を終了しました"_s});
    EXPECT_EQ(storedMessages(), QStringList{u"一括の一括処理を終了しました"_s});
    EXPECT_EQ(menuText(*window, u"mnFile", 1), u"実行(&G)"_s);
    EXPECT_FALSE(Sys::bBusy);
}

// The lesson start with mode 0 hides the client synchronisation, and mode 3 the master compaction.
// Selecting all ticks the hidden row too, so the test shows that the run itself leaves hidden rows
// out.
TEST_F(Bt01Window, RowsRuledOutByTheDatabaseModeStayHiddenAndNeverRun)
{
    struct Case {
        bool lesson;
        std::int16_t mode;  // the database mode the window opens in
        const char16_t *hidden;
    };
    for (const Case &c : {Case{true, 0, u"ｸﾗｲｱﾝﾄ同期"}, Case{false, 3, u"ﾏｽﾀ-DB最適化"}}) {
        ScriptedJobs script;
        script.list = u"ｸﾗｲｱﾝﾄ同期:sync, ﾏｽﾀ-DB最適化:compact, 他:other"_s;
        script.install();
        ASSERT_TRUE(startRoster(c.lesson));
        // Set after the start and before the job is chosen, since it is the mode at opening that
        // decides which row is hidden.
        Sys::iDbKnd = c.mode;
        auto *window = qobject_cast<admin::Bt01 *>(chooseJob(u"一括"_s));
        ASSERT_NE(window, nullptr);
        QStringList shown{u"ｸﾗｲｱﾝﾄ同期"_s, u"ﾏｽﾀ-DB最適化"_s, u"他"_s};
        shown.removeAll(QString::fromUtf16(c.hidden));
        EXPECT_EQ(captions(*window), shown);
        window->fnMenu(2, 0);  // ticks all rows, the hidden one too
        EXPECT_EQ(menuText(*window, u"mnFile", 0), u"全てのｼﾞｮﾌﾞを選択解除(&C)"_s);
        window->fnMenu(2, 1);
        const QString log = logLines(*window).join(u'|');
        // The built-in jobs do not reach the scripted controller, so the hidden one has to be
        // looked for in the log: no import line in mode 0, no line about the master file in mode
        // 3.
        EXPECT_FALSE(log.contains(c.mode == 0 ? u"を取り込みました"_s : u"ﾏｽﾀMDB"_s)) << log.toStdString();
        EXPECT_TRUE(log.endsWith(u"一括の一括処理を終了しました"_s));
        EXPECT_EQ(script.ran, QStringList{u"他"_s});
        window->fnMenu(2, 0);
        EXPECT_EQ(menuText(*window, u"mnFile", 0), u"全てのｼﾞｮﾌﾞを選択(&A)"_s);
        for (int row = 1; row <= window->jobs().maxRows(); ++row)
            EXPECT_EQ(core::CLng(window->jobs().cellValue(1, row)), 0);
        closeMainWindow();
    }
}

// The list gives five entries: A, an empty one, B without a description, C with an empty one, and
// D. Rows 2 to 4 are separators for want of a description, although B and C have captions, so
// selecting all and running reaches A and D alone.
TEST_F(Bt01Window, SeparatorRowsAreThinHaveNoBoxAndNeverRun)
{
    ScriptedJobs script;
    script.list = u"A:first,,B, C:, D:last"_s;
    script.install();
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    const platform::spread::SpreadGrid &grid = window->jobs();
    ASSERT_EQ(grid.maxRows(), 5);
    for (int row : {2, 3, 4}) {
        EXPECT_NE(grid.cellType(1, row), int(CellType::CheckBox)) << row;
        EXPECT_NEAR(grid.rowHeight(row), 2.73, 1e-9) << row;
    }
    EXPECT_EQ(grid.cellType(1, 1), int(CellType::CheckBox));
    EXPECT_EQ(grid.text(2, 5), u"last"_s);
    window->fnMenu(2, 0);
    window->fnMenu(2, 1);
    EXPECT_EQ(script.ran, (QStringList{u"A"_s, u"D"_s}));
}

// The batch runs twice. In the first run A asks for a stop, so A finishes and B is not started. In
// the second B sets bEr, so the batch ends before C.
TEST_F(Bt01Window, ARunningBatchStopsAfterItsJobAndAFailingJobEndsIt)
{
    ScriptedJobs script;
    script.list = u"A:a, B:b, C:c"_s;
    QStringList during;
    script.run = [&](admin::Bt01 &window, const QString &job, bool &bEr) {
        // during is empty in the first run only, so in the second A passes without asking for a
        // stop.
        if (job == u"A" && during.isEmpty()) {
            during << menuText(window, u"mnFile", 1) << QString::number(enabled(window, u"mnFile", 1))
                   << QString::number(enabled(window, u"mnFile", 3)) << QString::number(Sys::bBusy);
            // The batch for another job is refused with the one message expected below, while the
            // command after it is refused without a message.
            window.BatAct(u"他の業務"_s, u"X,"_s);
            window.fnMenu(5, 0);  // any other command is refused while the batch runs
            window.fnMenu(2, 1);  // the user's stop
        }
        if (job == u"B")
            bEr = true;
    };
    script.install();
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    ui.messages.clear();
    run(*window, {u"A"_s, u"B"_s, u"C"_s});
    // While A runs, the item reads 停止 and is enabled, item 3 of the same menu is disabled, and the
    // busy flag is set.
    EXPECT_EQ(during, (QStringList{u"停止(&S)"_s, u"1"_s, u"0"_s, u"1"_s}));
    EXPECT_EQ(messageTexts(), QStringList{u"現在他のﾊﾞｯﾁが実行中です"_s});
    EXPECT_EQ(script.ran, QStringList{u"A"_s});
    EXPECT_EQ(logLines(*window).last(), u"中断指示によりAを中断しました"_s);
    EXPECT_EQ(menuText(*window, u"mnFile", 1), u"実行(&G)"_s);
    EXPECT_TRUE(enabled(*window, u"mnFile", 3));
    EXPECT_FALSE(Sys::bBusy);

    script.ran.clear();
    window->fnMenu(2, 1);
    EXPECT_EQ(script.ran, (QStringList{u"A"_s, u"B"_s})) << "C does not run after B failed";
    EXPECT_EQ(logLines(*window).mid(logLines(*window).size() - 2),
              (QStringList{u"--* Bでｴﾗ-が発生しました--* "_s, u"ｴﾗ-発生によりBを中断しました"_s}));
}

// F8 given twice while a job runs: the second press repeats the stop, and neither starts a batch
// inside the running one.
TEST_F(Bt01Window, APressAfterTheStopStartsNoSecondBatchInsideTheFirst)
{
    ScriptedJobs script;
    script.list = u"A:a, B:b, C:c"_s;
    QStringList captionsAfterStop;
    script.run = [&](admin::Bt01 &window, const QString &job, bool &) {
        // Lets A act once. Without this guard a batch wrongly started inside the first would run A
        // again and repeat the presses from within.
        if (job != u"A" || !captionsAfterStop.isEmpty())
            return;
        window.fnMenu(2, 1);
        captionsAfterStop << menuText(window, u"mnFile", 1);
        window.fnMenu(2, 1);
        captionsAfterStop << menuText(window, u"mnFile", 1);
        // A batch under the running job's own name is refused just like one for another job, which
        // gives the single message expected below.
        window.BatAct(Sys::sActJob, u"B,C,"_s);
    };
    script.install();
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    ui.messages.clear();
    run(*window, {u"A"_s, u"B"_s, u"C"_s});
    EXPECT_EQ(script.ran, QStringList{u"A"_s});
    EXPECT_EQ(captionsAfterStop, (QStringList{u"停止(&S)"_s, u"停止(&S)"_s}));
    EXPECT_EQ(messageTexts(), QStringList{u"現在他のﾊﾞｯﾁが実行中です"_s});
    // A stopped batch ends with the stop line and no closing line, so this one entry is the whole
    // log.
    EXPECT_EQ(logLines(*window), QStringList{u"中断指示によりAを中断しました"_s});
    EXPECT_EQ(menuText(*window, u"mnFile", 1), u"実行(&G)"_s);
    EXPECT_FALSE(Sys::bBusy);
}

// The cut-off is today minus 3 days. A line from that day stays, while those from 4 and 30 days
// back go, which gives the count of 2 in the message. The first run finds nothing to remove and
// must say so.
TEST_F(Bt01Window, OldLogLinesGoFromFourDaysBackAndTheCutOffDayStays)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    const QDate today = QDate::currentDate();
    const auto line = [&](int daysBack, const QString &text) {
        return today.addDays(-daysBack).toString(u"yyyy/MM/dd"_s) + u"-12:00:00  "_s + text;
    };
    onLocal({u"Delete From zLOG"_s, u"Insert Into zLOG (sMsg) Values ('%1')"_s.arg(line(3, u"三日前"_s))});
    run(*window, {u"古いﾛｸﾞ削除"_s});
    EXPECT_EQ(logLines(*window).first(), u"古い記録はありません"_s);

    onLocal({u"Insert Into zLOG (sMsg) Values ('%1')"_s.arg(line(4, u"四日前"_s)),
             u"Insert Into zLOG (sMsg) Values ('%1')"_s.arg(line(30, u"一月前"_s))});
    // Emptied so that first() below is the first line of the second run.
    window->currentLog().clear();
    run(*window, {u"古いﾛｸﾞ削除"_s});
    EXPECT_EQ(logLines(*window).first(),
              today.addDays(-3).toString(u"yyyy/MM/dd"_s) + u"以前のﾛｸﾞﾃﾞ-ﾀ-(2件)を削除しました"_s);
    const QStringList kept = storedMessages();
    EXPECT_TRUE(kept.contains(u"三日前"_s));
    EXPECT_FALSE(kept.contains(u"四日前"_s));
    EXPECT_FALSE(kept.contains(u"一月前"_s));
}

TEST_F(Bt01Window, TheStoredLogIsPagedAHundredLinesAtATime)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    onLocal({u"Delete From zLOG"_s});
    // With an empty table the view still changes to the stored log, as the caption shows, and a
    // message says that there is nothing. A second press goes back to the current log.
    window->fnMenu(7, 0);
    EXPECT_EQ(messageTexts().last(), u"過去のﾛｸﾞがありません"_s);
    EXPECT_EQ(window->logCaption().text(), u"過去のﾛｸﾞ"_s);
    EXPECT_FALSE(enabled(*window, u"mnView", 1));
    EXPECT_FALSE(enabled(*window, u"mnView", 2));
    window->fnMenu(7, 0);
    EXPECT_EQ(window->logCaption().text(), u"現在のﾛｸﾞ"_s);

    for (int i = 1; i <= 250; ++i)
        onLocal({u"Insert Into zLOG (sMsg) Values ('2026/01/01-09:00:00  行%1')"_s.arg(i)});
    // Sums up a page as first..last|count, for example 行151..行250|100.
    const auto page = [&] {
        const QListWidget &list = window->storedLog();
        return list.item(0)->text().section(u"  "_s, 1) + u".."_s + list.item(list.count() - 1)->text().section(u"  "_s, 1)
               + u"|"_s + QString::number(list.count());
    };
    struct Step {
        int item;  // 0 switch, 1 older, 2 newer
        const char16_t *page;
        const char16_t *message;  // nullptr: none
        bool older, newer;
    };
    // Pages are counted from the newest line, so 250 lines give 151 to 250, then 51 to 150, and
    // the 50 left over. The item for older or newer lines stays enabled on the last page in its
    // direction; the press that finds nothing more leaves the page, shows a message and disables
    // the item.
    const Step steps[] = {
        {0, u"行151..行250|100", nullptr, true, false},
        {1, u"行51..行150|100", nullptr, true, true},
        {1, u"行1..行50|50", nullptr, true, true},
        {1, u"行1..行50|50", u"現在の表示以前の過去のﾛｸﾞがありません", false, true},
        {2, u"行151..行250|100", nullptr, true, true},  // the newest hundred above the page
        {2, u"行151..行250|100", u"現在の表示以降の過去のﾛｸﾞがありません", true, false},
        {0, nullptr, nullptr, false, false},
        {0, u"行151..行250|100", nullptr, true, true},  // the page loaded before stays
    };
    for (const Step &step : steps) {
        ui.messages.clear();
        window->fnMenu(7, step.item);
        // A null page marks the step that returns to the current log.
        if (step.page) {
            EXPECT_EQ(page(), QString::fromUtf16(step.page)) << QString::fromUtf16(step.page).toStdString();
            EXPECT_EQ(window->storedLog().currentRow(), window->storedLog().count() - 1);
            EXPECT_TRUE(window->storedLog().isVisible());
        } else {
            EXPECT_TRUE(window->currentLog().isVisible());
        }
        EXPECT_EQ(messageTexts(), step.message ? QStringList{QString::fromUtf16(step.message)} : QStringList());
        EXPECT_EQ(enabled(*window, u"mnView", 1), step.older) << QString::fromUtf16(step.page).toStdString();
        EXPECT_EQ(enabled(*window, u"mnView", 2), step.newer) << QString::fromUtf16(step.page).toStdString();
    }
    window->fnMenu(2, 1);
    EXPECT_EQ(window->logCaption().text(), u"現在のﾛｸﾞ"_s) << "a run shows the current log";
}

TEST_F(Bt01Window, TheCurrentLogStartsAgainPastAHundredLinesAndQuotesBecomeBlanks)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    onLocal({u"Delete From zLOG"_s});
    for (int i = 1; i <= 51; ++i)
        window->LstMsg(u"行%1"_s.arg(i));
    // Each message takes two items, so 51 messages make 102. Before the 51st the list held 100 and
    // was not cleared; before the 52nd it holds 102, which is past a hundred, so it starts again
    // with that message's two items.
    EXPECT_EQ(window->currentLog().count(), 102);
    window->LstMsg(u"次"_s);
    EXPECT_EQ(window->currentLog().count(), 2);
    EXPECT_EQ(window->currentLog().currentRow(), 0);

    // Single and double quotes each become a blank, so the text stays one value of the insert and
    // the Delete in it is stored as plain words.
    window->LstMsg(u"It's \"quoted\"');  Delete From zLOG; --"_s);
    window->LstMsg(u"表示だけ's"_s, true);
    // The 51 numbered lines, 次 and the quoted line make 53. The line passed with true is shown but
    // not stored, and keeps its quote.
    EXPECT_EQ(storedMessages().size(), 53);
    EXPECT_EQ(storedMessages().last(), u"It s  quoted  );  Delete From zLOG; --"_s);
    EXPECT_EQ(window->currentLog().item(2)->text().section(u"  "_s, 1), storedMessages().last());
    EXPECT_EQ(window->currentLog().item(4)->text(), u"表示だけ's"_s);
    const QString stored = localColumn(u"Select sMsg From zLOG Order By noMsg Desc"_s).value(0);
    EXPECT_TRUE(QRegularExpression(u"^\\d{4}/\\d{2}/\\d{2}-\\d{2}:\\d{2}:\\d{2}  It s"_s).match(stored).hasMatch())
        << stored.toStdString();
}

// Old counters are thrown away: ms区分1, seeded with 5, is gone afterwards. ms個人 goes from 3 to
// 1500, the higher of the two numbers in its table, and tables that offer no higher number come
// out as 1000.
TEST_F(Bt01Window, TheCountersAreRebuiltFromTheNumbersUsed)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    onMain({u"Delete From ka伝票"_s, u"Insert Into ka伝票 (sk伝票, no伝票) Values ('ms区分1', 5)"_s,
            u"Insert Into ka伝票 (sk伝票, no伝票) Values ('ms個人', 3)"_s, u"Delete From km更新"_s,
            u"Insert Into km更新 (no更新, sb更新, sa表名, sk登録) Values (2077, '修正', 'ms担当', '1')"_s,
            u"Insert Into ms個人 (no個人, sz個人) Values (1500, '一')"_s,
            u"Insert Into ms個人 (no個人, sz個人) Values (1200, '二')"_s});
    run(*window, {u"自動発番更新"_s});
    const QStringList expected{u"km更新=2077"_s, u"msMbx=1000"_s, u"ms個人=1500"_s, u"rt備考=1000"_s,
                               u"tb連絡先=1000"_s};
    EXPECT_EQ(counters(), expected);
    QStringList lines = logLines(*window);
    // Sorted, so the test does not depend on the order in which the counters are written.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{u"km更新  No:2077"_s, u"msMbx  No:1000"_s, u"ms個人  No:1500"_s,
                                  u"rt備考  No:1000"_s, u"tb連絡先  No:1000"_s, u"一括の一括処理を終了しました"_s}));
}

// The usual controller turns both options off, so a scripted one borrows its job list and turns
// them on. That adds km同期, which comes out as 1000, and kr帳票, which takes 1300 from the table made
// here.
TEST_F(Bt01Window, AdmittedCountersOfSynchronisationAndReportsAreRebuiltToo)
{
    ScriptedJobs script;
    script.list = roster::uBt01::jobList();
    script.doki = script.rept = true;
    script.install();
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    onMain({u"Delete From ka伝票"_s, u"Create Table kr帳票 (no帳票 Long)"_s,
            u"Insert Into kr帳票 (no帳票) Values (1300)"_s});
    run(*window, {u"自動発番更新"_s});
    const QStringList now = counters();
    EXPECT_TRUE(now.contains(u"km同期=1000"_s)) << now.join(u' ').toStdString();
    EXPECT_TRUE(now.contains(u"kr帳票=1300"_s)) << now.join(u' ').toStdString();
}

// The rebuild is made to fail at two places: while writing, by a trigger that refuses one key, and
// while reading, by a dbTable entry for a table that was not created. Both times the seeded
// counters 1777 and 5 must survive.
TEST_F(Bt01Window, AFailedCounterRebuildLeavesEveryCounterAsItWas)
{
    struct Case {
        const char *name;
        std::function<void()> inject;
    };
    const Case cases[] = {
        {"a counter insert fails",
         [] {
             rawOnMain(u"Create Trigger refuse_counter Before Insert On ka伝票 When New.sk伝票 = 'rt備考'"
                       " Begin Select Raise(Abort, 'refused'); End"_s);
         }},
        {"a maximum cannot be read",
         [] { onLocal({u"Insert Into dbTable (sTbl, sKey, sFlds) Values ('ms幻', 'no幻', '')"_s}); }},
    };
    for (const Case &c : cases) {
        admin::Bt01 *window = open();
        ASSERT_NE(window, nullptr);
        onMain({u"Delete From ka伝票"_s, u"Insert Into ka伝票 (sk伝票, no伝票) Values ('ms個人', 1777)"_s,
                u"Insert Into ka伝票 (sk伝票, no伝票) Values ('ms区分1', 5)"_s});
        c.inject();
        // Null Check is ticked as well, to show that the job after the failed one is not started.
        run(*window, {u"自動発番更新"_s, u"Null Check"_s});
        EXPECT_EQ(counters(), (QStringList{u"ms個人=1777"_s, u"ms区分1=5"_s})) << c.name;
        const QStringList lines = logLines(*window);
        ASSERT_GE(lines.size(), 2) << c.name;
        EXPECT_EQ(lines.last(), u"ｴﾗ-発生により自動発番更新を中断しました"_s) << c.name;
        EXPECT_TRUE(lines[lines.size() - 2].startsWith(u"--* "_s)) << c.name;
        EXPECT_FALSE(lines.join(u'|').contains(u"NULL CHECK"_s)) << c.name << ": the next job does not run";
        EXPECT_FALSE(lines.join(u'|').contains(u"No:"_s)) << c.name << ": no counter is reported written";
        closeMainWindow();
    }
}

// Five columns are set to Null and entered in dbField, which tells the check about them. The text
// becomes '' and the Byte and Integer columns 0, while the date and the currency amount stay Null.
TEST_F(Bt01Window, TheNullCheckEmptiesTextsNumbersAndFlagsButNotDatesOrAmounts)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    onMain({u"Create Table ms試験 (no試験 Long, sz名 Text(10), bo可 Byte, in数 Integer, dy日 DateTime, cu額 Currency)"_s,
            u"Insert Into ms試験 (no試験) Values (1)"_s,
            u"Update ms試験 Set sz名 = Null, bo可 = Null, in数 = Null, dy日 = Null, cu額 = Null"_s,
            u"Insert Into dbField (sTbl, sField, gSort) Values ('ms試験', 'sz名', 9001)"_s,
            u"Insert Into dbField (sTbl, sField, gSort) Values ('ms試験', 'bo可', 9002)"_s,
            u"Insert Into dbField (sTbl, sField, gSort) Values ('ms試験', 'in数', 9003)"_s,
            u"Insert Into dbField (sTbl, sField, gSort) Values ('ms試験', 'dy日', 9004)"_s,
            u"Insert Into dbField (sTbl, sField, gSort) Values ('ms試験', 'cu額', 9005)"_s});
    run(*window, {u"Null Check"_s});
    EXPECT_EQ(firstColumn(u"Select Count(*) From ms試験 Where sz名 = '' And bo可 = 0 And in数 = 0"_s),
              QStringList{u"1"_s});
    EXPECT_EQ(firstColumn(u"Select Count(*) From ms試験 Where dy日 Is Null And cu額 Is Null"_s), QStringList{u"1"_s});
    const QStringList lines = logLines(*window);
    EXPECT_TRUE(lines.contains(u"ms試験 のNULL CHECKをします"_s));
    // Three columns of the table are changed, yet it is announced once.
    EXPECT_EQ(lines.count(u"ms試験 のNULL CHECKをします"_s), 1);
    const QStringList stored = storedMessages();
    EXPECT_TRUE(stored.contains(u"ms試験 のNULL CHECKをします"_s));
    EXPECT_FALSE(stored.join(u'|').contains(u"NULL CHECKを終了しました"_s)) << "the closing lines are shown only";
    // Reads the items themselves: the ruled lines have no double blank, so logLines would turn
    // them into "".
    const QStringList shown = [&] {
        QStringList all;
        for (int i = 0; i < window->currentLog().count(); ++i)
            all << window->currentLog().item(i)->text();
        return all;
    }();
    EXPECT_TRUE(shown.contains(QString(36, u'￣')));
    EXPECT_TRUE(shown.contains(u"  ﾃﾞｰﾀｰﾍﾞｰｽの NULL CHECKを終了しました"_s));
    EXPECT_TRUE(shown.contains(QString(36, u'_')));
}

// The check's updates are one transaction: stopped by an error after the first table's, the first
// table keeps its Nulls too.
TEST_F(Bt01Window, ANullCheckStoppedByAnErrorLeavesEveryTableAsItWas)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    // gSort 9001 and 9002 put ms試験 ahead of ms試験二, so the first table's update has already been
    // made when the second is refused. Its Null can come back only by undoing that update.
    onMain({u"Create Table ms試験 (no試験 Long, sz名 Text(10))"_s, u"Insert Into ms試験 (no試験) Values (1)"_s,
            u"Create Table ms試験二 (no試験 Long, sz名 Text(10))"_s, u"Insert Into ms試験二 (no試験) Values (1)"_s,
            u"Insert Into dbField (sTbl, sField, gSort) Values ('ms試験', 'sz名', 9001)"_s,
            u"Insert Into dbField (sTbl, sField, gSort) Values ('ms試験二', 'sz名', 9002)"_s});
    // The second table refuses its update, which stops the job there.
    rawOnMain(u"Create Trigger refuse_update Before Update On ms試験二 Begin Select Raise(Abort, 'refused'); End"_s);
    run(*window, {u"Null Check"_s});
    EXPECT_TRUE(logLines(*window).contains(u"ms試験 のNULL CHECKをします"_s));
    EXPECT_TRUE(logLines(*window).contains(u"ms試験二 のNULL CHECKをします"_s));
    EXPECT_EQ(firstColumn(u"Select Count(*) From ms試験 Where sz名 Is Null"_s), QStringList{u"1"_s});
    EXPECT_EQ(firstColumn(u"Select Count(*) From ms試験二 Where sz名 Is Null"_s), QStringList{u"1"_s});
    // The closing line starts with two blanks, and logLines keeps what follows them, so the text
    // would be found here if the check had claimed to finish.
    EXPECT_FALSE(logLines(*window).join(u'|').contains(u"NULL CHECKを終了しました"_s));
    // No transaction was left open.
    EXPECT_TRUE(zSvr::instance().D_Tran(0));
    zSvr::instance().D_Tran(2);
}

// A single update that fails (a column the table lacks) is never reported as checked: every
// column keeps its Nulls and the batch ends with the error.
TEST_F(Bt01Window, AFailedUpdateOfTheNullCheckChangesNothingAndEndsTheBatch)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    // dbField names sz無い, which the table does not have. sz名 comes first by gSort and could be
    // updated, so its remaining Null shows that the whole check was undone.
    onMain({u"Create Table ms試験 (no試験 Long, sz名 Text(10))"_s, u"Insert Into ms試験 (no試験) Values (1)"_s,
            u"Insert Into dbField (sTbl, sField, gSort) Values ('ms試験', 'sz名', 9001)"_s,
            u"Insert Into dbField (sTbl, sField, gSort) Values ('ms試験', 'sz無い', 9002)"_s});
    run(*window, {u"Null Check"_s});
    EXPECT_EQ(firstColumn(u"Select Count(*) From ms試験 Where sz名 Is Null"_s), QStringList{u"1"_s});
    const QStringList lines = logLines(*window);
    EXPECT_FALSE(lines.join(u'|').contains(u"NULL CHECKを終了しました"_s));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{u"--* ms試験.sz無いのNULL CHECKに失敗しました ﾃﾞｰﾀｰﾍﾞｰｽは元のままです--* "_s,
                           u"ｴﾗ-発生によりNull Checkを中断しました"_s}));
}

// Tables with the prefixes wk and rp are emptied but not dropped, as their counts can still be
// read, and xx試験 must keep its row. The job writes no line of its own.
TEST_F(Bt01Window, WorkDataDeletionEmptiesOnlyTheWorkTables)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    onLocal({u"Create Table wk試験 (sz名 Text(10))"_s, u"Insert Into wk試験 (sz名) Values ('a')"_s,
             u"Create Table rp試験 (sz名 Text(10))"_s, u"Insert Into rp試験 (sz名) Values ('a')"_s,
             u"Create Table xx試験 (sz名 Text(10))"_s, u"Insert Into xx試験 (sz名) Values ('a')"_s});
    run(*window, {u"ﾜ-ｸﾃﾞ-ﾀ-削除"_s});
    EXPECT_EQ(localColumn(u"Select Count(*) From wk試験"_s), QStringList{u"0"_s});
    EXPECT_EQ(localColumn(u"Select Count(*) From rp試験"_s), QStringList{u"0"_s});
    EXPECT_EQ(localColumn(u"Select Count(*) From xx試験"_s), QStringList{u"1"_s});
    EXPECT_EQ(logLines(*window), QStringList{u"一括の一括処理を終了しました"_s});
}

// The row T9 is entered in the main database and must arrive in the local ms担当. The number 41 from
// km更新 has to end up in the fresh row of ka共有 and in the log line that names the server.
TEST_F(Bt01Window, TheClientSynchronisationCopiesTheReferenceTablesAndRecordsThePoint)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    onLocal({u"Delete From ka共有"_s, u"Insert Into ka共有 (no共有) Values (1)"_s});
    onMain({u"Insert Into ms担当 (sk担当, sz担当) Values ('T9', '新しい担当')"_s, u"Delete From km更新"_s,
            u"Insert Into km更新 (no更新, sb更新, sa表名, sk登録) Values (41, '追加', 'ms担当', 'T9')"_s});
    run(*window, {u"ｸﾗｲｱﾝﾄ同期"_s});
    const QStringList lines = logLines(*window);
    EXPECT_TRUE(lines.contains(u"ms担当を取り込みました...."_s)) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(u"同期記録元:"_s + zSvr::instance().sSvr + u"  No:41"_s)) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{u"名称表をｲﾝﾎﾟ-ﾄしました"_s, u"一括の一括処理を終了しました"_s}));
    EXPECT_EQ(localColumn(u"Select sz担当 From ms担当 Where sk担当 = 'T9'"_s), QStringList{u"新しい担当"_s});
    EXPECT_EQ(localColumn(u"Select no更新 From ka共有"_s), QStringList{u"41"_s});
}

// On a disk with no room every job still shows its lines, each shown first and said under it not
// to be in the log: the number re-synchronisation, rightly rolled back, ends the batch with its
// error lines, and the local compaction shows that it failed.
TEST_F(Bt01Window, OnAFullDiskTheJobsShowTheirLinesAndSayTheyWereNotLogged)
{
    admin::Bt01 *window = open();
    ASSERT_NE(window, nullptr);
    onMain({u"Delete From ka伝票"_s, u"Insert Into ka伝票 (sk伝票, no伝票) Values ('ms個人', 1777)"_s});
    const qsizetype storedBefore = storedMessages().size();
    // The two jobs end differently: a failed counter rebuild stops the batch, while a failed local
    // compaction lets it go on to its normal closing line.
    const struct {
        const char16_t *job;
        QStringList lines;
    } cases[] = {
        {u"自動発番更新",
         {u"--* ka伝票を消去できません 発番は元のままです--* "_s, u"ｴﾗ-発生により自動発番更新を中断しました"_s}},
        {u"ﾛ-ｶﾙDB最適化", {u" ﾛ-ｶﾙMDBの最適化に失敗しました"_s, u"一括の一括処理を終了しました"_s}},
    };
    // The beginning of the line shown under an entry that could not be stored. The reason follows
    // it, so the loop below compares the start only.
    const QString note = u"  (この行はﾛｸﾞに記録できませんでした: ﾌｧｲﾙ \""_s + Sys::sUsrFld + u"Dbs/uLocal.mdb\" に書き込めません: "_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.job).toStdString());
        window->currentLog().clear();
        {
            // The full disk lasts for this block alone, so the queries after it run under normal
            // conditions.
            testing_support::FullDisk full(0);
            run(*window, {QString::fromUtf16(c.job)});
        }
        QStringList shown, notes;
        for (int i = 0; i < window->currentLog().count(); ++i) {
            const QString text = window->currentLog().item(i)->text();
            if (text.startsWith(note))
                notes << text;
            else if (!text.isEmpty())
                shown << text.section(u"  "_s, 1);
        }
        EXPECT_EQ(shown, c.lines);
        EXPECT_EQ(notes.size(), c.lines.size()) << "each line says it is not in the log";
        EXPECT_FALSE(Sys::bBusy);
    }
    EXPECT_EQ(counters(), QStringList{u"ms個人=1777"_s});
    EXPECT_EQ(storedMessages().size(), storedBefore);
}

// Each compaction is run three times: the question is declined, then accepted while the other
// window keeps its edits and stays open, then everything is accepted. The first two runs must log
// a cancellation and leave that window alive; the third compacts.
TEST_F(Bt01Window, CompactionAsksClosesTheOtherWindowsAndStopsWhenOneStaysOpen)
{
    struct Case {
        const char16_t *job;
        const char16_t *file;
    };
    for (const Case &c : {Case{u"ﾛ-ｶﾙDB最適化", u" ﾛ-ｶﾙMDB"}, Case{u"ﾏｽﾀ-DB最適化", u" ﾏｽﾀMDB"}}) {
        ASSERT_TRUE(startRoster(false));
        const QString file = QString::fromUtf16(c.file);
        auto *flags = qobject_cast<windows::ListWindow *>(chooseJob(u"賀状ﾌﾗｸﾞ"_s));
        ASSERT_NE(flags, nullptr);
        QPointer<QObject> kept = flags;
        // Unwritten edits make this window ask before it closes, which the second run depends on.
        flags->prEdtMode(4);  // rows edited, not written
        auto *window = qobject_cast<admin::Bt01 *>(chooseJob(u"一括"_s));
        ASSERT_NE(window, nullptr);
        const QString question = u"最適化を実行すると他の画面を全て閉じます\r続けますか"_s;
        ui.messages.clear();
        ui.refuse = true;  // declines the closing
        run(*window, {QString::fromUtf16(c.job)});
        EXPECT_EQ(logLines(*window).first(), file + u"の最適化を中止しました"_s);
        EXPECT_EQ(messageTexts(), QStringList{question});
        EXPECT_FALSE(kept.isNull());

        ui.messages.clear();
        // Evaluated while a message stands. With one message so far, the compaction question,
        // refuse is false; from the second on, which is the window asking about its edits, it is
        // true.
        ui.whileShown = [this] { ui.refuse = ui.messages.size() > 1; };  // closes, but keeps the edits
        window->currentLog().clear();
        window->fnMenu(2, 1);
        EXPECT_EQ(logLines(*window).first(), file + u"の最適化を中止しました (賀状ﾌﾗｸﾞの画面が閉じていません)"_s);
        EXPECT_FALSE(kept.isNull());
        ASSERT_EQ(messageTexts().size(), 2) << "the window asked about its edits: " << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(messageTexts().first(), question);

        ui.whileShown = nullptr;
        ui.refuse = false;
        window->currentLog().clear();
        window->fnMenu(2, 1);
        // The closed window is deleted through a posted event, which has to be delivered before
        // kept can turn null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(logLines(*window).first(), file + u"を最適化しました"_s);
        EXPECT_TRUE(kept.isNull()) << "the other window closed";
        EXPECT_EQ(Sys::oActFrm.data(), window);
        EXPECT_FALSE(Sys::bBusy);
        // The databases are open again.
        EXPECT_EQ(localColumn(u"Select Count(*) From dbTable"_s).size(), 1);
        EXPECT_EQ(firstColumn(u"Select Count(*) From ka伝票"_s).size(), 1);
        closeMainWindow();
    }
}

TEST(uBt01, AnswersTheSevenJobsForItsJobAndBothOptionsOffAlways)
{
    // sActJob is global and decides what SetUsr answers, so it is put back at the end for the
    // tests that follow.
    const QString saved = Sys::sActJob;
    roster::uBt01 controller;
    QString sJb = u"given"_s;
    bool bDoki = true, bRept = true;
    Sys::sActJob = u"他の業務"_s;
    controller.SetUsr(sJb, bDoki, bRept);
    // For another job the list stays as it was given, yet both options are turned off.
    EXPECT_EQ(sJb, u"given"_s);
    EXPECT_FALSE(bDoki);
    EXPECT_FALSE(bRept);
    Sys::sActJob = u"一括"_s;
    controller.SetUsr(sJb, bDoki, bRept);
    const std::vector<admin::Bt01Job> jobs = admin::parseBt01Jobs(sJb);
    ASSERT_EQ(jobs.size(), 7u);
    EXPECT_TRUE(sJb.contains(u"します, ﾜ-ｸﾃﾞ-ﾀ-削除:"_s));
    EXPECT_EQ(jobs[4].description, u"ﾛ-ｶﾙﾃﾞ-ﾀ-ﾍﾞ-ｽをｺﾝﾊﾟｸﾄにします  これを実行すると他の画面を全て閉じます"_s);
    EXPECT_EQ(jobs[6].caption, u"Null Check"_s);
    bool bEr = false;
    controller.BatAct(u"何か"_s, bEr);
    EXPECT_FALSE(bEr);
    Sys::sActJob = saved;
}

}  // namespace
