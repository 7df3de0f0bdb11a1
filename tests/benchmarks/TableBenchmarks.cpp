// The editable table against SQLite itself, in one run. The commit: 1,000 changed persons (400
// added, 400 modified, 200 deleted; ms個人 has a local copy, so each row also writes its change-
// log row) from "更新" to the cleared grid, against the same statements and change-log rows
// (each with its counter number) prepared directly on SQLite in one transaction. Each iteration
// is rolled back and the table set up again with the same edits outside the timing. The first
// page: 500 of 100,000 persons read into the table against the same page select on SQLite; and
// the table opened on that page in a window until it has painted, against the same rows read by
// one prepared select into a plain QTableWidget with rows as high as the table's that then
// paints, with the time until the table has fixed its whole result and the longest event until
// then (limit: no event over 50 ms). Limits: 2 times each, the first page's on the medians of
// five repetitions. The files lie in the temporary folder, or in ZELTA_BENCH_DIR when set.
#include "grids/uKhE.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadView.h"

#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/CounterRun.h"
#include "tests/benchmarks/PlainTable.h"
#include "tests/benchmarks/RatioReporter.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/WindowTiming.h"

#include <QApplication>
#include <QHeaderView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kStored = 600;  // loaded: the first 400 modified, the last 200 deleted
constexpr int kModified = 400;
constexpr int kAdded = 400;
constexpr int kFirstNew = 5001;
constexpr int kListRows = 100000;
constexpr int kPage = 500;
const QString kPersons = QStringLiteral("Select no個人, sz個人, sk担当 From ms個人");

// A main database with the given persons and a local one giving ms個人 a local copy, opened as
// start-up opens them, and the main file opened directly on SQLite as well.
struct Databases : bench::BenchFixture {
    explicit Databases(int persons) : BenchFixture("table")
    {
        Sys::sCol更新 = QStringLiteral("dy更新");
        Sys::bPfx = true;
        bench::createMain(mainPath(), [persons](platform::db::Database &database) {
            platform::db::Statement insert =
                database.prepare(QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当, dy更新) Values (?, ?, ?, ?)"));
            for (int i = 0; i < persons; ++i)
                insert.execute({1001 + i, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("A%1").arg(i % 12),
                                core::Variant::date(44000.5 + i % 700)});
        });
        bench::createLocal(localPath(), [](platform::db::Database &local) {
            local.execute(QStringLiteral("Update dbTable Set sFlds = 'no個人,sz個人' Where sTbl = 'ms個人'"));
        });
        open(mainPath());
    }
};

// The table with the persons loaded and changed as the user's editing leaves them.
std::unique_ptr<grids::uKhE> editedTable()
{
    auto table = std::make_unique<grids::uKhE>();
    table->resize(800, 600);
    QStringList items;
    QString elements;
    zClt::instance().M_FmEls(kPersons, 2, items, elements);
    table->cOn(nullptr, kPersons, items, elements);
    zClt::instance().nKmx = kStored;
    std::int16_t next = 0;
    table->dbRtSLC(QString(), false, false, next);
    auto &grid = table->GtObject();
    if (grid.maxRows() != kStored + 1)
        qFatal("the persons were not loaded");
    for (int row = 1; row <= kModified; ++row)
        table->dtUdtCll(5, row, QStringLiteral("佐藤 花子%1").arg(row));
    for (int row = kModified + 1; row <= kStored; ++row) {
        table->helper().nTmpRow = row;
        QString word = QStringLiteral("削除");
        table->spAct(QStringLiteral("行編集"), &word);
    }
    for (int i = 0; i < kAdded; ++i) {
        const int row = grid.maxRows();
        table->dtUdtCll(4, row, QString::number(kFirstNew + i));
        table->dtUdtCll(5, row, QStringLiteral("新人%1").arg(i));
        table->dtUdtCll(6, row, QStringLiteral("B1"));
    }
    return table;
}

Databases &commitFiles()
{
    static Databases instance(kStored);
    return instance;
}

