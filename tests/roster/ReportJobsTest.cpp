// The four grouped reports as a user meets them: each job opens a report list window of its own
// whose first extraction finds its groups on the practice data.
#include "roster/Usr.h"
#include "roster/uRt10.h"

#include "windows/lists/Fd10.h"
#include "windows/lists/Rt10.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKhR.h"
#include "grids/uKoh.h"

#include "shell/MenuArray.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"

#include "core/Sys.h"

#include "tests/shell/StartFixture.h"
#include "tests/support/Waits.h"


#include "platform/spread/SpreadHeader.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

using ReportJobs = shell_testing::StartTest;

struct ReportGroup {
    QString header;
    QStringList persons;
    bool operator==(const ReportGroup &) const = default;
};

void PrintTo(const ReportGroup &group, std::ostream *out)
{
    *out << '[' << group.header.toStdString() << ": " << group.persons.join(u',').toStdString() << ']';
}

// The groups as the report shows them: a row whose first column is a person number is a detail
// row, one that repeats the caption template (row 3) a caption row, any other a group's value row.
std::vector<ReportGroup> shownGroups(grids::uKhR &report, int headerColumn)
{
    platform::spread::SpreadGrid &grid = report.GtObject();
    const QString caption = grid.text(1, 3);
    std::vector<ReportGroup> groups;
    for (int row = 4; row <= grid.maxRows(); ++row) {
        const QString first = grid.text(1, row);
        if (first.toInt() >= 1000 && !groups.empty())
            groups.back().persons << first;
        else if (first != caption)
            groups.push_back({grid.text(headerColumn, row), {}});
    }
    return groups;
}

void executeAll(std::initializer_list<QString> statements)
{
    for (const QString &sql : statements) {
        bool failed = true;
        zSvr::instance().D_ExeSq(sql, &failed);
        ASSERT_FALSE(failed) << sql.toStdString();
    }
}

// A workplace with an apostrophe lists its persons; a Null workplace (only in data taken over
// from before the required check) forms a header of its own without rows.
TEST_F(ReportJobs, EachWorkplaceListsItsOwnPersonsWhateverItsText)
{
    roster::Usr::install();
    ASSERT_TRUE(start());
    executeAll({u"Delete From ms個人 Where no個人 > 1006"_s,
                u"Update ms個人 Set sz勤務先='O''Brien' Where no個人 In (1001, 1002)"_s,
                u"Update ms個人 Set sz勤務先=Null Where no個人=1003"_s,
                u"Update ms個人 Set sz勤務先='' Where no個人 In (1004, 1005)"_s,
                u"Update ms個人 Set sz勤務先='Other' Where no個人=1006"_s});
    auto *report = qobject_cast<windows::Rt10 *>(chooseJob(u"勤務先別一覧"_s));
    ASSERT_NE(report, nullptr);
    report->fnMenu(5, 0);
    const std::vector<ReportGroup> expected{{u""_s, {}},
                                            {u""_s, {u"1004"_s, u"1005"_s}},
                                            {u"O'Brien"_s, {u"1001"_s, u"1002"_s}},
                                            {u"Other"_s, {u"1006"_s}}};
    EXPECT_EQ(shownGroups(report->report(), 2), expected);
    closeMainWindow();
}

// Every staff member heads a group, one without persons too; a person whose staff code names
// nobody is in no group.
TEST_F(ReportJobs, EveryStaffMemberHeadsAGroupOfThePersonsInItsCharge)
{
    roster::Usr::install();
    ASSERT_TRUE(start());
    executeAll({u"Delete From ms個人 Where no個人 > 1004"_s,
                u"Update ms個人 Set sk担当=(Select Min(sk担当) From ms担当)"_s,
                u"Delete From ms担当 Where sk担当 <> (Select Min(sk担当) From ms担当)"_s,
                u"Insert Into ms担当 (sk担当, sz担当, gs並順) Values ('ZZ', 'O''Hara', 99)"_s,
                u"Update ms個人 Set sk担当='99' Where no個人=1003"_s});
    auto *report = qobject_cast<windows::Rt10 *>(chooseJob(u"担当別一覧"_s));
    ASSERT_NE(report, nullptr);
    report->fnMenu(5, 0);
    const std::vector<ReportGroup> groups = shownGroups(report->report(), 2);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].persons, (QStringList{u"1001"_s, u"1002"_s, u"1004"_s}));
    EXPECT_EQ(groups[1], (ReportGroup{u"O'Hara"_s, {}}));
    closeMainWindow();
}

