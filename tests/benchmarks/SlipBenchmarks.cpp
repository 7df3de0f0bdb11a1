// The slip logic's load of detail rows against SQLite itself, in one run: 1,000 contact rows of
// 12 columns read by StDnSqlR into a detail-rows grid (current and stored values, row keys,
// memory column), against the same select prepared on SQLite with its values written into a
// plain vector. Limit: 1.5 times.
#include "slip/zDnp.h"

#include "data/FieldRowArray.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"

#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

constexpr int kRows = 1000;
// Shared by the layout, the insert and both selects. The insert binds its twelve values in this
// order, and contactLayout splits on the comma with one space, so keep both when changing a
// column.
const char *kColumns = "no連絡先, no個人, sk連絡, sz勤務先, sz事業所, sz肩書, sa電話, sa郵便, sz住所1, sz住所2, bo届先G, bo届先L";

// The contact rows' layout: vKey, one cell per column but the key (a memory column), dEnd.
QByteArray contactLayout()
{
    QString cells;
    const QStringList names = QString::fromUtf8(kColumns).split(QStringLiteral(", "));
    // Cells start right of the 20 wide vKey, whose tab index is 0. The eleven columns after the
    // key take 60 each, which puts dEnd at x = 20 + 11 * 60 = 680 with tab index 12.
    int x = 20;
    int tab = 1;
    for (const QString &name : names.mid(1)) {
        cells += QStringLiteral("<cell name=\"%1\" x=\"%2\" y=\"0\" w=\"60\" h=\"22\" tabIndex=\"%3\"/>").arg(name).arg(x).arg(tab++);
        x += 60;
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><slipLayout version=\"1\" type=\"rows\">"
                          "<titleCells height=\"20\"><cell name=\"t0\" kind=\"3\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/></titleCells>"
                          "<cells height=\"22\"><cell name=\"vKey\" x=\"0\" y=\"0\" w=\"20\" h=\"22\" tabIndex=\"0\" tabStop=\"false\"/>%1"
                          "<cell name=\"dEnd\" x=\"%2\" y=\"0\" w=\"10\" h=\"22\" tabIndex=\"%3\"/></cells></slipLayout>")
        .arg(cells)
        .arg(x)
        .arg(tab)
        .toUtf8();
}

struct Fixture : bench::BenchFixture {
    QString layout;

    Fixture() : BenchFixture("slip")
    {
        Sys::bPfx = true;
        fillMain(mainPath());
        bench::createLocal(localPath());
        open(mainPath());
        layout = dir.filePath(QStringLiteral("連絡先.tpl"));
        QFile file(layout);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("the layout was not written");
        // The QFile closes as the constructor ends, so the whole layout is on disk before
        // LoadRows_Slip passes its path to cOn.
        file.write(contactLayout());
    }
    static void fillMain(const QString &path)
    {
        bench::createMain(path, [](platform::db::Database &database) {
            platform::db::Statement insert = database.prepare(
                QStringLiteral("Insert Into tb連絡先 (%1) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(QString::fromUtf8(kColumns)));
            // Three contacts in a row share one person. For i = 50 the row gets contact 1051,
            // person 5001 + 16 = 5017, 第10営業部, phone 03-1234-0050, 千代田5-1 and the flags 0 and 1.
            for (int i = 0; i < kRows; ++i)
                insert.execute({1001 + i, 5001 + i / 3, QStringLiteral("自宅"), QStringLiteral("株式会社サンプル商事"),
                                QStringLiteral("第%1営業部").arg(i % 40), QStringLiteral("課長"),
                                QStringLiteral("03-1234-%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("100-0001"),
                                QStringLiteral("東京都千代田区千代田%1-1").arg(i % 9), QString(), i % 2, (i + 1) % 2});
        });
    }
};

Fixture &fixture()
{
    // Built on the first call, which comes from a benchmark and so after main has made the
    // QApplication. All benchmarks then share the same filled databases.
    static Fixture instance;
    return instance;
}

const QString kQuery = QStringLiteral("Select %1 From tb連絡先 Order By no連絡先").arg(QString::fromUtf8(kColumns));

void LoadRows_Slip(benchmark::State &state)
{
    Fixture &f = fixture();
    // Grid and logic are set up once outside the timing, so each pass after the first loads into a
    // grid that already holds rows.
    platform::slipgrid::SlipGrid grid;
    slip::zDnp logic;
    logic.cOn(grid, f.layout, 1, QString(), QStringLiteral("no連絡先"));
    for (auto _ : state) {
        // Set to zero on each pass, so that a read that leaves it alone cannot pass the check with
        // the last pass's count.
        std::int32_t count = 0;
        logic.StDnSqlR(kQuery, QStringLiteral("no連絡先"), count, 0);
        if (count != kRows)
            state.SkipWithError("the rows were not read");
        benchmark::DoNotOptimize(grid.RowCount());
    }
}

void LoadRows_SQLite(benchmark::State &state)
{
    bench::timeReadAll(state, bench::rawPrepare(fixture().raw, std::string("SELECT ") + kColumns + " FROM tb連絡先 ORDER BY no連絡先"), kRows);
}

// For the record: the data service's read alone, what the fill stands on.
void LoadRows_ReadOnly(benchmark::State &state)
{
    // Called only for its effect: when a filter picks this benchmark alone, nothing else would
    // have created and opened the databases zSvr reads.
    fixture();
    for (auto _ : state) {
        QString sql = kQuery;
        // A new array for each pass, so its allocation and release are part of the measured time.
        data::FieldRowArray rows;
        std::int32_t count = 0;
        zSvr::instance().R_Ary(sql, rows, count);
        if (count != kRows)
            state.SkipWithError("the rows were not read");
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(LoadRows_Slip)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
BENCHMARK(LoadRows_SQLite)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
// Repeats itself 15 times and reports only the aggregates; it belongs to no pair in main, so no
// limit applies to it.
BENCHMARK(LoadRows_ReadOnly)->Unit(benchmark::kMicrosecond)->MinTime(0.1)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv)
{
    // Has to be set before the QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runAndReport(argc, argv, {{"LoadRows_Slip", "LoadRows_SQLite", 1.5}});
}