void Commit_Table(benchmark::State &state)
{
    commitFiles();
    int logged = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<grids::uKhE> table = editedTable();
        zSvr::instance().D_Tran(0);
        state.ResumeTiming();
        bool failed = false;
        table->spAct(QStringLiteral("更新"), nullptr, &failed);
        state.PauseTiming();
        const int persons = zSvr::instance().RnSqlRc(QStringLiteral("Select no個人 From ms個人"));
        logged = zSvr::instance().RnSqlRc(QStringLiteral("Select no更新 From km更新"));
        const int left = table->GtObject().maxRows();
        zSvr::instance().D_Tran(2);
        if (failed || persons != kModified + kAdded || left != kModified + kAdded + 1) {
            state.SkipWithError("the rows were not committed");
            break;
        }
        table.reset();
        state.ResumeTiming();
    }
    state.counters["change-log rows"] = logged;
}

// The same statements as SQLite statements prepared once each: one statement per row with its
// values bound, the deleted person's contacts with it, and one change-log row per row with its
// own number, the counter read once and written once. Each transaction follows the same set-up
// (the edited table made and let go) as the table's commit: a transaction run straight after
// the last one finds the processor's caches as it left them, which no user's commit does.
void Commit_SQLite(benchmark::State &state)
{
    sqlite3 *raw = commitFiles().raw;
    bench::CounterRun counter(raw, "km更新");
    sqlite3_stmt *insert =
        bench::rawPrepare(raw, "INSERT INTO ms個人 (no個人, sz個人, sk担当, dy更新) VALUES (?, ?, ?, ?)");
    sqlite3_stmt *update = bench::rawPrepare(raw, "UPDATE ms個人 SET dy更新 = ?, sz個人 = ? WHERE no個人 = ?");
    sqlite3_stmt *remove = bench::rawPrepare(raw, "DELETE FROM ms個人 WHERE no個人 = ?");
    sqlite3_stmt *contacts = bench::rawPrepare(raw, "DELETE FROM tb連絡先 WHERE no個人 = ?");
    sqlite3_stmt *log =
        bench::rawPrepare(raw, "INSERT INTO km更新 (no更新, sb更新, sa表名, sk登録, sa条件) VALUES (?, ?, ?, ?, ?)");
    const auto text = [](sqlite3_stmt *statement, int index, const std::string &value) {
        sqlite3_bind_text(statement, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    };
    bool failed = false;
    const auto run = [&failed](sqlite3_stmt *statement) {
        failed = sqlite3_step(statement) != SQLITE_DONE || failed;
        sqlite3_reset(statement);
    };
    const auto logRow = [&](const char *change, int key) {
        const int number = counter.take();
        sqlite3_bind_int(log, 1, number);
        text(log, 2, change);
        text(log, 3, "ms個人");
        text(log, 4, std::to_string(key));
        text(log, 5, "");
        run(log);
    };
    const std::string stamp = "2026-12-13 04:00:00";
    for (auto _ : state) {
        state.PauseTiming();
        editedTable().reset();
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        counter.start();
        for (int row = 1; row <= kModified; ++row) {
            text(update, 1, stamp);
            text(update, 2, "佐藤 花子" + std::to_string(row));
            sqlite3_bind_int(update, 3, 1000 + row);
            run(update);
            logRow("修正", 1000 + row);
        }
        for (int row = kModified + 1; row <= kStored; ++row) {
            sqlite3_bind_int(remove, 1, 1000 + row);
            run(remove);
            sqlite3_bind_int(contacts, 1, 1000 + row);
            run(contacts);
            logRow("削除", 1000 + row);
        }
        for (int i = 0; i < kAdded; ++i) {
            sqlite3_bind_int(insert, 1, kFirstNew + i);
            text(insert, 2, "新人" + std::to_string(i));
            text(insert, 3, "B1");
            text(insert, 4, stamp);
            run(insert);
            logRow("追加", kFirstNew + i);
        }
        failed = !counter.finish() || failed;
        state.PauseTiming();
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        if (failed) {
            state.SkipWithError("a statement failed");
            break;
        }
        state.ResumeTiming();
    }
    for (sqlite3_stmt *statement : {insert, update, remove, contacts, log})
        sqlite3_finalize(statement);
}

Databases &listFiles()
{
    static Databases instance(kListRows);
    return instance;
}

void FirstPage_Table(benchmark::State &state)
{
    listFiles();
    zClt::instance().nKmx = kPage;
    grids::uKhE table;
    table.resize(800, 600);
    QStringList items;
    QString elements;
    zClt::instance().M_FmEls(kPersons, 1, items, elements);
    table.cOn(nullptr, kPersons, items, elements);
    for (auto _ : state) {
        std::int16_t next = 0;
        table.dbRtSLC(QString(), false, false, next);
        if (table.GtObject().maxRows() != kPage || next != 1)
            state.SkipWithError("the first page was not shown");
        // The cell editor the page opened is let go as the event loop would; piled up, the
        // editors would make each redraw walk thousands of children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    zSvr::instance().B_Cls();
}

void FirstPage_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement =
        bench::rawPrepare(listFiles().raw, "SELECT no個人, sz個人, sk担当 FROM ms個人 ORDER BY no個人 LIMIT 500");
    for (auto _ : state) {
        std::vector<core::Variant> values;
        values.reserve(kPage * 3);
        if (bench::readAll(statement, values) != kPage)
            state.SkipWithError("the page was not read");
        benchmark::DoNotOptimize(values);
    }
    sqlite3_finalize(statement);
}

// The table opened on its first page in a window, as the editable-table windows open it.
void FirstPaint_Table(benchmark::State &state)
{
    listFiles();
    zClt::instance().nKmx = kPage;
    QStringList items;
    QString elements;
    zClt::instance().M_FmEls(kPersons, 1, items, elements);
    std::unique_ptr<QWidget> window;
    grids::uKhE *table = nullptr;
    bench::timeOpenings(
        state, "FirstPaint_Table",
        [&] {
            window = std::make_unique<QWidget>();
            window->resize(900, 600);
            table = new grids::uKhE(window.get());
            table->resize(900, 600);
            table->cOn(nullptr, kPersons, items, elements);
            std::int16_t next = 0;
            table->dbRtSLC(QString(), false, false, next);
            window->show();
            return table->GtObject().view().viewport();
        },
        [&] { return !table->settling(); },
        [&] {
            window.reset();
            zSvr::instance().B_Cls();
        });
}

// The height the editable table gives its rows, so that the plain table shows as many.
int tableRowHeight()
{
    QStringList items;
    QString elements;
    zClt::instance().M_FmEls(kPersons, 1, items, elements);
    grids::uKhE table;
    table.cOn(nullptr, kPersons, items, elements);
    return table.GtObject().view().verticalHeader()->defaultSectionSize();
}

void FirstPaint_QTableWidget(benchmark::State &state)
{
    sqlite3_stmt *statement =
        bench::rawPrepare(listFiles().raw, "SELECT no個人, sz個人, sk担当 FROM ms個人 ORDER BY no個人 LIMIT 500");
    const int rowHeight = tableRowHeight();
    std::unique_ptr<QWidget> window;
    bench::timeOpenings(
        state, "FirstPaint_QTableWidget", [&] { return bench::showPlainTable(window, statement, kPage, rowHeight); },
        [] { return true; }, [&] { window.reset(); });
    sqlite3_finalize(statement);
}

// The commit's and the first page's ratios are of the medians of five repetitions on each side:
// a single pass beside other work moves by a third either way.
BENCHMARK(Commit_Table)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Commit_SQLite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FirstPage_Table)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FirstPage_SQLite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FirstPaint_Table)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstPaint_QTableWidget)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TimedApplication app(argc, argv);
    const int status = benchsupport::runAndReport(argc, argv,
                                                  {{"Commit_Table", "Commit_SQLite", 2.0},
                                                   {"FirstPage_Table", "FirstPage_SQLite", 2.0},
                                                   {"FirstPaint_Table", "FirstPaint_QTableWidget", 2.0}});
    return bench::longestEventsWithin(bench::longestEvents(), 50) ? status : 1;
}
