// The list table against the best SQLite and Qt do for the same page, in one run, on a main
// database of 100,000 persons. Opening the list window on its first page (500 rows), in key
// order and in reading (kana) order, as the search list windows open it (grids::uKoh's cOn and
// dbRtSLC, then shown), until the grid has painted it, against the same rows read by one
// prepared select into a plain QTableView in the list's shape (its columns' widths, its rows'
// height, its row numbers' width and its cells' font, so that both paint the same cells) that
// then paints; the list then fixes its whole result in slices, and the time until it has settled
// and the longest event until then are recorded (limit on the list's: no event over 50 ms; the
// plain table's is printed beside it). That work after the paint, in processor time, against the
// same rows read in the same order by one prepared select into cells as the program keeps them
// (RawCells.h). The first page until the grid holds it, against the same page select with its
// values written into a plain vector. The next and the previous page at the far end of the list,
// shown in the grid, against reading that page on SQLite by key (Where key > ? Order By key
// Limit 500). Limits: 1.5 times each. The files lie in the temporary folder, or in ZELTA_BENCH_DIR
// when set.
#include "grids/uKoh.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"

#include "platform/spread/SpreadView.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/PlainTable.h"
#include "tests/benchmarks/RawCells.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/WindowTiming.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kPage = 500;

const char *kColumns = "no個人, sz個人, sa個人, sz勤務先, sa郵便, sz住所1, sa電話, sk担当, dy更新";