// One staff member in charge of 1,260 persons, far past the row limit of 500: the report shows
// every one of them under that member, and the status line counts the groups and the rows.
TEST_F(ReportJobs, AStaffMemberInChargeOfMorePersonsThanTheRowLimitShowsThemAll)
{
    roster::Usr::install();
    ASSERT_TRUE(start());
    ASSERT_EQ(zClt::instance().nKmx, 500);
    const QString staff = firstColumn(u"Select Min(sk担当) From ms担当"_s).value(0);
    executeAll({u"Delete From ms個人"_s});
    {
        platform::db::Database terminal;
        ASSERT_TRUE(terminal.open(dataFile(u"Dbs/Lesson.mdb"_s), platform::db::OpenOptions{}));
        ASSERT_TRUE(terminal.beginTransaction());
        platform::db::Statement insert =
            terminal.prepare(u"Insert Into ms個人 (no個人, sz個人, sk担当) Values (?, ?, ?)"_s);
        for (int i = 1; i <= 1260; ++i)
            ASSERT_TRUE(insert.execute({core::Variant(10000 + i), core::Variant(u"人%1"_s.arg(i)), core::Variant(staff)}));
        ASSERT_TRUE(terminal.commitTransaction());
    }
    auto *report = qobject_cast<windows::Rt10 *>(chooseJob(u"担当別一覧"_s));
    ASSERT_NE(report, nullptr);
    report->fnMenu(5, 0);
    const std::vector<ReportGroup> groups = shownGroups(report->report(), 1);
    const QStringList staffMembers = firstColumn(u"Select sk担当 From ms担当 Order By sk担当"_s);
    ASSERT_EQ(groups.size(), size_t(staffMembers.size()));
    EXPECT_EQ(groups.front().header, staff);
    EXPECT_EQ(groups.front().persons.size(), 1260);
    EXPECT_EQ(groups.front().persons.back(), u"11260"_s);
    EXPECT_TRUE(ui.messages.empty()) << "a few staff members ask nothing";
    ASSERT_FALSE(ui.panel.empty());
    EXPECT_EQ(ui.panel.back().first, u"抽出結果を表に貼り付けました  %1件  明細 １２６０件"_s.arg(
                                         grids::fullWidthCount(staffMembers.size())));
    closeMainWindow();
}

TEST_F(ReportJobs, EachReportOpensItsOwnWindowAndFindsItsGroups)
{
    roster::Usr::install();
    ASSERT_TRUE(start());
    for (const char16_t *job : {u"連絡先一覧", u"担当別一覧", u"勤務先別一覧", u"賀状履歴"}) {
        SCOPED_TRACE(QString::fromUtf16(job).toStdString());
        auto *report = qobject_cast<windows::Rt10 *>(chooseJob(QString::fromUtf16(job)));
        ASSERT_NE(report, nullptr);
        EXPECT_FALSE(messageTexts().join(u'|').contains(u"まだ用意されていません"_s));
        EXPECT_FALSE(report->hasPickList());
        EXPECT_FALSE(report->menuItem(u"mnJb"_s, 2)->isVisible()) << "no tools";
        EXPECT_TRUE(report->menuItem(u"mnSelc"_s, 4)->isVisible()) << "a sort list";
        const int empty = report->report().MaxRows();
        report->fnMenu(5, 0);
        EXPECT_GT(report->report().MaxRows(), empty);
        EXPECT_FALSE(Sys::bBusy);
    }
    closeMainWindow();
}

