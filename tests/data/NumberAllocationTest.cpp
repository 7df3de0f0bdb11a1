// Record numbers come from the counters of ka伝票, one transaction per allocation, so that no
// two connections ever receive the same number; the installation values of ka管理 are read
// only by names of its columns.
#include "tests/data/DataTestSupport.h"
#include "tests/data/ServerMain.h"
#include "tests/support/Waits.h"

#include "data/ServerConnection.h"
#include "data/SqliteConnection.h"
#include "data/SysData.h"
#include "data/zSvr.h"

#include "platform/odbc/DataLink.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace data_test;

namespace {

class Numbers : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running.
    void SetUp() override { folder.openMain(); }

    // Reads through zSvr, apart from the connections a test opens itself. The key goes into the
    // SQL as it is, so it must hold no apostrophe.
    core::Variant counter(const QString &key)
    {
        core::Variant value;
        zSvr::instance().R_PAry(QStringLiteral("Select no伝票 From ka伝票 Where sk伝票 = '") + key + u'\'', value);
        return value;
    }
    // Opens a further connection to the file zSvr already has open. A short timeout lets a test
    // see the wait for a lock run out.
    std::unique_ptr<data::SqliteConnection> connection(int timeout = 30)
    {
        auto opened = std::make_unique<data::SqliteConnection>();
        EXPECT_TRUE(opened->openFile(folder.path(QStringLiteral("Dbs/Zelta.mdb")), platform::db::Route::Main, timeout));
        return opened;
    }

    DataFolder folder;
};