struct Fixture : bench::BenchFixture {
    Fixture() : BenchFixture("list")
    {
        bench::createMain(mainPath(), [](platform::db::Database &database) {
            platform::db::Statement insert = database.prepare(
                QStringLiteral("Insert Into ms個人 (%1) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(QString::fromUtf8(kColumns)));
            // Readings in another order than the keys, so that the reading order is a real sort.
            for (int i = 0; i < kRows; ++i)
                insert.execute({1001 + i, QStringLiteral("山田 太郎%1").arg(i),
                                QStringLiteral("ﾔﾏﾀﾞ%1").arg((i * 7919) % kRows, 6, 10, QLatin1Char('0')),
                                QStringLiteral("株式会社サンプル商事"), QStringLiteral("100-0001"),
                                QStringLiteral("東京都千代田区千代田%1-1").arg(i % 9),
                                QStringLiteral("03-1234-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                                QStringLiteral("A%1").arg(i % 12), core::Variant::date(44000.5 + i % 700)});
        });
        bench::createLocal(localPath());
        open(mainPath());
        zClt::instance().nKmx = kPage;
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

QString select(const char *order)
{
    return QStringLiteral("Select %1 From ms個人 Order By %2").arg(QString::fromUtf8(kColumns), QString::fromUtf8(order));
}

void FirstPage_List(benchmark::State &state, const char *order)
{
    fixture();
    grids::uKoh list;
    list.cOn(select(order));
    for (auto _ : state) {
        std::int16_t next = 0;
        list.dbRtSLC(QString(), false, next);
        if (list.GtObject().maxRows() != kPage || next != 1)
            state.SkipWithError("the first page was not shown");
    }
    zSvr::instance().B_Cls();
}

void FirstPage_SQLite(benchmark::State &state, const char *order)
{
    sqlite3_stmt *statement = bench::rawPrepare(
        fixture().raw, std::string("SELECT ") + kColumns + " FROM ms個人 ORDER BY " + order + " LIMIT 500");
    for (auto _ : state) {
        std::vector<core::Variant> values;
        values.reserve(kPage * 9);
        if (bench::readAll(statement, values) != kPage)
            state.SkipWithError("the page was not read");
        benchmark::DoNotOptimize(values);
    }
    sqlite3_finalize(statement);
}

void FirstPageKeys_List(benchmark::State &state) { FirstPage_List(state, "no個人"); }
void FirstPageKeys_SQLite(benchmark::State &state) { FirstPage_SQLite(state, "no個人"); }
void FirstPageReading_List(benchmark::State &state) { FirstPage_List(state, "sa個人, no個人"); }
void FirstPageReading_SQLite(benchmark::State &state) { FirstPage_SQLite(state, "sa個人, no個人"); }

// At the far end: each iteration shows the page before the last one, then the last one.
void FarEnd_List(benchmark::State &state)
{
    fixture();
    grids::uKoh list;
    list.cOn(select("no個人"));
    std::int16_t next = 0;
    list.dbRtSLC(QString(), false, next);
    while (next & 1)
        list.dbReSLC(false, next);
    for (auto _ : state) {
        list.dbReSLC(true, next);
        list.dbReSLC(false, next);
        if (list.GtObject().maxRows() != kPage || next != 2)
            state.SkipWithError("the last page was not shown");
    }
    zSvr::instance().B_Cls();
}

void FarEnd_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement = bench::rawPrepare(
        fixture().raw, std::string("SELECT ") + kColumns + " FROM ms個人 WHERE no個人 > ?1 ORDER BY no個人 LIMIT 500");
    for (auto _ : state) {
        std::vector<core::Variant> values;
        values.reserve(kPage * 9);
        sqlite3_bind_int(statement, 1, 1000 + kRows - 2 * kPage);
        bench::readAll(statement, values);
        values.clear();
        sqlite3_bind_int(statement, 1, 1000 + kRows - kPage);
        if (bench::readAll(statement, values) != kPage)
            state.SkipWithError("the page was not read");
        benchmark::DoNotOptimize(values);
    }
    sqlite3_finalize(statement);
}

// The list window opened on the first page, as a search shows it.
void FirstPaint_List(benchmark::State &state, const char *name, const char *order)
{
    fixture();
    std::unique_ptr<QWidget> window;
    grids::uKoh *list = nullptr;
    bench::timeOpenings(
        state, name, bench::Side::Program,
        [&] {
            window = std::make_unique<QWidget>();
            window->resize(900, 600);
            list = new grids::uKoh(window.get());
            list->resize(900, 600);
            list->cOn(select(order));
            std::int16_t next = 0;
            list->dbRtSLC(QString(), false, next);
            window->show();
            return list->GtObject().view().viewport();
        },
        [&] { return !list->settling(); },
        [&] {
            window.reset();
            zSvr::instance().B_Cls();
        });
}

// How the list shows its first page, so that the plain table shows the same cells alike.
bench::TableShape listShape(const char *order)
{
    grids::uKoh list;
    list.cOn(select(order));
    std::int16_t next = 0;
    list.dbRtSLC(QString(), false, next);
    const bench::TableShape shape = bench::TableShape::of(list.GtObject().view());
    zSvr::instance().B_Cls();
    return shape;
}

// The same rows by one prepared select into a plain table that paints them.
void FirstPaint_QTableView(benchmark::State &state, const char *name, const char *order)
{
    sqlite3_stmt *statement = bench::rawPrepare(
        fixture().raw, std::string("SELECT ") + kColumns + " FROM ms個人 ORDER BY " + order + " LIMIT 500");
    const bench::TableShape shape = listShape(order);
    std::unique_ptr<QWidget> window;
    bench::timeOpenings(
        state, name, bench::Side::Baseline, [&] { return bench::showPlainTable(window, statement, shape); },
        [] { return true; }, [&] { window.reset(); });
    sqlite3_finalize(statement);
}

void FirstPaintKeys_List(benchmark::State &state) { FirstPaint_List(state, "FirstPaintKeys_List", "no個人"); }
void FirstPaintKeys_QTableView(benchmark::State &state)
{
    FirstPaint_QTableView(state, "FirstPaintKeys_QTableView", "no個人");
}
void FirstPaintReading_List(benchmark::State &state)
{
    FirstPaint_List(state, "FirstPaintReading_List", "sa個人, no個人");
}
void FirstPaintReading_QTableView(benchmark::State &state)
{
    FirstPaint_QTableView(state, "FirstPaintReading_QTableView", "sa個人, no個人");
}

// The list's work after its first paint: the window opened and painted untimed, then the
// processor time of the events until the list has fixed its whole result, in slices between
// which the window answers. A user opening three lists in a row pays it three times.
void Settle_List(benchmark::State &state, const char *order)
{
    fixture();
    auto *application = static_cast<bench::TimedApplication *>(QCoreApplication::instance());
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(900, 600);
        auto *list = new grids::uKoh(window.get());
        list->resize(900, 600);
        list->cOn(select(order));
        std::int16_t next = 0;
        list->dbRtSLC(QString(), false, next);
        window->show();
        QElapsedTimer clock;
        clock.start();
        application->watch(list->GtObject().view().viewport(), clock);
        while (application->paintedMs() < 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const bool painted = application->paintedMs() >= 0;
        application->watch(nullptr, clock);
        while (list->settling() && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!painted || list->settling()) {
            state.SkipWithError("the list did not settle");
            break;
        }
        state.SetIterationTime(application->busyCpuMs() / 1000);
        window.reset();
        zSvr::instance().B_Cls();
    }
}

// The same rows by one prepared select into the cells of the read baseline (RawCells.h), the
// update time read as a date: the least the engine does to hold the whole result in the same
// order, in processor time as the list's side is.
void Settle_SQLite(benchmark::State &state, const char *order)
{
    sqlite3_stmt *statement =
        bench::rawPrepare(fixture().raw, std::string("SELECT ") + kColumns + " FROM ms個人 ORDER BY " + order);
    const int dateColumn = sqlite3_column_count(statement) - 1;
    for (auto _ : state) {
        const qint64 cpu = bench::threadCpuNs();
        bench::RawCells cells;
        if (cells.readAll(statement, kRows, dateColumn) != kRows || cells.textUnits() == 0)
            state.SkipWithError("the rows were not read");
        benchmark::DoNotOptimize(cells);
        state.SetIterationTime(double(bench::threadCpuNs() - cpu) / 1e9);
    }
    sqlite3_finalize(statement);
}

void SettleKeys_List(benchmark::State &state) { Settle_List(state, "no個人"); }
void SettleKeys_SQLite(benchmark::State &state) { Settle_SQLite(state, "no個人"); }
void SettleReading_List(benchmark::State &state) { Settle_List(state, "sa個人, no個人"); }
void SettleReading_SQLite(benchmark::State &state) { Settle_SQLite(state, "sa個人, no個人"); }

// For the record: a page already read, written into the grid.
void FillPage_List(benchmark::State &state)
{
    fixture();
    grids::uKoh list;
    list.cOn(select("no個人"));
    QString sql = select("no個人");
    data::FieldRowArray rows;
    std::int32_t count = 0;
    std::int16_t next = 0;
    zSvr::instance().B_Ary(sql, rows, count, false, next);
    zSvr::instance().B_Cls();
    for (auto _ : state) {
        list.dtAryEnt(rows);
        if (list.GtObject().maxRows() != kPage)
            state.SkipWithError("the page was not shown");
    }
}

BENCHMARK(FillPage_List)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(FirstPageKeys_List)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(FirstPageKeys_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(FirstPageReading_List)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(FirstPageReading_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(FirstPaintKeys_List)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(FirstPaintKeys_QTableView)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(FirstPaintReading_List)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(FirstPaintReading_QTableView)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(SettleKeys_List)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SettleKeys_SQLite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SettleReading_List)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SettleReading_SQLite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FarEnd_List)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(FarEnd_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TimedApplication application(argc, argv);
    bench::paintFirstTable(fixture().raw, std::string("SELECT ") + kColumns + " FROM ms個人 ORDER BY no個人 LIMIT 500",
                           listShape("no個人"));
    const int status =
        benchsupport::runAndReport(argc, argv, {{"FirstPaintKeys_List", "FirstPaintKeys_QTableView", 1.5},
                                                {"FirstPaintReading_List", "FirstPaintReading_QTableView", 1.5},
                                                {"SettleKeys_List", "SettleKeys_SQLite", 1.5},
                                                {"SettleReading_List", "SettleReading_SQLite", 1.5},
                                                {"FirstPageKeys_List", "FirstPageKeys_SQLite", 1.5},
                                                {"FirstPageReading_List", "FirstPageReading_SQLite", 1.5},
                                                {"FarEnd_List", "FarEnd_SQLite", 1.5}});
    return bench::longestEventsWithin(bench::longestEvents(), 50) ? status : 1;
}
