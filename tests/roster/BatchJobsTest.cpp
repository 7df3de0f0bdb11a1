// The annual update as a user meets it: the job opens the batch-run window on every person with
// the flags the update closes off; "実行" asks, writes every person's history and resets the
// flags in one transaction, logs and reads the list again; the tools show and delete a year's
// history. Every year answer is checked and bound, and a failure leaves the data as it was.
#include "roster/AnnualUpdate.h"
#include "roster/uFb10.h"

#include "windows/batch/Fb10.h"

#include "grids/uKoh.h"

#include "data/zSvr.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"

#include "core/Sys.h"

#include "tests/roster/MaintenanceFixture.h"
#include "tests/roster/ScriptedAnswers.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Waits.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The columns carry the same names in ms個人 and tb賀状履歴, so one list serves both. Expected strings
// such as "1|2|0|..." follow this order, and one test splits the list at ", "; keep order and
// separator when changing it.
const QString kEveryFlag = u"bo中元, bo中元U, bo歳暮, bo歳暮U, bo年賀, bo年賀U, bo暑中, bo暑中U, bo喪中, sa喪中, sz賀状補足"_s;

// Drives the real window through chooseJob and fnMenu and checks the result in the database file.
// persons() and history() give whole tables as text, so that two snapshots can be compared with
// one expectation.
class BatchJobs : public maintenance_testing::MaintenanceTest {
protected:
    // Gives null when the job opened no window of this type, so callers assert the result before
    // using it. Choosing the job again gives back the window already open.
    windows::Fb10 *openUpdate() { return qobject_cast<windows::Fb10 *>(chooseJob(u"年次更新"_s)); }
    QStringList logLines(windows::Fb10 &window) const
    {
        QStringList lines;
        for (int i = 0; i < window.log().count(); ++i)
            lines << window.log().item(i)->text();
        return lines;
    }
    // Both tables as they stand, to compare before and after.
    QString persons() const { return read(u"Select no個人, "_s + kEveryFlag + u" From ms個人 Not Indexed Order By no個人"_s); }
    // Sorted by year and person, so that rows written back in another order do not count as a
    // difference.
    QString history() const
    {
        return read(u"Select nk年次, no個人, "_s + kEveryFlag + u" From tb賀状履歴 Order By nk年次, no個人"_s);
    }
    // SQLite's own check of the whole file.
    QString integrity() const { return shell_testing::integrityOf(dataFile(u"Dbs/Lesson.mdb"_s)); }
    // 580 persons more than the practice database's 420, with flags to reset.
    void addPersons() const
    {
        // Copies get new numbers by adding the offset: 1001 becomes 6001 in the first pass and
        // 7001 in the second. The limits 2000 and 1161 keep the second pass from copying the
        // copies; 420 and 160 rows make the 580.
        for (int offset : {5000, 6000}) {
            write(u"Insert Into ms個人 (no個人, sz個人, sk担当, bo年賀, bo中元) Select no個人 + "_s + QString::number(offset) +
                  u", sz個人, sk担当, 2, 2 From ms個人 Where no個人 < "_s + QString::number(offset == 5000 ? 2000 : 1161));
        }
    }
    // Chooses an item of the tools menu: 0 過去参照, 1 過去削除.
    static void tool(windows::Fb10 &window, const QString &caption)
    {
        // A caption other than 過去参照 selects the deletion, so a mistyped one would delete instead
        // of show.
        window.fnMenu(6, caption == u"過去参照" ? 0 : 1);
    }
};

