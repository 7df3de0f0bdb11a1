// What a statement reports: its result's columns by name and kind, the rows an UPDATE or
// DELETE touched (0 when none matched: the save paths take that as a failure), and the
// server's own message when it fails.
#include "tests/platform/odbc/OnPostgres.h"

#include "core/Convert.h"
#include "core/DateTime.h"

using odbc_test::OnPostgres;

namespace {

// The failure cases below lean on this table: the primary key on no provokes the duplicate error,
// and varchar(50) is the limit that a 51-character name overruns.
class Statements : public OnPostgres {
protected:
    Statements()
        : OnPostgres(QStringLiteral("Create Table 名簿 (no int Primary Key, 氏名 varchar(50), ws double precision, "
                                    "dy timestamp, ob bytea)"))
    {
    }
};

TEST_F(Statements, ResultColumnsCarryTheirNamesAndKinds)
{
    // Adding a time of day to a date gives one value holding both parts, which the casts in the
    // query below split again into 1 April 2011 and 8:30.
    const core::Variant day = core::Variant::date(*core::DateSerial(2011, 4, 1) + core::TimeSerial(8, 30, 0));
    ASSERT_TRUE(connection.execute(QStringLiteral("Insert Into 名簿 Values (?, ?, ?, ?, ?)"),
                                   {7, QStringLiteral("髙橋"), 2.5, day, QByteArray("\x01", 1)}));
    // Each expression brings a different server type to the reader, so one row covers them all.
    // "Twice No" is quoted because PostgreSQL folds unquoted names to lower case and would not
    // accept the space.
    std::unique_ptr<platform::odbc::Query> query = connection.query(
        QStringLiteral("Select no, 氏名, ws, dy, ob, Cast(dy As date) As 日付, Cast(dy As time) As 時刻, "
                       "no * 2 As \"Twice No\", 2147483647::bigint As b32, 9000000000::bigint As b64, "
                       "1234.5::numeric(10, 2) As nu, no = 7 As bo, Null::int As nn From 名簿"));
    ASSERT_TRUE(query) << connection.lastError().toStdString();
    struct Expected {
        QString name;
        bool date;
        core::Variant value;
    };
    // Entries stand in the order of the select list, since the loop below pairs them by index.
    // With no = 7 the computed columns give 14 for no * 2 and true for no = 7.
    const std::vector<Expected> columns = {
        {QStringLiteral("no"), false, 7},
        {QStringLiteral("氏名"), false, QStringLiteral("髙橋")},
        {QStringLiteral("ws"), false, 2.5},
        {QStringLiteral("dy"), true, day},
        {QStringLiteral("ob"), false, QByteArray("\x01", 1)},
        {QStringLiteral("日付"), true, core::Variant::date(*core::DateSerial(2011, 4, 1))},
        {QStringLiteral("時刻"), true, core::Variant::date(core::TimeSerial(8, 30, 0))},
        {QStringLiteral("Twice No"), false, 14},
        {QStringLiteral("b32"), false, 2147483647},
        {QStringLiteral("b64"), false, 9000000000.0},  // beyond 32 bits a whole number reads as a Double
        {QStringLiteral("nu"), false, 1234.5},
        {QStringLiteral("bo"), false, true},
        {QStringLiteral("nn"), false, core::Variant::null()},
    };
    // The count must match before the loop runs, because the loop indexes the query's columns by
    // positions taken from this list.
    ASSERT_EQ(query->columns().size(), columns.size());
    ASSERT_TRUE(query->next()) << query->error().toStdString();
    for (size_t c = 0; c < columns.size(); ++c) {
        SCOPED_TRACE(columns[c].name.toStdString());
        EXPECT_EQ(query->columns()[c].name, columns[c].name);
        // The flag is true for a timestamp, a plain date and a plain time alike.
        EXPECT_EQ(query->columns()[c].date, columns[c].date);
        EXPECT_EQ(query->value(int(c)), columns[c].value);
    }
    // Only one row was inserted, so the second call finds the end. The empty error tells that end
    // apart from a fetch that failed.
    EXPECT_FALSE(query->next());
    EXPECT_TRUE(query->error().isEmpty());
}

TEST_F(Statements, AScrollableQueryReachesAnyRowDirectly)
{
    // Fifty rows numbered from 1, so the row at zero-based position r holds no = r + 1.
    ASSERT_TRUE(connection.execute(QStringLiteral("Insert Into 名簿 (no) Select g From generate_series(1, 50) g")));
    // The last argument asks for the scrollable kind of query, and the empty braces mean no bound
    // values. Without Order By the server may return rows in any order and positions would mean
    // nothing.
    std::unique_ptr<platform::odbc::Query> query =
        connection.query(QStringLiteral("Select no From 名簿 Order By no"), {}, true);
    ASSERT_TRUE(query) << connection.lastError().toStdString();
    // The positions jump forwards and backwards and include both ends: 0 must read 1 and 49 must
    // read 50.
    for (const qint64 row : {40, 0, 49, 10}) {
        ASSERT_TRUE(query->seek(row)) << query->error().toStdString();
        EXPECT_EQ(query->value(0), core::Variant(std::int32_t(row + 1)));
    }
    // Stepping goes on from where the last seek landed: position 10 held 11, so the next row holds
    // 12.
    ASSERT_TRUE(query->next());
    EXPECT_EQ(query->value(0), core::Variant(12));
    // Position 50 is one past the last row. That is answered with false and no error, just as
    // next() does at the end.
    EXPECT_FALSE(query->seek(50));
    EXPECT_TRUE(query->error().isEmpty()) << query->error().toStdString();
}

TEST_F(Statements, APrimaryKeyIsNamedInKeyOrder)
{
    // The key lists 行 before a while the table declares a first, so an answer in column order
    // would fail here.
    ASSERT_TRUE(connection.execute(QStringLiteral("Create Table 明細 (a int, 行 int, c int, Primary Key (行, a))")));
    EXPECT_EQ(connection.primaryKey(QStringLiteral("明細")), (std::vector<QString>{QStringLiteral("行"), QStringLiteral("a")}));
    EXPECT_EQ(connection.primaryKey(QStringLiteral("名簿")), std::vector<QString>{QStringLiteral("no")});
    // An unknown table gives an empty list.
    EXPECT_TRUE(connection.primaryKey(QStringLiteral("無い")).empty());
}

TEST_F(Statements, UpdateAndDeleteCountTheRowsTheyTouched)
{
    struct Change {
        QString sql;
        std::vector<core::Variant> values;
        qint64 rows;
    };
    // The changes run in order on one table, and each count depends on those before it. The
    // inserts leave rows 1 to 5; no >= 2 then touches four; no < 3 deletes 1 and 2; the bare
    // Delete takes the remaining 3, 4 and 5; after that nothing is left to touch.
    const std::vector<Change> changes = {
        {QStringLiteral("Insert Into 名簿 (no) Values (?)"), {1}, 1},
        {QStringLiteral("Insert Into 名簿 (no) Select g From generate_series(2, 5) g"), {}, 4},
        {QStringLiteral("Update 名簿 Set 氏名 = ? Where no = ?"), {QStringLiteral("x"), 99}, 0},
        {QStringLiteral("Update 名簿 Set 氏名 = ? Where no = ?"), {QStringLiteral("x"), 3}, 1},
        {QStringLiteral("Update 名簿 Set 氏名 = ? Where no = ?"), {QStringLiteral("x"), 3}, 1},  // same value: still touched
        {QStringLiteral("Update 名簿 Set ws = ? Where no >= ?"), {1.5, 2}, 4},
        {QStringLiteral("Delete From 名簿 Where 氏名 = ?"), {QStringLiteral("none")}, 0},
        {QStringLiteral("Delete From 名簿 Where no < ?"), {3}, 2},
        {QStringLiteral("Delete From 名簿"), {}, 3},
        {QStringLiteral("Delete From 名簿"), {}, 0},
        {QStringLiteral("Update 名簿 Set ws = 0"), {}, 0},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.sql.toStdString());
        // Starting at -1, which is no valid count, shows that a reported 0 was really written by
        // execute().
        qint64 changed = -1;
        ASSERT_TRUE(connection.execute(change.sql, change.values, &changed)) << connection.lastError().toStdString();
        EXPECT_EQ(changed, change.rows);
    }
}

