// The editable table's required check, record numbers and batch commit, read back from the
// database files; a commit killed part-way leaves every row whole with its change-log row.
#include "tests/grids/uKhETestSupport.h"

#include "data/tSQL.h"
#include "data/zSvr.h"

#include "platform/db/JetFunctions.h"

#include "core/Convert.h"
#include "core/DiagnosticLog.h"
#include "core/Sys.h"
#include "tests/support/Waits.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

using namespace ukhe_test;

namespace {

// ms個人 gets a local copy of number and name, so that its changes are logged.
const QStringList kLocalCopy{QStringLiteral("Update dbTable Set sFlds = 'no個人,sz個人' Where sTbl = 'ms個人'")};
// The back colour expected in column 2 of the row a commit stopped at.
constexpr int kRed = 255;

// Commits of the person table, checked in the grid and in the database. Grid column 1 holds the
// row's place in the loaded values, counted from 0, column 2 its mark (追加, 修正 or 削除), column 3 its
// key text, and the fields follow from column 4: number, name, staff code. Most expectations below
// depend on that layout.
class TableCommit : public TableTest {
protected:
    // Mode 2 keeps a blank entry row below the stored ones, so after persons(3, 2) a new person is
    // typed into row 4; mode 1 shows the stored rows alone. The data must be in place before the
    // table is set up and read.
    void persons(int count, int mode, const QStringList &mainStatements = {})
    {
        startWith(count, mainStatements, kLocalCopy);
        setUp(kPersons, mode);
        readAll();
    }
    // Each row's columns joined with ":".
    QStringList joined(const QString &sql, bool local = false)
    {
        // Qualified because the plain name, as the tests use it, gives the grid's rows from a
        // column on; this one runs a statement, on the local file when local is true.
        const platform::db::ResultSet result = QueryTest::rows(sql, local);
        QStringList lines;
        for (qsizetype row = 0; row < result.rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < result.columnCount(); ++col)
                cells << core::CStr(result.value(row, col));
            lines << cells.join(u':');
        }
        return lines;
    }
    QStringList stored() { return joined(QStringLiteral("Select no個人, sz個人, sk担当 From ms個人 Order By no個人")); }
    // Sorted by log number, so the list also shows the order in which the rows were logged: a
    // rename of person 1 followed by the deletion of person 2 reads 修正:1, 削除:2.
    QStringList logged()
    {
        return joined(QStringLiteral("Select sb更新, sk登録 From km更新 Where sa表名 = 'ms個人' Order By no更新"));
    }
    // True when the action reported no failure. It does not run the required check, so tests that
    // store new rows run 必須 first, which gives those rows their numbers.
    bool commit()
    {
        bool failed = false;
        act(QStringLiteral("更新"), QString(), &failed);
        return !failed;
    }
    // Runs statements on the main database file through a connection of its own.
    void onMain(const QString &sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(folder.path(mainFile()).toUtf8().constData(), &db), SQLITE_OK);
        char *error = nullptr;
        const int result = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        // The text is copied before sqlite3_free releases it. The result is asserted only after
        // the close, because a failing ASSERT returns at once and would leave this second
        // connection open on the file the table writes to.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(result, SQLITE_OK) << message;
    }
    // A person's deletion takes the contacts along; when they cannot follow after the person
    // went, the row leaves nothing of itself (the person, the contacts and its log row stay as
    // they were) while the rows before it are kept; the retry writes each row once. With or
    // without a pre-update handler, which changes how the row is held.
    void deleteWhileTheContactsCannotFollow(bool heard)
    {
        persons(3, 1);
        if (!heard)
            hearNoPreUpdate();
        // Person 2 has one contact and the trigger refuses to let it go. Raise(Abort) fails just
        // the statement that touches it, so the commit itself has to take back what the row had
        // already done.
        onMain(QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人) Values (1, 2);"
                              "Create Trigger keep2 Before Delete On tb連絡先 When Old.no個人 = 2 "
                              "Begin Select Raise(Abort, 'refused'); End;"));
        view.dtUdtCll(5, 1, QStringLiteral("改1"));
        view.helper().nTmpRow = 2;
        act(QStringLiteral("行編集"), QStringLiteral("削除"));
        view.dtUdtCll(5, 3, QStringLiteral("改3"));
        // Row 1 is stored, row 2 fails and row 3 is not reached, which is why the names read 改1,
        // 人2, 人3 and the log holds a single entry.
        EXPECT_FALSE(commit());
        const QString names = QStringLiteral("Select sz個人 From ms個人 Order By no個人");
        const QString contacts = QStringLiteral("Select no個人 From tb連絡先");
        EXPECT_EQ(texts(names), (QStringList{QStringLiteral("改1"), QStringLiteral("人2"), QStringLiteral("人3")}));
        EXPECT_EQ(texts(contacts), QStringList{QStringLiteral("2")});
        EXPECT_EQ(logged(), QStringList{QStringLiteral("修正:1")});
        EXPECT_TRUE(view.edited());

        // The same grid is committed again without loading it anew. Row 1 was stored the first
        // time, so it must not add a second 修正:1 to the log.
        onMain(QStringLiteral("Drop Trigger keep2"));
        ASSERT_TRUE(commit());
        EXPECT_EQ(texts(names), (QStringList{QStringLiteral("改1"), QStringLiteral("改3")}));
        EXPECT_EQ(texts(contacts), QStringList());
        EXPECT_EQ(logged(), (QStringList{QStringLiteral("修正:1"), QStringLiteral("削除:2"), QStringLiteral("修正:3")}));
    }
    // As a window without a pre-update rule: the table's rows run without a handler.
    void hearNoPreUpdate() { QObject::disconnect(&view, &grids::uKhE::ePrUdt, nullptr, nullptr); }
    // Row 2 of three fails (its update refused, or its person's contacts kept when it is a
    // deletion) and the log will not let go of any row: nothing of the commit is kept, every row
    // stays marked, and once the log lets go the retry writes each row once.
    void failWithTheLogKeepingItsRows(bool deletion)
    {
        persons(3, 1);
        hearNoPreUpdate();
        // Both ways for row 2 to fail are set up together: keep2 stops the deletion variant and
        // refuse2 the update variant. keepLog refuses the removal of any log row, so a failing row
        // cannot be undone by deleting its log row again.
        onMain(QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人) Values (1, 2);"
                              "Create Trigger keep2 Before Delete On tb連絡先 When Old.no個人 = 2 "
                              "Begin Select Raise(Abort, 'refused'); End;"
                              "Create Trigger refuse2 Before Update On ms個人 When Old.no個人 = 2 "
                              "Begin Select Raise(Abort, 'refused'); End;"
                              "Create Trigger keepLog Before Delete On km更新 Begin Select Raise(Abort, 'refused'); End;"));
        view.dtUdtCll(5, 1, QStringLiteral("改1"));
        if (deletion) {
            view.helper().nTmpRow = 2;
            act(QStringLiteral("行編集"), QStringLiteral("削除"));
        } else {
            view.dtUdtCll(5, 2, QStringLiteral("改2"));
        }
        view.dtUdtCll(5, 3, QStringLiteral("改3"));
        EXPECT_FALSE(commit());
        const QString contacts = QStringLiteral("Select no個人 From tb連絡先");
        // Unlike a failure whose log row can be taken back, this one undoes row 1 as well: person
        // 1 is still 人1 although its own update met no obstacle.
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("1:人1:A"), QStringLiteral("2:人2:B"), QStringLiteral("3:人3:A")}));
        EXPECT_EQ(logged(), QStringList());
        EXPECT_EQ(texts(contacts), QStringList{QStringLiteral("2")});
        // Row 1 has to keep its mark because nothing of it was stored; with the mark cleared the
        // retry would pass over it and the typed name would be lost.
        EXPECT_EQ(grid().text(2, 1), QStringLiteral("修正"));
        EXPECT_EQ(grid().text(2, 3), QStringLiteral("修正"));
        EXPECT_TRUE(view.edited());

        onMain(QStringLiteral("Drop Trigger keep2; Drop Trigger refuse2; Drop Trigger keepLog;"));
        ASSERT_TRUE(commit());
        // Only the entry of row 2 differs between the variants: the deletion leaves 修正:1, 削除:2,
        // 修正:3 and takes the contact along, the update leaves 修正:2 and the contact.
        const QString second = deletion ? QStringLiteral("削除:2") : QStringLiteral("修正:2");
        EXPECT_EQ(logged(), (QStringList{QStringLiteral("修正:1"), second, QStringLiteral("修正:3")}));
        EXPECT_EQ(texts(contacts), deletion ? QStringList() : QStringList{QStringLiteral("2")});
    }
    // A commit whose statement for one row fails, as a column the table lost would make it.
    bool commitFailingAt(int failing)
    {
        // The handler runs while the row's statement is being put together in the shared tSQL
        // instance, so the value added here becomes part of that statement and names a column ms個人
        // does not have.
        events.beforeUpdate = [failing](QString &, QString &, QString &, std::int32_t row) {
            if (row == failing)
                tSQL::instance().VLU(QStringLiteral("sz無い列"), QStringLiteral("x"));
        };
        const bool done = commit();
        // Taken out again so that the next commit of the same test can store the row that failed
        // here.
        events.beforeUpdate = nullptr;
        return done;
    }
};

}  // namespace

