/*
 * Fills a small sales table and a table of column names, then lets a test compare the cross table
 * built by the engine with rows that SQLite returns for hand-written SQL. SetUp has to run first,
 * because define() binds a new engine to the grid made there. The search helpers then turn keys
 * into positions in the engine's result array, and the cell helpers read the values at those
 * positions. The oracle opens the main database file through its own connection, so its rows don't
 * pass through the engine.
 */
#include "tests/search/PivotFixture.h"

#include "platform/db/JetFunctions.h"

#include "core/Convert.h"
#include "core/TextCompare.h"

#include <sqlite3.h>

namespace pivot_test {

void PivotTest::SetUp()
{
    const QStringList rows = {
        "('a','x',10,1,'2010/04')", "('A','y',5,2,'2010/04')",  "('a','y',2.5,1,'2010/06')",
        "('b','x',7,3,'2010/05')",  "('b','z',7,0,'2010/06')",  "('b','X',1,1,'2010/04')",
        "('c','x',7,5,'2010/04')",  "('c','w',1,1,'2009/12')",  "('d','y',3,1,'2010/06')",
        "('d','z',4,2,'2010/05')",  "(Null,'x',2,1,'2010/04')", "('','y',1,1,'2010/05')",
        "('e','w',0.5,1,'2010/06')", "('e','x',6.5,2,'2010/04')"};
    QStringList statements{QStringLiteral(
        "Create Table tPv (saR Text(10), saC Text(10), nkV Double, nkW Double, saYm Text(10), saDy Text(10))")};
    statements << QStringLiteral("Create Table tCol (saC Text(10), saColName Text(20))");
    for (const char *row : {"('x', 'Ex')", "('y', 'Why')", "('z', 'Zed')", "('w', 'Dbl')"})
        statements << QStringLiteral("Insert Into tCol (saC, saColName) Values ") + QString::fromLatin1(row);
    // saDy: the month's 15th as a day text with a two-digit year ("10/04/15").
    for (const QString &row : rows) {
        // Each row text ends with the month, a quote and a parenthesis, nine characters in all, so
        // the seven from size - 9 are the month, such as "2010/04". A new row has to keep the
        // month last.
        const QString ym = row.mid(row.size() - 9, 7);
        // chopped(1) drops the closing parenthesis so that saDy can be added: "2010/04" loses its
        // first two characters and becomes '10/04/15'.
        statements << QStringLiteral("Insert Into tPv (saR, saC, nkV, nkW, saYm, saDy) Values ") + row.chopped(1) +
                          QStringLiteral(",'") + ym.mid(2) + QStringLiteral("/15')");
    }
    // The first list registers tCol with its key and name column in dbTable; the second creates
    // and fills the tables.
    start(query_test::Naming::Prefixed, query_test::Main::New,
          {QStringLiteral("Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('tCol', 'saC', '', 'saColName', 9)")},
          statements);
    grid = std::make_unique<platform::spread::SpreadGrid>();
}

search::zPvt &PivotTest::define(const QString &sql, const QString &axisY, const QString &axisX, const QString &calc,
                                const QString &labels, const QString &nameQuery)
{
    // Replacing the engine destroys the one before, so a reference from an earlier define() is no
    // longer valid. cOn takes its texts in a different order from define(), and since they are all
    // QStrings a swap would still compile.
    pvt = std::make_unique<search::zPvt>();
    pvt->cOn(sql, nameQuery, labels, calc, axisY, axisX);
    pvt->cOnSpr(grid.get());
    return *pvt;
}

std::vector<std::vector<core::Variant>> PivotTest::oracle(const QString &sql)
{
    std::vector<std::vector<core::Variant>> result;
    sqlite3 *db = nullptr;
    const QByteArray path = folder.path(mainFile()).toUtf8();
    EXPECT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The functions have to be registered on this connection before the statement is prepared, or
    // SQL that uses them fails to compile.
    platform::db::registerJetFunctions(db);
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db) << " in " << text.constData();
    // A failed prepare leaves the statement null, so the loop is skipped and the result is empty.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<core::Variant> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // Integers and floats both become doubles, so 7 and 7.0 compare alike. Null stays
            // apart from the empty text, which the test rows hold as separate keys.
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_NULL:
                row.push_back(core::Variant::null());
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                row.push_back(sqlite3_column_double(statement, i));
                break;
            default:
                row.push_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
            }
        }
        result.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

int PivotTest::rowOf(const QString &key) const
{
    // Starts after the heading rows and looks in column 0 for the trimmed key. The first match
    // wins.
    for (int r = pvt->X.iHd; r < pvt->vDtG.count1(); ++r) {
        if (core::compareText(core::CStr(pvt->vDtG(r, 0)).trimmed(), key) == 0)
            return r;
    }
    return -1;
}

int PivotTest::colOf(const QString &key) const
{
    // The same search turned round: row 0 holds the column keys, after the heading columns.
    for (int c = pvt->Y.iHd; c < pvt->vDtG.count2(); ++c) {
        if (core::compareText(core::CStr(pvt->vDtG(0, c)).trimmed(), key) == 0)
            return c;
    }
    return -1;
}

double PivotTest::cell(int row, int col) const
{
    // An empty cell reads as 0 here, so a test that must tell it from a true zero asks empty().
    const core::Variant &value = pvt->vDtG(row, col);
    return value.isEmpty() || value.isNull() ? 0.0 : core::CDbl(value);
}

bool PivotTest::empty(int row, int col) const
{
    const core::Variant &value = pvt->vDtG(row, col);
    return value.isEmpty() || value.isNull();
}

}  // namespace pivot_test
