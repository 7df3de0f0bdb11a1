// The grouped report's fill: groups of a value row, a caption row and detail rows; the detail
// query's placeholders bound to the header record's values; the limits of header records and
// grid rows; background mode stopped by switching the view off or closing it.
#include "tests/grids/uKhRTestSupport.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadView.h"

#include "core/Sys.h"

#include <QHeaderView>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using ukhr_test::Person;
using ukhr_test::ReportTest;

using ReportFill = ReportTest;

TEST_F(ReportFill, aHeaderWithoutDetailsIsFollowedByTheNextValueRow)
{
    threePersons();
    setUp();
    std::int32_t count = -1;
    view->dbSLC(QString(), QString(), &count);
    EXPECT_EQ(count, 3);
    const QString captions = rowText(3);
    EXPECT_EQ(groupRows(), (QStringList{QStringLiteral("1|社1|人1"), captions, QStringLiteral("自宅|社1|t自宅"),
                                        QStringLiteral("携帯|社1|t携帯"), QStringLiteral("2|社2|人2"),
                                        QStringLiteral("3|社3|人3"), captions, QStringLiteral("自宅|社3|t自宅")}));
    EXPECT_GE(grid().rowHeight(4), 12);
    EXPECT_GE(grid().rowHeight(5), 8);
    EXPECT_GT(grid().rowHeight(4), grid().rowHeight(5)) << "the caption row is the smaller";
    EXPECT_FALSE(grid().rowHidden(4)) << "a group's rows are shown though their design came from hidden rows";
    EXPECT_EQ(grid().backColor(2, 8), grid().backColor(2, 4)) << "both value rows look alike";
    EXPECT_EQ(panelTexts().mid(panelTexts().size() - 2),
              (QStringList{QStringLiteral("0:抽出結果を表に貼り付けます"),
                           QStringLiteral("0:抽出結果を表に貼り付けました  ３件  明細 ３件")}))
        << "the groups and the detail rows are counted";
}

// The template rows 2 and 3 are hidden and take no number, also after a second fill and after
// the report is emptied: the user sees the caption row and the groups numbered 1, 2, 3 ...
TEST_F(ReportFill, theRowHeadersNumberTheShownRowsWithoutGaps)
{
    threePersons();
    setUp();
    const auto rowNumbers = [&] {
        QStringList numbers;
        for (int row = 1; row <= grid().maxRows(); ++row) {
            if (!grid().rowHidden(row))
                numbers << grid().view().model()->headerData(row - 1, Qt::Vertical).toString();
        }
        return numbers;
    };
    for (const QString &where : {QString(), QStringLiteral("K.no個人 <= 2")}) {
        view->dbSLC(where, QString());
        QStringList expected;
        for (int number = 1; number <= grid().maxRows() - 2; ++number)
            expected << QString::number(number);
        EXPECT_EQ(rowNumbers(), expected) << where.toStdString();
    }
    view->spAct(QStringLiteral("消去"));
    EXPECT_EQ(rowNumbers(), QStringList{QStringLiteral("1")});
}

// A refill of another shape shows what a first fill of the same records shows: the rows of the
// earlier groups leave nothing behind, neither their looks, heights and spans nor their values.
TEST_F(ReportFill, aRefillOfAnotherShapeShowsWhatAFirstFillShows)
{
    threePersons();
    const auto shownState = [&] {
        QStringList rows;
        platform::spread::GridCells::Span span;
        for (int row = 1; row <= grid().maxRows(); ++row) {
            // The view's own rows as well as the grid's.
            QString state = rowText(row) + QStringLiteral(" h%1 s%2").arg(grid().rowHeight(row)).arg(
                                               grid().view().verticalHeader()->sectionSize(row - 1)) +
                            (grid().rowHidden(row) ? QStringLiteral(" hidden") : QString()) +
                            (grid().view().isRowHidden(row - 1) ? QStringLiteral(" gone") : QString());
            for (int col = 1; col <= grid().maxCols(); ++col) {
                state += QStringLiteral(" %1").arg(grid().backColor(col, row));
                if (grid().isCovered(col, row, span))
                    state += QStringLiteral("@%1,%2").arg(span.anchorCol).arg(span.anchorRow);
            }
            rows << state;
        }
        return rows;
    };
    setUp();
    view->dbSLC(QString(), QString());
    const QStringList first = shownState();
    // Row 7, a value row of the earlier fill, becomes a detail row.
    setUp();
    view->dbSLC(QStringLiteral("K.no個人 >= 2"), QStringLiteral("K.no個人 Desc"));
    view->dbSLC(QString(), QString());
    EXPECT_EQ(shownState(), first);
    EXPECT_EQ(grid().view().model()->rowCount(), grid().maxRows());
}