// Takes one row of each kind through a single commit: row 1 is renamed, row 2 deleted, and row 4,
// the blank entry row, becomes a new person. Row 3 stays as it was read and must come through
// unwritten.
TEST_F(TableCommit, writesAddedModifiedAndDeletedRowsWithTheirLogRowsAndClearsTheGrid)
{
    persons(3, 2);
    type(5, 1, QStringLiteral("一郎"));
    view.helper().nTmpRow = 2;
    act(QStringLiteral("行編集"), QStringLiteral("削除"));
    type(5, 4, QStringLiteral("新人"));
    type(6, 4, QStringLiteral("A"));
    bool failed = false;
    QString message = act(QStringLiteral("必須"), QString(), &failed);
    ASSERT_FALSE(failed) << message.toStdString();
    const QString number = grid().text(4, 4);
    ASSERT_FALSE(number.isEmpty());
    events.taken();
    ASSERT_TRUE(commit());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1:一郎:A"), QStringLiteral("3:人3:A"), number + QStringLiteral(":新人:A")}));
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("修正:1"), QStringLiteral("削除:2"), QStringLiteral("追加:") + number}));
    // The deleted row has left the grid, so person 3 moves from place 2 of the loaded values to
    // place 1 and the new person takes place 2. The marks are empty, and the last line is the
    // blank entry row, which has no place and no key.
    EXPECT_EQ(rows(1), (QStringList{QStringLiteral("0||1|1|一郎|A"), QStringLiteral("1||3|3|人3|A"),
                                    QStringLiteral("2||") + number + u'|' + number + QStringLiteral("|新人|A"),
                                    QStringLiteral("|||||")}));
    EXPECT_FALSE(view.edited());
    // One event for each marked row: the renamed, the deleted and the added one. The unchanged
    // person 3 raises none.
    EXPECT_EQ(events.of(QStringLiteral("ePrUdt")).size(), 3);
    // The loaded values are the grid's: typing the stored name back leaves the row unchanged.
    type(5, 3, QStringLiteral("別"));
    // Row 3 is now the person just added. The mark can only clear if the commit put 新人 among the
    // loaded values, since the row was never read from the database.
    type(5, 3, QStringLiteral("新人"));
    EXPECT_EQ(grid().text(2, 3), QString());
    // The blank entry row stays a new row.
    type(5, 4, QStringLiteral("次"));
    EXPECT_EQ(grid().text(2, 4), QStringLiteral("追加"));
}

// A failure in the middle of a long commit: the 499 rows before it are kept, the row itself leaves
// no trace, and the 500 after it are not touched.
TEST_F(TableCommit, aFailingRowStopsTheCommitRedAndLeavesNothingOfItself)
{
    startWith(1000, {}, kLocalCopy);
    // Raised to the number of persons because the test needs the whole thousand in the grid at
    // once, which the maxRows check confirms.
    clt.nKmx = 1000;
    setUp(kPersons, 1);
    readAll();
    ASSERT_EQ(grid().maxRows(), 1000);
    for (int row = 1; row <= 1000; ++row)
        view.dtUdtCll(5, row, QStringLiteral("改%1").arg(row));
    int prepared = 0;
    events.beforeUpdate = [&](QString &, QString &, QString &, std::int32_t row) {
        ++prepared;
        if (row == 500)
            tSQL::instance().VLU(QStringLiteral("sz無い列"), QStringLiteral("x"));
    };
    EXPECT_FALSE(commit());
    // The handler ran for rows 1 to 500 and no further, so the commit stops at the failing row and
    // does not go on preparing the rest.
    EXPECT_EQ(prepared, 500);
    const QStringList names = texts(QStringLiteral("Select sz個人 From ms個人 Order By no個人"));
    ASSERT_EQ(names.size(), 1000);
    // The list counts from 0, so entry 498 is person 499, the last one stored, and entry 499 is
    // person 500, who failed.
    EXPECT_EQ(names.at(498), QStringLiteral("改499"));
    EXPECT_EQ(names.at(499), QStringLiteral("人500"));
    EXPECT_EQ(names.at(999), QStringLiteral("人1000"));
    const QStringList log = logged();
    ASSERT_EQ(log.size(), 499);
    EXPECT_EQ(log.back(), QStringLiteral("修正:499"));
    EXPECT_EQ(grid().backColor(2, 500), platform::spread::Color(kRed));
    // The mark shows what is still to be written: gone from row 499, which is stored, and kept on
    // rows 500 and 501 for a later commit.
    EXPECT_EQ(grid().text(2, 499), QString());
    EXPECT_EQ(grid().text(2, 500), QStringLiteral("修正"));
    EXPECT_EQ(grid().text(2, 501), QStringLiteral("修正"));
    EXPECT_TRUE(view.edited());
}

