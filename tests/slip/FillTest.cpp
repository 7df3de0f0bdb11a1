// Filling a slip from SQL on databases made from the shipped scripts: the main database and,
// with "CL:", the local one.
#include "tests/slip/SlipTestSupport.h"

#include "tests/data/DataTestSupport.h"

namespace sliptest {
namespace {

using core::Variant;

// Fills a slip from SQL results and checks which rows, current values and stored values come out.
// The fixture creates a main and a local database with a few known records, and setUpRows loads
// this layout as a row list or a header. StDnSql fills one existing row, StDnSqlR loads records
// with their keys, and StDnSqlB adds them as new rows. The tests mostly compare a cell's current
// value with its stored one, which decides whether the cell counts as edited.
QByteArray contactLayout()
{
    return slipgridtest::layoutText(u"rows"_s, uR"(<titleCells height="20">
    <cell name="t0" kind="3" x="0" y="0" w="20" h="20"/><cell name="t1" kind="3" x="20" y="0" w="300" h="20"/>
  </titleCells>
  <cells height="22">
    <cell name="vKey" x="0" y="0" w="20" h="22" tabIndex="0" tabStop="false" locked="true"/>
    <cell name="sz勤務先" x="20" y="0" w="100" h="22" tabIndex="1"/>
    <cell name="sa電話" x="120" y="0" w="80" h="22" tabIndex="2"/>
    <cell name="no個人" kind="2" x="200" y="0" w="60" h="22" tabIndex="3"/>
    <cell name="st文書" x="260" y="0" w="50" h="22" tabIndex="4"/>
    <cell name="dEnd" x="310" y="0" w="10" h="22" tabIndex="5"/>
  </cells>)"_s);
}

// setUpRows is not part of SetUp because the tests choose the slip kind themselves.
class FillTest : public SlipTest {
protected:
    void SetUp() override
    {
        // Both databases must exist before records can be put in through the second connections
        // opened below.
        data.openMain();
        data.openLocal();
        auto main = data.open(u"Dbs/Zelta.mdb"_s);
        // The display order differs from the key order, record 12 has no person and record 13 no
        // telephone, so mixed-up columns and lost nulls show up.
        data_test::run(*main, {u"Insert Into tb連絡先 (no連絡先, no個人, sz勤務先, sa電話, gs並順) Values (11, 5, '本社', '03', 2)"_s,
                               u"Insert Into tb連絡先 (no連絡先, no個人, sz勤務先, sa電話, gs並順) Values (12, Null, '支店', '06', 1)"_s,
                               u"Insert Into tb連絡先 (no連絡先, no個人, sz勤務先, sa電話, gs並順) Values (13, 7, '工場', Null, 3)"_s,
                               u"Insert Into msMbx (noMbx, sz表題, st文書) Values (1, '題', '一行目∥二行目')"_s});
        auto local = data.open(u"Dbs/uLocal.mdb"_s, platform::db::Route::Local);
        // This table exists in the local database alone, so a query that reaches the wrong
        // database finds nothing.
        data_test::run(*local, {u"Create Table wk控え (sz勤務先 Text(20), sa電話 Text(20))"_s,
                                u"Insert Into wk控え (sz勤務先, sa電話) Values ('控え', '∥')"_s});
    }
    // Kind 1 is a list of rows, kind 0 a header. no連絡先 has no cell in the layout and is kept as a
    // memory column.
    void setUpRows(std::int16_t kind = 1)
    {
        logic.cOn(*grid, write(contactLayout()), kind, QString(), u"no連絡先"_s);
        window.show();
        logic.StNep(QString(), u"sz勤務先,sa電話"_s, u"sz勤務先,sa電話,no個人"_s);
    }
    Variant value(const QString &name, int row) const { return grid->CellValue(name, row); }
    Variant stored(const QString &name, int row) const { return grid->CellStoredValue(name, row); }