// Person number, workplace and reading, the number checked; the queries' "_" composed and the
// answer the same for every call; another job keeps what it was given.
TEST(ReportJobsSetUp, TheContactListsDefinitionsAndAnotherJobsValues)
{
    const QString saved = Sys::sActJob;
    roster::uRt10 controller;
    QString v[7];
    std::int32_t nLft = 5;
    Sys::sActJob = u"連絡先一覧"_s;
    controller.SetUsr(v[0], v[1], v[2], v[3], v[4], v[5], nLft, v[6]);
    EXPECT_TRUE(v[0].startsWith(u"Select K.no個人, K.sz勤務先 + ' ' + K.sz事業所 + ' ' +  K.sz肩書 As sz勤務"_s));
    EXPECT_TRUE(v[0].endsWith(u"From ms個人 K"_s));
    EXPECT_TRUE(v[1].endsWith(u"Where R.no個人= ? Order By R.gs並順"_s)) << "trimmed";
    EXPECT_EQ(v[2], u"1>No|2>勤務|3>お名前|4>電話|5>Fax|6>郵便番号|7>住所"_s);
    EXPECT_EQ(v[3], roster::Usr::usLstCols());
    EXPECT_TRUE(v[4].isEmpty() && v[5].isEmpty());
    EXPECT_EQ(v[6], u"K.no個人, K.sz勤務先, K.sa個人"_s);
    EXPECT_EQ(nLft, 5);

    QString w[7] = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s};
    Sys::sActJob = u"他の業務"_s;
    controller.SetUsr(w[0], w[1], w[2], w[3], w[4], w[5], nLft, w[6]);
    EXPECT_EQ(w[0], u"a"_s);
    EXPECT_EQ(w[6], u"g"_s);
    EXPECT_TRUE(w[4].isEmpty()) << "no pick list for any job";
    Sys::sActJob = saved;
}

}  // namespace

