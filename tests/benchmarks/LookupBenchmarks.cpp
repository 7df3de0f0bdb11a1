// The pick list's set-up against SQLite itself, in one run: 10,000 local rows of three columns
// read by iSQSet until the grid holds them and the dialog is sized, against the same select
// prepared on SQLite with its values written into a plain vector. Limit: 1.5 times.
#include "search/s_Snsh.h"

#include "data/FieldRowArray.h"
#include "data/zClt.h"

#include "platform/db/Database.h"

#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 10000;

struct Fixture : bench::BenchFixture {
    Fixture() : BenchFixture("lookup")
    {
        Sys::bPfx = true;
        bench::createMain(mainPath());
        bench::createLocal(localPath(), [](platform::db::Database &database) {
            database.execute(QStringLiteral("Create Table ms番号 (no番号 Long Not Null Primary Key, sz番号 Text(30), "
                                            "sa番号 Text(30))"));
            platform::db::Statement insert =
                database.prepare(QStringLiteral("Insert Into ms番号 (no番号, sz番号, sa番号) Values (?, ?, ?)"));
            for (int i = 0; i < kRows; ++i)
                insert.execute({i + 1, QStringLiteral("名前%1").arg(i), QStringLiteral("なまえ%1").arg(i)});
        });
        // The rows lie in the local database.
        open(localPath());
    }
    ~Fixture() { search::s_Snsh::unload(); }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void SetUpList_PickList(benchmark::State &state)
{
    fixture();
    search::s_Snsh &dialog = search::s_Snsh::instance();
    const QString sql = QStringLiteral("CL:Select no番号, sz番号, sa番号 From ms番号 Order By no番号");
    for (auto _ : state) {
        if (dialog.iSQSet(sql, QString(), QString(), false) != 1 || dialog.grid()->maxRows() != kRows)
            state.SkipWithError("the list was not set up");
        benchmark::DoNotOptimize(dialog.width());
    }
}

void SetUpList_SQLite(benchmark::State &state)
{
    bench::timeReadAll(state,
                       bench::rawPrepare(fixture().raw, "SELECT no番号, sz番号, sa番号 FROM ms番号 ORDER BY no番号"),
                       kRows);
}

// For the record: the local read alone, what the set-up stands on.
void SetUpList_ReadOnly(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        QString sql = QStringLiteral("Select no番号, sz番号, sa番号 From ms番号 Order By no番号");
        data::FieldRowArray rows;
        std::int32_t count = 0;
        QString names;
        zClt::instance().R_Ary(sql, rows, count, false, false, &names);
        if (count != kRows)
            state.SkipWithError("the rows were not read");
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(SetUpList_PickList)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(SetUpList_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(SetUpList_ReadOnly)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runAndReport(argc, argv, {{"SetUpList_PickList", "SetUpList_SQLite", 1.5}});
}
