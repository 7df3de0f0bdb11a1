// The cross-table engine against SQLite itself, in one run. Two tables: 100,000 sales rows as 50
// named row keys by 12 column keys, and "ALL" over 10,000 named row keys by 4 column keys. The
// engine's run and grid fill (cDat, cSpr) against the same aggregate queries prepared directly
// on SQLite (both axes, the grand total, one name per key bound to one prepared statement, the
// cells) with their values placed into an array by key. Limit: 2 times.
#include "search/zPvt.h"

#include "services/CommonServicesImpl.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/RatioReporter.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Shape {
    const char *table;
    int rows;
    int rowKeys;
    int colKeys;
};
constexpr Shape kMonthly{"tMonthly", 100000, 50, 12};
constexpr Shape kWide{"tWide", 40000, 10000, 4};

QString rowKey(int i) { return QStringLiteral("R%1").arg(i, 5, 10, QChar(u'0')); }

struct Fixture : bench::BenchFixture {
    services::CommonServicesImpl services;

    Fixture() : BenchFixture("pivot")
    {
        Sys::iDbKnd = 2;
        Sys::syClNm(true);
        data::setCommonServices(&services);
        bench::createMain(mainPath(), [](platform::db::Database &database) {
            database.execute(QStringLiteral("Create Table tRowName (saRow Text(10), szRowName Text(30))"));
            database.execute(QStringLiteral("Create Index ixRowName On tRowName (saRow)"));
            platform::db::Statement name = database.prepare(QStringLiteral("Insert Into tRowName Values (?, ?)"));
            for (int i = 0; i < kWide.rowKeys; ++i)
                name.execute({rowKey(i), QStringLiteral("得意先%1").arg(i)});
            name = platform::db::Statement();
            for (const Shape &shape : {kMonthly, kWide}) {
                const QString table = QString::fromLatin1(shape.table);
                database.execute(QStringLiteral("Create Table %1 (saRow Text(10), saCol Text(10), nkV Long)").arg(table));
                platform::db::Statement insert = database.prepare(QStringLiteral("Insert Into %1 Values (?, ?, ?)").arg(table));
                for (int i = 0; i < shape.rows; ++i)
                    insert.execute({rowKey(i % shape.rowKeys), QStringLiteral("C%1").arg(i / shape.rowKeys % shape.colKeys, 2, 10, QChar(u'0')),
                                    (i * 7919) % 1000});
            }
        });
        bench::createLocal(localPath(), [](platform::db::Database &database) {
            database.execute(QStringLiteral("Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values "
                                            "('tRowName', 'saRow', '', 'szRowName', 99)"));
        });
        open(mainPath(), SQLITE_OPEN_READONLY);
    }
    ~Fixture()
    {
        // The services close while the common services they report to are still there.
        close();
        data::setCommonServices(nullptr);
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void crossTable(benchmark::State &state, const Shape &shape)
{
    fixture();
    platform::spread::SpreadGrid grid;
    search::zPvt pivot;
    pivot.cOn(QStringLiteral("Select saRow, saCol, Sum(nkV) From %1").arg(QString::fromLatin1(shape.table)), QString(),
              QString(), QString(), QStringLiteral("ALL"), QStringLiteral("ALL"));
    pivot.cOnSpr(&grid);
    for (auto _ : state) {
        bool ok = false;
        pivot.cDat(QString(), ok);
        if (!ok || pivot.vDtG.count1() != shape.rowKeys + 2)
            state.SkipWithError("the cross-table was not made");
        pivot.cSpr();
        benchmark::DoNotOptimize(grid.maxRows());
    }
}

// The same result straight from SQLite: keys and totals of both axes, the grand total, each
// row's name from one prepared statement, the cells, and the array they are placed in by key.
void crossTableSqlite(benchmark::State &state, const Shape &shape)
{
    sqlite3 *db = fixture().raw;
    const std::string table = shape.table;
    sqlite3_stmt *rows = bench::rawPrepare(db, "SELECT saRow, SUM(nkV) FROM " + table + " GROUP BY saRow ORDER BY saRow");
    sqlite3_stmt *cols = bench::rawPrepare(db, "SELECT saCol, SUM(nkV) FROM " + table + " GROUP BY saCol ORDER BY saCol");
    sqlite3_stmt *total = bench::rawPrepare(db, "SELECT SUM(nkV) FROM " + table);
    sqlite3_stmt *name = bench::rawPrepare(db, "SELECT szRowName FROM tRowName WHERE saRow = ?");
    sqlite3_stmt *cells = bench::rawPrepare(db, "SELECT saRow, saCol, SUM(nkV) FROM " + table + " GROUP BY saRow, saCol");
    for (auto _ : state) {
        std::vector<core::Variant> rowValues, colValues, totalValues, cellValues;
        const size_t n = bench::readAll(rows, rowValues) , m = bench::readAll(cols, colValues);
        bench::readAll(total, totalValues);
        const int width = 2 + int(m) + 1;
        std::vector<core::Variant> array(size_t(width) * (n + 2));
        std::unordered_map<std::string, int> rowAt, colAt;
        for (size_t k = 0; k < n; ++k) {
            const std::string key = rowValues[2 * k].stringValue().toStdString();
            rowAt[key] = int(k) + 1;
            array[(k + 1) * size_t(width)] = rowValues[2 * k];
            array[(k + 1) * size_t(width) + size_t(width - 1)] = rowValues[2 * k + 1];
            sqlite3_bind_text(name, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(name) == SQLITE_ROW)
                array[(k + 1) * size_t(width) + 1] = bench::rawValue(name, 0);
            sqlite3_reset(name);
        }
        for (size_t j = 0; j < m; ++j) {
            colAt[colValues[2 * j].stringValue().toStdString()] = 2 + int(j);
            array[2 + j] = colValues[2 * j];
        }
        const size_t read = bench::readAll(cells, cellValues);
        for (size_t i = 0; i < read; ++i) {
            const int r = rowAt[cellValues[3 * i].stringValue().toStdString()];
            const int c = colAt[cellValues[3 * i + 1].stringValue().toStdString()];
            array[size_t(r) * size_t(width) + size_t(c)] = cellValues[3 * i + 2];
        }
        if (n != size_t(shape.rowKeys) || totalValues.empty())
            state.SkipWithError("the baseline did not read its keys");
        benchmark::DoNotOptimize(array.data());
    }
    for (sqlite3_stmt *statement : {rows, cols, total, name, cells})
        sqlite3_finalize(statement);
}

void Monthly_CrossTable(benchmark::State &state) { crossTable(state, kMonthly); }
void Monthly_SQLite(benchmark::State &state) { crossTableSqlite(state, kMonthly); }
void AllKeys_CrossTable(benchmark::State &state) { crossTable(state, kWide); }
void AllKeys_SQLite(benchmark::State &state) { crossTableSqlite(state, kWide); }

BENCHMARK(Monthly_CrossTable)->Unit(benchmark::kMillisecond);
BENCHMARK(Monthly_SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(AllKeys_CrossTable)->Unit(benchmark::kMillisecond);
BENCHMARK(AllKeys_SQLite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runAndReport(argc, argv, {{"Monthly_CrossTable", "Monthly_SQLite", 2.0},
                                                   {"AllKeys_CrossTable", "AllKeys_SQLite", 2.0}});
}
