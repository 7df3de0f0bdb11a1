// The paged cursor of the main database: pages of the configured size with the flags of an
// earlier page (2) and of more rows (1), the page before again (also from the end), and one
// fixed result that locks nobody out between pages; opened with its first page only, the
// result is fixed when settled, and a save before that shows the first page again.
#include "tests/data/DataTestSupport.h"

#include "data/zClt.h"
#include "data/SqliteConnection.h"
#include "data/zSvr.h"

#include "core/Convert.h"

#include <gtest/gtest.h>

#include <optional>

using namespace data_test;

namespace {

class Paging : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.install(Template::Main, QStringLiteral("Dbs/Zelta.mdb"));
        {
            std::unique_ptr<platform::db::Database> db = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
            run(*db, {QStringLiteral("Create Table tp (no番号 Long Not Null Constraint PrimaryKey Primary Key, "
                                     "sz名前 Text(20))")});
            ASSERT_TRUE(db->beginTransaction());
            for (int i = 0; i < 1234; ++i)
                ASSERT_TRUE(db->execute(QStringLiteral("Insert Into tp (no番号, sz名前) Values (?, ?)"),
                                        {i, QStringLiteral("名%1").arg(i)}));
            ASSERT_TRUE(db->commitTransaction());
        }
        bool failed = true;
        svr.D_Open(failed);
        ASSERT_FALSE(failed);
    }

    struct Page {
        std::int32_t count;
        std::int16_t flags;
        int first;  // the first row's number, -1 without rows

        bool operator==(const Page &) const = default;
    };
    friend std::ostream &operator<<(std::ostream &out, const Page &page)
    {
        return out << "{" << page.count << " rows, flags " << page.flags << ", first " << page.first << "}";
    }

    Page pageOf(const data::FieldRowArray &rows, std::int32_t count, std::int16_t flags) const
    {
        EXPECT_EQ(rows.rowCount(), count);
        return {count, flags, rows.isEmpty() ? -1 : core::CLng(rows(0, 0))};
    }
    Page first(QString sql = QStringLiteral("Select no番号, sz名前 From tp Order By no番号"))
    {
        data::FieldRowArray rows;
        std::int32_t count = -1;
        std::int16_t flags = -1;
        svr.B_Ary(sql, rows, count, false, flags);
        query = sql;
        return pageOf(rows, count, flags);
    }
    Page next(bool previous = false)
    {
        data::FieldRowArray rows;
        std::int32_t count = -1;
        std::int16_t flags = -1;
        svr.B_GtRwsN(query, rows, count, previous, flags);
        return pageOf(rows, count, flags);
    }

    // The first page only: the rest of the result waits for the settling.
    Page firstPageOnly()
    {
        query = QStringLiteral("Select no番号, sz名前 From tp Order By no番号");
        data::FieldRowArray rows;
        std::int32_t count = -1;
        std::int16_t flags = -1;
        svr.B_AryFirstPage(query, rows, count, flags);
        return pageOf(rows, count, flags);
    }
    // B_Settle: the first page read again, or nothing when it stands.
    std::optional<Page> settle(const QString &sql)
    {
        data::FieldRowArray rows;
        std::int32_t count = -1;
        std::int16_t flags = -1;
        if (!svr.B_Settle(sql, rows, count, flags))
            return std::nullopt;
        return pageOf(rows, count, flags);
    }

    DataFolder folder;
    zSvr &svr = zSvr::instance();
    QString query;
};

TEST_F(Paging, PagesOfFiveHundredCarryTheFlagsOfEarlierAndMoreRows)
{
    EXPECT_EQ(first(), (Page{500, 1, 0}));
    EXPECT_EQ(next(), (Page{500, 3, 500}));
    EXPECT_EQ(next(), (Page{234, 2, 1000}));
    EXPECT_EQ(next(), (Page{0, 0, -1}));
    EXPECT_TRUE(folder.ui.messages.empty());
}

TEST_F(Paging, ThePageBeforeIsReadAgainAlsoFromTheEnd)
{
    first();
    next();
    EXPECT_EQ(next(true), (Page{500, 1, 0}));
    EXPECT_EQ(next(), (Page{500, 3, 500}));
    EXPECT_EQ(next(), (Page{234, 2, 1000}));
    EXPECT_EQ(next(), (Page{0, 0, -1}));
    EXPECT_EQ(next(true), (Page{500, 3, 500}));
    EXPECT_EQ(next(true), (Page{500, 1, 0}));
}

TEST_F(Paging, APreviousPageWhileTheFirstIsShownReadsOn)
{
    first();
    EXPECT_EQ(next(true), (Page{500, 3, 500}));
}