// Here the person's own update is acceptable and the log entry is what fails. Person 2 must keep
// the old name all the same, since a stored change without its log row would go unnoticed by
// whatever reads the log.
TEST_F(TableCommit, aRowWhoseLogRowFailsIsNotWrittenEither)
{
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed";
    persons(3, 1);
    // The log refuses person 2, as a full disk or a lost server would.
    QProcess shell;
    shell.start(sqlite, {folder.path(mainFile()), QStringLiteral("Create Trigger refuse2 Before Insert On km更新 "
                                                                  "When New.sk登録 = '2' Begin Select Raise(Abort, "
                                                                  "'refused'); End;")});
    // The trigger has to be in the file before the commit starts, and exitCode only means
    // something once the process has finished.
    ASSERT_TRUE(shell.waitForFinished(testing_support::waitCeilingMs()));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    for (int row = 1; row <= 3; ++row)
        view.dtUdtCll(5, row, QStringLiteral("改%1").arg(row));
    EXPECT_FALSE(commit());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1:改1:A"), QStringLiteral("2:人2:B"), QStringLiteral("3:人3:A")}));
    EXPECT_EQ(logged(), QStringList{QStringLiteral("修正:1")});
    EXPECT_EQ(grid().backColor(2, 2), platform::spread::Color(kRed));
}

// A row that fails takes its change-log row back, and its number is not taken again: the rows
// before it stay stored with their log rows, and the retry numbers after the failed commit's.
TEST_F(TableCommit, aFailedRowsLogNumberIsNotTakenAgain)
{
    persons(5, 1);
    // The trigger refuses the update of person 3, so rows 1 and 2 are stored with their log rows
    // and rows 3 to 5 wait for the retry.
    onMain(QStringLiteral("Create Trigger refuse3 Before Update On ms個人 When Old.no個人 = 3 "
                          "Begin Select Raise(Abort, 'refused'); End;"));
    for (int row = 1; row <= 5; ++row)
        view.dtUdtCll(5, row, QStringLiteral("改%1").arg(row));
    EXPECT_FALSE(commit());
    const QString names = QStringLiteral("Select sz個人 From ms個人 Order By no個人");
    EXPECT_EQ(texts(names), (QStringList{QStringLiteral("改1"), QStringLiteral("改2"), QStringLiteral("人3"),
                                         QStringLiteral("人4"), QStringLiteral("人5")}));
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("修正:1"), QStringLiteral("修正:2")}));
    const QString numbersSql = QStringLiteral("Select no更新 From km更新 Order By no更新");
    // Kept for comparison after the retry, which must leave these two log rows and their numbers
    // as they are.
    const QStringList before = joined(numbersSql);
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(grid().backColor(2, 3), platform::spread::Color(kRed));
    EXPECT_EQ(grid().text(2, 2), QString());

    onMain(QStringLiteral("Drop Trigger refuse3"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(texts(names), (QStringList{QStringLiteral("改1"), QStringLiteral("改2"), QStringLiteral("改3"),
                                         QStringLiteral("改4"), QStringLiteral("改5")}));
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("修正:1"), QStringLiteral("修正:2"), QStringLiteral("修正:3"),
                                     QStringLiteral("修正:4"), QStringLiteral("修正:5")}));
    const QStringList numbers = joined(numbersSql);
    ASSERT_EQ(numbers.size(), 5);
    EXPECT_EQ(numbers.mid(0, 2), before);
    // If the first commit logged its rows as 10 and 11, the failed row had 12, so the retry has to
    // start at 13 or later. Exactly one more than the last kept number would mean that 12 was
    // given out twice.
    EXPECT_GT(numbers[2].toInt(), before[1].toInt() + 1) << "the failed row's number was taken again";
    for (qsizetype i = 3; i < numbers.size(); ++i)
        EXPECT_LT(numbers[i - 1].toInt(), numbers[i].toInt());
}

TEST_F(TableCommit, aDeletionWhoseContactsCannotFollowLeavesThePersonAndStopsThere)
{
    deleteWhileTheContactsCannotFollow(true);
}

TEST_F(TableCommit, aDeletionNoHandlerHearsWhoseContactsCannotFollowLeavesThePersonAndStopsThere)
{
    deleteWhileTheContactsCannotFollow(false);
}

// Consecutive deletions, one of which cannot take its person's contacts along: every row before
// it is stored whole (its person, contacts and log row), nothing of it or after it is, and the
// commit stops red at it. Alike whether a handler hears the rows or not.
struct FailingDeletion {
    const char *name;
    std::vector<int> deleted;  // the persons marked for deletion; the rest of the five are renamed
    int failing;               // the deleted person whose contacts cannot follow
};

// Runs each kind of failing deletion twice, with a handler listening before each row and without
// one. The outcome must be the same, although the rows are held differently in the two cases.
class DeletionRuns : public TableCommit, public ::testing::WithParamInterface<std::tuple<FailingDeletion, bool>> {};

TEST_P(DeletionRuns, storeTheRowsBeforeTheFailingOneAndStopAtIt)
{
    const auto &[run, heard] = GetParam();
    persons(5, 1);
    if (!heard)
        hearNoPreUpdate();
    QString statements;
    // arg fills both places with the same number, so person 3 gets contact 3. With one contact
    // each, the list of contacts shows directly whose were taken along.
    for (int person = 1; person <= 5; ++person)
        statements += QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人) Values (%1, %1);").arg(person);
    onMain(statements + QStringLiteral("Create Trigger keep Before Delete On tb連絡先 When Old.no個人 = %1 "
                                       "Begin Select Raise(Abort, 'refused'); End;")
                            .arg(run.failing));
    const auto deleted = [&](int person) {
        return std::find(run.deleted.begin(), run.deleted.end(), person) != run.deleted.end();
    };
    for (int person = 1; person <= 5; ++person) {
        if (deleted(person)) {
            // Deleting a stored row only marks it and leaves it in the grid, so row and person
            // number stay equal throughout this loop.
            view.helper().nTmpRow = person;
            act(QStringLiteral("行編集"), QStringLiteral("削除"));
        } else {
            view.dtUdtCll(5, person, QStringLiteral("改%1").arg(person));
        }
    }
    // What a commit that wrote the persons before `upTo` leaves.
    const auto writtenBefore = [&](int upTo) {
        // Works out the expected tables without looking at the grid. With 2, 3 and 4 deleted and
        // upTo 3, person 1 is renamed and person 2 gone: names 改1, 人3, 人4, 人5, contacts 1, 3, 4,
        // 5, log 修正:1, 削除:2.
        QStringList names, contacts, log;
        for (int person = 1; person <= 5; ++person) {
            const bool written = person < upTo;
            if (!(written && deleted(person))) {
                names << (written ? QStringLiteral("改%1") : QStringLiteral("人%1")).arg(person);
                contacts << QString::number(person);
            }
            if (written)
                log << (deleted(person) ? QStringLiteral("削除:%1") : QStringLiteral("修正:%1")).arg(person);
        }
        return std::tuple{names, contacts, log};
    };
    const QString names = QStringLiteral("Select sz個人 From ms個人 Order By no個人");
    const QString contacts = QStringLiteral("Select no個人 From tb連絡先 Order By no個人");
    const auto storedNow = [&] { return std::tuple{texts(names), texts(contacts), logged()}; };

    EXPECT_FALSE(commit());
    EXPECT_EQ(storedNow(), writtenBefore(run.failing));
    // Deletions that were stored have left the grid, so the failing row has moved up by their
    // number. With 1, 2, 4 and 5 deleted and person 5 failing, three are gone: two rows remain and
    // the failing one is row 2.
    const int deletedBefore = int(std::count_if(run.deleted.begin(), run.deleted.end(),
                                                [&](int person) { return person < run.failing; }));
    const int failedRow = run.failing - deletedBefore;
    EXPECT_EQ(grid().maxRows(), 5 - deletedBefore);
    EXPECT_EQ(grid().text(2, failedRow), QStringLiteral("削除"));
    EXPECT_EQ(grid().backColor(2, failedRow), platform::spread::Color(kRed));
    EXPECT_TRUE(view.edited());

    onMain(QStringLiteral("Drop Trigger keep"));
    ASSERT_TRUE(commit());
    // 6 lies past the last person, so all five count as written. Comparing the whole log also
    // shows that the retry did not log the rows of the first commit again.
    EXPECT_EQ(storedNow(), writtenBefore(6));
}

