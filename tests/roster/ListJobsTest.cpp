// The six person lists as a user meets them: each job chosen on the job panel of the started
// program opens its own search list window with the roster's controller on the practice data.
#include "roster/Usr.h"
#include "roster/uFs10.h"

#include "windows/batch/Fb10.h"
#include "windows/lists/Fs10.h"
#include "windows/tables/EditTableWindow.h"

#include "grids/uKhE.h"
#include "grids/uKoh.h"
#include "search/uJkn.h"

#include "shell/aJob.h"

#include "data/zSvr.h"

#include "platform/spread/GridPrinter.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/shell/StartFixture.h"

#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

class ListJobs : public shell_testing::StartTest {
protected:
    ListJobs() { roster::Usr::install(); }

    windows::Fs10 *choose(const QString &job) { return qobject_cast<windows::Fs10 *>(chooseJob(job)); }
    static QStringList listed(grids::uKoh &list)
    {
        QStringList values;
        for (int r = 1; r <= list.MaxRows(); ++r)
            values << core::CStr(list.GetTextRC(r, 1));
        return values;
    }
};

const char16_t *const kListJobNames[] = {u"勤務先一覧", u"住所一覧", u"電話等の一覧", u"賀状等一覧", u"宛名印刷", u"ﾕｰｻﾞｰﾘｽﾄ"};

// Each job opens a window of its own and lists the persons its statement finds, in its order:
// the lists joined to the staff leave out persons without a valid staff code.
TEST_F(ListJobs, EachJobOpensItsOwnSearchListAndListsItsPersons)
{
    ASSERT_TRUE(start());
    const QString staffed = u"Select K.no個人 From ms個人 K, ms担当 T Where K.sk担当=T.sk担当 Order By K.no個人"_s;
    const QString everyone = u"Select no個人 From ms個人 Order By no個人"_s;
    const QString byPostcode = u"Select sa郵便 From ms個人 Order By sa郵便, no個人"_s;
    const struct {
        const char16_t *job;
        QString expected;
    } cases[] = {{u"勤務先一覧", staffed}, {u"住所一覧", everyone}, {u"電話等の一覧", everyone},
                 {u"賀状等一覧", staffed}, {u"宛名印刷", byPostcode}, {u"ﾕｰｻﾞｰﾘｽﾄ", staffed}};
    // A person whose staff code names no staff member.
    bool failed = true;
    zSvr::instance().D_ExeSq(u"Update ms個人 Set sk担当='99' Where no個人=1005"_s, &failed);
    ASSERT_FALSE(failed);
    ASSERT_NE(firstColumn(staffed).size(), firstColumn(everyone).size());
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.job).toStdString());
        windows::Fs10 *list = choose(QString::fromUtf16(c.job));
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(messageTexts().join(u'|').contains(u"まだ用意されていません"_s));
        EXPECT_FALSE(list->hasPickList());
        EXPECT_TRUE(list->menuItem(u"mnJb"_s, 2)->isVisible()) << "the person searches";
        EXPECT_FALSE(list->menuItem(u"mnSelc"_s, 5)->isVisible()) << "no sort list";
        EXPECT_EQ(list->conditions().GetMaxRw(), 22);
        list->fnMenu(5, 0);
        QStringList shown = listed(list->list());
        QStringList expected = firstColumn(c.expected);
        if (shown.size() > expected.size())
            shown = shown.mid(0, expected.size());
        EXPECT_EQ(shown, expected);
    }
    closeMainWindow();
}