TEST_F(Statements, AFailingStatementReportsTheServersMessageAndTheConnectionGoesOn)
{
    // Row 1 is what several cases need: the duplicate collides with it, the too-long Update must
    // match it before the length is checked, and 1 / (no - 1) divides by zero on it.
    ASSERT_TRUE(connection.execute(QStringLiteral("Insert Into 名簿 (no) Values (1)")));
    struct Failing {
        QString sql;
        std::vector<core::Variant> values;
        QString message;
    };
    const std::vector<Failing> cases = {
        {QStringLiteral("Insert Into 無い (no) Values (1)"), {}, QStringLiteral("relation \"無い\" does not exist")},
        {QStringLiteral("Insert Into 名簿 (no) Values (?)"), {1}, QStringLiteral("duplicate key value violates unique constraint")},
        {QStringLiteral("Update 名簿 Set 氏名 = ? Where no = 1"), {QString(51, u'髙')},
         QStringLiteral("value too long for type character varying(50)")},
        {QStringLiteral("Select no From 名簿 Wher no = 1"), {}, QStringLiteral("syntax error at or near")},
        {QStringLiteral("Select 1 / (no - 1) From 名簿"), {}, QStringLiteral("division by zero")},
    };
    for (const Failing &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        qint64 changed = -1;
        EXPECT_FALSE(connection.execute(c.sql, c.values, &changed));
        // A failed statement overwrites the -1 with 0, so a caller that looks only at the count
        // sees no rows touched.
        EXPECT_EQ(changed, 0);
        EXPECT_TRUE(connection.lastError().contains(c.message)) << connection.lastError().toStdString();
        // The same text goes through query() as well, which must answer with an empty pointer and
        // the same server message.
        EXPECT_FALSE(connection.query(c.sql, c.values));
        EXPECT_TRUE(connection.lastError().contains(c.message)) << connection.lastError().toStdString();
        // The count is still 1, so no failed statement left a row behind.
        EXPECT_EQ(single(QStringLiteral("Select Count(*) From 名簿")), core::Variant(1));
        // A statement that succeeds clears the message of the failure before it.
        EXPECT_TRUE(connection.lastError().isEmpty());
    }
}

}  // namespace