// Follows one complete run: the question, the year, the history rows, the reset flags, the log and
// the list read again.
TEST_F(BatchJobs, TheRunWritesTheHistoryResetsTheFlagsAndListsAgain)
{
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    // Not Indexed makes SQLite count the rows of the table itself and not the entries of an index.
    const int count = read(u"Select Count(*) From ms個人 Not Indexed"_s).toInt();
    EXPECT_EQ(window->list().MaxRows(), count);
    EXPECT_EQ(window->list().MaxCols(), 14);
    EXPECT_EQ(openUpdate(), window) << "one window for the job";
    // Taken before the run, which turns each 2 into 1 in ms個人; afterwards only the history can
    // still give this sum.
    const QString flagsBefore = read(u"Select Sum(bo中元 + bo歳暮 + bo年賀 + bo暑中) From ms個人 Not Indexed"_s);
    roster_testing::ScriptedInput input({u"2040"_s});
    window->fnMenu(5, 1);
    EXPECT_EQ(input.titles, QStringList{u"年次更新"_s});
    EXPECT_EQ(input.defaults, QStringList{QString::number(QDate::currentDate().year())});
    // Only the confirmation and the closing notice are messages; the year is asked through the
    // scripted input and is not counted here.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].question);
    EXPECT_TRUE(ui.messages[0].okCancel) << "the confirmation has OK and Cancel";
    EXPECT_TRUE(ui.messages[0].message.startsWith(u"進物・年賀のフラグを年間分として履歴に書き込みます\r"_s));
    EXPECT_TRUE(ui.messages[0].message.endsWith(u"クリアされます\r\r年次更新を行って良いですか"_s));
    EXPECT_EQ(ui.messages[1].message, u"年次更新が終了しました 再表示します"_s);
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_EQ(read(u"Select Count(*) From tb賀状履歴 Where nk年次=2040"_s).toInt(), count);
    EXPECT_EQ(read(u"Select Sum(bo中元 + bo歳暮 + bo年賀 + bo暑中) From tb賀状履歴 Where nk年次=2040"_s), flagsBefore);
    // After the reset no flag may hold 2, the mourning flag must be 0 and its note empty. One
    // person missed by the update would make the count differ from 0.
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Not Indexed Where bo中元=2 Or bo中元U=2 Or bo歳暮=2 Or bo歳暮U=2"
                   " Or bo年賀=2 Or bo年賀U=2 Or bo暑中=2 Or bo暑中U=2 Or bo喪中<>0 Or sa喪中 Collate Binary <> ''"_s),
              u"0"_s);
    const QStringList lines = logLines(*window);
    EXPECT_TRUE(lines.last().endsWith(u") 様の履歴を更新しました"_s)) << lines.last().toStdString();
    // Looks up the person whom the first list row names, so the check does not depend on the
    // list's order. A list left from before the run could still show a 2 where the database holds
    // 1.
    EXPECT_EQ(core::CStr(window->list().GetText(u"bo年賀"_s, 1)),
              read(u"Select bo年賀 From ms個人 Not Indexed Where no個人="_s + core::CStr(window->list().GetText(u"no個人"_s, 1))))
        << "the list was read again";
}

// The example person of the rules, with apostrophes in both notes.
// The mourning flag and its note are joined under one caption, "喪中": it is painted over the
// flag's narrow check-box column, not centred over the wide note beside it.
TEST_F(BatchJobs, TheMourningCaptionIsPaintedOverItsCheckBoxColumn)
{
    mainWindow()->resize(1440, 870);
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    platform::spread::SpreadGrid &grid = window->list().GtObject();
    // The grid counts columns from 1, the Qt header from 0: grid column 12 is section 11, hence
    // flag - 1 in the calls to the view.
    const int flag = 12;  // bo喪中, then sa喪中
    const platform::spread::Span *joined = grid.model().spanAt(flag, platform::spread::kHeader);
    ASSERT_TRUE(joined && joined->col == flag && joined->cols == 2);
    EXPECT_EQ(grid.headerText(flag, 0), u"喪中"_s);
    QHeaderView *header = grid.view().horizontalHeader();
    grid.view().scrollTo(grid.view().model()->index(0, flag - 1));
    // Section number flag is the note's column, right of the check boxes. Once its left edge is
    // beyond 0, at least part of the flag's column is in view and can be grabbed.
    ASSERT_TRUE(testing_support::waitUntil([&] { return header->isVisible() && header->sectionViewportPosition(flag) > 0; }));
    const QImage painted = header->grab().toImage();
    const int left = header->sectionViewportPosition(flag - 1);
    int ink = 0;
    // Counts dark pixels inside the flag's column alone. The margin of two pixels on each side
    // keeps the border lines out, so that only written text counts as ink.
    for (int x = left + 2; x < left + header->sectionSize(flag - 1) - 2; ++x) {
        for (int y = 2; y < painted.height() - 2; ++y)
            ink += qGray(painted.pixel(x, y)) < 96 ? 1 : 0;
    }
    EXPECT_GT(ink, 0) << "nothing written over the check boxes";
}

