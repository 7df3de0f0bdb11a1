// The readers of the main database hand a result back in the caller's shape: arrays field by
// row, single rows with Null defaults and long-text line breaks, collections, name and value
// tables, texts, counts, grids and an updatable result.
#include "tests/data/DataTestSupport.h"

#include "data/zSvr.h"

#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Sys.h"

#include <gtest/gtest.h>

using namespace data_test;

namespace {

// Runs each reader of zSvr against a small Access-style database and compares what comes back with
// literal values, or with the array that R_Ary gives for the same query. SetUp writes the tables
// through a connection of its own, lets that go, and then opens zSvr; the derived fixtures call it
// first and add their own rows. The readers differ in how they treat Null, a missing row, a failed
// query and the mark ∥ in long text, so the tests start from non-default values to tell "written
// as empty" from "not touched". Grid fills go to a fake grid that records its changes, or to the
// real SpreadGrid.
const QString kLines = QStringLiteral("x\r\ny");

// Table tx holds three rows with a purpose: row 1 has a value in every column but ob画像, row 2 has
// its key alone so its other columns are Null, and row 3 has an empty long text. The tests use 99
// as the number that is not there, so a row 99 must not be added.
class Readers : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.install(Template::Main, QStringLiteral("Dbs/Zelta.mdb"));
        {
            // The block ends this connection before zSvr opens the same file, so the rows are
            // written and the handle is gone by then.
            std::unique_ptr<platform::db::Database> db = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
            run(*db, {QStringLiteral("Create Table tx (no番号 Long Not Null Constraint PrimaryKey Primary Key, "
                                     "sz名前 Text(20), st備考 Memo, dy日付 DateTime, ob画像 LongBinary, ns金額 Long)"),
                      QStringLiteral("Insert Into tx (no番号, sz名前, st備考, dy日付, ns金額) "
                                     "Values (1, 'A', 'x∥y', #11/15/2010#, 10)"),
                      QStringLiteral("Insert Into tx (no番号) Values (2)"),
                      QStringLiteral("Insert Into tx (no番号, sz名前, st備考, dy日付, ns金額) "
                                     "Values (3, 'C', '', #1/2/2011#, 30)")});
        }
        // Starts as true, so a D_Open that returned without setting the flag would fail the
        // assertion below instead of passing by luck.
        bool failed = true;
        svr.D_Open(failed);
        ASSERT_FALSE(failed);
    }

    // Each call fills a fresh list of five variables, all "unset" first.
    std::vector<core::Variant> firstRow(const QString &sql, size_t variables = 5)
    {
        // The list gets its full size here, before addresses are taken from it. Growing it later
        // could move the elements and leave the pointers dangling.
        std::vector<core::Variant> values(variables, core::Variant(QStringLiteral("unset")));
        std::vector<core::Variant *> pointers;
        for (core::Variant &value : values)
            pointers.push_back(&value);
        svr.R_PAry(sql, pointers);
        return values;
    }

    // The fixture does not create the instance but takes the one zSvr hands out; SetUp therefore
    // opens it again on the database of each test.
    DataFolder folder;
    zSvr &svr = zSvr::instance();
};

// Must stay the same text as the filler in firstRow, which stands above this definition and writes
// the literal itself. If the two differ, the tests for untouched variables fail.
const core::Variant kUnset(QStringLiteral("unset"));

// The array is addressed as (field, row), both from zero: rows(0, 2) is no番号 of the third row and
// rows(1, 1) is st備考 of the second. Null stays Null here, while R_PAry replaces it by a default.
TEST_F(Readers, ArraysAreFieldByRowWithValuesAsStored)
{
    QString sql = QStringLiteral("Select no番号, st備考, dy日付 From tx Order By no番号");
    data::FieldRowArray rows;
    std::int32_t count = 0;
    QString fields;
    svr.R_Ary(sql, rows, count, false, false, &fields);

    EXPECT_EQ(count, 3);
    EXPECT_EQ(fields, QStringLiteral("no番号,st備考,dy日付"));
    ASSERT_EQ(rows.fieldCount(), 3);
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows(0, 2), core::Variant(3));
    EXPECT_EQ(rows(1, 0), core::Variant(QStringLiteral("x∥y")));  // arrays keep the stored mark
    EXPECT_EQ(rows(2, 0), core::Variant::date(*core::DateSerial(2010, 11, 15)));
    EXPECT_TRUE(rows(1, 1).isNull());
}