// The composed workplace joins the three parts with blanks; the hook answers the same each time.
TEST(ListJobsSetUp, TheStatementsComposeTheWorkplaceAndTheAnswerRepeats)
{
    EXPECT_TRUE(roster::uFs10::listSql(u"住所一覧"_s)
                    .startsWith(u"Select K.no個人, K.sz勤務先 + ' ' + K.sz事業所 + ' ' +  K.sz肩書 As sz勤務, K.sz個人"_s));
    EXPECT_TRUE(roster::uFs10::listSql(u"個人台帳"_s).isEmpty());
    for (const char16_t *job : kListJobNames)
        EXPECT_FALSE(roster::uFs10::listSql(QString::fromUtf16(job)).contains(u'_')) << QString::fromUtf16(job).toStdString();

    const QString saved = Sys::sActJob;
    Sys::sActJob = u"宛名印刷"_s;
    roster::uFs10 controller;
    QString answers[2][5];
    float height = 0;
    for (auto &a : answers) {
        a[1] = u"given"_s;
        controller.SetUsr(a[0], a[1], a[2], a[3], a[4], height, a[4], a[4]);
    }
    EXPECT_EQ(answers[0][0], roster::Usr::usLstCols());
    EXPECT_EQ(answers[0][1], roster::uFs10::listSql(u"宛名印刷"_s));
    EXPECT_EQ(answers[0][1], answers[1][1]);
    EXPECT_TRUE(answers[0][2].isEmpty());
    Sys::sActJob = u"他の業務"_s;
    QString untouched = u"given"_s;
    controller.SetUsr(answers[0][0], untouched, answers[0][2], answers[0][3], answers[0][4], height, answers[0][4],
                      answers[0][4]);
    EXPECT_EQ(untouched, u"given"_s);
    Sys::sActJob = saved;
}

// Every column a user sees in a person list, the annual update's list and the greeting flags'
// table has a caption, and no caption stands over two different columns unless they are joined
// under it (a code and its name, a flag and its note).
TEST_F(ListJobs, EveryListCaptionsEachShownColumnOnce)
{
    ASSERT_TRUE(start());
    QStringList jobs{u"年次更新"_s, u"賀状ﾌﾗｸﾞ"_s};
    for (const char16_t *job : kListJobNames)
        jobs << QString::fromUtf16(job);
    for (const QString &job : jobs) {
        QObject *window = chooseJob(job);
        platform::spread::SpreadGrid *shown = nullptr;
        int first = 1;
        if (auto *search = qobject_cast<windows::Fs10 *>(window)) {
            shown = &search->list().GtObject();
        } else if (auto *batch = qobject_cast<windows::Fb10 *>(window)) {
            shown = &batch->list().GtObject();
        } else if (auto *table = qobject_cast<windows::EditTableWindow *>(window)) {
            shown = &table->table().GtObject();
            first = 4;  // after the table's own columns
        }
        ASSERT_NE(shown, nullptr) << job.toStdString();
        const platform::spread::SpreadGrid &grid = *shown;
        QStringList captions;
        for (int col = first; col <= grid.maxCols(); ++col) {
            const platform::spread::Span *joined = grid.model().spanAt(col, platform::spread::kHeader);
            if (grid.colHidden(col) || (joined && joined->col != col))
                continue;
            const QString caption = grid.headerText(col, 0).trimmed();
            EXPECT_FALSE(caption.isEmpty()) << job.toStdString() << " column " << col;
            EXPECT_FALSE(captions.contains(caption)) << job.toStdString() << " column " << col << " repeats "
                                                     << caption.toStdString();
            captions << caption;
        }
    }
    closeMainWindow();
}

