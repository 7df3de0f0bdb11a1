// The local readers: the main readers' shapes with values as stored, an error box naming the
// reader, the 10,000-row cap that tells when it cut, the lesson routing of master reads, and the
// local paged cursor.
#include "tests/data/DataTestSupport.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <gtest/gtest.h>

using namespace data_test;

namespace {

// Checks what the local readers of zClt hand back through their reference arguments, and what they
// tell the user when a query fails. LocalReaders builds its own small tables after openLocal;
// LessonRouting has a practice database beside the local one and checks which of the two a read
// reaches. Both use the shared zClt object, and the message boxes are read from the folder's user
// interface. Paged reads keep state between calls: B_Ary starts a query and B_GtRwsN moves within
// it.
class LocalReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.openLocal();
        clt.D_ExeSq(QStringLiteral("Create Table wk表 (no番号 Long, sz名前 Text(20), st備考 Memo)"));
        // The blanks around A and the ∥ show whether a reader changes stored text. The second row
        // leaves both text columns Null.
        clt.D_ExeSq(QStringLiteral("Insert Into wk表 (no番号, sz名前, st備考) Values (1, ' A ', 'x∥y')"));
        clt.D_ExeSq(QStringLiteral("Insert Into wk表 (no番号) Values (2)"));
    }
    // Creates wk多 with the numbers 0 to rows - 1 in one transaction. It can run once in a test,
    // since it creates the table.
    void fill(int rows)
    {
        clt.D_ExeSq(QStringLiteral("Create Table wk多 (no番号 Long)"));
        ASSERT_TRUE(clt.oLcDb()->beginTransaction());
        for (int i = 0; i < rows; ++i)
            clt.D_ExeSq(QStringLiteral("Insert Into wk多 (no番号) Values (%1)").arg(i));
        ASSERT_TRUE(clt.oLcDb()->commitTransaction());
    }

    DataFolder folder;
    zClt &clt = zClt::instance();
};

TEST_F(LocalReaders, TheFirstRowKeepsStoredTextsAndFillsAsFarAsBothReach)
{
    // The marker text tells a variable the reader left alone from one it set to empty.
    core::Variant a(QStringLiteral("unset")), b = a, c = a;
    clt.R_PAry(QStringLiteral("Select no番号, st備考 From wk表 Where no番号 = 1"), a, b, c);
    EXPECT_EQ(a, core::Variant(1));
    EXPECT_EQ(b, core::Variant(QStringLiteral("x∥y")));
    EXPECT_EQ(c, core::Variant(QStringLiteral("unset")));

    // Four columns meet three variables, so the fourth value is dropped. The Null texts arrive as
    // empty strings, not as Null.
    clt.R_PAry(QStringLiteral("Select no番号, sz名前, st備考, no番号 As no2 From wk表 Where no番号 = 2"), a, b, c);
    EXPECT_EQ(a, core::Variant(2));
    EXPECT_EQ(b, core::Variant(QString()));
    EXPECT_EQ(c, core::Variant(QString()));

    // No row is found, yet the variables are overwritten with defaults by column type: 0 for the
    // number and empty text for the name.
    clt.R_PAry(QStringLiteral("Select no番号, sz名前 From wk表 Where no番号 = 9"), a, b);
    EXPECT_EQ(a, core::Variant(0));
    EXPECT_EQ(b, core::Variant(QString()));
}

TEST_F(LocalReaders, AFailingReaderShowsItsNameAndTheQuery)
{
    // Each entry pairs a reader with a query on a missing column. The outputs start at values a
    // failure has to change: ok at true, and the count of R_Ary at 5.
    const struct {
        const char *reader;
        std::function<void()> read;
    } readers[] = {
        {"R_PAry", [&] { core::Variant v; clt.R_PAry(QStringLiteral("Select 無い From wk表"), v); }},
        {"R_Clctn", [&] { data::NamedValues v; clt.R_Clctn(QStringLiteral("Select 無い From wk表"), v); }},
        {"R_FdVL", [&] { data::Array2D v; bool ok = true; clt.R_FdVL(QStringLiteral("Select 無い From wk表"), v, ok);
                         EXPECT_FALSE(ok); }},
        {"R_Ary", [&] { QString q = QStringLiteral("Select 無い From wk表"); data::FieldRowArray v; std::int32_t n = 5;
                        clt.R_Ary(q, v, n); EXPECT_EQ(n, 0); }},
        {"R_Clp", [&] { QString q = QStringLiteral("Select 無い From wk表"); FakeGrid g; std::int32_t c = 0, r = 0, n = 0;
                        clt.R_Clp(q, g, c, r, n, false, false, false); }},
    };
    for (const auto &reader : readers) {
        // Emptied for each reader, so that exactly one message can be expected from each.
        folder.ui.messages.clear();
        reader.read();
        ASSERT_EQ(folder.ui.messages.size(), 1u) << reader.reader;
        EXPECT_EQ(folder.ui.messages[0].message,
                  QStringLiteral("SQL EROR (C.%1) Select 無い From wk表").arg(QString::fromUtf8(reader.reader)));
    }
}