// Checks single values through the whole run: the history gets the flags as they were, then the
// person's 2 becomes 1 while 0 and 1 stay.
TEST_F(BatchJobs, APersonsFlagsGoIntoTheHistoryAndOnlyDoneFlagsBecomePlanned)
{
    // Doubled apostrophes stand for one in SQL, so the stored note contains O'Brien and text that
    // reads like a statement. It must come through the run as plain text.
    write(u"Update ms個人 Set bo中元=1, bo中元U=2, bo歳暮=0, bo歳暮U=1, bo年賀=2, bo年賀U=2, bo暑中=0, bo暑中U=0,"
          " bo喪中=1, sa喪中='祖母''s 逝去', sz賀状補足='O''Brien 様 ''; Delete From ms個人' Where no個人=1001"_s);
    write(u"Update ms個人 Set bo年賀=Null, sz賀状補足=Null Where no個人=1002"_s);
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    roster_testing::ScriptedInput input({u"2040"_s});
    window->fnMenu(5, 1);
    EXPECT_EQ(read(u"Select "_s + kEveryFlag + u" From tb賀状履歴 Where nk年次=2040 And no個人=1001"_s),
              u"1|2|0|1|2|2|0|0|1|祖母's 逝去|O'Brien 様 '; Delete From ms個人"_s);
    // Against the history row, 1|2|0|1|2|2|0|0|1 has become 1|1|0|1|1|1|0|0|0: each 2 is a 1, and
    // the mourning flag and its note are cleared. The last note is kept for the next year.
    EXPECT_EQ(read(u"Select "_s + kEveryFlag + u" From ms個人 Not Indexed Where no個人=1001"_s),
              u"1|1|0|1|1|1|0|0|0||O'Brien 様 '; Delete From ms個人"_s);
    EXPECT_EQ(read(u"Select bo年賀, sz賀状補足 From tb賀状履歴 Where nk年次=2040 And no個人=1002"_s), u"0|"_s)
        << "a Null flag counts as 0, a Null note as empty";
    // All 420 persons are still there, so the Delete inside the note was stored and not executed.
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Not Indexed"_s).toInt(), 420);
}