// ﾕｰｻﾞｰﾘｽﾄ reads the staff table first: its person columns still carry their own labels, on
// screen and in print, where the number, the reading and the name were all captioned "個人".
TEST_F(ListJobs, TheUserListsPersonColumnsCarryTheirLabelsOnScreenAndInPrint)
{
    ASSERT_TRUE(start());
    windows::Fs10 *list = choose(u"ﾕｰｻﾞｰﾘｽﾄ"_s);
    ASSERT_NE(list, nullptr);
    list->fnMenu(5, 0);
    platform::spread::SpreadGrid &grid = list->list().GtObject();
    QStringList shown;
    for (int col = 1; col <= 6; ++col)
        shown << grid.headerText(col, 0);
    EXPECT_EQ(shown, (QStringList{u"No"_s, u"勤務先"_s, u"事業所"_s, u"肩書"_s, u"ｶﾅ"_s, u"お名前"_s}));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.pdf"_s);
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    grid.setMaxRows(3);  // the captions are the point, not the pages of persons
    ASSERT_EQ(platform::spread::GridPrinter(grid, platform::spread::PrintOptions()).print(pdf).state, platform::win::PrintTarget::Ready);
    QProcess text;
    text.start(u"pdftotext"_s, {path, u"-"_s});
    if (!text.waitForFinished(-1) || text.exitCode() != 0)
        GTEST_SKIP() << "pdftotext is not there";
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString &caption : {u"No"_s, u"ｶﾅ"_s, u"お名前"_s})
        EXPECT_TRUE(printed.contains(caption)) << caption.toStdString();
    EXPECT_FALSE(printed.contains(u"個人"_s)) << printed.toStdString();
    closeMainWindow();
}

// The lists fit their long text columns to the window on screen; a print lays them out for the
// paper. ﾕｰｻﾞｰﾘｽﾄ and 勤務先一覧 printed from a window narrow enough that the fit squeezes their
// addresses print the same pages, with the same text on each, as from a window where nothing is
// squeezed: the screen's fit neither adds pages nor wraps or cuts a printed value.
TEST_F(ListJobs, AListPrintsTheSamePagesWhateverItsWindowsFit)
{
    ASSERT_TRUE(start());
    QTemporaryDir dir;
    const auto tool = [](const QString &program, const QStringList &arguments, QString &out) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return false;
        out = QString::fromUtf8(process.readAllStandardOutput());
        return true;
    };
    for (const QString &job : {u"ﾕｰｻﾞｰﾘｽﾄ"_s, u"勤務先一覧"_s}) {
        SCOPED_TRACE(job.toStdString());
        windows::Fs10 *list = choose(job);
        ASSERT_NE(list, nullptr);
        list->fnMenu(5, 0);
        grids::uKoh &view = list->list();
        platform::spread::SpreadGrid &grid = view.GtObject();
        grid.setMaxRows(std::min(grid.maxRows(), 40));  // pages enough to show more of them
        QStringList printed;
        for (const int width : {20000, 700}) {
            view.resize(width, 400);
            view.StSize();
            ASSERT_TRUE(view.fitsToWindow());
            bool squeezed = false;
            for (int col = 1; col <= grid.maxCols(); ++col)
                squeezed = squeezed || grid.colWidth(col) < grid.ownColWidth(col);
            EXPECT_EQ(squeezed, width < 1000) << "the window's fit squeezes a column on screen";

            const QString path = dir.filePath(u"%1-%2.pdf"_s.arg(job).arg(width));
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(path);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            platform::spread::PrintOptions options;
            options.paper = QPageSize(QPageSize::A4).size(QPageSize::Point).transposed();  // landscape
            pdf.setPageOrientation(QPageLayout::Landscape);
            const platform::spread::GridPrinter printer(grid, options);
            ASSERT_EQ(printer.print(pdf).state, platform::win::PrintTarget::Ready);
            QString info, text;
            if (!tool(u"pdfinfo"_s, {path}, info) || !tool(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s}, text))
                GTEST_SKIP() << "pdfinfo and pdftotext are not there";
            const QRegularExpressionMatch pages = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(info);
            ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
            EXPECT_EQ(pages.captured(1).toInt(), printer.pageCount());
            printed << pages.captured(1) + u'\n' + text;
        }
        ASSERT_EQ(printed.size(), 2);
        EXPECT_EQ(printed[0].section(u'\n', 0, 0), printed[1].section(u'\n', 0, 0)) << "the pages printed";
        EXPECT_TRUE(printed[0] == printed[1]) << "the text of every page";
    }
    closeMainWindow();
}

}  // namespace
