// The condition value dialog set up with the distinct employers of 100,000 persons, until the
// grid holds them and the dialog is sized, against the same grouped select prepared on SQLite
// with its values written into a plain vector. Limit: 1.5 times.
#include "search/s_Jkn.h"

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

constexpr int kPersons = 100000;
constexpr int kEmployers = 2000;

struct Fixture : bench::BenchFixture {
    Fixture() : BenchFixture("condition-value")
    {
        Sys::bPfx = true;
        bench::createMain(mainPath(), [](platform::db::Database &database) {
            platform::db::Statement insert =
                database.prepare(QStringLiteral("Insert Into ms個人 (no個人, sz個人, sz勤務先) Values (?, ?, ?)"));
            for (int i = 0; i < kPersons; ++i)
                insert.execute({i + 1, QStringLiteral("個人%1").arg(i),
                                QStringLiteral("勤務先%1").arg(i % kEmployers, 5, 10, QChar(u'0'))});
        });
        bench::createLocal(localPath());
        // The raw connection compares the text columns by the program's collation too.
        open(mainPath());
    }
    ~Fixture() { search::s_Jkn::unload(); }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void Employers_ValueDialog(benchmark::State &state)
{
    fixture();
    search::s_Jkn &dialog = search::s_Jkn::instance();
    const QString sql = QStringLiteral("Select sz勤務先 From ms個人 Group By sz勤務先");
    for (auto _ : state) {
        bool found = false, ok = false;
        dialog.fnSetDB(sql, QString(), found, false, search::s_Jkn::PlainList, true, ok);
        if (!ok || dialog.grid()->maxRows() != kEmployers)
            state.SkipWithError("the list was not set up");
        benchmark::DoNotOptimize(dialog.width());
    }
}

void Employers_SQLite(benchmark::State &state)
{
    bench::timeReadAll(state, bench::rawPrepare(fixture().raw, "SELECT sz勤務先 FROM ms個人 GROUP BY sz勤務先"),
                       kEmployers);
}

BENCHMARK(Employers_ValueDialog)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Employers_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runAndReport(argc, argv, {{"Employers_ValueDialog", "Employers_SQLite", 1.5}});
}