TEST_F(Readers, ArraysGoThroughTheSelectFormatterWithTheCallersFlags)
{
    // Stands in for the dialect's formatter and adds a limit of two rows when the top flag
    // arrives, so the three rows of tx shrink to two and show that the formatted text is what ran.
    folder.services.format = [](QString &sql, bool top, bool) {
        if (top)
            sql.replace(QStringLiteral("Select "), QStringLiteral("Select Top 2 "));
    };
    QString sql = QStringLiteral("Select no番号 From tx Order By no番号");
    data::FieldRowArray rows;
    std::int32_t count = 0;
    svr.R_Ary(sql, rows, count, true, true);

    // The formatter's change lands in the caller's own string. A caller who uses the variable
    // again sends the limited query, which is why other tests assign the text anew before a second
    // read.
    EXPECT_EQ(sql, QStringLiteral("Select Top 2 no番号 From tx Order By no番号"));
    EXPECT_EQ(count, 2);
    ASSERT_EQ(folder.services.formatCalls.size(), 1u);
    EXPECT_TRUE(folder.services.formatCalls[0].top);
    EXPECT_TRUE(folder.services.formatCalls[0].day);
    EXPECT_FALSE(folder.services.formatCalls[0].local);
}

// The first read succeeds and fills the array with one row, so the later checks prove that old
// contents are erased and not merely that a new array is empty.
TEST_F(Readers, AnEmptyOrFailedArrayReadIsErasedWithCountZero)
{
    data::FieldRowArray rows;
    std::int32_t count = 9;
    QString sql = QStringLiteral("Select no番号 From tx Where no番号 = 1");
    svr.R_Ary(sql, rows, count);
    ASSERT_EQ(count, 1);

    sql = QStringLiteral("Select no番号 From tx Where no番号 = 99");
    // With no row the field list is not written at all: the text set here survives, while the
    // array and the count are reset.
    QString fields = QStringLiteral("kept");
    svr.R_Ary(sql, rows, count, false, false, &fields);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(fields, QStringLiteral("kept"));

    // A failed query looks the same to the caller as an empty one, no rows and count zero; the
    // difference is the log entry naming R_Ary.
    sql = QStringLiteral("Select 無い From tx");
    svr.R_Ary(sql, rows, count);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("R_Ary")));
}

TEST_F(Readers, FirstRowArrayHoldsOneRow)
{
    // Descending order makes row 3 the first one, so "C" shows that the reader follows the query's
    // order and not the order of insertion.
    QString sql = QStringLiteral("Select no番号, sz名前 From tx Order By no番号 Desc");
    data::FieldRowArray rows;
    bool found = false;
    svr.R_AryK(sql, rows, found);
    EXPECT_TRUE(found);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows(1, 0), core::Variant(QStringLiteral("C")));
    // R_AryK sends its text to the database without the select formatter, unlike the R_Ary call
    // with both flags set.
    EXPECT_TRUE(folder.services.formatCalls.empty());

    sql = QStringLiteral("Select no番号 From tx Where no番号 = 99");
    svr.R_AryK(sql, rows, found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(rows.isEmpty());
}