// Persons at the edges: every value Null, every flag value, notes with quotes and blanks. The
// history and the persons afterwards hold what copying and resetting one person after the other
// gives, stored as the same types (quote() tells 0 from '0' and '' from Null); the rest of each
// person, the counters and the change log stay as they were.
TEST_F(BatchJobs, TheRunStoresEachPersonAsCopyingAndResettingThemOneByOneWould)
{
    // set is the assignment that prepares the person; history and person are the quoted columns
    // expected in the two tables after the run, in the order of kEveryFlag.
    const struct {
        int number;
        const char16_t *set;
        const char16_t *history;
        const char16_t *person;
    } cases[] = {
        {1001, u"bo中元=Null, bo中元U=Null, bo歳暮=Null, bo歳暮U=Null, bo年賀=Null, bo年賀U=Null, bo暑中=Null,"
               u" bo暑中U=Null, bo喪中=Null, sa喪中=Null, sz賀状補足=Null",
         u"0|0|0|0|0|0|0|0|0|''|''", u"0|0|0|0|0|0|0|0|0|''|''"},
        {1002, u"bo中元=0, bo中元U=1, bo歳暮=2, bo歳暮U=0, bo年賀=1, bo年賀U=2, bo暑中=2, bo暑中U=1,"
               u" bo喪中=1, sa喪中='喪中', sz賀状補足=' O''Brien 様 '",
         u"0|1|2|0|1|2|2|1|1|'喪中'|' O''Brien 様 '", u"0|1|1|0|1|1|1|1|0|''|' O''Brien 様 '"},
        {1003, u"bo中元=2, bo中元U=2, bo歳暮=2, bo歳暮U=2, bo年賀=2, bo年賀U=2, bo暑中=2, bo暑中U=2,"
               u" bo喪中=0, sa喪中='', sz賀状補足=''",
         u"2|2|2|2|2|2|2|2|0|''|''", u"1|1|1|1|1|1|1|1|0|''|''"},
        {1004, u"bo中元=Null, bo中元U=0, bo歳暮=1, bo歳暮U=Null, bo年賀=2, bo年賀U=Null, bo暑中=0, bo暑中U=2,"
               u" bo喪中=1, sa喪中=Null, sz賀状補足='0'",
         u"0|0|1|0|2|0|0|2|1|''|'0'", u"0|0|1|0|1|0|0|1|0|''|'0'"},
    };
    // These updates come before the snapshots and the stamp sum below, so that only the run itself
    // can make a difference.
    for (const auto &c : cases)
        write(u"Update ms個人 Set "_s + QString::fromUtf16(c.set) + u" Where no個人="_s + QString::number(c.number));
    // Builds one SQL expression that joins quote(column) for all columns with '|'. Read plainly,
    // Null and an empty text would look the same; quoted, they are NULL and ''.
    QString quoted;
    for (const QString &column : kEveryFlag.split(u", "_s))
        quoted += (quoted.isEmpty() ? u""_s : u" || '|' || "_s) + u"quote("_s + column + u')';
    // Takes the remaining column names from the schema, so a column added to ms個人 later is
    // compared too. no版 is left out because the run has to change it.
    const QString others = read(u"Select group_concat(name) From pragma_table_info('ms個人') Where name Not In ("
                                "'bo中元', 'bo中元U', 'bo歳暮', 'bo歳暮U', 'bo年賀', 'bo年賀U', 'bo暑中', 'bo暑中U', "
                                "'bo喪中', 'sa喪中', 'sz賀状補足', 'no版')"_s);
    const auto rest = [&] { return read(u"Select "_s + others + u" From ms個人 Not Indexed Order By no個人"_s); };
    const auto untouched = [&] { return read(u"Select * From ka伝票 Order By rowid"_s) + read(u"Select Count(*) From km更新"_s); };
    const QString restBefore = rest(), untouchedBefore = untouched();
    const int count = read(u"Select Count(*) From ms個人 Not Indexed"_s).toInt();
    // Every person changes: each one's stamp steps on, so that a window showing one as read before
    // writes nothing over the new year.
    const auto stamps = [&] { return read(u"Select Sum(no版) From ms個人"_s).toLongLong(); };
    // Read after the preparing updates. The sum must rise by exactly the number of persons, which
    // a second write to the persons would exceed.
    const qint64 stampsBefore = stamps();
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    roster_testing::ScriptedInput input({u"2040"_s});
    window->fnMenu(5, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        const QString person = QString::number(c.number);
        EXPECT_EQ(read(u"Select "_s + quoted + u" From tb賀状履歴 Where nk年次=2040 And no個人="_s + person),
                  QString::fromUtf16(c.history));
        EXPECT_EQ(read(u"Select "_s + quoted + u" From ms個人 Not Indexed Where no個人="_s + person),
                  QString::fromUtf16(c.person));
    }
    // Year and number are not among the quoted columns, so their storage type is checked here for
    // all rows of the year.
    EXPECT_EQ(read(u"Select Count(*) From tb賀状履歴 Where nk年次=2040 And (typeof(nk年次) <> 'integer'"
                   " Or typeof(no個人) <> 'integer')"_s),
              u"0"_s);
    EXPECT_EQ(rest(), restBefore);
    EXPECT_EQ(stamps(), stampsBefore + count);
    EXPECT_EQ(untouched(), untouchedBefore);
    const QStringList lines = logLines(*window);
    ASSERT_GE(lines.size(), count + 1);
    // The run's last lines are one for the year and then one per person: with 420 persons the last
    // 421. Counting back from the end skips whatever the log held before, and two lines are taken
    // from there.
    EXPECT_EQ(lines.mid(lines.size() - count - 1, 2),
              (QStringList{u"2040 年の賀状履歴を初期化しました"_s,
                           u"No:1001 ("_s + read(u"Select sz個人 From ms個人 Where no個人=1001"_s) + u") 様の履歴を更新しました"_s}))
        << "one line per person, in the database's order";
}