TEST_F(Paging, AnEmptyResultGivesNoRowsAndNoFlags)
{
    EXPECT_EQ(first(QStringLiteral("Select no番号 From tp Where no番号 < 0")), (Page{0, 0, -1}));
    EXPECT_EQ(next(), (Page{0, 0, -1}));
}

TEST_F(Paging, TheFirstPageTakesTheDialectsDatesWithoutARowLimit)
{
    folder.services.format = [](QString &sql, bool, bool) { sql += QStringLiteral(" "); };
    first();
    ASSERT_EQ(folder.services.formatCalls.size(), 1u);
    EXPECT_FALSE(folder.services.formatCalls[0].top);
    EXPECT_TRUE(folder.services.formatCalls[0].day);
    EXPECT_TRUE(query.endsWith(u' '));
    EXPECT_EQ(next(), (Page{500, 3, 500}));  // the caller pages with the text it got back
}

TEST_F(Paging, ATransactionClosesTheCursorSilently)
{
    first();
    ASSERT_TRUE(svr.D_Tran(0));
    ASSERT_TRUE(svr.D_Tran(2));
    EXPECT_EQ(next(), (Page{0, 0, -1}));
    EXPECT_TRUE(folder.ui.messages.empty());
}

TEST_F(Paging, APageOfAnotherQueryIsRefusedAndTheCursorStaysOpen)
{
    first();
    data::FieldRowArray rows;
    std::int32_t count = -1;
    std::int16_t flags = -1;
    svr.B_GtRwsN(QStringLiteral("Select * From tp"), rows, count, false, flags);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(flags, 0);
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages[0].message, QStringLiteral("前回の問い合わせが消去されています\r初期抽出から開始して下さい"));

    svr.B_Cls(QStringLiteral("Select * From tp"));
    EXPECT_EQ(next(), (Page{500, 3, 500}));
    svr.B_Cls(query);
    EXPECT_EQ(next(), (Page{0, 0, -1}));
}

TEST_F(Paging, APlainReadGoesOnFromWhereThePagesStopped)
{
    bool failed = false;
    svr.B_Opn(QStringLiteral("Select no番号 From tp Order By no番号"), &failed);
    ASSERT_FALSE(failed);
    zClt::instance().nKmx = 200;
    data::FieldRowArray rows;
    std::int32_t wanted = 0, count = 0;
    svr.B_GtRws(rows, wanted, count);
    EXPECT_EQ(wanted, 200);
    EXPECT_EQ(count, 200);
    wanted = 1100;
    svr.B_GtRws(rows, wanted, count);
    EXPECT_EQ(count, 1034);
    EXPECT_EQ(rows(0, 0), core::Variant(200));
    svr.B_GtRws(rows, wanted, count);
    EXPECT_EQ(count, 0);
}

TEST_F(Paging, AFailingQueryIsReportedAndLeavesNoCursor)
{
    EXPECT_EQ(first(QStringLiteral("Select 無い From tp")), (Page{0, 0, -1}));
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("B_Opn")));
    bool failed = false;
    svr.B_Opn(QStringLiteral("Select 無い From tp"), &failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(next(), (Page{0, 0, -1}));
    EXPECT_TRUE(folder.ui.messages.empty());
}

// Between pages the cursor holds no lock, so another terminal saves while a list is open; the
// list keeps the result it opened with: ten rows inserted before the first shift no page, a
// changed row shows as it was, a deleted one still shows. A new query sees the saves.
TEST_F(Paging, AnOpenListKeepsNoTerminalFromSavingAndKeepsItsResult)
{
    EXPECT_EQ(first(), (Page{500, 1, 0}));
    std::unique_ptr<platform::db::Database> other = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
    other->setBusyTimeout(1);
    ASSERT_TRUE(other->beginTransaction());
    for (int i = -10; i < 0; ++i)
        ASSERT_TRUE(other->execute(QStringLiteral("Insert Into tp (no番号, sz名前) Values (?, '新')"), {i}));
    ASSERT_TRUE(other->execute(QStringLiteral("Update tp Set sz名前 = '変更' Where no番号 = 500")));
    ASSERT_TRUE(other->execute(QStringLiteral("Delete From tp Where no番号 = 501")));
    ASSERT_TRUE(other->commitTransaction()) << other->lastError().message.toStdString();

    data::FieldRowArray rows;
    std::int32_t count = 0;
    std::int16_t flags = 0;
    svr.B_GtRwsN(query, rows, count, false, flags);
    EXPECT_EQ(pageOf(rows, count, flags), (Page{500, 3, 500}));
    EXPECT_EQ(rows(1, 0), core::Variant(QStringLiteral("名500")));
    EXPECT_EQ(rows(1, 1), core::Variant(QStringLiteral("名501")));
    EXPECT_EQ(next(), (Page{234, 2, 1000}));
    EXPECT_EQ(next(true), (Page{500, 3, 500}));

    EXPECT_EQ(first(), (Page{500, 1, -10}));
    EXPECT_EQ(next(), (Page{500, 3, 490}));
    EXPECT_EQ(next(), (Page{243, 2, 991}));
}