// In {1, 2, 4, 5} the rename of person 3 separates two runs of deletions, and the failure is tried
// at the first and at the last row of the second run. The {1, 2, 3, 4, 5} case fails with nothing
// stored before it.
INSTANTIATE_TEST_SUITE_P(
    FirstMiddleOrLastOfARun, DeletionRuns,
    ::testing::Combine(::testing::Values(FailingDeletion{"first", {2, 3, 4}, 2}, FailingDeletion{"middle", {2, 3, 4}, 3},
                                         FailingDeletion{"last", {2, 3, 4}, 4},
                                         FailingDeletion{"firstRowOfTheGrid", {1, 2, 3, 4, 5}, 1},
                                         FailingDeletion{"afterAnUpdateSplitTheRun", {1, 2, 4, 5}, 5},
                                         FailingDeletion{"firstOfTheSecondRun", {1, 2, 4, 5}, 4}),
                       ::testing::Bool()),
    [](const auto &test) {
        // GoogleTest needs a unique name for each case, hence the ending: the second case gives
        // middleHeard and middleUnheard.
        return std::string(std::get<0>(test.param).name) + (std::get<1>(test.param) ? "Heard" : "Unheard");
    });

TEST_F(TableCommit, anUpdateWhoseLogRowCannotBeTakenBackKeepsNothingOfTheCommit)
{
    failWithTheLogKeepingItsRows(false);
}

TEST_F(TableCommit, aDeletionWhoseLogRowCannotBeTakenBackKeepsNothingOfTheCommit)
{
    failWithTheLogKeepingItsRows(true);
}

// What the pre-update handler writes belongs to its row: stored with it, gone with it when the
// row fails, whether the row also writes a change-log row or not, and whether the handler
// writes or not.
class PreUpdateWrites : public TableCommit, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

// Tries the four combinations of a logged or unlogged table and a handler that writes or stays
// idle. Row 2 fails each time, so row 1 shows what is kept and row 2 what is undone.
TEST_P(PreUpdateWrites, goWithTheirRow)
{
    const auto [withLog, handlerWrites] = GetParam();
    startWith(3, {}, withLog ? kLocalCopy : QStringList());
    setUp(kPersons, 1);
    readAll();
    for (int row = 1; row <= 3; ++row)
        view.dtUdtCll(5, row, QStringLiteral("改%1").arg(row));
    events.beforeUpdate = [handlerWrites](QString &, QString &, QString &, std::int32_t row) {
        // The handler writes to another table through the same server object as the commit, so its
        // insert has to be stored or undone together with the row it was called for.
        if (handlerWrites)
            zSvr::instance().D_ExeSq(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('H%1', '前')").arg(row));
        if (row == 2)
            tSQL::instance().VLU(QStringLiteral("sz無い列"), QStringLiteral("x"));
    };
    EXPECT_FALSE(commit());
    events.beforeUpdate = nullptr;
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1:改1:A"), QStringLiteral("2:人2:B"), QStringLiteral("3:人3:A")}));
    // H1 was stored with row 1. H2 had been inserted before row 2 failed and must be gone again,
    // and H3 was not attempted because the commit stopped.
    EXPECT_EQ(texts(QStringLiteral("Select sk担当 From ms担当 Where sz担当 = '前'")),
              handlerWrites ? QStringList{QStringLiteral("H1")} : QStringList());
    EXPECT_EQ(logged(), withLog ? QStringList{QStringLiteral("修正:1")} : QStringList());
    EXPECT_EQ(grid().backColor(2, 2), platform::spread::Color(kRed));
}

INSTANTIATE_TEST_SUITE_P(LoggedOrNot, PreUpdateWrites, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

TEST_F(TableCommit, onlyARowsOwnChangeOfALocalFieldIsLogged)
{
    persons(3, 2);
    type(6, 1, QStringLiteral("B"));  // the staff is no local field
    view.helper().nTmpRow = 2;
    act(QStringLiteral("行編集"), QStringLiteral("削除"));
    type(5, 3, QStringLiteral("三"));
    ASSERT_TRUE(commit());
    // Person 1 is missing here although the new staff code was written: the local copy consists of
    // number and name, so that change does not concern it. The deletion of person 2 does.
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("削除:2"), QStringLiteral("修正:3")}));
}

// A commit inside a transaction its host still holds leaves this terminal's local copy to the
// synchronisation: copied at once, it would keep a name the host's rollback takes back.
TEST_F(TableCommit, aCommitInsideTheHostsTransactionLeavesTheLocalCopyAsItWas)
{
    persons(2, 2);
    type(5, 1, QStringLiteral("一郎"));
    ASSERT_TRUE(commit());
    const QString localPersons = QStringLiteral("Select no個人, sz個人 From ms個人 Order By no個人");
    const QStringList copied{QStringLiteral("1:一郎"), QStringLiteral("2:人2")};
    ASSERT_EQ(joined(localPersons, true), copied) << "a commit of its own refreshes the copy";
    // From here the host holds a transaction of its own, and the commit below runs inside it;
    // D_Tran(2) further down rolls it back.
    ASSERT_TRUE(zSvr::instance().D_Tran(0));
    type(5, 2, QStringLiteral("次郎"));
    // Taken before the commit, so that the comparison at the end shows a report added by the
    // commit or the rollback, even though both calls succeeded.
    const QStringList reports = core::DiagnosticLog::recent();
    ASSERT_TRUE(commit());
    EXPECT_EQ(joined(localPersons, true), copied);
    ASSERT_TRUE(zSvr::instance().D_Tran(2));
    // The rollback takes 次郎 back after a commit that reported success. The local copy still agrees
    // with the main table because it was left alone in between.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1:一郎:A"), QStringLiteral("2:人2:B")}));
    EXPECT_EQ(core::DiagnosticLog::recent(), reports) << "nothing failed";
}