    data_test::DataFolder data;
};

TEST_F(FillTest, OneRowIntoCurrentValuesByEitherRoute)
{
    setUpRows();
    for (int i = 0; i < 2; ++i)
        grid->AddRow(-1, true);
    // Gives row 1 its place for memory columns, which the first query fills with the contact
    // number.
    logic.NewMemRow(1);
    grid->setActiveRow(0);
    grid->setActiveCell(u"sa電話"_s);
    // A stored value that no query returns; the fill must leave it alone, so that the row counts
    // as edited at the end.
    logic.SetVALTag(u"sz勤務先"_s, 1, u"元"_s);
    struct Case {
        QString sql;
        QString sqlAfter;
        Variant office;
        Variant phone;
    };
    // The cases build on each other. The first two change the row by the main and the local route,
    // and the prefix is cut off the caller's text. The last two find no table and no record, so
    // the values of the second case must still be there.
    const std::vector<Case> cases{
        {u"Select sz勤務先, sa電話, no連絡先 From tb連絡先 Where no連絡先 = 11"_s,
         u"Select sz勤務先, sa電話, no連絡先 From tb連絡先 Where no連絡先 = 11"_s, u"本社"_s, u"03"_s},
        {u"CL:Select sz勤務先, sa電話 From wk控え"_s, u"Select sz勤務先, sa電話 From wk控え"_s, u"控え"_s, u"∥"_s},
        // A small "cl:" is no prefix: the main database has no such table, and nothing changes.
        {u"cl:Select sz勤務先, sa電話 From wk控え"_s, u"cl:Select sz勤務先, sa電話 From wk控え"_s, u"控え"_s, u"∥"_s},
        {u"Select sz勤務先, sa電話 From tb連絡先 Where no連絡先 = 99"_s,
         u"Select sz勤務先, sa電話 From tb連絡先 Where no連絡先 = 99"_s, u"控え"_s, u"∥"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        QString sql = c.sql;
        std::int32_t row = 1;
        logic.StDnSql(sql, &row);
        EXPECT_EQ(sql, c.sqlAfter);
        EXPECT_EQ(value(u"sz勤務先"_s, 1), c.office);
        EXPECT_EQ(value(u"sa電話"_s, 1), c.phone);
        EXPECT_EQ(stored(u"sz勤務先"_s, 1), Variant(u"元"_s));
        EXPECT_EQ(grid->ActiveCell(), u"sa電話"_s);
        EXPECT_FALSE(logic.bNEvn);
    }
    // Set by the first case; the later queries did not replace it.
    EXPECT_EQ(logic.vVal(u"no連絡先"_s, 1), Variant(std::int32_t(11)));
    // The current value 控え differs from the stored 元.
    EXPECT_TRUE(logic.bGetEdt(1, u"sz勤務先"_s));
}

TEST_F(FillTest, AHeaderFillsRowZero)
{
    setUpRows(0);
    grid->AddRow(-1, true);
    grid->AddRow(-1, true);
    QString sql = u"Select sz勤務先 From tb連絡先 Where no連絡先 = 12"_s;
    // A header has one record, so the requested row 1 is changed to 0 in the caller's variable.
    std::int32_t row = 1;
    logic.StDnSql(sql, &row);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(value(u"sz勤務先"_s, 0), Variant(u"支店"_s));
}

TEST_F(FillTest, StoredRowsCarryTheirKeysAndNullsStayBlank)
{
    setUpRows();
    std::int32_t count = 0;
    // Three records and a maximum of 0 give four rows, the last one a blank row for entry.
    logic.StDnSqlR(u"Select no連絡先, sz勤務先, sa電話, no個人, gs並順 From tb連絡先 Order By no連絡先"_s, u"no連絡先"_s, count, 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(grid->RowCount(), 4);
    struct Row {
        Variant office, phone, person, key;
        double order;
    };
    // Numbers come back as doubles by this route, so the expected keys and persons are written as
    // 5.0 and 11.0.
    const std::vector<Row> expected{{u"本社"_s, u"03"_s, 5.0, 11.0, 2}, {u"支店"_s, u"06"_s, Variant(), 12.0, 1},
                                    {u"工場"_s, Variant(), 7.0, 13.0, 3}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(value(u"sz勤務先"_s, r), expected[r].office);
        EXPECT_EQ(stored(u"sz勤務先"_s, r), expected[r].office);
        EXPECT_EQ(value(u"sa電話"_s, r), expected[r].phone);
        EXPECT_EQ(value(u"no個人"_s, r), expected[r].person);
        // The key is kept as the stored value of vKey, while the shown value stays empty. The
        // stored value of dEnd carries the display order in the same way.
        EXPECT_EQ(value(u"vKey"_s, r), Variant(u""_s));
        EXPECT_EQ(stored(u"vKey"_s, r), expected[r].key);
        EXPECT_EQ(stored(u"dEnd"_s, r), Variant(expected[r].order));
        EXPECT_EQ(logic.vVal(u"no連絡先"_s, r), expected[r].key);
        EXPECT_EQ(logic.vTAG(u"no連絡先"_s, r), expected[r].key);
    }
    EXPECT_EQ(value(u"sz勤務先"_s, 3), Variant());
    EXPECT_FALSE(logic.bNEvn);
}

TEST_F(FillTest, TheBlankEntryRowFollowsTheMaximum)
{
    struct Case {
        std::int16_t kind;
        std::int32_t maximum;
        int rows;
    };
    // Three records are loaded in each case. A row list adds a blank row when the maximum is 0 or
    // not yet reached: 4 allows a fourth row, 3 and 2 do not. The maximum does not cut off
    // records, and a header adds no blank row.
    for (const Case &c : {Case{1, 0, 4}, Case{1, 3, 3}, Case{1, 4, 4}, Case{1, 2, 3}, Case{0, 0, 3}}) {
        SCOPED_TRACE(c.maximum * 10 + c.kind);
        SlipGrid fresh(&window);
        zDnp one([](const QString &) { return Variant(std::int32_t(1)); });
        one.cOn(fresh, write(contactLayout()), c.kind, QString(), QString());
        std::int32_t count = 0;
        one.StDnSqlR(u"Select no連絡先, sz勤務先 From tb連絡先"_s, u"no連絡先"_s, count, c.maximum);
        EXPECT_EQ(fresh.RowCount(), c.rows);
        // A header never takes row keys.
        EXPECT_EQ(fresh.CellStoredValue(u"vKey"_s, 0).isEmpty(), c.kind == 0);
    }
}

TEST_F(FillTest, LongTextShowsLineBreaksOnlyWhenLoaded)
{
    setUpRows();
    std::int32_t count = 0;
    // The separator ∥ in the stored text becomes a line break when loading with keys, but stays as
    // it is in the new rows made below.
    logic.StDnSqlR(u"Select noMbx, st文書 From msMbx"_s, u"noMbx"_s, count, 0);
    EXPECT_EQ(value(u"st文書"_s, 0), Variant(u"一行目\r\n二行目"_s));
    logic.StDnSqlB(u"Select st文書 From msMbx"_s, false);
    EXPECT_EQ(value(u"st文書"_s, 0), Variant(u"一行目∥二行目"_s));
}

TEST_F(FillTest, NewRowsAreAddedWithTheirState)
{
    setUpRows();
    struct Case {
        QString sql;
        bool blankRow;
        int rows;
    };
    // Each call replaces the rows of the one before: four with the blank row, three without it,
    // and the blank row alone when nothing is found.
    for (const Case &c : {Case{u"Select sz勤務先, no個人, no連絡先 From tb連絡先 Order By no連絡先"_s, true, 4},
                          Case{u"Select sz勤務先, no個人, no連絡先 From tb連絡先 Order By no連絡先"_s, false, 3},
                          Case{u"Select sz勤務先 From tb連絡先 Where no連絡先 = 99"_s, true, 1}}) {
        SCOPED_TRACE(c.sql.toStdString());
        logic.StDnSqlB(c.sql, c.blankRow);
        EXPECT_EQ(grid->RowCount(), c.rows);
        // The last case has no record rows to look at.
        if (c.rows < 3)
            continue;
        for (int r = 0; r < 3; ++r) {
            // New rows are marked 追加 and have no stored values or key, so they differ from rows
            // loaded by StDnSqlR.
            EXPECT_EQ(value(u"vKey"_s, r), Variant(u"追加"_s));
            EXPECT_EQ(stored(u"sz勤務先"_s, r), Variant());
            EXPECT_EQ(stored(u"vKey"_s, r), Variant());
        }
        EXPECT_EQ(value(u"sz勤務先"_s, 1), Variant(u"支店"_s));
        EXPECT_EQ(value(u"no個人"_s, 1), Variant());
        EXPECT_EQ(value(u"no個人"_s, 2), Variant(std::int32_t(7)));
        EXPECT_EQ(logic.vVal(u"no連絡先"_s, 2), Variant(std::int32_t(13)));
        // The memory column follows the same rule: 13 is its current value, and the stored side is
        // 0.
        EXPECT_EQ(logic.vTAG(u"no連絡先"_s, 2), Variant(std::int32_t(0)));
    }
}

}  // namespace
}  // namespace sliptest