// Cancel at the question or the year, or an answer that is no year: no statement, no log line.
TEST_F(BatchJobs, CancelOrAnAnswerThatIsNoYearChangesNothing)
{
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    const QString personsBefore = persons(), historyBefore = history();
    const QStringList logBefore = logLines(*window);
    // No value for year stands for Cancel. Two of the answers contain SQL, and one of these begins
    // with a valid year, so reading only the leading digits would wrongly accept it. yearAsked is
    // false only where the question itself is refused.
    const struct {
        bool refuseQuestion;
        std::optional<QString> year;
        bool yearAsked;
    } cases[] = {
        {true, u"2040"_s, false},
        {false, std::nullopt, true},
        {false, u"0 Or 1=1"_s, true},
        {false, u"2010; Delete From ms個人 Not Indexed"_s, true},
        {false, u""_s, true},
        {false, u"10000"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year.value_or(u"(Cancel)"_s).toStdString());
        ui.refuse = c.refuseQuestion;
        roster_testing::ScriptedInput input({c.year});
        window->fnMenu(5, 1);
        // A refused question must end the run before the year is asked; otherwise exactly one
        // prompt appears.
        EXPECT_EQ(input.prompts.size(), c.yearAsked ? 1 : 0);
        EXPECT_EQ(logLines(*window), logBefore);
        EXPECT_FALSE(Sys::bBusy);
    }
    // One comparison after the loop is enough, since none of the cases may change anything.
    EXPECT_EQ(persons(), personsBefore);
    EXPECT_EQ(history(), historyBefore);
}

// Run again for the same year, the history holds the flags as they stand then.
TEST_F(BatchJobs, ARunForAYearAlreadyWrittenReplacesItsHistory)
{
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    const int count = read(u"Select Count(*) From ms個人 Not Indexed"_s).toInt();
    // Two answers, one for each of the two runs below.
    roster_testing::ScriptedInput input({u"2024"_s, u"2024"_s});
    window->fnMenu(5, 1);
    // The first run has left no 2 in the flags, so one is set here for the second run to copy and
    // reset. The row count below stays at one per person, which shows that the old rows were
    // replaced and not added to.
    write(u"Update ms個人 Set bo暑中=2 Where no個人=1001"_s);
    window->fnMenu(5, 1);
    EXPECT_EQ(read(u"Select Count(*) From tb賀状履歴 Where nk年次=2024"_s).toInt(), count);
    EXPECT_EQ(read(u"Select bo暑中 From tb賀状履歴 Where nk年次=2024 And no個人=1001"_s), u"2"_s);
    EXPECT_EQ(read(u"Select bo暑中 From ms個人 Not Indexed Where no個人=1001"_s), u"1"_s);
    EXPECT_EQ(read(u"Select Count(*) From tb賀状履歴 Where nk年次=2023"_s), u"378"_s) << "other years stay";
}

// The 500th of 1,000 persons cannot be written: everything goes back, the log and a message say so.
TEST_F(BatchJobs, AFailureAtOnePersonLeavesEveryPersonAndTheHistoryAsTheyWere)
{
    addPersons();
    ASSERT_EQ(read(u"Select Count(*) From ms個人 Not Indexed"_s), u"1000"_s);
    // Offset 499 skips 499 rows, so this is the 500th person in the order the table is read
    // without an index.
    const QString fifthHundred = read(u"Select no個人 From ms個人 Not Indexed Limit 1 Offset 499"_s);
    // The trigger raises an error when this person's history row is inserted. Rows written before
    // it in the same run then have to be taken back as well.
    changeSchema(u"Create Trigger failAt500 Before Insert On tb賀状履歴 When New.no個人="_s + fifthHundred +
                 u" Begin Select Raise(Abort, 'injected'); End;"_s);
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    const QString personsBefore = persons(), historyBefore = history();
    roster_testing::ScriptedInput input({u"2024"_s});
    window->fnMenu(5, 1);
    EXPECT_EQ(persons(), personsBefore);
    EXPECT_EQ(history(), historyBefore);
    EXPECT_EQ(integrity(), u"ok"_s);
    EXPECT_TRUE(messageTexts().contains(u"年次更新を中止しました"_s)) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(logLines(*window).last(), u"年次更新を中止しました 何も変更していません"_s);
    EXPECT_FALSE(Sys::bBusy);
    // A transaction left open would take in later statements on this connection and leave them
    // uncommitted.
    EXPECT_FALSE(zSvr::instance().connection()->inTransaction());
}