// The log numbers of one commit are taken together; a later commit still numbers after them.
TEST_F(TableCommit, logNumbersStayUniqueAndInOrderAcrossCommits)
{
    persons(4, 2);
    type(5, 1, QStringLiteral("一"));
    type(6, 2, QStringLiteral("B"));  // not logged: its number goes unused
    type(5, 3, QStringLiteral("三"));
    ASSERT_TRUE(commit());
    type(5, 4, QStringLiteral("四"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("修正:1"), QStringLiteral("修正:3"), QStringLiteral("修正:4")}));
    const QStringList numbers = joined(QStringLiteral("Select no更新 From km更新 Order By no更新"));
    ASSERT_EQ(numbers.size(), 3);
    EXPECT_LT(numbers[0].toInt(), numbers[1].toInt());
    EXPECT_LT(numbers[1].toInt(), numbers[2].toInt());
    const QStringList counter = joined(QStringLiteral("Select no伝票 From ka伝票 Where sk伝票 = 'km更新'"));
    ASSERT_EQ(counter.size(), 1);
    // At least as high rather than equal, because numbers may go unused, as row 2's did. A counter
    // behind the last log number would hand out a number already in the log.
    EXPECT_GE(counter[0].toInt(), numbers[2].toInt());
}

TEST_F(TableCommit, theRequiredCheckNumbersNewRowsAgainAndNamesTheLastEmptyCell)
{
    persons(1, 2);
    type(5, 2, QStringLiteral("新"));
    type(5, 3, QStringLiteral("次"));
    bool failed = false;
    QString message = act(QStringLiteral("必須"), QString(), &failed);
    EXPECT_TRUE(failed);
    // Rows 2 and 3 both lack the staff code; the message names row 3, the last one found, while
    // the check below shows that row 2 is coloured too.
    EXPECT_EQ(message, QStringLiteral("ｺｰﾄﾞ は必須です( ３行目)"));
    EXPECT_EQ(grid().backColor(6, 2), view.helper().nSprClr(QStringLiteral("Err")));
    const int first = grid().text(4, 2).toInt();
    // Numbers are given out even though the check fails, one after the other in row order, and the
    // key text in column 3 follows the number.
    EXPECT_EQ(grid().text(4, 3).toInt(), first + 1);
    EXPECT_EQ(grid().text(3, 3), grid().text(4, 3));
    type(6, 2, QStringLiteral("A"));
    type(6, 3, QStringLiteral("B"));
    message = act(QStringLiteral("必須"), QString(), &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(message, QString());
    // The failed check used up first and first + 1 for the two new rows, so the second check
    // starts at first + 2.
    EXPECT_EQ(grid().text(4, 2).toInt(), first + 2) << "every check issues fresh numbers";
    EXPECT_EQ(grid().backColor(6, 2), view.helper().nSprClr(QStringLiteral("Nep")));
}

TEST_F(TableCommit, anOptionalCellPaintedInTheRequiredColourIsNotRequired)
{
    persons(1, 2);
    type(6, 2, QStringLiteral("A"));
    // Nep is the colour a required cell goes back to once it is filled. The name is optional and
    // left empty here, so a check that went by the colour of the cell would fail.
    grid().setBackColor(5, 2, view.helper().nSprClr(QStringLiteral("Nep")));
    // Starts true, so the test passes only if the action itself reports success.
    bool failed = true;
    act(QStringLiteral("必須"), QString(), &failed);
    EXPECT_FALSE(failed);
}

TEST_F(TableCommit, rowByRowWritesOnlyTheActiveRow)
{
    persons(3, 1);
    type(5, 1, QStringLiteral("一"));
    type(5, 3, QStringLiteral("三"));
    act(QStringLiteral("行毎"), QStringLiteral("1"));
    grid().setActiveCell(5, 3);
    ASSERT_TRUE(commit());
    // Person 1 was renamed as well but is not the active row: the old name stays in the database,
    // and the mark stays in the grid for a later commit.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1:人1:A"), QStringLiteral("2:人2:B"), QStringLiteral("3:三:A")}));
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("修正"));
}

TEST_F(TableCommit, anUnchangedModifiedRowStillStampsTheMainDatabase)
{
    persons(2, 1);
    // The mark is set by hand without changing a value, which leaves the commit no field of its
    // own to write for this row.
    grid().setValue(2, 1, QStringLiteral("修正"));
    ASSERT_TRUE(commit());
    // The stored persons carry a stamp from 2024, as person 2 still shows. A later year on person
    // 1 means that the row was written with a new stamp. A missing row would read as 0 and fail.
    EXPECT_EQ(texts(QStringLiteral("Select Format(dy更新, 'yyyy') From ms個人 Where no個人 = 1")).value(0).toInt() > 2024,
              true);
    EXPECT_EQ(texts(QStringLiteral("Select Format(dy更新, 'yyyy') From ms個人 Where no個人 = 2")),
              QStringList{QStringLiteral("2024")});
}

// Each row keeps the stamp its own record carried when read, in either order of the read: a
// row given another's stamp writes nothing, and one whose record another terminal has changed
// since its read is not written over.
TEST_F(TableCommit, eachRowComparesTheStampItsOwnRecordWasReadWith)
{
    for (const bool recent : {false, true}) {
        SCOPED_TRACE(recent ? "recent rows" : "first page");
        // Gives the persons the stamps 7, 14 and 21. With equal stamps, a row compared against its
        // neighbour's would still match and the mix-up would go unnoticed.
        startWith(3, {QStringLiteral("Update ms個人 Set no版 = no個人 * 7")}, kLocalCopy);
        setUp(QStringLiteral("Select K.no個人, K.sz個人, K.sk担当 From ms個人 K"), 1);
        std::int16_t next = 0;
        view.dbRtSLC(QString(), recent, false, next);
        ASSERT_EQ(grid().maxRows(), 3);
        // The last row, as a row the commit cannot write stops it.
        onMain(QStringLiteral("Update ms個人 Set no版 = no版 + 1 Where no個人 = 3"));
        // The new name is built from the number shown in the row, not from the row's position, so
        // person 2 is expected as 新2 whichever way the read ordered the rows.
        for (int row = 1; row <= 3; ++row)
            type(5, row, QStringLiteral("新") + grid().text(4, row));
        commit();
        // Persons 1 and 2 still match the stamps they were read with. Person 3 went from 21 to 22
        // after the read, so the commit must leave that name alone.
        const QStringList written = stored();
        EXPECT_EQ(written.value(0), QStringLiteral("1:新1:A"));
        EXPECT_EQ(written.value(1), QStringLiteral("2:新2:B"));
        EXPECT_EQ(written.value(2), QStringLiteral("3:人3:A"));
        // The table is closed before the next round starts over with fresh data and the other
        // order of reading.
        view.cOff();
    }
}

