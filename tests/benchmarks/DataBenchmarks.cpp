// The data services against the best SQLite itself does for the same result, in one run. On a
// main database of 100,000 persons: the whole result read into the field-by-row array, against
// the same rows read straight into values; a 500-row page of the paged cursor at the start, the middle and
// the end of the result, against the same page read by key (Where key > ? Order By key Limit
// 500); a single-row insert built by the statement builder inside the timing, as a save builds
// it, against a prepared insert with bound values. Then the client synchronisation of five
// reference tables of 10,000 rows each into an empty local database, against the same copies
// done inside SQLite in one transaction (INSERT ... SELECT into the attached local file). Limits:
// 1.5 times each. For the record, without a pair: the paged cursor's opening and a synchronisation
// that refills existing copies. The files lie on disk in the temporary folder, or in
// ZELTA_BENCH_DIR when set.
#include "data/ProgressLog.h"
#include "data/tSQL.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"

#include "core/Sys.h"

#include <QCoreApplication>
#include <QFile>

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/Inserts.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/PeakMemory.h"
#include "tests/benchmarks/RawCells.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kPage = 500;
constexpr int kReferenceRows = 10000;

// The reference tables and the columns their local copies keep.
const std::vector<std::pair<QString, QString>> kReferenceTables = {
    {QStringLiteral("ms担当"), QStringLiteral("sk担当, sz担当, gs並順")},
    {QStringLiteral("ms区分1"), QStringLiteral("sk区分1, gs並順")},
    {QStringLiteral("ms区分2"), QStringLiteral("sk区分2, gs並順")},
    {QStringLiteral("ms敬称"), QStringLiteral("sk敬称, gs並順")},
    {QStringLiteral("ms連絡"), QStringLiteral("sk連絡, gs並順")},
};

const char *kColumns = "no個人, sz個人, sa個人, sz勤務先, sz事業所, sa郵便, sz住所1, sa電話, sk担当, bo年賀, bo暑中, dy更新";

struct Fixture : bench::BenchFixture {
    QString emptyLocal;  // a local database without copies, as a new terminal has it

    Fixture() : BenchFixture("data")
    {
        fillMain(mainPath());
        emptyLocal = dir.filePath(QStringLiteral("emptyLocal.mdb"));
        makeEmptyLocal(emptyLocal);
        QFile::copy(emptyLocal, localPath());
        open(mainPath());
        zClt::instance().nKmx = kPage;
    }