TEST_F(Numbers, CountersStartAfterAThousandAndGrowByTheCount)
{
    // first is the lowest number of the block handed out, after the value then stored, which is
    // first + count - 1: for 1501 and a count of 3, 1503.
    struct Case {
        const char *name;
        QString setup;
        std::int32_t count;
        std::int32_t first;
        std::int32_t after;
    };
    // A missing row, 0 and Null all count from 1000, so their first number is 1001; a stored 1500
    // goes on with 1501.
    const std::vector<Case> cases = {
        {"a new counter", QString(), 1, 1001, 1001},
        {"a counter at 1500", QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values ('t', 1500)"), 3, 1501, 1503},
        {"a counter holding 0", QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values ('t', 0)"), 2, 1001, 1002},
        {"a counter holding Null", QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values ('t', Null)"), 2, 1001, 1002},
    };
    for (const Case &c : cases) {
        // Clears what the previous case left, since every case uses the same key.
        zSvr::instance().D_ExeSq(QStringLiteral("Delete From ka伝票"));
        if (!c.setup.isEmpty())
            zSvr::instance().D_ExeSq(c.setup);
        std::int32_t first = 0;
        ASSERT_TRUE(Sys::syDnNo(QStringLiteral("t"), c.count, first)) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(counter(QStringLiteral("t")), core::Variant(c.after)) << c.name;
    }
}

TEST_F(Numbers, ACountOfZeroDoesNothing)
{
    // 77 is a value no draw would give here, so finding it again shows that first was not written.
    // The count of rows below shows that no counter was made either.
    std::int32_t first = 77;
    EXPECT_TRUE(Sys::syDnNo(QStringLiteral("t"), 0, first));
    EXPECT_EQ(first, 77);
    core::Variant rows;
    zSvr::instance().R_PAry(QStringLiteral("Select Count(*) From ka伝票"), rows);
    EXPECT_EQ(rows, core::Variant(0));
}

TEST_F(Numbers, OnADatabaseFileTheServerModeFallsBackToTheCounter)
{
    // The mode now says server while zSvr still has a database file open; 1001 is what a new
    // counter in the table gives. DataFolder puts the mode back.
    Sys::iDbKnd = 3;
    std::int32_t first = 0;
    ASSERT_TRUE(Sys::syDnNo(QStringLiteral("ms個人"), 1, first));
    EXPECT_EQ(first, 1001);
}

TEST_F(Numbers, TwoConnectionsAllocatingAtOnceNeverShareANumber)
{
    // Each thread needs a connection of its own, because a transaction belongs to its connection
    // and the two must compete for the counter.
    std::unique_ptr<data::SqliteConnection> a = connection(), b = connection();
    std::vector<std::int32_t> numbersA, numbersB;
    const auto allocate = [](data::SqliteConnection &db, std::vector<std::int32_t> &numbers) {
        for (int i = 0; i < 1000; ++i) {
            // Each number is taken inside the caller's save transaction, as the windows do.
            data::ConnectionTransaction save(db);
            std::int32_t first = 0;
            QString error;
            // A number is kept only once its transaction has committed. A failed round adds
            // nothing, so it shows up as a list shorter than 1000.
            if (save.isActive() && data::takeNumbers(db, QStringLiteral("ms個人"), 1, first, error) && save.commit())
                numbers.push_back(first);
        }
    };
    std::thread left(allocate, std::ref(*a), std::ref(numbersA));
    std::thread right(allocate, std::ref(*b), std::ref(numbersB));
    left.join();
    right.join();

    ASSERT_EQ(numbersA.size(), 1000u);
    ASSERT_EQ(numbersB.size(), 1000u);
    std::set<std::int32_t> all(numbersA.begin(), numbersA.end());
    all.insert(numbersB.begin(), numbersB.end());
    // The set drops duplicates, so 2000 entries mean that no number came twice. With 1001 as the
    // lowest and 3000 as the highest, the range is also filled without a gap.
    EXPECT_EQ(all.size(), 2000u);
    EXPECT_EQ(*all.begin(), 1001);
    EXPECT_EQ(*all.rbegin(), 3000);
    EXPECT_EQ(counter(QStringLiteral("ms個人")), core::Variant(3000));
}

TEST_F(Numbers, AnAllocationThatCannotGetTheCounterFailsInsteadOfGuessing)
{
    std::unique_ptr<data::SqliteConnection> holder = connection(), waiting = connection(1);
    std::int32_t first = 0;
    QString error;
    // The transaction stays open across the draw, so the counter is held with 1001 to 1005 taken
    // but not committed.
    ASSERT_TRUE(holder->beginTransaction());
    ASSERT_TRUE(data::takeNumbers(*holder, QStringLiteral("t"), 5, first, error));
    EXPECT_EQ(first, 1001);

    // The -1 must survive the failed call: a caller gets no number it could mistake for a valid
    // one, only false and an error text.
    std::int32_t other = -1;
    EXPECT_FALSE(data::takeNumbers(*waiting, QStringLiteral("t"), 1, other, error));
    EXPECT_EQ(other, -1);
    EXPECT_FALSE(error.isEmpty());

    // The commit frees the counter. The same connection that was turned away can now draw, and
    // gets 1006, the number after the holder's block of five.
    ASSERT_TRUE(holder->commitTransaction());
    ASSERT_TRUE(data::takeNumbers(*waiting, QStringLiteral("t"), 1, other, error));
    EXPECT_EQ(other, 1006);
}

TEST_F(Numbers, AFailedAllocationTellsTheCaller)
{
    // Without its table the draw cannot succeed. It must return false, leave the -1 alone and name
    // syDnNo in the log.
    zSvr::instance().D_ExeSq(QStringLiteral("Drop Table ka伝票"));
    std::int32_t first = -1;
    EXPECT_FALSE(Sys::syDnNo(QStringLiteral("t"), 1, first));
    EXPECT_EQ(first, -1);
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("syDnNo")));
}

TEST_F(Numbers, InstallationValuesAreReadOnlyByTheNameOfAColumn)
{
    zSvr::instance().D_ExeSq(QStringLiteral("Update ka管理 Set bo記号統一 = 1, sz重複敬称 = '様,殿'"));
    EXPECT_EQ(Sys::syKaVL(QStringLiteral("bo記号統一")), core::Variant(1));
    // The key differs from the column's name in case only and is still found.
    EXPECT_EQ(Sys::syKaVL(QStringLiteral("SZ重複敬称")), core::Variant(QStringLiteral("様,殿")));
    // A key must match a whole column name. Text that merely contains one, with more SQL around
    // it, gives an empty Variant.
    for (const QString &key : {QStringLiteral("無い"), QStringLiteral("bo記号統一 From ka管理; Delete From ka伝票 --"),
                               QStringLiteral("1 As x, sz重複敬称"), QString()})
        EXPECT_EQ(Sys::syKaVL(key), core::Variant()) << key.toStdString();
    // No message and no log line: such keys are turned down quietly, not by a statement that
    // fails.
    EXPECT_TRUE(folder.ui.messages.empty());
    EXPECT_TRUE(logLines().isEmpty());

    // With no row left, a known column still gives a default, empty text for one and 0 for the
    // other, unlike the empty Variant of an unknown key.
    zSvr::instance().D_ExeSq(QStringLiteral("Delete From ka管理"));
    EXPECT_EQ(Sys::syKaVL(QStringLiteral("sz重複敬称")), core::Variant(QString()));
    EXPECT_EQ(Sys::syKaVL(QStringLiteral("bo記号統一")), core::Variant(0));

    // While bRun is false even a known column gives the empty Variant.
    Sys::bRun = false;
    EXPECT_EQ(Sys::syKaVL(QStringLiteral("bo記号統一")), core::Variant());
}

// On a server two terminals may both find a counter without its row and both make it: the insert
// of the second waits on the first's, is refused once the first commits, and the second draws
// again on the row the first made.
TEST(NumbersOnServer, TheFirstDrawOfANewCounterByTwoTerminalsAtOnceGivesBothANumber)
{
    DataFolder folder;
    // A fatal failure inside a helper only leaves that helper; the wrapper ends this test as well.
    ASSERT_NO_FATAL_FAILURE(openServerMain(folder));
    const std::optional<platform::odbc::DataLink> link = platform::odbc::DataLink::read(folder.path(QStringLiteral("Dbs/Zelta.udl")));
    ASSERT_TRUE(link);
    data::ServerConnection first, second;
    QString error;
    ASSERT_TRUE(first.open(*link, 30, error)) << error.toStdString();
    ASSERT_TRUE(second.open(*link, 30, error)) << error.toStdString();

    // The first terminal has found no row and made it, its draw not yet committed.
    ASSERT_TRUE(first.beginTransaction());
    // Written by hand in place of a draw, so that the test decides when it commits; 1001 is what a
    // first draw stores.
    ASSERT_TRUE(first.execute(QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values (?, ?)"),
                              {QStringLiteral("ms個人"), 1001}))
        << first.lastError().toStdString();

    // These three are written by the other thread and may be read only after the join.
    std::int32_t two = 0;
    bool taken = false;
    QString secondError;
    std::thread other([&] { taken = data::takeNumbers(second, QStringLiteral("ms個人"), 1, two, secondError); });
    // Watches through zSvr, a third connection, until the server reports a session waiting for a
    // lock. Committing earlier could let the second draw simply find the finished row, and the
    // collision would go untested.
    const bool waited = testing_support::waitUntil([] {
        core::Variant waiting;
        zSvr::instance().R_PAry(QStringLiteral("Select Count(*) From pg_stat_activity Where wait_event_type = 'Lock'"),
                                waiting);
        return core::CLng(waiting) > 0;
    });
    // The commit releases the second draw, so it must come before the join. Both come before the
    // assertions, because returning with a thread not yet joined would end the whole program.
    const bool committed = first.commitTransaction();
    other.join();
    ASSERT_TRUE(waited) << "the second draw never waited on the first";
    ASSERT_TRUE(committed);
    EXPECT_TRUE(taken) << secondError.toStdString();
    EXPECT_EQ(two, 1002);
    // A single row at 1002 shows that the refused insert left no second counter behind.
    EXPECT_EQ(mainRows(QStringLiteral("ka伝票"), QStringLiteral("sk伝票")),
              (std::vector<QStringList>{{QStringLiteral("ms個人"), QStringLiteral("1002")}}));
}

}  // namespace
