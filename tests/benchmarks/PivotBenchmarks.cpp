// The cross-table engine against SQLite itself, in one run. Two tables: 100,000 sales rows as 50
// named row keys by 12 column keys, and "ALL" over 10,000 named row keys by 4 column keys. The
// engine's run and grid fill (cDat, cSpr) against the best SQLite does for the same array: one
// grouped scan of the cells with the totals summed in memory, one read of the name table, the
// values placed into an array by key. Limit: 1.5 times.
#include "search/zPvt.h"

#include "services/CommonServicesImpl.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"

#include <QApplication>
#include <QHash>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <string>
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

// The same result straight from SQLite in one grouped scan: the cells in key order, the totals
// of both axes and the grand total summed in memory, the row names from one read of their
// table, and the array they are placed in by key.
void crossTableSqlite(benchmark::State &state, const Shape &shape)
{
    sqlite3 *db = fixture().raw;
    const std::string table = shape.table;
    sqlite3_stmt *cells = bench::rawPrepare(
        db, "SELECT saRow, saCol, SUM(nkV) FROM " + table + " GROUP BY saRow, saCol ORDER BY saRow, saCol");
    sqlite3_stmt *names = bench::rawPrepare(db, "SELECT saRow, szRowName FROM tRowName");
    for (auto _ : state) {
        std::vector<core::Variant> cellValues, nameValues;
        const size_t read = bench::readAll(cells, cellValues);
        const size_t named = bench::readAll(names, nameValues);
        QHash<QString, core::Variant> nameOf;
        nameOf.reserve(qsizetype(named));
        for (size_t i = 0; i < named; ++i)
            nameOf.insert(nameValues[2 * i].stringValue(), nameValues[2 * i + 1]);
        // Rows come in key order; the few columns are put in order once all are seen.
        std::vector<int> rowOf(read);
        std::vector<QString> rowKeys;
        std::map<QString, double> colTotals;
        for (size_t i = 0; i < read; ++i) {
            const QString &key = cellValues[3 * i].stringValue();
            if (rowKeys.empty() || rowKeys.back() != key)
                rowKeys.push_back(key);
            rowOf[i] = int(rowKeys.size());
            colTotals[cellValues[3 * i + 1].stringValue()] += core::CDbl(cellValues[3 * i + 2]);
        }
        const size_t n = rowKeys.size(), m = colTotals.size();
        const size_t width = 2 + m + 1;
        std::vector<core::Variant> array(width * (n + 2));
        QHash<QString, int> colAt;
        double grand = 0;
        int c = 2;
        for (const auto &[key, sum] : colTotals) {
            colAt[key] = c;
            array[size_t(c)] = core::Variant(key);
            array[(n + 1) * width + size_t(c)] = core::Variant(sum);
            grand += sum;
            ++c;
        }
        array[(n + 1) * width + width - 1] = core::Variant(grand);
        std::vector<double> rowTotals(n + 1);
        for (size_t i = 0; i < read; ++i) {
            const size_t r = size_t(rowOf[i]);
            array[r * width + size_t(colAt.value(cellValues[3 * i + 1].stringValue()))] = cellValues[3 * i + 2];
            rowTotals[r] += core::CDbl(cellValues[3 * i + 2]);
        }
        for (size_t r = 1; r <= n; ++r) {
            array[r * width] = core::Variant(rowKeys[r - 1]);
            array[r * width + 1] = nameOf.value(rowKeys[r - 1]);
            array[r * width + width - 1] = core::Variant(rowTotals[r]);
        }
        if (n != size_t(shape.rowKeys) || m != size_t(shape.colKeys))
            state.SkipWithError("the baseline did not read its keys");
        benchmark::DoNotOptimize(array.data());
    }
    sqlite3_finalize(cells);
    sqlite3_finalize(names);
}

void Monthly_CrossTable(benchmark::State &state) { crossTable(state, kMonthly); }
void Monthly_SQLite(benchmark::State &state) { crossTableSqlite(state, kMonthly); }
void AllKeys_CrossTable(benchmark::State &state) { crossTable(state, kWide); }
void AllKeys_SQLite(benchmark::State &state) { crossTableSqlite(state, kWide); }

BENCHMARK(Monthly_CrossTable)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Monthly_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(AllKeys_CrossTable)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(AllKeys_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runAndReport(argc, argv, {{"Monthly_CrossTable", "Monthly_SQLite", 1.5},
                                                   {"AllKeys_CrossTable", "AllKeys_SQLite", 1.5}});
}