// Goes through a year without rows, a year with rows, an answer that is no year, and the
// extraction that brings the persons back.
TEST_F(BatchJobs, PastHistoryShowsAYearInTheListUntilTheNextExtraction)
{
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    const int persons = window->list().MaxRows();
    {
        // The block ends this scripted input before the next one is made, so the two do not
        // overlap.
        roster_testing::ScriptedInput input({u"2030"_s});
        tool(*window, u"過去参照"_s);
        EXPECT_EQ(input.prompts, QStringList{u"年を指定して下さい"_s});
        EXPECT_EQ(messageTexts(), QStringList{u"登録がありません"_s});
        EXPECT_EQ(window->list().MaxRows(), persons);
    }
    // The first answer serves the call that shows 2022, the second the call that must be refused.
    roster_testing::ScriptedInput input({u"2022"_s, u"0 Or 1=1"_s});
    tool(*window, u"過去参照"_s);
    EXPECT_EQ(window->list().MaxRows(), 328);
    EXPECT_EQ(window->list().MaxCols(), 14);
    EXPECT_EQ(logLines(*window).last(), u"2022 年の賀状履歴を表示しました"_s);
    // Compares a flag of the second row with the history of the person named there, so the list
    // must show the year's flags and not the current ones.
    EXPECT_EQ(core::CStr(window->list().GetText(u"bo中元"_s, 2)),
              read(u"Select bo中元 From tb賀状履歴 Where nk年次=2022 And no個人="_s +
                   core::CStr(window->list().GetText(u"no個人"_s, 2))));
    ui.messages.clear();
    tool(*window, u"過去参照"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"年は 1900 から 2999 までの数字で指定して下さい"_s});
    // The refused answer leaves the year shown before in place: still 328 rows.
    EXPECT_EQ(window->list().MaxRows(), 328);
    window->fnMenu(5, 0);
    EXPECT_EQ(window->list().MaxRows(), persons);
}

// A history that cannot be read is said as such, with the reason, never as a year without rows;
// the list stays as it was.
TEST_F(BatchJobs, PastHistoryThatCannotBeReadIsSaidAsSuchNotAsNoRows)
{
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    const int persons = window->list().MaxRows();
    hideTable(u"tb賀状履歴"_s, true);
    ui.messages.clear();
    {
        roster_testing::ScriptedInput input({u"2022"_s});
        tool(*window, u"過去参照"_s);
    }
    // The table is put back before the first assertion, which would leave the test at once on
    // failure.
    hideTable(u"tb賀状履歴"_s, false);
    ASSERT_EQ(ui.messages.size(), 1u) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(ui.messages[0].kind, u"警告"_s);
    EXPECT_TRUE(ui.messages[0].message.startsWith(u"2022 年の賀状履歴を読めませんでした\r"_s))
        << ui.messages[0].message.toStdString();
    // section from 1 on is everything after the first line break, which is where the reason must
    // stand.
    EXPECT_GT(ui.messages[0].message.section(u'\r', 1).size(), 0) << "the reason is given";
    EXPECT_EQ(window->list().MaxRows(), persons);
}

// Tries the ways a deletion can end without deleting, compares the whole history, and only then
// deletes two rows that it added itself.
TEST_F(BatchJobs, PastDeletionAsksAndCountsTheDeletedRowsInFullWidthDigits)
{
    write(u"Insert Into tb賀状履歴 (nk年次, no個人) Values (2031, 1001)"_s);
    write(u"Insert Into tb賀状履歴 (nk年次, no個人) Values (2031, 1002)"_s);
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    const QString historyBefore = history();
    // message is the last one expected; a null pointer stands for no message at all, as after
    // Cancel at the year.
    const struct {
        std::optional<QString> year;
        bool refuse;
        const char16_t *message;
    } refused[] = {
        {std::nullopt, false, nullptr},
        {u"2031"_s, true, u"2031 年の賀状履歴を削除して良いですか"},
        {u"0 Or 1=1"_s, false, u"年は 1900 から 2999 までの数字で指定して下さい"},
        {u"2030"_s, false, u"登録がありません"},
    };
    for (const auto &c : refused) {
        ui.messages.clear();
        ui.refuse = c.refuse;
        roster_testing::ScriptedInput input({c.year});
        tool(*window, u"過去削除"_s);
        // With no messages the index is -1, for which value() returns an empty string; that equals
        // the expectation of the Cancel case.
        EXPECT_EQ(messageTexts().value(messageTexts().size() - 1), c.message ? QString::fromUtf16(c.message) : QString());
        if (c.refuse) {
            EXPECT_TRUE(ui.messages.back().question && ui.messages.back().okCancel) << "the deletion asks with OK and Cancel";
        }
    }
    EXPECT_EQ(history(), historyBefore);
    ui.refuse = false;
    roster_testing::ScriptedInput input({u"2031"_s});
    tool(*window, u"過去削除"_s);
    EXPECT_EQ(read(u"Select Count(*) From tb賀状履歴 Where nk年次=2031"_s), u"0"_s);
    // The 328 rows of another year show that the deletion was limited to the year given.
    EXPECT_EQ(read(u"Select Count(*) From tb賀状履歴 Where nk年次=2022"_s), u"328"_s);
    EXPECT_EQ(logLines(*window).last(), u"2031 年の賀状履歴(２件)を削除しました"_s);
}