// Null and a missing row give the same defaults, chosen by the prefix of the field name: no and ns
// become 0, sz and st an empty text, dy an Empty variant. Variables beyond the last field are a
// different matter: they get no default and keep what they held.
TEST_F(Readers, TheFirstRowFillsTheVariablesWithNullDefaultsAndLineBreaks)
{
    struct Case {
        const char *name;
        QString sql;
        size_t variables;
        std::vector<core::Variant> expected;
    };
    // Given as a QDate and turned into a serial below, while the array test builds the same day
    // with DateSerial.
    const QDate day(2010, 11, 15);
    const std::vector<Case> cases = {
        {"values, long text with its line breaks",
         QStringLiteral("Select no番号, sz名前, st備考, dy日付, ns金額 From tx Where no番号 = 1"), 5,
         {1, QStringLiteral("A"), kLines, core::Variant::date(core::toSerial(day)), 10}},
        {"Null gives the prefix's default",
         QStringLiteral("Select no番号, sz名前, st備考, dy日付, ns金額 From tx Where no番号 = 2"), 5,
         {2, QString(), QString(), core::Variant(), 0}},
        {"no row gives the defaults too",
         QStringLiteral("Select no番号, sz名前, st備考, dy日付, ns金額 From tx Where no番号 = 99"), 5,
         {0, QString(), QString(), core::Variant(), 0}},
        {"two variables on five fields", QStringLiteral("Select no番号, sz名前, st備考, dy日付, ns金額 From tx Where no番号 = 1"),
         2, {1, QStringLiteral("A")}},
        {"five variables on two fields leave three", QStringLiteral("Select no番号, sz名前 From tx Where no番号 = 3"), 5,
         {3, QStringLiteral("C"), kUnset, kUnset, kUnset}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(firstRow(c.sql, c.variables), c.expected) << c.name;
}

// A failed read leaves the variables as they were, where a read without a row would have set
// defaults. The question mark is taken off before the query runs and changes nothing but the
// logging.
TEST_F(Readers, ALeadingQuestionMarkKeepsAFailedFirstRowReadQuiet)
{
    EXPECT_EQ(firstRow(QStringLiteral("?Select 無い From tx"), 1), std::vector<core::Variant>{kUnset});
    // Has to be checked before the next call, which fails without the mark and does write to the
    // log.
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(firstRow(QStringLiteral("Select 無い From tx"), 1), std::vector<core::Variant>{kUnset});
    EXPECT_FALSE(logLines().isEmpty());
    // The mark alone leaves no query to run, and the variable again keeps its value.
    EXPECT_EQ(firstRow(QStringLiteral("?"), 1), std::vector<core::Variant>{kUnset});
}

// The caller's default replaces a Null as well as the value of a query that fails. The true in the
// third call keeps that failure out of the log.
TEST_F(Readers, ASingleValueOrItsDefault)
{
    core::Variant value;
    svr.R_GtVaL(QStringLiteral("Select sz名前 From tx Where no番号 = 1"), value, QStringLiteral("def"));
    EXPECT_EQ(value, core::Variant(QStringLiteral("A")));
    svr.R_GtVaL(QStringLiteral("Select sz名前 From tx Where no番号 = 2"), value, QStringLiteral("def"));
    EXPECT_EQ(value, core::Variant(QStringLiteral("def")));
    svr.R_GtVaL(QStringLiteral("Select 無い From tx"), value, QStringLiteral("def"), true);
    EXPECT_EQ(value, core::Variant(QStringLiteral("def")));
    EXPECT_TRUE(logLines().isEmpty());

    // DvNz changes its argument as well as returning the result, so both are compared with 0.
    core::Variant null = core::Variant::null();
    EXPECT_EQ(zSvr::DvNz(null), core::Variant(0));
    EXPECT_EQ(null, core::Variant(0));
}

TEST_F(Readers, TheBinaryReaderKeepsBytesAndLeavesANullObjectAlone)
{
    {
        std::unique_ptr<platform::db::Database> db = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
        // The length 3 is needed because the second byte is zero; without it QByteArray would stop
        // there and hold a single byte.
        ASSERT_TRUE(db->execute(QStringLiteral("Update tx Set ob画像 = ? Where no番号 = 1"), {QByteArray("\x01\x00\x02", 3)}));
    }
    std::vector<core::Variant> values(3, kUnset);
    bool found = false;
    // This reader returns the long text with its stored mark ∥, where R_PAry gives a line break
    // for it.
    svr.R_PAry_OLE(QStringLiteral("Select ob画像, st備考, sz名前 From tx Where no番号 = 1"), found,
                   {&values[0], &values[1], &values[2]});
    EXPECT_TRUE(found);
    EXPECT_EQ(values,
              (std::vector<core::Variant>{QByteArray("\x01\x00\x02", 3), QStringLiteral("x∥y"), QStringLiteral("A")}));

    // Row 2 has Null in the three fields, but they end differently: the object's variable keeps
    // "unset", the two texts become empty. A caller who must notice a missing object has to clear
    // the variable first.
    values.assign(3, kUnset);
    svr.R_PAry_OLE(QStringLiteral("Select ob画像, st備考, sz名前 From tx Where no番号 = 2"), found,
                   {&values[0], &values[1], &values[2]});
    EXPECT_EQ(values, (std::vector<core::Variant>{kUnset, QString(), QString()}));

    svr.R_PAry_OLE(QStringLiteral("Select ob画像 From tx Where no番号 = 99"), found, {&values[0]});
    EXPECT_FALSE(found);
}

// Lookup ignores the case of the name, as ST備考 finds st備考. The long text comes with its line
// break, as from R_PAry.
TEST_F(Readers, TheFirstRowAsACollectionKeyedByFieldName)
{
    data::NamedValues row;
    QString fields;
    svr.R_Clctn(QStringLiteral("Select no番号, st備考, ns金額 From tx Where no番号 = 1"), row, &fields);
    EXPECT_EQ(fields, QStringLiteral("no番号,st備考,ns金額"));
    EXPECT_EQ(row.count(), 3);
    EXPECT_EQ(row.value(QStringLiteral("ST備考")), core::Variant(kLines));
    EXPECT_EQ(row.value(QStringLiteral("ns金額")), core::Variant(10));

    // The collection still holds three values from the read above; a query without a row empties
    // it.
    svr.R_Clctn(QStringLiteral("Select no番号 From tx Where no番号 = 99"), row);
    EXPECT_EQ(row.count(), 0);
}

// The list of names to leave out is compared between its commas. The entry no番号x does not remove
// no番号 although it begins with it, while sz名前 matches in full, so two of three fields remain. In
// the table, index 0 holds the name and index 1 the value.
TEST_F(Readers, NamesAndValuesLeaveOutOnlyWholeNames)
{
    data::Array2D table;
    bool ok = false;
    svr.R_FdVL(QStringLiteral("Select no番号, sz名前, st備考 From tx Where no番号 = 1"), table, ok,
               QStringLiteral(",no番号x,sz名前,"));
    EXPECT_TRUE(ok);
    ASSERT_EQ(table.count2(), 2);
    EXPECT_EQ(table(0, 0), core::Variant(QStringLiteral("no番号")));
    EXPECT_EQ(table(1, 0), core::Variant(1));
    EXPECT_EQ(table(0, 1), core::Variant(QStringLiteral("st備考")));
    EXPECT_EQ(table(1, 1), core::Variant(kLines));

    // Without a row the call still succeeds and lists the fields, with the defaults of their
    // prefixes as values: 0 for no番号 and an empty text for sz名前.
    svr.R_FdVL(QStringLiteral("Select no番号, sz名前 From tx Where no番号 = 99"), table, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(table(1, 0), core::Variant(0));
    EXPECT_EQ(table(1, 1), core::Variant(QString()));
}

// Fields are separated by a tab and every row, the last included, ends with a carriage return
// alone. The Null name of row 2 leaves nothing after its tab, giving "2\t\r". The function returns
// false and clears the text when there is no row, and also returns false for an empty query.
TEST_F(Readers, TheWholeResultAsTabText)
{
    QString text;
    std::int32_t count = 0;
    EXPECT_TRUE(svr.RbSqClp(QStringLiteral("Select no番号, sz名前 From tx Order By no番号"), text, count));
    EXPECT_EQ(text, QStringLiteral("1\tA\r2\t\r3\tC\r"));
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(svr.RbSqClp(QStringLiteral("Select no番号 From tx Where no番号 = 99"), text, count));
    EXPECT_EQ(text, QString());
    EXPECT_FALSE(svr.RbSqClp(QString(), text, count));
}

// Adds 250 rows whose no伝票 runs through 0 to 4, so each of the five values occurs 50 times. The
// expected counts rest on that.
class Counts : public Readers {
protected:
    void SetUp() override
    {
        // Comes first because it installs the database that the lines below open.
        Readers::SetUp();
        std::unique_ptr<platform::db::Database> db = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
        ASSERT_TRUE(db->beginTransaction());
        for (int i = 0; i < 250; ++i)
            ASSERT_TRUE(db->execute(QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values (?, ?)"),
                                    {QStringLiteral("k%1").arg(i), i % 5}));
        ASSERT_TRUE(db->commitTransaction());
    }
};

// The count is that of the rows returned, not of the table: Top 100 gives 100, Top 300 stops at
// the 250 there are, and grouping gives 5. An extra condition is joined to an existing Where, so
// below 2 (100 rows) together with equal to 1 leaves 50. A bare condition without a Select counts
// 0.
TEST_F(Counts, RecordCountsFollowTheRowsTheQueryReturns)
{
    struct Case {
        QString sql;
        QString where;
        std::int32_t count;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Select sk伝票, no伝票 From ka伝票 Order By sk伝票"), QString(), 250},
        {QStringLiteral("Select Top 100 sk伝票 From ka伝票 Order By sk伝票"), QString(), 100},
        {QStringLiteral("Select Top 300 sk伝票 From ka伝票"), QString(), 250},
        {QStringLiteral("Select no伝票, Count(*) From ka伝票 Group By no伝票 Order By no伝票"), QString(), 5},
        {QStringLiteral("Select sk伝票 From ka伝票 Where no伝票 < 2"), QString(), 100},
        {QStringLiteral("Select sk伝票 From ka伝票 Where no伝票 < 2"), QStringLiteral("no伝票 = 1"), 50},
        {QStringLiteral("Select sk伝票 From ka伝票"), QStringLiteral("no伝票 = 4"), 50},
        {QStringLiteral("no伝票 = 4"), QString(), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(svr.RnSqlRc(c.sql, c.where), c.count) << c.sql.toStdString() << " + " << c.where.toStdString();
}

TEST_F(Readers, AGridIsFilledFromItsFirstCellAndNeverShrinksWhenAsked)
{
    FakeGrid grid;
    grid.rows = 500;
    // A start at 0, 0 means the first cell, and the call writes 1, 1 back into the variables.
    std::int32_t col = 0, row = 0, count = 0;
    QString sql = QStringLiteral("Select no番号, sz名前 From tx Order By no番号");
    QString fields = QStringLiteral("x,");
    QString clip;
    // The third flag keeps the grid at its 500 rows although three are filled.
    svr.R_Clp(sql, grid, col, row, count, true, true, true, &fields, &clip);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(grid.rows, 500);
    EXPECT_EQ(grid.rowText(1), QStringLiteral("1|A"));
    EXPECT_EQ(grid.rowText(2), QStringLiteral("2|"));
    // Names are appended to the text the caller passes in, not put in its place.
    EXPECT_EQ(fields, QStringLiteral("x,no番号,sz名前"));
    // In this text 燬 stands between fields and 燧 ends each row, so the Null name of row 2 shows as
    // 燬燧.
    EXPECT_EQ(clip, QStringLiteral("1燬A燧2燬燧3燬C燧"));
    EXPECT_EQ(grid.redrawChanges, (std::vector<bool>{false, true}));

    FakeGrid shrinking;
    shrinking.rows = 500;
    // Three rows from row 10 on take rows 10 to 12, so without the keep flag the grid is cut from
    // 500 to 12. The two fields go to columns 2 and 3.
    col = 2;
    row = 10;
    svr.R_Clp(sql, shrinking, col, row, count, false, false, false);
    EXPECT_EQ(shrinking.rows, 12);
    EXPECT_EQ(shrinking.text(2, 10), QStringLiteral("1"));
    EXPECT_EQ(shrinking.text(3, 12), QStringLiteral("C"));
}

TEST_F(Readers, AnEmptyResultLeavesTheGridAsItWas)
{
    // The keep flag makes no difference here: even without it an empty result does not cut the
    // grid, and redraw is never switched off.
    for (const bool keep : {false, true}) {
        FakeGrid grid;
        grid.rows = 7;
        std::int32_t col = 1, row = 1, count = 5;
        QString sql = QStringLiteral("Select no番号 From tx Where no番号 = 99");
        svr.R_Clp(sql, grid, col, row, count, false, false, keep);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(grid.rows, 7);
        EXPECT_TRUE(grid.cells.isEmpty());
        EXPECT_TRUE(grid.redrawChanges.empty());
    }
}

// A result of more rows than one read batch, for a grid with no row at the fill's place yet.
class LargeResult : public Readers {
protected:
    // Must stay above 5000, or the failure test below would never reach the row at which its query
    // fails.
    static constexpr int kRows = 9000;

    void SetUp() override
    {
        Readers::SetUp();
        {
            std::unique_ptr<platform::db::Database> db = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
            run(*db, {QStringLiteral("Create Table tl (no番号 Long Not Null Constraint PrimaryKey Primary Key, "
                                     "sz名前 Text(20), nk数 Long)")});
            ASSERT_TRUE(db->beginTransaction());
            for (int n = 1; n <= kRows; ++n) {
                // Each seventh name is Null, so the comparison over the whole result also covers
                // Null among ordinary texts.
                const core::Variant name = n % 7 == 0 ? core::Variant::null() : core::Variant(QStringLiteral("名前%1").arg(n));
                ASSERT_TRUE(db->execute(QStringLiteral("Insert Into tl Values (?, ?, ?)"), {n, name, n % 3}));
            }
            ASSERT_TRUE(db->commitTransaction());
        }
        // Readers::SetUp opened zSvr before table tl existed, so it is opened once more now that
        // the table is filled.
        bool failed = true;
        svr.D_Open(failed);
        ASSERT_FALSE(failed);
    }
};

// R_Ary reads the same query first and serves as the reference for each cell.
TEST_F(LargeResult, FillsTheGridInOrderAndKeepsTheRowsAboveIt)
{
    QString sql = QStringLiteral("Select no番号, sz名前, nk数 From tl Order By no番号");
    data::FieldRowArray rows;
    std::int32_t count = 0;
    svr.R_Ary(sql, rows, count, false, false);
    ASSERT_EQ(count, kRows);

    platform::spread::SpreadGrid grid;
    grid.setMaxCols(4);
    // The fill begins at row 3, one past the end of the grid, so the grid has to grow to 9002
    // rows. The text in row 2 and the fourth column, which no field reaches, show that nothing
    // outside the result is written.
    grid.setMaxRows(2);
    grid.setText(1, 2, QStringLiteral("above"));
    std::int32_t col = 1, row = 3, filled = 0;
    QString fields;
    sql = QStringLiteral("Select no番号, sz名前, nk数 From tl Order By no番号");
    svr.R_Clp(sql, grid, col, row, filled, false, false, false, &fields);
    EXPECT_EQ(filled, kRows);
    EXPECT_EQ(fields, QStringLiteral("no番号,sz名前,nk数"));
    ASSERT_EQ(grid.maxRows(), kRows + 2);
    EXPECT_EQ(grid.text(1, 2), QStringLiteral("above"));
    for (int r = 0; r < kRows; ++r) {
        // The array counts from 0 and the grid from 1, with two rows above the fill: array row 0
        // is grid row 3 and array row 8999 is grid row 9002.
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(grid.text(c + 1, r + 3), core::CStr(rows(c, r))) << "row " << r + 1 << ", column " << c + 1;
    }
    EXPECT_TRUE(grid.cellValue(4, kRows + 2).isEmpty());
    EXPECT_TRUE(grid.redraw());
    EXPECT_TRUE(folder.ui.messages.empty());
}

// By the time the query fails, earlier rows have already been read. The fill must then take back
// the rows it added, return a count of 0 and switch redraw on again, or the grid would stay frozen
// with half a list.
TEST_F(LargeResult, AFailurePartWayGivesTheGridBackItsRows)
{
    FakeGrid grid;
    grid.rows = 1;
    std::int32_t col = 1, row = 2, count = 5;
    // Left fails on a negative length: from row 5,001 on, in the second batch.
    QString sql = QStringLiteral("Select no番号, Left(sz名前, 5000 - no番号) From tl Order By no番号");
    svr.R_Clp(sql, grid, col, row, count, false, false, false);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(grid.rows, 1);
    EXPECT_TRUE(grid.redrawOn);
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("Invalid length in Left")));
}

// This fill takes no start cell and no flags: it begins at the first cell, cuts the grid from 50
// rows to the 3 filled, and asks the formatter for both the row limit and the dates.
TEST_F(Readers, TheReverseFillPutsTheLastRecordFirst)
{
    FakeGrid grid;
    grid.rows = 50;
    std::int32_t count = 0;
    QString sql = QStringLiteral("Select no番号 From tx Order By no番号");
    svr.R_ClpRev(sql, grid, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(grid.rows, 3);
    EXPECT_EQ(grid.text(1, 1) + grid.text(1, 2) + grid.text(1, 3), QStringLiteral("321"));
    ASSERT_EQ(folder.services.formatCalls.size(), 1u);
    EXPECT_TRUE(folder.services.formatCalls[0].top && folder.services.formatCalls[0].day);
}

TEST_F(Readers, AnUpdatableResultAddsAndChangesRows)
{
    // The length is given because the first byte is zero; taken as a plain C string the value
    // would be empty.
    const QByteArray memo("\x00\xD0\xCF\x11", 4);
    data::Recordset rows;
    bool ok = false;
    // The final 2 asks for a result that can be changed. No row matches yet, so the result opens
    // at its end, and a row must be begun with addNew before values are set; update then stores
    // it.
    svr.R_Rset(QStringLiteral("Select no備考, ob備考 From rt備考 Where no備考= 1001"), rows, ok, 2);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(rows.eof());
    rows.addNew();
    EXPECT_TRUE(rows.setValue(QStringLiteral("no備考"), 1001));
    EXPECT_TRUE(rows.setValue(QStringLiteral("ob備考"), memo));
    ASSERT_TRUE(rows.update()) << rows.error().toStdString();

    svr.R_Rset(QStringLiteral("Select no備考, ob備考 From rt備考 Where no備考= 1001"), rows, ok, 2);
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.value(QStringLiteral("ob備考")), core::Variant(memo));
    // The result now stands on the stored row, so setting a value without addNew changes that row
    // instead of adding one.
    EXPECT_TRUE(rows.setValue(QStringLiteral("ob備考"), QByteArray("new")));
    ASSERT_TRUE(rows.update()) << rows.error().toStdString();

    core::Variant stored;
    svr.R_PAry(QStringLiteral("Select ob備考 From rt備考 Where no備考 = 1001"), stored);
    EXPECT_EQ(stored, core::Variant(QByteArray("new")));

    // Without the last argument the result opens well but is for reading, and setValue answers
    // false.
    svr.R_Rset(QStringLiteral("Select no備考, ob備考 From rt備考"), rows, ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(rows.setValue(QStringLiteral("ob備考"), QByteArray("x")));
}

}  // namespace

// The readers on the real grid control: typed columns take the values as numbers, Null comes in
// as an empty text, and the rows outside the result stay as they were.
TEST_F(Readers, TheGridControlTakesAResultInItsCellTypes)
{
    platform::spread::SpreadGrid grid;
    grid.setMaxCols(3);
    // With -1 in place of the row numbers the type applies to column 1 as a whole, so the value 2
    // reads back as the number 2.0 and not as a text.
    grid.setCellType({1, -1, 1, -1}, platform::spread::CellType::Number);
    std::int32_t col = 0, row = 0, count = 0;
    QString sql = QStringLiteral("Select no番号, sz名前 From tx Order By no番号");
    svr.R_Clp(sql, grid, col, row, count, false, false, false);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(grid.maxRows(), 3);
    EXPECT_EQ(grid.cellValue(1, 2), core::Variant(2.0));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("A"));
    EXPECT_EQ(grid.cellValue(2, 2), core::Variant(QString())) << "Null is written as an empty text";
    EXPECT_TRUE(grid.cellValue(3, 1).isEmpty()) << "a column outside the result is never written";
    EXPECT_TRUE(grid.redraw());

    // The reverse fill runs over the rows already shown and turns column 1 round to 3, 2, 1. The
    // copied text ends its rows with CR and LF, unlike the CR alone of RbSqClp.
    svr.R_ClpRev(sql, grid, count);
    EXPECT_EQ(grid.clipText({1, 1, 1, 3}), QStringLiteral("3\r\n2\r\n1\r\n"));
}

// Text cells, as a list shows its rows: every kind of column reads as the text of its value, in
// the rows' order, whatever the fill shares or converts on the way.
TEST_F(Readers, TextCellsShowEveryColumnKindAsItsText)
{
    {
        std::unique_ptr<platform::db::Database> db = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
        // The rows go in as 3, 1, 2, 4, so the order on the grid can come from Order By alone.
        // They cover an empty text, Nulls, a negative and a very large number, blanks at both
        // ends, and a time on 12/30/1899, which is day zero of the date serial.
        run(*db, {QStringLiteral("Create Table tk (no番号 Long Not Null Constraint PrimaryKey Primary Key, "
                                 "sz名前 Text(20), nk数 Long, gs率 Double, dy日付 DateTime, bo済 YesNo, by区分 Byte)"),
                  QStringLiteral("Insert Into tk Values (3, 'ｶﾀｵｶ 様', 255, 0.5, #11/15/2010 13:05:00#, True, 2)"),
                  QStringLiteral("Insert Into tk Values (1, '', 256, -1.25, #1/2/2011#, False, 0)"),
                  QStringLiteral("Insert Into tk (no番号) Values (2)"),
                  QStringLiteral("Insert Into tk Values (4, ' 空白 ', -7, 1e20, #12/30/1899 08:00:00#, True, 1)")});
    }
    bool failed = true;
    svr.D_Open(failed);
    ASSERT_FALSE(failed);
    const QString select = QStringLiteral("Select no番号, sz名前, nk数, gs率, dy日付, bo済, by区分 From tk Order By no番号");
    QString sql = select;
    data::FieldRowArray rows;
    std::int32_t count = 0;
    svr.R_Ary(sql, rows, count, false, false);
    ASSERT_EQ(count, 4);

    platform::spread::SpreadGrid grid;
    grid.setMaxCols(7);
    std::int32_t col = 0, row = 0, filled = 0;
    // R_Ary takes its text by reference and may rewrite it, so the fill starts again from the
    // untouched constant.
    sql = select;
    svr.R_Clp(sql, grid, col, row, filled, false, false, false);
    EXPECT_EQ(filled, count);
    ASSERT_EQ(grid.maxRows(), count);
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < 7; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r + 1 << ", column " << c + 1);
            EXPECT_EQ(grid.text(c + 1, r + 1), core::CStr(rows(c, r)));
            // A text cell holds the text itself, so even the number columns give back a text
            // variant here, unlike the typed column of the test above.
            EXPECT_EQ(grid.cellValue(c + 1, r + 1), core::Variant(core::CStr(rows(c, r))));
        }
    }
    // A date at midnight shows without a time, here 2011/01/02; row 3 shows both parts, and row 4,
    // on day zero, shows the time alone as 8:00:00.
    EXPECT_EQ(grid.clipText({1, 1, 7, 1}), QStringLiteral("1\t\t256\t-1.25\t2011/01/02\t") + core::CStr(rows(5, 0)) +
                                               QStringLiteral("\t0\r\n"));
    EXPECT_EQ(grid.clipText({1, 2, 7, 2}), QStringLiteral("2\t\t\t\t\t") + core::CStr(rows(5, 1)) + u'\t' +
                                               core::CStr(rows(6, 1)) + QStringLiteral("\r\n"));
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("ｶﾀｵｶ 様"));
    EXPECT_EQ(grid.text(3, 3), QStringLiteral("255"));
    EXPECT_EQ(grid.text(5, 3), QStringLiteral("2010/11/15 13:05:00"));
    EXPECT_EQ(grid.text(7, 3), QStringLiteral("2"));
    EXPECT_EQ(grid.text(2, 4), QStringLiteral(" 空白 ")) << "texts keep their blanks";
    EXPECT_EQ(grid.text(3, 4), QStringLiteral("-7"));
    EXPECT_EQ(grid.text(5, 4), QStringLiteral("8:00:00"));
    // Row 3 holds True and row 1 False; the test demands that they differ without fixing the words
    // used for them.
    EXPECT_NE(grid.text(6, 3), grid.text(6, 1)) << "a flag's two states read apart";
}