// The counterpart on the local file of the stamping test above. wk品目 has no dy更新 column, so for a
// row without changes there is nothing an Update could set.
TEST_F(TableCommit, theLocalRouteRunsNoStatementForARowWithoutChanges)
{
    startWith(0, {}, {QStringLiteral("Create Table wk品目 (sk品目 Text(10) Primary Key, sz品名 Text(20))"),
                      QStringLiteral("Insert Into wk品目 Values ('a', '林檎')"),
                      QStringLiteral("Insert Into wk品目 Values ('b', '蜜柑')")});
    const QString sql = QStringLiteral("CL:Select sk品目, sz品名 From wk品目");
    view.cOn(nullptr, sql, {QStringLiteral("+sk品目"), QStringLiteral("+sz品名")},
             QStringLiteral("wk品目\t**\tsk品目 = '?'\t32\t\t1,\t0\t5\t1\r"
                            "品目\tsk品目\tX * 10\t0\t保護\r品名\tsz品名\tZ * 20\t0\t任意\r"));
    readAll();
    // Marked by hand with the values left as read. The commit has to pass over the row without an
    // error and still clear its mark, as the last check expects.
    grid().setValue(2, 1, QStringLiteral("修正"));
    type(5, 2, QStringLiteral("葡萄"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(joined(QStringLiteral("Select sk品目, sz品名 From wk品目 Order By sk品目"), true),
              (QStringList{QStringLiteral("a:林檎"), QStringLiteral("b:葡萄")}));
    EXPECT_EQ(grid().text(2, 1), QString());
}

TEST_F(TableCommit, aKeyFieldHoldingAndStaysWholeAndHostileKeysStayValues)
{
    // The field noAnd carries the word that joins the two key conditions, so the key condition may
    // only be divided at And standing as a word of its own.
    startWith(0, {QStringLiteral("Create Table tmBrand (skBrand Text(20), noAnd Long, szName Text(20), dy更新 DateTime)"),
                  QStringLiteral("Insert Into tmBrand Values ('x', 1, 'X', Null)"),
                  QStringLiteral("Insert Into tmBrand Values ('a'' Or ''1''=''1', 2, 'Q', Null)"),
                  QStringLiteral("Insert Into tmBrand Values ('y', 3, 'Y', Null)")});
    view.cOn(nullptr, QStringLiteral("Select skBrand, noAnd, szName From tmBrand"),
             {QStringLiteral("+skBrand"), QStringLiteral("+noAnd"), QStringLiteral("+szName")},
             QStringLiteral("tmBrand\t***\tskBrand = '?' AND noAnd = ?\t332\t\t1,2,\t0\t6\t1\r"
                            "Brand\tskBrand\tX * 20\t0\t保護\rAnd\tnoAnd\t####\t0\t保護\rName\tszName\tX * 20\t0\t任意\r"));
    readAll();
    ASSERT_EQ(grid().maxRows(), 3);
    // The first two records may be read in either order; the key text is checked next, so the test
    // does not go on with the wrong row. That key holds both values with a bar between them.
    const int hostile = grid().text(4, 1) == u"x" ? 2 : 1;
    ASSERT_EQ(grid().text(3, hostile), QStringLiteral("a' Or '1'='1|2"));
    type(6, hostile, QStringLiteral("変更"));
    view.helper().nTmpRow = 3;
    act(QStringLiteral("行編集"), QStringLiteral("削除"));
    ASSERT_TRUE(commit()) << data_test::logLines().join(u'\n').toStdString();
    // Set into the condition without doubling its quotes, the middle key would end its literal
    // early and add a condition that is true for any record. That x keeps its name shows the key
    // was compared as a plain value.
    EXPECT_EQ(joined(QStringLiteral("Select skBrand, szName From tmBrand Order By noAnd")),
              (QStringList{QStringLiteral("x:X"), QStringLiteral("a' Or '1'='1:変更")}));
}

// A key text is the key's values: one key field takes the whole text, "|" included; several
// take their values apart even when one holds a "|".
TEST_F(TableCommit, aKeyHoldingTheSeparatorWritesItsOwnRecord)
{
    // The neighbours are chosen to be hit by mistake. Taking A|B apart would reach the records A
    // or B, and in tmPair the keys (A, B|C) and (A|B, C) would both read A|B|C if the values were
    // simply joined.
    startWith(0, {QStringLiteral("Create Table tmCode (skCode Text(20), szName Text(20), dy更新 DateTime)"),
                  QStringLiteral("Insert Into tmCode Values ('A', '甲', Null)"),
                  QStringLiteral("Insert Into tmCode Values ('A|B', '乙', Null)"),
                  QStringLiteral("Insert Into tmCode Values ('B', '丙', Null)"),
                  QStringLiteral("Create Table tmPair (skOne Text(20), skTwo Text(20), szName Text(20), dy更新 DateTime)"),
                  QStringLiteral("Insert Into tmPair Values ('A', 'B|C', '甲', Null)"),
                  QStringLiteral("Insert Into tmPair Values ('A|B', 'C', '乙', Null)"),
                  QStringLiteral("Insert Into tmPair Values ('A', 'B', '丙', Null)")});
    view.cOn(nullptr, QStringLiteral("Select skCode, szName From tmCode"),
             {QStringLiteral("+skCode"), QStringLiteral("+szName")},
             QStringLiteral("tmCode\t**\tskCode = '?'\t32\t\t1,\t0\t5\t1\r"
                            "Code\tskCode\tX * 20\t0\t保護\rName\tszName\tX * 20\t0\t任意\r"));
    readAll();
    ASSERT_EQ(grid().text(3, 2), QStringLiteral("A|B"));
    type(5, 2, QStringLiteral("乙改"));
    view.helper().nTmpRow = 3;
    act(QStringLiteral("行編集"), QStringLiteral("削除"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(joined(QStringLiteral("Select skCode, szName From tmCode Order By skCode")),
              (QStringList{QStringLiteral("A:甲"), QStringLiteral("A|B:乙改")}));
    // Deletes the record whose key holds the bar. A must survive it, as a key cut at the bar would
    // have deleted that record instead.
    view.helper().nTmpRow = 2;
    act(QStringLiteral("行編集"), QStringLiteral("削除"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(joined(QStringLiteral("Select skCode, szName From tmCode Order By skCode")),
              QStringList{QStringLiteral("A:甲")});

    view.cOff();
    view.cOn(nullptr, QStringLiteral("Select skOne, skTwo, szName From tmPair"),
             {QStringLiteral("+skOne"), QStringLiteral("+skTwo"), QStringLiteral("+szName")},
             QStringLiteral("tmPair\t***\tskOne = '?' And skTwo = '?'\t332\t\t1,2,\t0\t6\t1\r"
                            "One\tskOne\tX * 20\t0\t保護\rTwo\tskTwo\tX * 20\t0\t保護\r"
                            "Name\tszName\tX * 20\t0\t任意\r"));
    readAll();
    // Finds a row by its name, because the order of the read is not assumed and rows move up after
    // a deletion. It gives 0 when no row has the name.
    const auto rowNamed = [&](const QString &name) {
        for (int row = 1; row <= grid().maxRows(); ++row) {
            if (grid().text(6, row) == name)
                return row;
        }
        return 0;
    };
    const QString pairs = QStringLiteral("Select skOne, skTwo, szName From tmPair Order By skOne, skTwo");
    type(6, rowNamed(QStringLiteral("甲")), QStringLiteral("甲改"));
    view.helper().nTmpRow = rowNamed(QStringLiteral("乙"));
    act(QStringLiteral("行編集"), QStringLiteral("削除"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(joined(pairs), (QStringList{QStringLiteral("A:B:丙"), QStringLiteral("A:B|C:甲改")}));
    // A key text that does not hold one value per key field is refused, not cut short.
    const int third = rowNamed(QStringLiteral("丙"));
    type(6, third, QStringLiteral("丙改"));
    // Leaves one value for a key of two fields. Both remaining records have A in skOne, so a
    // condition shortened to that field would rename the two of them; the commit must fail and
    // change neither.
    grid().setValue(3, third, QStringLiteral("A"));
    EXPECT_FALSE(commit());
    EXPECT_EQ(joined(pairs), (QStringList{QStringLiteral("A:B:丙"), QStringLiteral("A:B|C:甲改")}));
}

// The rows a failed commit wrote are stored: an edit of one updates it, and a deletion deletes it.
TEST_F(TableCommit, rowsWrittenBeforeAFailingRowAreLoadedRowsFromThenOn)
{
    persons(1, 2);
    type(5, 1, QStringLiteral("改"));
    type(5, 2, QStringLiteral("新一"));
    type(6, 2, QStringLiteral("A"));
    type(5, 3, QStringLiteral("新二"));
    type(6, 3, QStringLiteral("B"));
    bool failed = false;
    act(QStringLiteral("必須"), QString(), &failed);
    ASSERT_FALSE(failed);
    const QString first = grid().text(4, 2);
    // Row 3 fails after rows 1 and 2 have been stored, so row 2, typed as a new person, is now a
    // record of the database although the commit as a whole failed.
    EXPECT_FALSE(commitFailingAt(3));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1:改:A"), first + QStringLiteral(":新一:A")}));
    EXPECT_EQ(grid().backColor(2, 3), platform::spread::Color(kRed));

    // Typing a stored row's old value back is a change of the stored row.
    type(5, 1, QStringLiteral("人1"));
    // 人1 is the name the row was first read with, but 改 is what the database holds now. Compared
    // with the old loaded value the row would look unchanged, and 改 would stay stored.
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("修正"));
    type(5, 2, QStringLiteral("新一改"));
    // 修正 and not 追加: marked as new, the row would be inserted a second time by the next commit.
    EXPECT_EQ(grid().text(2, 2), QStringLiteral("修正"));
    act(QStringLiteral("必須"), QString(), &failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(grid().text(4, 2), first) << "a stored row keeps its number";
    // Read only after the second check, because row 3 is still a new row and may be numbered
    // afresh by it.
    const QString second = grid().text(4, 3);
    ASSERT_TRUE(commit());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1:人1:A"), first + QStringLiteral(":新一改:A"),
                                     second + QStringLiteral(":新二:B")}));

    // A row written by a failed commit and then deleted is deleted from the database.
    type(5, 4, QStringLiteral("新三"));
    type(6, 4, QStringLiteral("A"));
    type(5, 5, QStringLiteral("新四"));
    type(6, 5, QStringLiteral("B"));
    act(QStringLiteral("必須"), QString(), &failed);
    const QString third = grid().text(4, 4);
    EXPECT_FALSE(commitFailingAt(5));
    view.helper().nTmpRow = 4;
    act(QStringLiteral("行編集"), QStringLiteral("削除"));
    // A new row would simply be removed from the grid on deletion. This one was stored by the
    // failed commit, so it has to stay, marked, until its record is deleted.
    EXPECT_EQ(grid().text(2, 4), QStringLiteral("削除"));
    grid().setValue(2, 5, QString());  // the failed row is given up
    ASSERT_TRUE(commit());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1:人1:A"), first + QStringLiteral(":新一改:A"),
                                     second + QStringLiteral(":新二:B")}));
    EXPECT_FALSE(stored().join(u',').contains(third + u':'));
}

// However the rows moved before a commit, afterwards each row with a key refers to its own place
// in the loaded values, which hold the grid's values, and a row without a key stays new.
struct Rearrangement {
    const char *name;
    // Passed on to persons(): the arrangement with an added row needs mode 2 for its blank entry
    // row.
    int mode;
};

class LoadedAfterCommit : public TableCommit, public ::testing::WithParamInterface<Rearrangement> {
protected:
    // The name of the case picks the steps, so the names here must match those given where the
    // suite is instantiated; a name without a branch would commit the rows as read.
    void rearrange(const std::string &name)
    {
        if (name == "whereTheyWereRead") {
            type(5, 1, QStringLiteral("一"));
            type(5, 3, QStringLiteral("三"));
        } else if (name == "sorted") {
            // Sorts downwards by number, so row 1 becomes person 4 and row 4 person 1. The places
            // in column 1 then run 3, 2, 1, 0, and the commit has to bring them back in line with
            // the rows.
            grid().sortRows(1, 4, {{4, false}});
            type(5, 1, QStringLiteral("四"));
            type(6, 4, QStringLiteral("B"));
        } else if (name == "afterADeletedRow") {
            // With the first row gone after the commit, the other rows each move up one place, in
            // the grid and in the loaded values alike.
            view.helper().nTmpRow = 1;
            act(QStringLiteral("行編集"), QStringLiteral("削除"));
            type(5, 2, QStringLiteral("二"));
        } else if (name == "withAnAddedRow") {
            type(5, 1, QStringLiteral("一"));
            type(5, 5, QStringLiteral("新"));
            type(6, 5, QStringLiteral("A"));
            act(QStringLiteral("必須"));
        }
    }
};

TEST_P(LoadedAfterCommit, everyRowWithAKeyRefersToItsOwnPlaceHoldingTheGridsValues)
{
    persons(4, GetParam().mode);
    rearrange(GetParam().name);
    ASSERT_TRUE(commit());
    for (int row = 1; row <= grid().maxRows(); ++row) {
        SCOPED_TRACE(row);
        // The blank entry row has no key and must have no place either; with one it would be taken
        // for a loaded row.
        if (grid().text(3, row).isEmpty()) {
            EXPECT_EQ(grid().text(1, row), QString());
            continue;
        }
        ASSERT_EQ(grid().text(1, row), QString::number(row - 1));
        // The loaded values count fields and rows from 0, and the fields start at grid column 4:
        // the name in row 2, grid cell (5, 2), is compared with loaded (1, 1).
        for (int col = 4; col <= grid().maxCols(); ++col)
            EXPECT_TRUE(view.loaded()(col - 4, row - 1) == grid().cellValue(col, row))
                << col << ": " << core::CStr(view.loaded()(col - 4, row - 1)).toStdString();
    }
    // The stored name typed back leaves a row unchanged; its name before the commit changes it.
    const QString name = grid().text(5, 1);
    type(5, 1, QStringLiteral("別"));
    type(5, 1, name);
    EXPECT_EQ(grid().text(2, 1), QString());
    // In the four arrangements row 1 holds 一, 四, 二 and 一 after the commit, so 人1 is a change
    // there, even where it is the name the row was first read with.
    type(5, 1, QStringLiteral("人1"));
    EXPECT_EQ(grid().text(2, 1), name == u"人1" ? QString() : QStringLiteral("修正"));
}

INSTANTIATE_TEST_SUITE_P(Rows, LoadedAfterCommit,
                         ::testing::Values(Rearrangement{"whereTheyWereRead", 1}, Rearrangement{"sorted", 1},
                                           Rearrangement{"afterADeletedRow", 1}, Rearrangement{"withAnAddedRow", 2}),
                         [](const ::testing::TestParamInfo<Rearrangement> &rearrangement) { return std::string(rearrangement.param.name); });

TEST_F(TableCommit, aGridWithoutRowsWritesNothingAndEndsUnedited)
{
    persons(0, 1);
    // There is no row 1 to write to. The write must leave nothing behind that the commit would try
    // to store or that would keep the table marked as edited.
    view.dtUdtCll(5, 1, QStringLiteral("x"));
    EXPECT_TRUE(commit());
    // Either form of having no values will do: no array, or one without rows.
    EXPECT_TRUE(view.loaded().isEmpty() || view.loaded().count2() == 0);
    EXPECT_FALSE(view.edited());
}

// The child of the kill test: commits rounds of changes to the parent's database until killed.
TEST_F(TableCommit, killedChildCommitsUntilKilled)
{
    const QString target = qEnvironmentVariable("ZELTA_KILLED_COMMIT");
    // In a normal run the variable is not set and the test is skipped; without that the endless
    // loop below would hang the whole run.
    if (target.isEmpty())
        GTEST_SKIP() << "runs only as the child of the kill test";
    startWith(0, {}, kLocalCopy);
    bool failed = false;
    // startWith has opened databases of the child's own. This call turns the main database over to
    // the parent's file.
    zSvr::instance().D_OpenMDB(target, failed);
    ASSERT_FALSE(failed);
    for (int round = 1;; ++round) {
        setUp(kPersons, 2);
        readAll();
        // Counts the rows that were read, without the blank entry row that mode 2 adds below them.
        const int loaded = int(view.loaded().count2());
        for (int row = 1; row <= loaded; ++row) {
            const QString name = grid().text(5, row);
            const int dash = name.indexOf(u'-');
            // The figure after the dash counts how often the name was written: 人7 becomes 人7-1,
            // and 人7-2 gives done = 2 and becomes 人7-3. The parent later compares it with the
            // number of log rows.
            const int done = dash < 0 ? 0 : name.mid(dash + 1).toInt();
            view.dtUdtCll(5, row, name.left(dash < 0 ? name.size() : dash) + QStringLiteral("-%1").arg(done + 1));
        }
        for (int added = 0; added < 20; ++added) {
            // The last row is the blank entry row, and filling it puts a new one below, so it is
            // looked up anew each time and a round adds twenty persons.
            const int row = grid().maxRows();
            view.dtUdtCll(5, row, QStringLiteral("新-1"));
            view.dtUdtCll(6, row, QStringLiteral("A"));
        }
        QString message;
        view.spAct(QStringLiteral("必須"), &message, &failed);
        std::printf("round %d\n", round);
        // Output to a pipe is buffered, so without the flush the parent might wait long for the
        // line. It is printed before the commit, so the parent can time its kill to hit the
        // writing.
        std::fflush(stdout);
        view.spAct(QStringLiteral("更新"), nullptr, &failed);
        ASSERT_FALSE(failed);
        view.cOff();
    }
}

TEST_F(TableCommit, aKilledCommitLeavesEveryRowWholeWithItsLogRow)
{
    // The persons are numbered 1 to 50, so a number above 50 in the checks below means a person
    // added by a child.
    startWith(50, {}, kLocalCopy);
    // The parent lets go of the file before the children write to it.
    zSvr::instance().D_Close();
    const QString file = folder.path(mainFile());
    // Four children in turn go on with the same file, so each also has to cope with what the kill
    // before it left there.
    for (int attempt = 0; attempt < 4; ++attempt) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZELTA_KILLED_COMMIT"), file);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=TableCommit.killedChildCommitsUntilKilled")});
        ASSERT_TRUE(child.waitForStarted(testing_support::waitCeilingMs()));
        QByteArray output;
        // Once round 2 is announced, the first commit is through and the second about to start.
        // The loop also ends when the child stops by itself, and the check after it then shows its
        // output.
        while (!output.contains("round 2") && child.state() == QProcess::Running) {
            child.waitForReadyRead(testing_support::waitCeilingMs());
            output += child.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("round 2")) << output.toStdString();
        // A random pause of 1 to 399 milliseconds, so that the kills fall at different points of
        // the child's work.
        QThread::msleep(QRandomGenerator::global()->bounded(1, 400));
        child.kill();
        // The child has to be gone before the next one, or the reading below, opens the file.
        child.waitForFinished(testing_support::waitCeilingMs());
    }
    // Read back with SQLite itself (the program's collation registered), which also rolls back
    // what the killed commit left in its journal.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    platform::db::registerJetFunctions(db);
    // Gives the first column of the first row as text. A statement that cannot be prepared gives
    // SQLite's error text instead, so a failing comparison shows the reason.
    const auto query = [&](const char *sql) {
        sqlite3_stmt *statement = nullptr;
        QString answer;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db));
        if (sqlite3_step(statement) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return answer;
    };
    // The count after this one looks for persons whose name and log disagree: 人7-3 needs three 修正
    // rows, and a name without a dash counts as 0. An added person starts at 新-1 with an 追加 row,
    // so 新-3 needs only two, hence the 1 taken off for numbers above 50.
    EXPECT_EQ(query("PRAGMA integrity_check"), QStringLiteral("ok"));
    // Every stored round of a name has its log row, and every added person its own.
    EXPECT_EQ(query("Select Count(*) From ms個人 P Where "
                    "(Select Count(*) From km更新 L Where L.sk登録 = P.no個人 And L.sb更新 = '修正') <> "
                    "Cast(substr(P.sz個人, instr(P.sz個人, '-') + 1) As Integer) - (P.no個人 > 50)"),
              QStringLiteral("0"));
    // The other direction: a log row whose person does not exist. The children delete nobody, so
    // such a row could only come from an addition that was stored in part.
    EXPECT_EQ(query("Select Count(*) From km更新 L Where L.sa表名 = 'ms個人' And Not Exists "
                    "(Select 1 From ms個人 P Where P.no個人 = L.sk登録)"),
              QStringLiteral("0"));
    // The two counts above would also be 0 if no commit had got through, so there must be at least
    // one added person and one log row.
    EXPECT_NE(query("Select Count(*) From ms個人 Where no個人 > 50"), QStringLiteral("0"));
    EXPECT_NE(query("Select Count(*) From km更新"), QStringLiteral("0"));
    sqlite3_close(db);
}