// A deletion the database refuses (a disk with no room, a rule of the database) and one that finds
// no rows are two outcomes: the refusal says the year's history was not deleted and why, and the
// rows stay; only a year without rows is "登録がありません".
TEST_F(BatchJobs, APastDeletionTheDatabaseRefusesIsSaidAsSuchNotAsNoRows)
{
    write(u"Insert Into tb賀状履歴 (nk年次, no個人) Values (2031, 1001)"_s);
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    // refuse sets up the obstacle and allow removes it. room is given only where the disk is to be
    // full; without it no FullDisk is made.
    const struct {
        const char *name;
        std::function<void()> refuse, allow;
        std::optional<rlim_t> room;
    } refusals[] = {
        {"no room", [] {}, [] {}, 0},
        {"a rule of the database",
         [this] { changeSchema(u"Create Trigger refuse_delete Before Delete On tb賀状履歴 Begin Select Raise(Abort, 'refused by a rule'); End"_s); },
         [this] { changeSchema(u"Drop Trigger refuse_delete"_s); }, std::nullopt},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        refusal.refuse();
        ui.messages.clear();
        const QStringList logBefore = logLines(*window);
        {
            roster_testing::ScriptedInput input({u"2031"_s});
            // Declared after the input and inside the block, so it ends first and before the reads
            // below: the shortage covers just the tool's call. The optional lets the other case
            // run without it.
            std::optional<testing_support::FullDisk> full;
            if (refusal.room)
                full.emplace(*refusal.room);
            tool(*window, u"過去削除"_s);
        }
        refusal.allow();
        // The first message is the question, which is agreed to; the second is the warning about
        // the refusal.
        ASSERT_EQ(ui.messages.size(), 2u) << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(ui.messages[1].kind, u"警告"_s);
        EXPECT_TRUE(ui.messages[1].message.startsWith(u"2031 年の賀状履歴を削除できませんでした\r"_s))
            << ui.messages[1].message.toStdString();
        EXPECT_GT(ui.messages[1].message.section(u'\r', 1).size(), 0) << "the reason is given";
        // The row must survive both cases, as the second one tries to delete the same row again.
        EXPECT_EQ(read(u"Select Count(*) From tb賀状履歴 Where nk年次=2031"_s), u"1"_s);
        EXPECT_EQ(logLines(*window), logBefore);
    }
}

// The window stays open while the current job is changed under it. The tools must notice this
// before they ask for a year.
TEST_F(BatchJobs, TheToolsDoNothingWhileAnotherJobIsCurrent)
{
    windows::Fb10 *window = openUpdate();
    ASSERT_NE(window, nullptr);
    const QString saved = Sys::sActJob;
    Sys::sActJob = u"他の業務"_s;
    // Valid answers are ready, so a tool that went on in spite of the other job would show or
    // delete 2022 and be noticed.
    roster_testing::ScriptedInput input({u"2022"_s, u"2022"_s, u"2022"_s});
    tool(*window, u"過去参照"_s);
    tool(*window, u"過去削除"_s);
    // The job name is shared state and is restored before the expectations, so a failing one
    // cannot leave it changed.
    Sys::sActJob = saved;
    EXPECT_TRUE(input.prompts.isEmpty());
    EXPECT_EQ(read(u"Select Count(*) From tb賀状履歴 Where nk年次=2022"_s), u"328"_s);
}