TEST_F(ReportFill, conditionsAndSortReachTheHeaderQuery)
{
    threePersons();
    setUp();
    std::int32_t count = 0;
    view->dbSLC(QStringLiteral("K.no個人 >= 2"), QStringLiteral("K.no個人 Desc"), &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(groupRows().value(0), QStringLiteral("3|社3|人3"));
    EXPECT_EQ(groupRows().value(3), QStringLiteral("2|社2|人2"));
}

TEST_F(ReportFill, aFillThatFindsNothingLeavesOnlyTheCaptionRow)
{
    threePersons();
    setUp();
    view->dbSLC(QString(), QString());
    std::int32_t count = -1;
    view->dbSLC(QStringLiteral("K.no個人 > 99"), QString(), &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(grid().maxRows(), 3);
    EXPECT_TRUE(panelTexts().contains(QStringLiteral("2:抽出されませんでした")));
    EXPECT_TRUE(view->running()) << "only background mode switches itself off";
}

// Each "?" takes the next field of the header record, bound by its kind: a quoted one as text,
// so that a workplace with an apostrophe or a "?" finds its own rows and nothing else.
TEST_F(ReportFill, twoPlaceholdersTakeTheFirstAndSecondFieldsAsValues)
{
    startWith({{1, QStringLiteral("O'Neil ?"), QStringLiteral("人1"), {QStringLiteral("自宅")}},
               {2, QStringLiteral("x' Or 'a'='a"), QStringLiteral("人2"), {QStringLiteral("携帯")}}},
              {QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sa電話) "
                              "Values (50, 1, '他社', '別の社', 't他社')"),
               QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sa電話) "
                              "Values (51, 2, '他社', '', '')")});
    setUp(QStringLiteral("Select K.no個人, K.sz勤務先 From ms個人 K"),
          QStringLiteral("Select R.sk連絡, R.sz勤務先, R.sa電話 From tb連絡先 R "
                         "Where R.no個人 = ? And R.sz勤務先 = '?' Order By R.gs並順"),
          QStringLiteral("1>No|2>勤務"));
    view->dbSLC(QString(), QString());
    const QString captions = rowText(3);
    EXPECT_EQ(groupRows(), (QStringList{QStringLiteral("1|O'Neil ?|"), captions, QStringLiteral("自宅|O'Neil ?|t自宅"),
                                        QStringLiteral("2|x' Or 'a'='a|"), captions,
                                        QStringLiteral("携帯|x' Or 'a'='a|t携帯")}));
}