// Opened with the first page only, the list is fixed when it is settled: saves after that shift
// no page, as above.
TEST_F(Paging, AListSettledAfterItsFirstPageKeepsItsResult)
{
    EXPECT_EQ(firstPageOnly(), (Page{500, 1, 0}));
    EXPECT_EQ(settle(query), std::nullopt);

    std::unique_ptr<platform::db::Database> other = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
    other->setBusyTimeout(1);
    ASSERT_TRUE(other->execute(QStringLiteral("Insert Into tp (no番号, sz名前) Values (-1, '新')")));
    ASSERT_TRUE(other->execute(QStringLiteral("Delete From tp Where no番号 = 700")));
    EXPECT_EQ(next(), (Page{500, 3, 500}));
    EXPECT_EQ(next(), (Page{234, 2, 1000}));
    EXPECT_TRUE(folder.ui.messages.empty());
}

// A save between the first page and the settling: a save that moves the first page brings it
// back, read again from the result as it is now, and the next pages go on from it.
TEST_F(Paging, ASaveBeforeTheSettlingShowsTheFirstPageAgainWhenItMovedIt)
{
    struct Case {
        const char *name;
        QString change;
        std::optional<Page> again;  // the first page shown again by the settling
        Page second;
    };
    const Case cases[] = {
        {"a row inserted before the page", QStringLiteral("Insert Into tp (no番号, sz名前) Values (-1, '新')"),
         Page{500, 1, -1}, Page{500, 3, 499}},
        {"a row of the page changed", QStringLiteral("Update tp Set sz名前 = '変' Where no番号 = 3"), Page{500, 1, 0},
         Page{500, 3, 500}},
        {"a row past the page deleted", QStringLiteral("Delete From tp Where no番号 = 900"), std::nullopt,
         Page{500, 3, 500}},
    };
    std::unique_ptr<platform::db::Database> other = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
    other->setBusyTimeout(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstPageOnly(), (Page{500, 1, 0}));
        ASSERT_TRUE(other->execute(c.change)) << "the first page holds no lock";
        EXPECT_EQ(settle(query), c.again);
        EXPECT_EQ(next(), c.second);
        EXPECT_EQ(settle(query), std::nullopt) << "a fixed result is settled once";
        ASSERT_TRUE(other->execute(QStringLiteral("Delete From tp Where no番号 < 0")));
        ASSERT_TRUE(other->execute(QStringLiteral("Update tp Set sz名前 = '名3' Where no番号 = 3")));
    }
    // Unsettled, the first read past the first page fixes the result.
    firstPageOnly();
    EXPECT_EQ(next(), (Page{500, 3, 500}));
    EXPECT_EQ(next(), (Page{233, 2, 1001}));
    EXPECT_EQ(settle(QStringLiteral("Select * From tp")), std::nullopt);
    EXPECT_TRUE(folder.ui.messages.empty());
}

// A whole result that a new opening replaces is let go once the new result is settled, after
// its first page was shown, or when the cursor closes.
TEST_F(Paging, AWholeResultReplacedGoesWhenTheNewOneIsSettled)
{
    auto *connection = dynamic_cast<data::SqliteConnection *>(svr.connection().get());
    ASSERT_NE(connection, nullptr);
    const auto tables = [connection] {
        const std::optional<platform::db::ResultSet> rows =
            connection->database().query(QStringLiteral("Select Count(*) From sqlite_temp_schema"));
        return rows ? core::CLng(rows->value(0, 0)) : -1;
    };
    firstPageOnly();
    EXPECT_EQ(settle(query), std::nullopt);
    EXPECT_EQ(tables(), 1) << "the whole result";

    EXPECT_EQ(firstPageOnly(), (Page{500, 1, 0}));
    EXPECT_EQ(tables(), 1) << "the replaced result waits for the settling";
    EXPECT_EQ(settle(query), std::nullopt);
    EXPECT_EQ(tables(), 1) << "the replaced result went, the new one is whole";

    // Replaced again and closed before the settling: closing lets go of both.
    firstPageOnly();
    EXPECT_EQ(tables(), 1);
    svr.B_Cls();
    EXPECT_EQ(tables(), 0);
    EXPECT_TRUE(folder.ui.messages.empty());
}

}  // namespace