TEST_F(LocalReaders, NamesAndValuesAreAsStoredAndAnEmptyResultGivesDefaults)
{
    data::Array2D table;
    bool ok = false;
    clt.R_FdVL(QStringLiteral("Select no番号, sz名前, st備考 From wk表 Where no番号 = 2"), table, ok);
    EXPECT_TRUE(ok);
    // Unlike R_PAry, R_FdVL keeps a Null as Null. The values stand at first index 1, and the
    // second index counts the columns from 0.
    EXPECT_TRUE(table(1, 1).isNull());
    // An empty result is no failure: ok stays true and the row of values holds the defaults.
    clt.R_FdVL(QStringLiteral("Select no番号, sz名前 From wk表 Where no番号 = 9"), table, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(table(1, 0), core::Variant(0));
    EXPECT_EQ(table(1, 1), core::Variant(QString()));
    EXPECT_TRUE(folder.ui.messages.empty());
}

TEST_F(LocalReaders, ACollectionHoldsTheStoredValues)
{
    data::NamedValues row;
    QString fields;
    clt.R_Clctn(QStringLiteral("Select no番号, st備考 From wk表 Where no番号 = 1"), row, &fields);
    EXPECT_EQ(row.value(QStringLiteral("st備考")), core::Variant(QStringLiteral("x∥y")));
    // The optional last argument receives the column names in the order of the Select, joined by
    // commas.
    EXPECT_EQ(fields, QStringLiteral("no番号,st備考"));
}

TEST_F(LocalReaders, ArraysStopAtTenThousandRowsAndSaySo)
{
    // 2000 rows more than the cap of 10,000, so the reader has to stop early.
    fill(12000);
    QString sql = QStringLiteral("Select no番号 From wk多");
    data::FieldRowArray rows;
    std::int32_t count = 0;
    bool cut = false;
    clt.R_Ary(sql, rows, count, false, false, nullptr, &cut);
    EXPECT_EQ(count, 10000);
    EXPECT_EQ(rows.rowCount(), 10000);
    EXPECT_TRUE(cut);

    // Exactly 10,000 rows, 0 to 9999, fill the cap without leaving any behind. So cut means that
    // rows were left out, not that the cap was reached, and it must be set back from the true of
    // the call before.
    sql = QStringLiteral("Select no番号 From wk多 Where no番号 < 10000");
    clt.R_Ary(sql, rows, count, false, false, nullptr, &cut);
    EXPECT_EQ(count, 10000);
    EXPECT_FALSE(cut);

    QString fields;
    sql = QStringLiteral("Select no番号 From wk多 Where no番号 < 0");
    clt.R_Ary(sql, rows, count, true, true, &fields);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(rows.isEmpty());
    // The column names arrive even when there are no rows.
    EXPECT_EQ(fields, QStringLiteral("no番号"));
    // Checked first, because back() on an empty container is undefined.
    ASSERT_FALSE(folder.services.formatCalls.empty());
    EXPECT_TRUE(folder.services.formatCalls.back().local);
}

TEST_F(LocalReaders, AGridGetsTrimmedTextsAndTheClipTextTheStoredOnes)
{
    FakeGrid grid;
    grid.rows = 50;
    std::int32_t col = 0, row = 0, count = 0;
    QString sql = QStringLiteral("Select no番号, sz名前 From wk表 Order By no番号");
    QString clip;
    // With the last of the three flags true the grid keeps its 50 rows. The same call with false
    // sets the row count to the 2 rows read.
    clt.R_Clp(sql, grid, col, row, count, false, false, true, nullptr, &clip);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(grid.rows, 50);
    EXPECT_EQ(grid.rowText(1), QStringLiteral("1|A"));
    // A tab follows each field and a carriage return each row. The blanks around A stay, and the
    // Null name leaves nothing between its tabs.
    EXPECT_EQ(clip, QStringLiteral("1\t A \t\r2\t\t\r"));

    clt.R_Clp(sql, grid, col, row, count, false, false, false);
    EXPECT_EQ(grid.rows, 2);
}

TEST_F(LocalReaders, LocalPagesCarryTheFlagsAndThePageBeforeAlsoFromTheEnd)
{
    // At 500 rows a page, 1234 rows make pages of 500, 500 and 234.
    fill(1234);
    QString sql = QStringLiteral("Select no番号 From wk多 Order By no番号");
    data::FieldRowArray rows;
    std::int32_t count = 0;
    std::int16_t flags = 0;
    std::vector<std::tuple<std::int32_t, std::int16_t, int>> pages;
    // Notes the count, the flags and the first number of a page. An empty page has no cell to
    // read, so -1 stands for it.
    const auto keep = [&] { pages.emplace_back(count, flags, count == 0 ? -1 : core::CLng(rows(0, 0))); };
    clt.B_Ary(sql, rows, count, false, flags, true);
    keep();
    for (const bool previous : {false, false, false, true, true, true}) {
        clt.B_GtRwsN(sql, rows, count, previous, flags);
        keep();
    }
    // Flag 1 means rows follow, 2 means a page lies before, and 3 means both. Reading past the 234
    // rows gives an empty page with flags 0, and going back from there leads to the page starting
    // at 500.
    const std::vector<std::tuple<std::int32_t, std::int16_t, int>> expected = {
        {500, 1, 0}, {500, 3, 500}, {234, 2, 1000}, {0, 0, -1}, {500, 3, 500}, {500, 1, 0}, {500, 3, 500}};
    EXPECT_EQ(pages, expected);

    // B_Ary started another statement, so there is no position to continue from. The count falls
    // to 0 and the user is asked to begin again.
    clt.B_GtRwsN(QStringLiteral("Select * From wk多"), rows, count, false, flags);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages[0].message, QStringLiteral("前回の問い合わせが消去されています\r初期抽出から開始して下さい"));
}

