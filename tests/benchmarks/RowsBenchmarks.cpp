// The detail rows' save against SQLite itself, in one run: 1,000 changed contact rows of one
// person (334 added, 333 modified, 333 deleted) written by the rows view inside a transaction,
// against the same counter allocation, INSERTs, UPDATEs (with their update time), DELETEs and
// change-log rows prepared directly on SQLite in one transaction. Each iteration is rolled back and the rows view puts its
// rows back, so every iteration writes the same rows. Limit: 1.5 times, on the median of fifteen
// rounds' ratios, each round one run of each side next to each other (a single pass moves by a
// tenth or more either way beside other work, and both sides then meet the same changes of load;
// PairedRounds.h).
#include "slip/NoEvents.h"
#include "slip/uDnr.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/CounterRun.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kStored = 666;  // loaded rows: the first half modified, the second half deleted
constexpr int kModified = 333;
constexpr int kAdded = 334;
constexpr int kPerson = 1;
const QString kQuery =
    QStringLiteral("Select R.no連絡先, R.sk連絡, R.sa電話, R.sz勤務先, R.gs並順 From tb連絡先 R Where R.no個人=? Order By R.gs並順");

struct Fixture : bench::BenchFixture {
    QWidget window;
    slip::uDnr *view = nullptr;
    int logged = 0;  // change-log rows one save writes