    static void fillMain(const QString &path)
    {
        bench::createMain(path, [](platform::db::Database &database) {
            platform::db::Statement insert = database.prepare(
                QStringLiteral("Insert Into ms個人 (%1) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(QString::fromUtf8(kColumns)));
            for (int i = 0; i < kRows; ++i)
                insert.execute({1001 + i, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"),
                                QStringLiteral("株式会社サンプル商事"), QStringLiteral("第%1営業部").arg(i % 40),
                                QStringLiteral("100-0001"), QStringLiteral("東京都千代田区千代田%1-1").arg(i % 9),
                                QStringLiteral("03-1234-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                                QStringLiteral("A%1").arg(i % 12), i % 3, (i + 1) % 3, core::Variant::date(44000.5 + i % 700)});
            for (const auto &[table, columns] : kReferenceTables) {
                const QString key = columns.section(u',', 0, 0);
                platform::db::Statement master = database.prepare(
                    QStringLiteral("Insert Into %1 (%2, sz補足, gs並順) Values (?, ?, ?)").arg(table, key));
                for (int i = 0; i < kReferenceRows; ++i)
                    master.execute({QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("補足%1").arg(i),
                                    double(i)});
            }
            insert = platform::db::Statement();
            database.execute(QStringLiteral("Update ms担当 Set sz担当 = '担当者' + sk担当"));
        });
    }

    static void makeEmptyLocal(const QString &path)
    {
        bench::createLocal(path, [](platform::db::Database &database) {
            for (const auto &[table, columns] : kReferenceTables)
                database.execute(QStringLiteral("Drop Table ") + table);
            database.execute(QStringLiteral("Drop Table kb区分"));
        });
    }

    // The local database replaced by a new empty one.
    void resetLocal()
    {
        zClt::instance().D_Close();
        QFile::remove(localPath());
        QFile::copy(emptyLocal, localPath());
        bool failed = true;
        zClt::instance().D_Open(failed);
        Sys::iDbKnd = 2;
        if (failed)
            qFatal("the local database did not open");
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

sqlite3_stmt *rawPrepare(const std::string &sql)
{
    return bench::rawPrepare(fixture().raw, sql);
}

const QString kQuery = QStringLiteral("Select %1 From ms個人 Order By no個人").arg(QString::fromUtf8(kColumns));

void ReadAll100k_Layer(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        QString sql = kQuery;
        data::FieldRowArray rows;
        std::int32_t count = 0;
        zSvr::instance().R_Ary(sql, rows, count);
        if (count != kRows)
            state.SkipWithError("the rows were not read");
        benchmark::DoNotOptimize(rows);
    }
}

// The same rows into the cells of the read baseline (RawCells.h), the update time read as a
// date, as the program reads a date column.
void ReadAll100k_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement = rawPrepare(std::string("SELECT ") + kColumns + " FROM ms個人 ORDER BY no個人");
    bench::timeReadCells(state, statement, kRows, sqlite3_column_count(statement) - 1);
}

// The memory the field-by-row array of the 100,000 rows takes at its peak, in bytes a value;
// printed and held against its limit before the timings, in a process that has done nothing
// else yet. False when over the limit or not measurable.
bool readAllMemoryWithin(double limit)
{
    data::FieldRowArray rows;
    const std::optional<qint64> growth = bench::peakGrowth([&rows] {
        QString sql = kQuery;
        std::int32_t count = 0;
        zSvr::instance().R_Ary(sql, rows, count);
    });
    const double values = double(rows.rowCount()) * rows.fieldCount();
    if (!growth || values == 0) {
        std::printf("memory of ReadAll100k_Layer: not measured\n");
        return false;
    }
    const double perValue = double(*growth) / values;
    std::printf("memory of ReadAll100k_Layer: %.1f MB at its peak, %.1f bytes a value, limit %.0f %s\n",
                double(*growth) / 1e6, perValue, limit, perValue <= limit ? "ok" : "TOO MUCH");
    return perValue <= limit;
}

// Each iteration reads the page before the one shown and then that page again: two pages at
// the position given, as the user steps back and forth.
void PageAt_Layer(benchmark::State &state)
{
    fixture();
    const int pages = int(state.range(0)) / kPage + 1;
    QString sql = kQuery;
    data::FieldRowArray rows;
    std::int32_t count = 0;
    std::int16_t flags = 0;
    zSvr &svr = zSvr::instance();
    svr.B_Ary(sql, rows, count, false, flags);
    for (int p = 1; p < pages; ++p)
        svr.B_GtRwsN(sql, rows, count, false, flags);
    for (auto _ : state) {
        svr.B_GtRwsN(sql, rows, count, true, flags);
        svr.B_GtRwsN(sql, rows, count, false, flags);
        if (count != kPage)
            state.SkipWithError("the page was not read");
        benchmark::DoNotOptimize(rows);
    }
    svr.B_Cls();
}

// The same two pages read by key, as a list would page on its own key.
void PageAt_SQLite(benchmark::State &state)
{
    const int at = (int(state.range(0)) / kPage) * kPage;
    sqlite3_stmt *statement =
        rawPrepare(std::string("SELECT ") + kColumns + " FROM ms個人 WHERE no個人 > ?1 ORDER BY no個人 LIMIT 500");
    for (auto _ : state) {
        std::vector<core::Variant> values;
        values.reserve(kPage * 12);
        sqlite3_bind_int(statement, 1, 1000 + qMax(at - kPage, 0));
        bench::readAll(statement, values);
        values.clear();
        sqlite3_bind_int(statement, 1, 1000 + at);
        if (bench::readAll(statement, values) != kPage)
            state.SkipWithError("the page was not read");
        benchmark::DoNotOptimize(values);
    }
    sqlite3_finalize(statement);
}

// For the record: opening the paged cursor takes the whole result once (into a temporary table)
// and reads its first page. SQLite has no cheaper way to fix a result than that same copy.
void OpenPaged100k_Layer(benchmark::State &state)
{
    fixture();
    zSvr &svr = zSvr::instance();
    for (auto _ : state) {
        QString sql = kQuery;
        data::FieldRowArray rows;
        std::int32_t count = 0;
        std::int16_t flags = 0;
        svr.B_Ary(sql, rows, count, false, flags);
        if (count != kPage)
            state.SkipWithError("the cursor did not open");
        benchmark::DoNotOptimize(rows);
    }
    svr.B_Cls();
}

// A save as the record views make it: the statement builder writes each value as its column's
// literal, builds the text and runs it on the main database.
void Insert_Layer(benchmark::State &state)
{
    fixture();
    zSvr &svr = zSvr::instance();
    tSQL &builder = tSQL::instance();
    bench::insertInBatches(
        state, [&] { svr.D_Tran(0); }, [&] { svr.D_Tran(2); },
        [&](int key) {
            builder.INS(QStringLiteral("tb連絡先"));
            builder.VLU(QStringLiteral("no連絡先"), key);
            builder.VLU(QStringLiteral("no個人"), 1001);
            builder.VLU(QStringLiteral("sk連絡"), QStringLiteral("自宅"));
            builder.VLU(QStringLiteral("sz勤務先"), QStringLiteral("O'Brien 商会"));
            builder.VLU(QStringLiteral("sa電話"), QStringLiteral("03-1111-2222"));
            builder.VLU(QStringLiteral("bo届先G"), 1);
            bool failed = true;
            builder.Execute(failed);
            return !failed;
        });
}

void Insert_SQLite(benchmark::State &state)
{
    sqlite3 *raw = fixture().raw;
    sqlite3_stmt *statement = rawPrepare(
        "INSERT INTO tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sa電話, bo届先G, dy更新) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, datetime('now','localtime'))");
    bench::insertInBatches(
        state, [&] { sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); },
        [&] { sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr); },
        [&](int key) {
            bench::bindContact(statement, key);
            const bool done = sqlite3_step(statement) == SQLITE_DONE;
            sqlite3_reset(statement);
            return done;
        });
    sqlite3_finalize(statement);
}

class QuietProgress : public data::ProgressLog {
public:
    void LstMsg(const QString &) override {}
};

void Sync5x10k_Layer(benchmark::State &state)
{
    Fixture &f = fixture();
    QuietProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        f.resetLocal();
        state.ResumeTiming();
        if (!zClt::instance().D_UdtLc(progress))
            state.SkipWithError("the synchronisation failed");
    }
}

// For the record: a synchronisation that refills copies that exist, batch by batch.
void SyncRefill5x10k_Layer(benchmark::State &state)
{
    fixture().resetLocal();
    QuietProgress progress;
    zClt::instance().D_UdtLc(progress);
    for (auto _ : state) {
        if (!zClt::instance().D_UdtLc(progress))
            state.SkipWithError("the synchronisation failed");
    }
}

// The same copies inside SQLite: the empty local file attached to the main database, each table
// made and filled by INSERT ... SELECT, the category table too, and the synchronisation point
// written, all in one transaction.
void Sync5x10k_SQLite(benchmark::State &state)
{
    Fixture &f = fixture();
    std::vector<std::string> statements;
    for (const auto &[name, columns] : kReferenceTables) {
        statements.push_back(QStringLiteral("CREATE TABLE local.\"%1\" (%2)").arg(name, columns).toStdString());
        statements.push_back(
            QStringLiteral("INSERT INTO local.\"%1\" SELECT %2 FROM main.\"%1\"").arg(name, columns).toStdString());
    }
    statements.push_back("CREATE TABLE local.kb区分 (sk群, no区分, sb区分, sz区分)");
    statements.push_back("INSERT INTO local.kb区分 SELECT sk群, no区分, sb区分, sz区分 FROM main.kb区分");
    statements.push_back("UPDATE local.ka共有 SET saSyDB = 'Zelta.mdb', no更新 = (SELECT Max(no更新) FROM main.km更新)");
    const QString path = f.dir.filePath(QStringLiteral("raw.mdb"));
    const std::string attach = "ATTACH DATABASE '" + QFile::encodeName(path).toStdString() + "' AS local";
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        QFile::copy(f.emptyLocal, path);
        state.ResumeTiming();
        bool ok = sqlite3_exec(f.raw, attach.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_exec(f.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const std::string &statement : statements)
            ok = ok && sqlite3_exec(f.raw, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        ok = sqlite3_exec(f.raw, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        sqlite3_exec(f.raw, "DETACH DATABASE local", nullptr, nullptr, nullptr);
        if (!ok)
            state.SkipWithError(sqlite3_errmsg(f.raw));
    }
}

// The first page, one in the middle and the last of 100,000 rows.
void pageDepths(benchmark::internal::Benchmark *pages)
{
    pages->Arg(500)->Arg(50000)->Arg(99500);
}

// Each pair in rounds (PairedRounds.h): one run swings with the load of the machine, and with the
// disk's for the synchronisations' commits.
BENCHMARK(ReadAll100k_Layer)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(ReadAll100k_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(PageAt_Layer)->Apply(pageDepths)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
BENCHMARK(PageAt_SQLite)->Apply(pageDepths)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
BENCHMARK(OpenPaged100k_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(Insert_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(Insert_SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sync5x10k_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(Sync5x10k_SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(SyncRefill5x10k_Layer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    fixture();
    const bool memoryWithin = readAllMemoryWithin(40);
    const int status = benchsupport::runAndReport(argc, argv, {{"ReadAll100k_Layer", "ReadAll100k_SQLite", 1.5},
                                                   {"PageAt_Layer/500", "PageAt_SQLite/500", 1.5},
                                                   {"PageAt_Layer/50000", "PageAt_SQLite/50000", 1.5},
                                                   {"PageAt_Layer/99500", "PageAt_SQLite/99500", 1.5},
                                                   {"Insert_Layer", "Insert_SQLite", 1.5},
                                                   {"Sync5x10k_Layer", "Sync5x10k_SQLite", 1.5,
                                                    benchsupport::Clock::Wall, 5}});
    return memoryWithin ? status : 1;
}