class LessonRouting : public ::testing::Test {
protected:
    // The practice file and the setting must be there before openLocal, which takes the mode from
    // them.
    void SetUp() override
    {
        folder.install(Template::Lesson, QStringLiteral("Dbs/Lesson.mdb"));
        folder.services.userSettings[QStringLiteral("boLesson")] = 1;
        folder.openLocal();
    }
    // Reads the staff table through the paged cursor, with only the work table flag varying. The
    // count starts at -1, so a 0 comes from the reader; the 8 practice rows fit on the first page.
    std::int32_t staffThroughPages(bool workTable)
    {
        QString sql = QStringLiteral("Select sk担当 From ms担当");
        data::FieldRowArray rows;
        std::int32_t count = -1;
        std::int16_t flags = 0;
        clt.B_Ary(sql, rows, count, false, flags, workTable);
        return count;
    }

    DataFolder folder;
    zClt &clt = zClt::instance();
};

TEST_F(LessonRouting, MasterReadsGoToThePracticeDatabaseAndOthersStayLocal)
{
    core::Variant staff, terminals, dictionary;
    clt.R_PAry(QStringLiteral("Select Count(*) From ms担当"), staff);
    // A small from, a table name in capitals and a trailing condition: the routing has to
    // recognise the master table in this form too.
    clt.R_PAry(QStringLiteral("Select Count(*) from MS担当 Where 1 = 1"), dictionary);
    EXPECT_EQ(staff, core::Variant(8));
    EXPECT_EQ(dictionary, core::Variant(8));
    clt.R_PAry(QStringLiteral("Select Count(*) From ka共有"), terminals);
    EXPECT_EQ(terminals, core::Variant(0));
    EXPECT_TRUE(folder.ui.messages.empty());
}

TEST_F(LessonRouting, PagedReadsGoToThePracticeDatabaseUnlessTheyReadAWorkTable)
{
    EXPECT_EQ(staffThroughPages(false), 8);
    // The statement is the same as in the line before. The flag alone keeps it on the local
    // database, where the table is empty.
    EXPECT_EQ(staffThroughPages(true), 0);
}

TEST_F(LessonRouting, OutsideLessonModeEverythingIsLocal)
{
    // Changed after opening, with the practice file still in place: the routing goes by the mode
    // at the time of each read.
    Sys::iDbKnd = 2;
    core::Variant staff;
    clt.R_PAry(QStringLiteral("Select Count(*) From ms担当"), staff);
    EXPECT_EQ(staff, core::Variant(0));
    EXPECT_EQ(staffThroughPages(false), 0);
}

}  // namespace
