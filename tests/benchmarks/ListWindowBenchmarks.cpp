// The search list window of 勤務先一覧 against SQLite itself, in one run, on a main database of
// 100,000 persons. F4 until the list holds its first page of 500 rows and the status shows the
// condition summary, against the same page select prepared on SQLite into a plain vector; "次の"
// onto the last page, against that page read by key on SQLite, each side going back a page (the
// page before read by key on SQLite) outside the timing. Limits: 1.5 times each, on the median of
// fifteen rounds' ratios, each round one run of each side next to each other, so that both sides
// meet a busy machine's load alike (PairedRounds.h). The files lie in the temporary folder, or in ZELTA_BENCH_DIR
// when set.
#include "roster/uFs10.h"

#include "windows/lists/Fs10.h"

#include "grids/uKoh.h"

#include "data/zClt.h"

#include "platform/db/Database.h"

#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/ShownWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

constexpr int kPersons = 100000;
constexpr int kStaff = 12;
constexpr int kFirst = 1001;
constexpr int kPage = 500;

void fillListPersons(platform::db::Database &database)
{
    platform::db::Statement staff = database.prepare(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values (?, ?)"));
    for (int s = 1; s <= kStaff; ++s)
        staff.execute({QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')), QStringLiteral("担当者 %1").arg(s)});
    platform::db::Statement person = database.prepare(
        QStringLiteral("Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先, sz事業所, sz肩書, sk敬称, sk担当, sa電話, saFAX, "
                       "sz登録補足) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kPersons; ++i) {
        person.execute({kFirst + i, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ%1").arg(i),
                        QStringLiteral("株式会社サンプル商事"), QStringLiteral("大阪支店"), QStringLiteral("課長"),
                        QStringLiteral("様"), QStringLiteral("%1").arg(1 + i % kStaff, 2, 10, QLatin1Char('0')),
                        QStringLiteral("06-1234-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                        QStringLiteral("06-1234-0000"), QStringLiteral("展示会にて名刺交換")});
    }
}

struct Fixture : bench::BenchFixture {
    std::unique_ptr<QWidget> mainArea;
    windows::Fs10 *window = nullptr;

    Fixture() : BenchFixture("list-window")
    {
        Sys::bPfx = true;
        Sys::syClNm(true);
        bench::createMain(mainPath(), fillListPersons);
        bench::createLocal(localPath());
        open(mainPath());
        Sys::sActJob = QStringLiteral("勤務先一覧");
        Sys::sTrmNm = QStringLiteral("PC");
        zClt::instance().nKmx = kPage;
        windows::Fs10ControllerFactory::install([](windows::Fs10 &) { return std::make_unique<roster::uFs10>(); });
        window = bench::showInMainArea<windows::Fs10>(mainArea);
    }
};

Fixture &fixture()
{
    static Fixture *instance = new Fixture;
    return *instance;
}

const char kStaffedPage[] =
    "SELECT K.no個人, K.sz勤務先 || ' ' || K.sz事業所 || ' ' || K.sz肩書 AS sz勤務, K.sz個人, K.sa個人, K.sk敬称, "
    "K.sa電話, K.saFAX, K.sk担当, T.sz担当, K.sz登録補足 FROM ms個人 K, ms担当 T WHERE K.sk担当 = T.sk担当 ";

// F4: the first page and the condition summary in the status.
void FirstPage_Window(benchmark::State &state)
{
    windows::Fs10 &window = *fixture().window;
    for (auto _ : state) {
        window.fnMenu(5, 0);
        if (window.list().MaxRows() != kPage)
            state.SkipWithError("the list does not hold its first page");
    }
}

void FirstPage_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement =
        bench::rawPrepare(fixture().raw, std::string(kStaffedPage) + "ORDER BY K.no個人 LIMIT " + std::to_string(kPage));
    bench::timeReadAll(state, statement, kPage);
}

// "次の" from the page before the last one; going back is not timed.
void LastPage_Window(benchmark::State &state)
{
    windows::Fs10 &window = *fixture().window;
    window.fnMenu(5, 0);
    for (int page = 2; page < kPersons / kPage; ++page)
        window.fnMenu(5, 1);
    for (auto _ : state) {
        window.fnMenu(5, 1);
        state.PauseTiming();
        if (window.list().MaxRows() != kPage || window.menuItem(QStringLiteral("mnSelc"), 1)->isEnabled())
            state.SkipWithError("the list is not on its last page");
        window.fnMenu(5, 2);
        state.ResumeTiming();
    }
}

void LastPage_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement = bench::rawPrepare(
        fixture().raw, std::string(kStaffedPage) + "AND K.no個人 > ?1 ORDER BY K.no個人 LIMIT " + std::to_string(kPage));
    // Rows before a page's first, read by key: the last page, then the page before it.
    const auto readPageAfter = [&](int before) {
        sqlite3_bind_int(statement, 1, before);
        std::vector<core::Variant> values;
        values.reserve(std::size_t(kPage) * 10);
        const bool whole = bench::readAll(statement, values) == std::size_t(kPage);
        benchmark::DoNotOptimize(values);
        return whole;
    };
    const int lastPage = kFirst + kPersons - kPage - 1;
    for (auto _ : state) {
        if (!readPageAfter(lastPage))
            state.SkipWithError("the page read another number of rows");
        // Going back a page, as the window does after each step.
        state.PauseTiming();
        readPageAfter(lastPage - kPage);
        state.ResumeTiming();
    }
    sqlite3_finalize(statement);
}

BENCHMARK(FirstPage_Window)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(FirstPage_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(LastPage_Window)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(LastPage_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fixture();
    return benchsupport::runAndReport(argc, argv, {{"FirstPage_Window", "FirstPage_SQLite", 1.5},
                                                   {"LastPage_Window", "LastPage_SQLite", 1.5}});
}