    Fixture() : BenchFixture("rows")
    {
        Sys::sCol並順 = QStringLiteral("gs並順");
        Sys::bPfx = true;
        fillMain(mainPath());
        bench::createLocal(localPath());
        if (!QFile::copy(QStringLiteral(ZELTA_TEMPLATES "Row.tpl"), dir.filePath(QStringLiteral("Row.tpl"))))
            qFatal("the row layout was not copied");
        open(mainPath());
        // One person's rows are read without the question a large fetch asks.
        zClt::instance().nKmx = kStored;
        makeView();
        zSvr::instance().D_Tran(0);
        save();
        logged = rollBack().logged;
    }
    // The changed rows saved by the rows view inside the transaction begun before.
    bool save()
    {
        QString number = QString::number(kPerson);
        bool failed = false;
        view->spAct(QStringLiteral("更新"), number, failed);
        return !failed;
    }
    struct Stored {
        int contacts = 0;
        int logged = 0;
    };
    // What the save stored, then everything put back as it was.
    Stored rollBack()
    {
        Stored stored;
        // (Read through the program's connection: the transaction is its own.)
        stored.contacts = zSvr::instance().RnSqlRc(QStringLiteral("Select no連絡先 From tb連絡先"));
        stored.logged = zSvr::instance().RnSqlRc(QStringLiteral("Select no更新 From km更新"));
        zSvr::instance().D_Tran(2);
        view->restoreAfterRollback();
        return stored;
    }
    ~Fixture() { delete view; }
    static void fillMain(const QString &path)
    {
        bench::createMain(path, [](platform::db::Database &database) {
            platform::db::Statement insert = database.prepare(
                QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sa電話, sz勤務先, gs並順) Values (?, ?, ?, ?, ?, ?)"));
            for (int i = 0; i < kStored; ++i)
                insert.execute({1001 + i, kPerson, QStringLiteral("自宅"), QStringLiteral("03-1234-%1").arg(i, 4, 10, QLatin1Char('0')),
                                QStringLiteral("株式会社サンプル商事"), double(i + 1)});
            insert = platform::db::Statement();
            // New rows are numbered after the stored ones.
            database.prepare(QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values ('tb連絡先', 2000)")).execute({});
        });
    }
    // The person's rows loaded, then changed as the user's editing leaves them.
    void makeView()
    {
        view = new slip::uDnr(&window);
        view->setGeometry(0, 0, 660, 260);
        view->cOnR(kQuery, QStringLiteral("連絡先"), QString(), QString(), QStringLiteral("連絡先"));
        QString number = QString::number(kPerson);
        bool failed = false;
        view->spAct(QStringLiteral("抽出"), number, failed);
        auto &grid = view->grid();
        if (failed || grid.RowCount() != kStored + 1)
            qFatal("the rows were not loaded");
        for (int row = 0; row < kModified; ++row) {
            view->SetText(QStringLiteral("sa電話"), QStringLiteral("06-9876-%1").arg(row, 4, 10, QLatin1Char('0')), row);
            grid.setCellValue(slip::kKeyCell, row, QStringLiteral("修正"));
        }
        for (int row = kModified; row < kStored; ++row) {
            QString done;
            view->logic().DelRow(done, QStringLiteral("削除"), row);
        }
        for (int i = 0; i < kAdded; ++i) {
            const int row = grid.RowCount() - 1;
            grid.setCellValue(QStringLiteral("sk連絡"), row, QStringLiteral("勤務先"));
            grid.setCellValue(QStringLiteral("sa電話"), row, QStringLiteral("045-111-%1").arg(i, 4, 10, QLatin1Char('0')));
            grid.setCellValue(slip::kKeyCell, row, QStringLiteral("追加"));
            grid.AddRow(-1, true);
            view->logic().NewMemRow(grid.RowCount() - 1);
        }
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void SaveRows_Slip(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        zSvr::instance().D_Tran(0);
        state.ResumeTiming();
        const bool saved = f.save();
        state.PauseTiming();
        if (!saved || f.rollBack().contacts != kModified + kAdded) {
            state.SkipWithError("the rows were not saved");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["change-log rows"] = f.logged;
}

// The same work as SQLite statements prepared once each: the row numbers from the counter, one
// statement per row with its values bound (each row's stamp compared and stepped, a new row's
// drawn, as every keyed write of a contact does), and one change-log row (its own number) per
// row; each counter read once and written once.
void SaveRows_SQLite(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool logging = f.logged > 0;
    bench::CounterRun rowNumbers(f.raw, "tb連絡先");
    bench::CounterRun logNumbers(f.raw, "km更新");
    // Each stored row's stamp as the rows were read.
    const std::vector<int> stamps = bench::rawStamps(f.raw, "tb連絡先", "no連絡先", 1001, 1000 + kStored);
    if (stamps.size() != size_t(kStored)) {
        state.SkipWithError("the stamps were not read");
        return;
    }
    sqlite3_stmt *insert = bench::rawPrepare(
        f.raw, "INSERT INTO tb連絡先 (no連絡先, no個人, gs並順, sk連絡, sa電話, sz勤務先, no版) VALUES (?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt *update = bench::rawPrepare(
        f.raw, "UPDATE tb連絡先 SET no版 = no版 + 1, dy更新 = ?, sa電話 = ? WHERE no連絡先 = ? AND no版 = ?");
    sqlite3_stmt *remove = bench::rawPrepare(f.raw, "DELETE FROM tb連絡先 WHERE no連絡先 = ? AND no版 = ?");
    sqlite3_stmt *log = bench::rawPrepare(f.raw, bench::kChangeLogInsert);
    const auto text = [](sqlite3_stmt *statement, int index, const std::string &value) {
        sqlite3_bind_text(statement, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    };
    bool failed = false;
    // Each statement writes its one row: a stamp not matched would write none.
    const auto run = [&failed, &f](sqlite3_stmt *statement) {
        failed = sqlite3_step(statement) != SQLITE_DONE || sqlite3_changes(f.raw) != 1 || failed;
        sqlite3_reset(statement);
    };
    const auto logRow = [&](const char *change, int key) {
        if (!logging)
            return;
        bench::bindChangeLog(log, logNumbers.take(), change, "tb連絡先", key);
        run(log);
    };
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(f.raw, "BEGIN", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        rowNumbers.start();
        if (logging)
            logNumbers.start();
        // One update time for the whole save, as the program stamps it.
        const std::string now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
        for (int row = 0; row < kModified; ++row) {
            char phone[32];
            std::snprintf(phone, sizeof phone, "06-9876-%04d", row);
            text(update, 1, now);
            text(update, 2, phone);
            sqlite3_bind_int(update, 3, 1001 + row);
            sqlite3_bind_int(update, 4, stamps[size_t(row)]);
            run(update);
            logRow("修正", 1001 + row);
        }
        for (int row = kModified; row < kStored; ++row) {
            sqlite3_bind_int(remove, 1, 1001 + row);
            sqlite3_bind_int(remove, 2, stamps[size_t(row)]);
            run(remove);
            logRow("削除", 1001 + row);
        }
        int key = rowNumbers.take(kAdded);
        for (int i = 0; i < kAdded; ++i, ++key) {
            char phone[32];
            std::snprintf(phone, sizeof phone, "045-111-%04d", i);
            sqlite3_bind_int(insert, 1, key);
            sqlite3_bind_int(insert, 2, kPerson);
            sqlite3_bind_double(insert, 3, double(kStored + 1 + i));
            text(insert, 4, "勤務先");
            text(insert, 5, phone);
            text(insert, 6, " ");  // an empty workplace is written as one blank
            sqlite3_bind_int(insert, 7, 1 + i);
            run(insert);
            logRow("追加", key);
        }
        failed = !rowNumbers.finish() || (logging && !logNumbers.finish()) || failed;
        state.PauseTiming();
        sqlite3_exec(f.raw, "ROLLBACK", nullptr, nullptr, nullptr);
        if (failed) {
            state.SkipWithError("a statement failed");
            break;
        }
        state.ResumeTiming();
    }
    for (sqlite3_stmt *statement : {insert, update, remove, log})
        sqlite3_finalize(statement);
}

BENCHMARK(SaveRows_Slip)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveRows_SQLite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runAndReport(argc, argv, {{"SaveRows_Slip", "SaveRows_SQLite", 1.5}});
}