// The run killed half-way (kill -9) leaves the file as it was: the child is this test program,
// asked to run the update on the file and to stop at its 500th person.
TEST_F(BatchJobs, ARunKilledHalfWayLeavesTheDataAsItWas)
{
    addPersons();
    const QString personsBefore = persons(), historyBefore = history();
    const QString marker = dataFile(u"halfway"_s);
    // Closes this process's connection, so that the child alone works on the file and no lock or
    // cached page of the parent plays a part.
    zSvr::instance().D_Close();
    QProcess child;
    // The two variables are added to the inherited environment, which keeps the other settings the
    // child needs to start; the filter below limits it to the one test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ZELTA_ANNUAL_UPDATE_FILE"_s, dataFile(u"Dbs/Lesson.mdb"_s));
    environment.insert(u"ZELTA_ANNUAL_UPDATE_MARKER"_s, marker);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=AnnualUpdateChild.*"_s});
    ASSERT_TRUE(child.waitForStarted(testing_support::waitCeilingMs()));
    // The marker appears only when the child is in the middle of its run, so the kill cannot come
    // too early. If it does not appear, the child's output is printed.
    ASSERT_TRUE(testing_support::waitUntil([&marker] { return QFile::exists(marker); })) << child.readAll().toStdString();
    // SIGKILL cannot be caught: the child gets no chance to roll back or close. SQLite has to undo
    // the unfinished transaction from what is on disk when the file is next opened.
    child.kill();  // SIGKILL
    child.waitForFinished(testing_support::waitCeilingMs());
    EXPECT_EQ(integrity(), u"ok"_s);
    EXPECT_EQ(persons(), personsBefore);
    EXPECT_EQ(history(), historyBefore);
    bool failed = false;
    // Opens the program's connection again, which was closed for the child, and shows that it
    // accepts the file after the kill.
    zSvr::instance().D_OpenMDB(dataFile(u"Dbs/Lesson.mdb"_s), failed);
    EXPECT_FALSE(failed);
}

// Runs only as the child of the test above.
TEST(AnnualUpdateChild, RunsUntilKilled)
{
    // Both variables are empty in an ordinary run of the test program; the test then skips itself
    // and touches no database.
    const QString file = qEnvironmentVariable("ZELTA_ANNUAL_UPDATE_FILE");
    const QString marker = qEnvironmentVariable("ZELTA_ANNUAL_UPDATE_MARKER");
    if (file.isEmpty())
        GTEST_SKIP() << "the child of ARunKilledHalfWayLeavesTheDataAsItWas";
    bool failed = false;
    zSvr::instance().D_OpenMDB(file, failed);
    ASSERT_FALSE(failed);
    int lines = 0;
    // The callback runs inside the update, so stopping in it holds the update half-way. It counts
    // its calls, and the 500th creates the marker.
    roster::runAnnualUpdate(2024, [&](const QString &) {
        if (++lines == 500) {
            QFile(marker).open(QIODevice::WriteOnly);
            // Waits inside the callback for the parent's kill. If that does not come, the update
            // goes on to its end and FAIL reports it.
            QThread::sleep(600);
        }
    });
    FAIL() << "not killed";
}

// Checks the controller without a window: the statement for the list, and that SetUsr writes to
// its arguments for this job only.
TEST(BatchJobsSetUp, TheListStatementComposesTheWorkplaceAndOtherJobsKeepTheirValues)
{
    const QString sql = roster::uFb10::listSql();
    EXPECT_TRUE(sql.startsWith(u"Select K.no個人, K.sz勤務先 + ' ' + K.sz事業所 + ' ' +  K.sz肩書 As sz勤務"_s));
    EXPECT_TRUE(sql.endsWith(u"From ms個人 K "_s));
    EXPECT_FALSE(sql.contains(u'_'));

    const QString saved = Sys::sActJob;
    roster::uFb10 controller;
    // The text "given" tells an untouched argument from one that was set or emptied.
    QString sSQ = u"given"_s, sLc = u"given"_s;
    Sys::sActJob = u"他の業務"_s;
    controller.SetUsr(sSQ, sLc);
    EXPECT_EQ(sSQ, u"given"_s);
    EXPECT_EQ(sLc, u"given"_s);
    Sys::sActJob = u"年次更新"_s;
    controller.SetUsr(sSQ, sLc);
    EXPECT_EQ(sSQ, sql);
    // The order of the two captions matters: tool() above reaches them by position, 0 for showing
    // and 1 for deleting.
    EXPECT_EQ(sLc, u"過去参照|過去削除"_s);
    Sys::sActJob = saved;
}

}  // namespace
