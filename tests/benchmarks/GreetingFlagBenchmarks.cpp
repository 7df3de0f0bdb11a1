// The greeting flags through the year against SQLite itself, in one run, on a main database of
// 100,000 persons with last year's history. 年次更新: the run's writes (the year's history
// cleared, every person's history row written and every person reset, in one transaction) with
// its log of one line per person in the batch-run window, against the same writes set-based on
// SQLite (see AnnualUpdate_SQLite). 前年の履歴: the column operation over a page of 500 rows of the
// greeting-flag table, against the same history select prepared on SQLite plus the same cell
// writes. Limits: 1.5 times each. The files lie in the temporary folder, or in ZELTA_BENCH_DIR.
#include "roster/AnnualUpdate.h"
#include "roster/uFb10.h"
#include "roster/uFe05.h"

#include "windows/batch/Fb10.h"
#include "windows/tables/Fe05.h"

#include "grids/uKhE.h"

#include "data/zClt.h"

#include "platform/db/Database.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/ShownWindow.h"
#include "tests/roster/ScriptedAnswers.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kPersons = 100000;
constexpr int kFirst = 1001;
constexpr int kPage = 500;
constexpr int kHistoryYear = 2040;
constexpr int kUpdateYear = 2041;
constexpr int kNewYearColumn = 12;