// Every record's details come from the same statement, read again with the record's values:
// every detail row shows, however many pass the row limit, and a fill whose messages run (read
// per record) gives the same groups.
TEST_F(ReportFill, everyRecordsDetailsShowPastTheRowLimitAndTheNextRecordGetsItsOwn)
{
    startWith({{1, QStringLiteral("社1"), QStringLiteral("人1"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
               {2, QStringLiteral("社2"), QStringLiteral("人2"), {QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")}}});
    zClt::instance().nKmx = 2;
    for (const bool background : {false, true}) {
        setUp(ukhr_test::kHeaderQuery, ukhr_test::kDetailQuery, ukhr_test::kPositions, 0, background);
        view->dbSLC(QString(), QStringLiteral("K.no個人"));
        const QString captions = rowText(3);
        EXPECT_EQ(groupRows(), (QStringList{QStringLiteral("1|社1|人1"), captions, QStringLiteral("a|社1|ta"),
                                            QStringLiteral("b|社1|tb"), QStringLiteral("c|社1|tc"),
                                            QStringLiteral("2|社2|人2"), captions, QStringLiteral("d|社2|td"),
                                            QStringLiteral("e|社2|te"), QStringLiteral("f|社2|tf")}))
            << (background ? "messages running" : "in one read");
    }
}

// Every record's details read at once show what reading them record by record shows (a
// condition the one read cannot follow makes the report read so): across more records than one
// read asks for, with persons without contacts (the last one too), and with workplaces equal
// only without regard to case, width and trailing blanks, or Null.
TEST_F(ReportFill, detailsReadAtOnceShowWhatReadingEachRecordsOwnShows)
{
    const QStringList spellings{QStringLiteral("ａｂｃ"), QStringLiteral("ABC"), QStringLiteral("abc ")};
    std::vector<Person> persons;
    for (int i = 1; i <= 250; ++i) {
        Person person{i, i % 5 < 3 ? spellings[i % 5] : QStringLiteral("社%1").arg(i), QStringLiteral("人%1").arg(i), {}};
        for (int k = 0; k < (i == 250 ? 0 : i % 4); ++k)
            person.contacts << QStringLiteral("c%1").arg(k);
        persons.push_back(person);
    }
    startWith(persons, {QStringLiteral("Update ms個人 Set sz勤務先=Null Where no個人 In (4, 9)")});
    zClt::instance().nKmx = 1000;
    const struct {
        QString header;
        QString detail;
        QString forcedApart;
    } reports[] = {
        {ukhr_test::kHeaderQuery, ukhr_test::kDetailQuery,
         QStringLiteral("Select R.sk連絡, R.sz勤務先, R.sa電話 From tb連絡先 R Where R.no個人 = ? And 1 = 1 "
                        "Order By R.gs並順")},
        {QStringLiteral("Select K.sz勤務先 From ms個人 K Group By K.sz勤務先"),
         QStringLiteral("Select K.no個人, K.sz個人 From ms個人 K Where K.sz勤務先='?'"),
         QStringLiteral("Select K.no個人, K.sz個人 From ms個人 K Where K.sz勤務先='?' And 1 = 1")},
    };
    for (const auto &report : reports) {
        SCOPED_TRACE(report.detail.toStdString());
        QStringList shown[2];
        int i = 0;
        for (const QString &detail : {report.detail, report.forcedApart}) {
            setUp(report.header, detail, QStringLiteral("1>No|2>勤務"));
            view->dbSLC(QString(), QString());
            shown[i++] = groupRows();
        }
        EXPECT_EQ(shown[0], shown[1]);
        EXPECT_GT(shown[0].size(), 250);
    }
    EXPECT_EQ(groupRows().filter(QStringLiteral("|人")).size(), 248) << "every person but the two without a workplace";
}

// A report of workplaces reads the groups off the persons ordered by workplace: persons without
// a workplace make one group without details, the empty workplace is a group of its own, spellings
// equal without regard to case, width and trailing blanks are one group, and persons tied in the
// detail's order keep the table's order, as each group's own read gives them. A condition picks
// the groups and never a group's persons: one on the workplace alone holds for the whole group,
// one on another field only chooses which groups show.
TEST_F(ReportFill, workplaceGroupsReadTogetherShowWhatEachGroupsOwnReadShows)
{
    startWith({{5, QStringLiteral("社B"), QStringLiteral("同名"), {}},
               {2, QString(), QStringLiteral("人2"), {}},
               {3, QStringLiteral("社A"), QStringLiteral("人3"), {}},
               {4, QStringLiteral("a社"), QStringLiteral("人4"), {}},
               {1, QStringLiteral("Ａ社 "), QStringLiteral("人1"), {}},
               {6, QString(), QStringLiteral("人6"), {}},
               {7, QStringLiteral("社B"), QStringLiteral("同名"), {}},
               {8, QStringLiteral("社B"), QStringLiteral("乙"), {}}},
              {QStringLiteral("Update ms個人 Set sz勤務先=Null Where no個人 = 2")});
    const QString header = QStringLiteral("Select K.sz勤務先 From ms個人 K Group By K.sz勤務先");
    const QString detail = QStringLiteral("Select K.no個人, K.sz個人 From ms個人 K Where K.sz勤務先='?'");
    const struct {
        QString condition;
        QString order;
        std::int32_t groups;
        QString persons;  // the detail rows' numbers, group after group
    } cases[] = {
        {QString(), QString(), 5, QStringLiteral("6 1 4 3 5 7 8")},
        {QString(), QStringLiteral(" Order By K.sz個人"), 5, QStringLiteral("6 1 4 3 8 5 7")},
        {QStringLiteral("K.sz勤務先 < '社A'"), QString(), 2, QStringLiteral("6 1 4")},
        {QStringLiteral("K.sz勤務先 In ('A社', '社b') Or K.sz勤務先 Is Null"), QString(), 3,
         QStringLiteral("1 4 5 7 8")},
        {QStringLiteral("Not K.sz勤務先 Between '' And 'ｚ'"), QString(), 2, QStringLiteral("3 5 7 8")},
        {QStringLiteral("K.sz個人 = '同名'"), QString(), 1, QStringLiteral("5 7 8")},
        {QStringLiteral("K.sz勤務先 = '社B' And K.no個人 <> 8"), QString(), 1, QStringLiteral("5 7 8")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.condition + c.order).toStdString());
        QStringList shown[2];
        std::int32_t counts[2] = {0, 0};
        // The second reads each group's own rows: a condition the one statement cannot follow.
        const QString details[] = {detail + c.order, detail + QStringLiteral(" And 1 = 1") + c.order};
        for (int i = 0; i < 2; ++i) {
            setUp(header, details[i], QStringLiteral("1>勤務"));
            view->dbSLC(c.condition, QString(), &counts[i]);
            shown[i] = groupRows();
        }
        EXPECT_EQ(shown[0], shown[1]);
        EXPECT_EQ(counts[0], c.groups);
        EXPECT_EQ(counts[1], c.groups);
        const QString captions = rowText(3);
        if (c.condition.isEmpty()) {
            EXPECT_EQ(shown[0].mid(0, 4), (QStringList{QStringLiteral("|"), QStringLiteral("|"), captions,
                                                       QStringLiteral("6|人6")}))
                << "the persons without a workplace show under no group";
        }
        QStringList persons;
        for (const QString &row : shown[0]) {
            if (row != captions && !row.section(u'|', 1).isEmpty())
                persons << row.section(u'|', 0, 0);
        }
        EXPECT_EQ(persons.join(u' '), c.persons);
    }
}

// A detail query the database refuses is reported; the groups are written without details.
TEST_F(ReportFill, aRefusedDetailQueryIsReportedAndTheValueRowsStay)
{
    threePersons();
    setUp(ukhr_test::kHeaderQuery,
          QStringLiteral("Select R.sk連絡, R.szNoSuchColumn From tb連絡先 R Where R.no個人 = ?"));
    std::int32_t count = 0;
    view->dbSLC(QString(), QString(), &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(groupRows().mid(0, 3), (QStringList{QStringLiteral("1|社1|人1"), QStringLiteral("2|社2|人2"),
                                                   QStringLiteral("3|社3|人3")}))
        << "a group without details is its value row alone";
    EXPECT_TRUE(data_test::logLines().join(u'\n').contains(QStringLiteral("szNoSuchColumn")));
}

// Past the row limit the user is asked; after OK every record counted heads its group, however
// many grid rows they fill.
TEST_F(ReportFill, tooManyHeadersAskAndOkFillsAGroupForEveryRecordCounted)
{
    startWithMany(120, 1);
    zClt::instance().nKmx = 100;
    setUp();
    std::int32_t count = 0;
    view->dbSLC(QString(), QString(), &count);
    ASSERT_FALSE(folder.ui.messages.empty());
    EXPECT_EQ(folder.ui.messages.front().message, QStringLiteral("抽出件数が､１２０件あります 継続しますか"));
    EXPECT_EQ(count, 120) << "every header record counted";
    // Each group takes three rows: the 120th from row 361.
    EXPECT_EQ(grid().maxRows(), 363);
    EXPECT_EQ(rowText(361), QStringLiteral("120|社120|人120"));
    EXPECT_TRUE(panelTexts().contains(QStringLiteral("0:抽出結果を表に貼り付けました  １２０件  明細 １２０件")))
        << panelTexts().join(u'\n').toStdString();
}

TEST_F(ReportFill, cancellingTheQuestionLeavesTheReportEmpty)
{
    startWithMany(12, 0);
    zClt::instance().nKmx = 10;
    setUp();
    folder.ui.refuse = true;
    std::int32_t count = -1;
    view->dbSLC(QString(), QString(), &count);
    EXPECT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(grid().maxRows(), 3);
}

// The records up to the row limit are the count; one more asks with the count of every record.
// Workplaces equal without regard to case, width and trailing blanks are one record, and Null
// is one more.
TEST_F(ReportFill, theQuestionComesOnlyPastTheRowLimitAndNamesEveryRecord)
{
    const QString header = QStringLiteral("Select K.sz勤務先 From ms個人 K Group By K.sz勤務先");
    const QString detail = QStringLiteral("Select K.no個人, K.sz個人 From ms個人 K Where K.sz勤務先='?'");
    const QStringList spellings{QStringLiteral("ABC"), QStringLiteral("ａｂｃ"), QStringLiteral("abc ")};
    const struct {
        int others;  // workplaces besides "abc" and Null
        bool asked;
        QString question;
        std::int32_t count;
        int shown;  // persons in the details, the records in the workplaces' order, Null first
    } cases[] = {
        {7, false, QString(), 9, 10},
        {8, false, QString(), 10, 11},
        {9, true, QStringLiteral("抽出件数が､１１件あります 継続しますか"), 11, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.others);
        std::vector<Person> persons;
        for (int i = 1; i <= 3; ++i)
            persons.push_back({i, spellings[i - 1], QStringLiteral("人%1").arg(i), {}});
        for (int i = 1; i <= c.others; ++i)
            persons.push_back({10 + i, QStringLiteral("社%1").arg(i), QStringLiteral("人%1").arg(10 + i), {}});
        persons.push_back({99, QString(), QStringLiteral("人99"), {}});
        startWith(persons, {QStringLiteral("Update ms個人 Set sz勤務先=Null Where no個人 = 99")});
        zClt::instance().nKmx = 10;
        setUp(header, detail, QStringLiteral("1>No|2>勤務"));
        folder.ui.messages.clear();
        std::int32_t count = -1;
        view->dbSLC(QString(), QString(), &count);
        ASSERT_EQ(folder.ui.messages.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(folder.ui.messages.front().message, c.question);
        }
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(groupRows().filter(QStringLiteral("|人")).size(), c.shown);
    }
}

// The fill reads its count, headers and details in one read of the file, which keeps other
// terminals from saving: never while the question waits, and not after the fill.
TEST_F(ReportFill, anotherTerminalSavesWhileTheQuestionWaitsAndAfterTheFill)
{
    startWithMany(120, 1);
    zClt::instance().nKmx = 100;
    setUp();
    platform::db::Database terminal;
    ASSERT_TRUE(terminal.open(folder.path(mainFile()), platform::db::OpenOptions{platform::db::Route::Main, false, 0}));
    const auto save = [&terminal](const QString &name) {
        return terminal.execute(QStringLiteral("Update ms個人 Set sz個人 = ? Where no個人 = 1"), {name});
    };
    bool savedWhileAsked = false;
    folder.ui.whileShown = [&] { savedWhileAsked = save(QStringLiteral("改")); };
    view->dbSLC(QString(), QStringLiteral("K.no個人"));
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_TRUE(savedWhileAsked) << terminal.lastError().message.toStdString();
    EXPECT_EQ(rowText(4), QStringLiteral("1|社1|改")) << "the fill reads after the question";
    EXPECT_EQ(grid().maxRows(), 363) << "the fill read every record";
    EXPECT_TRUE(save(QStringLiteral("後"))) << terminal.lastError().message.toStdString();
}

TEST_F(ReportFill, normalModeDrivesTheProgressBar)
{
    threePersons();
    setUp();
    view->dbSLC(QString(), QString());
    const auto &calls = folder.ui.progressCalls;
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls.front().second, std::optional<int>(3));
    EXPECT_EQ(calls[3].first, 3);
    EXPECT_EQ(calls.back(), (std::pair<int, std::optional<int>>{0, 0})) << "the bar is put away for the status";
}

TEST_F(ReportFill, anEmptyBackgroundFillSwitchesTheViewOffForLaterFills)
{
    threePersons();
    setUp(ukhr_test::kHeaderQuery, ukhr_test::kDetailQuery, ukhr_test::kPositions, 0, true);
    view->dbSLC(QStringLiteral("K.no個人 > 99"), QString());
    EXPECT_FALSE(view->running());
    view->dbSLC(QString(), QString());
    EXPECT_EQ(grid().maxRows(), 3) << "nothing written until set up again";
    EXPECT_TRUE(folder.ui.progressCalls.empty()) << "background mode leaves the progress bar alone";
}

TEST_F(ReportFill, switchingOffDuringABackgroundFillStopsIt)
{
    startWithMany(40, 1);
    setUp(ukhr_test::kHeaderQuery, ukhr_test::kDetailQuery, ukhr_test::kPositions, 0, true);
    int groupsSeen = 0;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (++groupsSeen == 3)
            view->cOff();
    });
    stopper.start(0);
    std::int32_t count = 0;
    view->dbSLC(QString(), QString(), &count);
    stopper.stop();
    EXPECT_EQ(count, 40);
    EXPECT_LT(grid().maxRows(), 4 + 3 * 5) << "the fill stopped within a few groups";
    EXPECT_GE(grid().maxRows(), 4);
}

// The host closes the report while its fill lets messages run: the fill stops and touches
// neither the view nor its grid again (the sanitizers see any use after the delete).
TEST_F(ReportFill, closingTheReportDuringABackgroundFillStopsTheFill)
{
    startWithMany(40, 2);
    setUp(ukhr_test::kHeaderQuery, ukhr_test::kDetailQuery, ukhr_test::kPositions, 0, true);
    QPointer<grids::uKhR> watched(view.get());
    int ticks = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (++ticks == 4)
            view.reset();
    });
    closer.start(0);
    std::int32_t count = 0;
    watched->dbSLC(QString(), QString(), &count);
    closer.stop();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(count, 40);
    EXPECT_EQ(panelTexts().filter(QStringLiteral("貼り付けました")).size(), 0) << "the fill did not run on";
}

TEST_F(ReportFill, aNewFillStartedWhileMessagesRunReplacesTheOldOne)
{
    threePersons();
    setUp(ukhr_test::kHeaderQuery, ukhr_test::kDetailQuery, ukhr_test::kPositions, 0, true);
    bool started = false;
    QTimer::singleShot(0, view.get(), [&] {
        started = true;
        view->dbSLC(QStringLiteral("K.no個人 = 3"), QString());
    });
    view->dbSLC(QString(), QString());
    ASSERT_TRUE(started);
    const QString captions = rowText(3);
    EXPECT_EQ(groupRows(), (QStringList{QStringLiteral("3|社3|人3"), captions, QStringLiteral("自宅|社3|t自宅")}));
}

// The report of persons with their contacts on the practice data: the queries as the roster
// gives them, with composed columns and empty texts.
TEST_F(ReportFill, personsWithTheirContactsOnThePracticeData)
{
    start(query_test::Naming::Prefixed, query_test::Main::LessonFile);
    const auto joined = [](QString sql) { return sql.replace(u'_', QStringLiteral(" + ' ' + ")); };
    setUp(joined(QStringLiteral("Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務, K.sz個人, K.sa電話, "
                                "K.saFAX, K.sa郵便, K.sz住所1_K.sz住所2 As sz住所 From ms個人 K")),
          joined(QStringLiteral("Select R.sk連絡, R.sz勤務先_R.sz事業所_ R.sz肩書 As sz勤務, '' As szName, R.sa電話, "
                                "'' As saFax, R.sa郵便, R.sz住所1_R.sz住所2 As sz住所 From tb連絡先 R "
                                "Where R.no個人= ? Order By R.gs並順")),
          QStringLiteral("1>No|2>勤務|3>お名前|4>電話|5>Fax|6>郵便番号|7>住所"));
    std::int32_t count = 0;
    view->dbSLC(QString(), QStringLiteral("K.no個人"), &count);
    const std::set<int> persons = numbers(QStringLiteral("Select no個人 From ms個人"));
    const std::set<int> contacts = numbers(QStringLiteral("Select no連絡先 From tb連絡先"));
    EXPECT_EQ(count, int(persons.size())) << panelTexts().join(u'\n').toStdString();
    ASSERT_FALSE(contacts.empty()) << "the practice data has contacts";
    EXPECT_EQ(grid().text(1, 4), QString::number(*persons.begin()));
    EXPECT_GT(grid().maxRows(), 500) << "the persons fill more than 500 rows";
    QStringList firstColumn;
    for (int row = 4; row <= grid().maxRows(); ++row)
        firstColumn << grid().text(1, row);
    EXPECT_TRUE(firstColumn.contains(QString::number(*persons.rbegin()))) << "the last person heads a group too";
}

}  // namespace
