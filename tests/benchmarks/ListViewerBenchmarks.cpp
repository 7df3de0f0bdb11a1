// The list viewer against SQLite itself, in one run: 10,000 greeting-history rows, from the
// dialog filled to the dialog shown and painted, against the same select prepared on SQLite into
// a plain vector that a plain Qt table in a dialog of the same size shows and paints. Limit: 1.5
// times, on the median of 21 turns' ratios (benchsupport::Turns), each side showing its dialog
// ten times a turn after one untimed showing. The files lie in the temporary folder, or in
// ZELTA_BENCH_DIR when set.
#include "windows/dialogs/sbKoh.h"

#include "grids/uKoh.h"

#include "platform/spread/SpreadView.h"

#include "data/zClt.h"

#include "platform/db/Database.h"

#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/PlainRows.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/Turns.h"

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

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

// What Act does before its modal loop, then shown and painted; whether it held every row.
bool showViewer()
{
    windows::sbKoh dialog;
    dialog.prepare(QStringLiteral("賀状履歴"), QString::fromUtf8(kViewerSql));
    dialog.show();
    dialog.repaint();
    QApplication::processEvents();
    const bool whole = dialog.list().MaxRows() == kViewerRows;
    dialog.close();
    return whole;
}

// What the viewer shows of its rows, so that the plain table shows and paints the same cells:
// the dialog's size and its table's shape.
struct ViewerShape {
    QSize size;
    bench::TableShape table;
};

ViewerShape viewerShape()
{
    windows::sbKoh dialog;
    dialog.prepare(QStringLiteral("賀状履歴"), QString::fromUtf8(kViewerSql));
    ViewerShape shape{dialog.size(), bench::TableShape::of(dialog.list().GtObject().view())};
    dialog.close();
    return shape;
}

// The same rows read into a plain vector, shown by a plain table in a dialog of the viewer's
// size with the viewer's column widths and row height, and painted as the viewer is; whether
// every row was read.
bool showPlain(sqlite3_stmt *statement, const ViewerShape &shape)
{
    const int columns = sqlite3_column_count(statement);
    std::vector<core::Variant> values;
    const bool whole = bench::readAll(statement, values) == kViewerRows;
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *table = new QTableView(&dialog);
    table->setModel(new bench::PlainRowsModel(std::move(values), columns, table));
    shape.table.applyTo(*table);
    layout->addWidget(table);
    dialog.resize(shape.size);
    dialog.show();
    dialog.repaint();
    QApplication::processEvents();
    dialog.close();
    return whole;
}

constexpr int kShowingsPerTurn = 10;

benchsupport::Turns g_turns;

// One turn: the viewer's showings, timed as the benchmark's, and the plain table's.
void Shown_Viewer(benchmark::State &state)
{
    const ViewerShape shape = viewerShape();
    sqlite3_stmt *statement =
        bench::rawPrepare(viewerFixture().raw,
                          "SELECT T.nk年次, T.bo中元, T.bo中元U, T.bo歳暮, T.bo歳暮U, T.bo年賀, T.bo年賀U, T.bo暑中, "
                          "T.bo暑中U, T.bo喪中, T.sa喪中, T.sz賀状補足 FROM tb賀状履歴 T WHERE T.no個人=1001 "
                          "ORDER BY T.nk年次");
    const auto viewer = [] { return benchsupport::Turns::meanMs(kShowingsPerTurn, showViewer); };
    const auto plain = [&] {
        return benchsupport::Turns::meanMs(kShowingsPerTurn, [&] { return showPlain(statement, shape); });
    };
    for (auto _ : state) {
        const double ms = g_turns.take(viewer, plain);
        if (ms < 0) {
            state.SkipWithError("the viewer does not hold every row");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    sqlite3_finalize(statement);
}

BENCHMARK(Shown_Viewer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    viewerFixture();
    const int status = benchsupport::runAndReport(argc, argv, {});
    const bool within = g_turns.report("Shown_Viewer", "Shown_SQLite", 1.5, "ms");
    return within ? status : 1;
}