void fillPersonsWithHistory(platform::db::Database &database)
{
    platform::db::Statement person = database.prepare(QStringLiteral(
        "Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先, sz事業所, sz肩書, bo中元, bo中元U, bo歳暮, bo歳暮U,"
        " bo年賀, bo年賀U, bo暑中, bo暑中U, bo喪中, sa喪中, sz賀状補足) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    platform::db::Statement history = database.prepare(
        QStringLiteral("Insert Into tb賀状履歴 (nk年次, no個人, bo年賀) Values (?, ?, ?)"));
    for (int i = 0; i < kPersons; ++i) {
        const int number = kFirst + i;
        person.execute({number, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ%1").arg(i),
                        QStringLiteral("株式会社サンプル商事"), QStringLiteral("東京支店"), QStringLiteral("部長"), i % 3,
                        (i + 1) % 3, i % 2, 0, 1 + i % 2, 2, 0, i % 3 == 0 ? 1 : 0, i % 50 == 0 ? 1 : 0,
                        i % 50 == 0 ? QStringLiteral("喪中") : QString(), QStringLiteral("カレンダー同封")});
        if (i % 4 != 3)
            history.execute({kHistoryYear, number, i % 3});
    }
}

struct Fixture : bench::BenchFixture {
    std::unique_ptr<QWidget> batchArea, flagArea;
    windows::Fb10 *batch = nullptr;
    windows::Fe05 *flags = nullptr;
    roster_testing::ScriptedMenus menus;

    Fixture() : BenchFixture("greeting-flags")
    {
        Sys::bPfx = true;
        Sys::syClNm(true);
        bench::createMain(mainPath(), fillPersonsWithHistory);
        bench::createLocal(localPath());
        open(mainPath());
        Sys::sTrmNm = QStringLiteral("PC");
        zClt::instance().nKmx = kPage;
        windows::Fb10ControllerFactory::install(
            [](windows::Fb10 &window) { return std::make_unique<roster::uFb10>(&window); });
        windows::Fe05ControllerFactory::install(
            [](windows::Fe05 &window) { return std::make_unique<roster::uFe05>(&window); });
        Sys::sActJob = QStringLiteral("年次更新");
        batch = bench::showInMainArea<windows::Fb10>(batchArea);
        Sys::sActJob = QStringLiteral("賀状ﾌﾗｸﾞ");
        flags = bench::showInMainArea<windows::Fe05>(flagArea);
        flags->askOkCancel = [](const QString &) { return true; };
        flags->fnMenu(5, 0);
        // The rest of the read is copied while the window idles, its read of the file open
        // meanwhile; the baseline's writes on the same file would wait on it.
        bench::settle(flags->table());
        roster::setInputBox([](const QString &, const QString &, const QString &) {
            return std::optional<QString>(QString::number(kHistoryYear));
        });
    }
};

Fixture &fixture()
{
    static Fixture *instance = new Fixture;
    return *instance;
}

void AnnualUpdate_Window(benchmark::State &state)
{
    windows::Fb10 &window = *fixture().batch;
    Sys::sActJob = QStringLiteral("年次更新");
    Sys::oActFrm = &window;
    for (auto _ : state) {
        roster::BatchedLog log([&window](const QString &lines) { window.LstMsg(lines); });
        if (!roster::runAnnualUpdate(kUpdateYear, [&log](const QString &line) { log.add(line); }))
            state.SkipWithError("the annual update failed");
    }
}

// The engine's best for the same rows: set-based, the year's history cleared, every person's
// history row copied by one INSERT ... SELECT and every person reset by one UPDATE that steps the
// record's stamp as every write of a person does, prepared once and run in one transaction; no
// person is read out of the engine.
void AnnualUpdate_SQLite(benchmark::State &state)
{
    sqlite3 *raw = fixture().raw;
    sqlite3_stmt *clear = bench::rawPrepare(raw, "DELETE FROM tb賀状履歴 WHERE nk年次 = ?1");
    sqlite3_stmt *copy = bench::rawPrepare(
        raw, "INSERT INTO tb賀状履歴 (nk年次, no個人, bo中元, bo中元U, bo歳暮, bo歳暮U, bo年賀, bo年賀U, bo暑中, bo暑中U, "
             "bo喪中, sa喪中, sz賀状補足) SELECT ?1, no個人, ifnull(bo中元, 0), ifnull(bo中元U, 0), ifnull(bo歳暮, 0), "
             "ifnull(bo歳暮U, 0), ifnull(bo年賀, 0), ifnull(bo年賀U, 0), ifnull(bo暑中, 0), ifnull(bo暑中U, 0), "
             "ifnull(bo喪中, 0), ifnull(sa喪中, ''), ifnull(sz賀状補足, '') FROM ms個人");
    std::string reset = "UPDATE ms個人 SET no版 = no版 + 1, bo喪中 = 0, sa喪中 = '', sz賀状補足 = ifnull(sz賀状補足, '')";
    for (const char *flag : {"bo中元", "bo中元U", "bo歳暮", "bo歳暮U", "bo年賀", "bo年賀U", "bo暑中", "bo暑中U"})
        reset += std::string(", ") + flag + " = iif(" + flag + " = 2, 1, ifnull(" + flag + ", 0))";
    sqlite3_stmt *update = bench::rawPrepare(raw, reset);
    for (auto _ : state) {
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bool done = true;
        for (sqlite3_stmt *statement : {clear, copy}) {
            sqlite3_bind_int(statement, 1, kUpdateYear);
            done = sqlite3_step(statement) == SQLITE_DONE && done;
            sqlite3_reset(statement);
        }
        done = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(raw) == kPersons && done;
        sqlite3_reset(update);
        // A commit that cannot end the transaction leaves nothing held that the window's reads
        // would then wait on.
        if (!done || sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            state.SkipWithError("the annual update failed");
        }
    }
    for (sqlite3_stmt *statement : {clear, copy, update})
        sqlite3_finalize(statement);
}

// Every flag of the column set to 2 first (untimed), so that each run writes the page's cells.
void markPageDone(windows::Fe05 &window)
{
    fixture().menus.choice = roster::uFe05::AllDone;
    std::int32_t col = kNewYearColumn, row = 0;
    emit window.table().eRightClick(col, row);
}

void HistoryColumn_Window(benchmark::State &state)
{
    windows::Fe05 &window = *fixture().flags;
    Sys::sActJob = QStringLiteral("賀状ﾌﾗｸﾞ");
    Sys::oActFrm = &window;
    if (window.table().MaxRows() != kPage)
        state.SkipWithError("the table does not show a page");
    for (auto _ : state) {
        state.PauseTiming();
        markPageDone(window);
        fixture().menus.choice = roster::uFe05::FromHistory;
        state.ResumeTiming();
        std::int32_t col = kNewYearColumn, row = 0;
        emit window.table().eRightClick(col, row);
    }
    if (core::CInt(window.table().GetText(QStringLiteral("bo年賀"), 4)) != 0)
        state.SkipWithError("the fourth person without history does not hold 0");
}

void HistoryColumn_SQLite(benchmark::State &state)
{
    windows::Fe05 &window = *fixture().flags;
    grids::uKhE &table = window.table();
    std::string numbers;
    for (int i = 0; i < kPage; ++i)
        numbers += (i ? "," : "") + std::to_string(kFirst + i);
    sqlite3_stmt *select = bench::rawPrepare(
        fixture().raw, "SELECT no個人, bo年賀 FROM tb賀状履歴 WHERE nk年次 = ?1 AND no個人 IN (" + numbers + ")");
    const QString field = QStringLiteral("bo年賀");
    for (auto _ : state) {
        state.PauseTiming();
        markPageDone(window);
        state.ResumeTiming();
        sqlite3_bind_int(select, 1, kHistoryYear);
        std::unordered_map<std::int32_t, int> history;
        while (sqlite3_step(select) == SQLITE_ROW)
            history[sqlite3_column_int(select, 0)] = sqlite3_column_int(select, 1);
        sqlite3_reset(select);
        for (std::int32_t row = 1; row <= kPage; ++row) {
            const auto found = history.find(kFirst + row - 1);
            table.SetText(field, row, core::Variant(std::int32_t(found != history.end() && found->second > 0 ? 1 : 0)));
            table.spEntCng(row);
        }
    }
    sqlite3_finalize(select);
}

BENCHMARK(AnnualUpdate_Window)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(AnnualUpdate_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(HistoryColumn_Window)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(HistoryColumn_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fixture();
    return benchsupport::runAndReport(argc, argv, {{"AnnualUpdate_Window", "AnnualUpdate_SQLite", 1.5},
                                                   {"HistoryColumn_Window", "HistoryColumn_SQLite", 1.5}});
}
