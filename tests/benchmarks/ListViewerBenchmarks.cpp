// The list viewer against SQLite itself, in one run: 10,000 greeting-history rows, from the
// dialog filled to the dialog shown and painted, against the same select prepared on SQLite into
// a plain vector. Limit: 2 times. The files lie in the temporary folder, or in ZELTA_BENCH_DIR
// when set.
#include "windows/sbKoh.h"

#include "grids/uKoh.h"

#include "data/zClt.h"

#include "platform/db/Database.h"

#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/RatioReporter.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

constexpr int kViewerRows = 10000;

// One person with a history row per year: 10,000 years.
void fillViewerHistory(platform::db::Database &database)
{
    platform::db::Statement row = database.prepare(
        QStringLiteral("Insert Into tb賀状履歴 (nk年次, no個人, bo中元, bo中元U, bo歳暮, bo歳暮U, bo年賀, bo年賀U, bo暑中, "
                       "bo暑中U, bo喪中, sa喪中, sz賀状補足) Values (?, 1001, ?, 0, ?, 0, 2, 1, 0, 0, 0, '', ?)"));
    for (int i = 0; i < kViewerRows; ++i)
        row.execute({1000 + i, i % 3, (i + 1) % 3, QStringLiteral("年賀状 %1 通").arg(i % 50)});
}

struct ViewerFixture : bench::BenchFixture {
    ViewerFixture() : BenchFixture("list-viewer")
    {
        Sys::bPfx = true;
        Sys::syClNm(true);
        bench::createMain(mainPath(), fillViewerHistory);
        bench::createLocal(localPath());
        open(mainPath());
        Sys::sActJob = QStringLiteral("個人台帳");
        Sys::sTrmNm = QStringLiteral("PC");
    }
};

ViewerFixture &viewerFixture()
{
    static ViewerFixture *instance = new ViewerFixture;
    return *instance;
}

const char kViewerSql[] = "Select T.nk年次, T.bo中元, T.bo中元U, T.bo歳暮, T.bo歳暮U, T.bo年賀, T.bo年賀U, T.bo暑中, "
                          "T.bo暑中U, T.bo喪中, T.sa喪中, T.sz賀状補足 From tb賀状履歴 T Where T.no個人=1001 "
                          "Order By T.nk年次";

// What Act does before its modal loop, then shown and painted.
void Shown_Viewer(benchmark::State &state)
{
    viewerFixture();
    for (auto _ : state) {
        windows::sbKoh dialog;
        dialog.prepare(QStringLiteral("賀状履歴"), QString::fromUtf8(kViewerSql));
        dialog.show();
        dialog.repaint();
        QApplication::processEvents();
        if (dialog.list().MaxRows() != kViewerRows)
            state.SkipWithError("the viewer does not hold every row");
        state.PauseTiming();
        dialog.close();
        state.ResumeTiming();
    }
}

void Shown_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement =
        bench::rawPrepare(viewerFixture().raw,
                          "SELECT T.nk年次, T.bo中元, T.bo中元U, T.bo歳暮, T.bo歳暮U, T.bo年賀, T.bo年賀U, T.bo暑中, "
                          "T.bo暑中U, T.bo喪中, T.sa喪中, T.sz賀状補足 FROM tb賀状履歴 T WHERE T.no個人=1001 "
                          "ORDER BY T.nk年次");
    bench::timeReadAll(state, statement, kViewerRows);
}

BENCHMARK(Shown_Viewer)->Unit(benchmark::kMillisecond);
BENCHMARK(Shown_SQLite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    viewerFixture();
    return benchsupport::runAndReport(argc, argv, {{"Shown_Viewer", "Shown_SQLite", 2.0}});
}