namespace {

// On the practice data as a new user meets it: every header row heads its own group.
TEST_F(ReportJobs, ThePracticeDataShowsEveryGroupOfTheHeaderQuery)
{
    roster::Usr::install();
    ASSERT_TRUE(start());
    struct Case {
        const char16_t *job;
        const char16_t *headers;
        int headerColumn;
    };
    for (const Case &c : {Case{u"担当別一覧", u"Select sz担当 From ms担当", 2},
                          Case{u"勤務先別一覧", u"Select sz勤務先 From ms個人 Group By sz勤務先", 2}}) {
        SCOPED_TRACE(QString::fromUtf16(c.job).toStdString());
        auto *report = qobject_cast<windows::Rt10 *>(chooseJob(QString::fromUtf16(c.job)));
        ASSERT_NE(report, nullptr);
        report->fnMenu(5, 0);
        QStringList shown;
        for (const ReportGroup &group : shownGroups(report->report(), c.headerColumn))
            shown << group.header;
        QStringList expected = firstColumn(QString::fromUtf16(c.headers));
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
    closeMainWindow();
}

}  // namespace

namespace {

// The font a cell shows its text in.
QFont cellFont(platform::spread::SpreadGrid &grid, int col, int row)
{
    const platform::spread::CellStyle look = grid.style(col, row);
    QFont font(look.fontName.value_or(QString()));
    font.setPointSizeF(look.fontSize.value_or(9));
    font.setBold(look.bold.value_or(false));
    return font;
}

// 賀状履歴 as a user reads it: every detail column has its caption, and is wide enough for it,
// for a whole check box and for every digit of a year; the number over column 1 shows whole.
TEST_F(ReportJobs, TheGreetingHistoryShowsEveryCaptionAndValueWhole)
{
    roster::Usr::install();
    ASSERT_TRUE(start());
    auto *report = qobject_cast<windows::Rt10 *>(chooseJob(u"賀状履歴"_s));
    ASSERT_NE(report, nullptr);
    report->fnMenu(5, 0);
    platform::spread::SpreadGrid &grid = report->report().GtObject();
    const int checkBox = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth);
    const QStringList captions{u"年次"_s, u"中元出"_s, u"中元受"_s, u"歳暮出"_s, u"歳暮受"_s, u"年賀出"_s, u"年賀受"_s,
                               u"暑中出"_s, u"暑中受"_s, u"喪中"_s, u"喪中補足"_s, u"賀状補足"_s};
    for (int col = 1; col <= captions.size(); ++col) {
        SCOPED_TRACE(col);
        const QString caption = grid.text(col, 3);
        EXPECT_EQ(caption, captions.at(col - 1));
        const int width = platform::spread::widthToPixels(grid.colWidth(col), &grid);
        EXPECT_GT(width, QFontMetrics(cellFont(grid, col, 3)).horizontalAdvance(caption));
        if (grid.style(col, 6).type == platform::spread::CellType::CheckBox) {
            EXPECT_GT(width, checkBox);
        }
    }
    EXPECT_GT(platform::spread::widthToPixels(grid.colWidth(1), &grid),
              QFontMetrics(cellFont(grid, 1, 6)).horizontalAdvance(grid.text(1, 6)));
    EXPECT_GT(platform::spread::widthToPixels(grid.colWidth(1), &grid),
              QFontMetrics(cellFont(grid, 1, 4)).horizontalAdvance(grid.text(1, 4)));
    closeMainWindow();
}

// The contacts under a person carry Japanese captions, the empty name column that of a name.
TEST_F(ReportJobs, TheContactListsCaptionsAreTheFieldsLabels)
{
    roster::Usr::install();
    ASSERT_TRUE(start());
    auto *report = qobject_cast<windows::Rt10 *>(chooseJob(u"連絡先一覧"_s));
    ASSERT_NE(report, nullptr);
    platform::spread::SpreadGrid &grid = report->report().GtObject();
    EXPECT_EQ(grid.text(3, 3), u"お名前"_s);
    EXPECT_EQ(grid.text(6, 3), u"郵便番号"_s);
    report->fnMenu(5, 0);
    // A person's postcode, in the larger font of the person's row, shows whole.
    ASSERT_FALSE(grid.text(6, 4).isEmpty());
    EXPECT_GT(platform::spread::widthToPixels(grid.colWidth(6), &grid),
              QFontMetrics(cellFont(grid, 6, 4)).horizontalAdvance(grid.text(6, 4)));
    closeMainWindow();
}

// 連絡先一覧's first column holds a person's number and a contact's kind, a code from a master:
// it is as wide as they and their captions need, not as wide as twenty full-width characters.
TEST_F(ReportJobs, TheContactListsFirstColumnIsAsWideAsItsNumbersAndKinds)
{
    roster::Usr::install();
    ASSERT_TRUE(start());
    auto *report = qobject_cast<windows::Rt10 *>(chooseJob(u"連絡先一覧"_s));
    ASSERT_NE(report, nullptr);
    report->fnMenu(5, 0);
    platform::spread::SpreadGrid &grid = report->report().GtObject();
    int needed = 0;
    QStringList kinds;
    for (int row = 1; row <= grid.maxRows(); ++row) {
        const QString text = grid.text(1, row);
        needed = std::max(needed, QFontMetrics(cellFont(grid, 1, row)).horizontalAdvance(text));
        if (row > 3 && !text.isEmpty() && text.toInt() == 0)
            kinds << text;
    }
    ASSERT_FALSE(kinds.isEmpty()) << "the practice data has contacts";
    const int width = platform::spread::widthToPixels(grid.colWidth(1), &grid);
    EXPECT_GT(width, needed) << "every number, kind and caption shows whole";
    EXPECT_LT(width, 2 * needed) << "the column is not mostly empty";
    closeMainWindow();
}

// On a common screen the condition pane of the checks and the reports opens high enough for
// every condition and quick condition: none of them needs scrolling.
TEST_F(ReportJobs, TheConditionPaneShowsEveryConditionAndQuickConditionAtOpening)
{
    roster::Usr::install();
    ASSERT_TRUE(start());
    mainWindow()->resize(1440, 870);
    for (const QString &job : {u"届先確認"_s, u"年賀確認"_s, u"連絡先一覧"_s, u"担当別一覧"_s, u"賀状履歴"_s}) {
        QObject *window = chooseJob(job);
        search::uJkn *conditions = nullptr;
        search::uLtJ *pickList = nullptr;
        if (auto *checks = qobject_cast<windows::Fd10 *>(window)) {
            conditions = &checks->conditions();
            pickList = &checks->pickList();
        } else if (auto *report = qobject_cast<windows::Rt10 *>(window)) {
            conditions = &report->conditions();
        }
        ASSERT_NE(conditions, nullptr) << job.toStdString();
        platform::spread::SpreadGrid *grid = nullptr;
        conditions->GtObject(grid);
        ASSERT_GT(grid->maxRows(), 1) << job.toStdString();
        EXPECT_TRUE(testing_support::waitUntil([&] {
            return grid->view().isVisible() && grid->view().verticalScrollBar()->maximum() == 0 &&
                   (!pickList || pickList->activeList()->verticalScrollBar()->maximum() == 0);
        })) << job.toStdString() << ": " << grid->view().verticalScrollBar()->maximum() << " pixels of conditions hidden";
    }
    closeMainWindow();
}

}  // namespace
