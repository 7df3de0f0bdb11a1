// The data services against SQLite itself, in one run. On a main database of 100,000 persons:
// the whole result read into the field-by-row array, against the same rows read straight into
// values; and a 500-row page of the paged cursor at the start, the middle and the end of the
// result, against the select of that page alone (LIMIT 500 OFFSET n). Then the client
// synchronisation of five reference tables of 10,000 rows each into an empty local database,
// against the same rows inserted there by a prepared statement in one transaction. Limits: 2
// times each. The files go to ZELTA_BENCH_DIR when it is set (a RAM-backed folder such as
// /dev/shm takes the disk's flushes out of the comparison: the synchronisation commits once per
// copy, as each copy is a statement of its own, the baseline once), else to the temporary folder.
#include "data/ProgressLog.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetScript.h"

#include "core/Sys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/benchmarks/RawSqlite.h"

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

void runScripts(platform::db::Database &database, const QStringList &scripts)
{
    for (const QString &script : scripts) {
        QString error;
        if (!platform::db::JetScript::runFile(database, QStringLiteral(ZELTA_SQL_SCRIPTS) + script, error))
            qFatal("%s", qPrintable(error));
    }
}

QString benchFolder()
{
    const QString chosen = qEnvironmentVariable("ZELTA_BENCH_DIR");
    return (chosen.isEmpty() ? QDir::tempPath() : chosen) + QStringLiteral("/zelta-bench-XXXXXX");
}

struct Fixture {
    QTemporaryDir dir{benchFolder()};
    sqlite3 *raw = nullptr;
    QString emptyLocal;  // a local database without copies, as a new terminal has it

    Fixture()
    {
        Sys::sUsrFld = dir.path() + QStringLiteral("/");
        Sys::sApFld = dir.path() + QStringLiteral("/");
        Sys::sExeNm = QStringLiteral("Zelta");
        Sys::bRun = true;
        QDir().mkpath(dir.filePath(QStringLiteral("Dbs")));
        const QString path = dir.filePath(QStringLiteral("Dbs/Zelta.mdb"));
        fillMain(path);
        emptyLocal = dir.filePath(QStringLiteral("emptyLocal.mdb"));
        makeEmptyLocal(emptyLocal);
        QFile::copy(emptyLocal, dir.filePath(QStringLiteral("Dbs/uLocal.mdb")));
        bool failed = true;
        zClt::instance().D_Open(failed);
        if (!failed)
            zSvr::instance().D_Open(failed);
        if (failed || Sys::iDbKnd != 2)
            qFatal("the databases did not open");
        zClt::instance().nKmx = kPage;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        platform::db::registerJetFunctions(raw);
    }
    ~Fixture()
    {
        zSvr::instance().D_Close();
        zClt::instance().D_Close();
        sqlite3_close(raw);
    }

    static void fillMain(const QString &path)
    {
        platform::db::Database database;
        platform::db::OpenOptions options;
        options.create = true;
        if (!database.open(path, options))
            qFatal("%s", qPrintable(database.lastError().message));
        runScripts(database, {QStringLiteral("main.sql"), QStringLiteral("codes.sql")});
        database.beginTransaction();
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
        database.commitTransaction();
    }

    static void makeEmptyLocal(const QString &path)
    {
        platform::db::Database database;
        platform::db::OpenOptions options;
        options.create = true;
        options.route = platform::db::Route::Local;
        if (!database.open(path, options))
            qFatal("%s", qPrintable(database.lastError().message));
        runScripts(database, {QStringLiteral("local.sql"), QStringLiteral("dict.sql"), QStringLiteral("dict-local.sql"),
                              QStringLiteral("codes.sql")});
        for (const auto &[table, columns] : kReferenceTables)
            database.execute(QStringLiteral("Drop Table ") + table);
        database.execute(QStringLiteral("Drop Table kb区分"));
        database.execute(QStringLiteral("Insert Into ka共有 (no共有, sa端末) Values (1, 'PC')"));
    }

    // The local database replaced by a new empty one.
    void resetLocal()
    {
        zClt::instance().D_Close();
        const QString local = dir.filePath(QStringLiteral("Dbs/uLocal.mdb"));
        QFile::remove(local);
        QFile::copy(emptyLocal, local);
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

void ReadAll100k_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement = rawPrepare(std::string("SELECT ") + kColumns + " FROM ms個人 ORDER BY no個人");
    for (auto _ : state) {
        std::vector<core::Variant> values;
        if (bench::readAll(statement, values) != kRows)
            state.SkipWithError("the rows were not read");
        benchmark::DoNotOptimize(values);
    }
    sqlite3_finalize(statement);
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

void PageAt_SQLite(benchmark::State &state)
{
    const int at = (int(state.range(0)) / kPage) * kPage;
    sqlite3_stmt *statement =
        rawPrepare(std::string("SELECT ") + kColumns + " FROM ms個人 ORDER BY no個人 LIMIT 500 OFFSET ?1");
    for (auto _ : state) {
        std::vector<core::Variant> values;
        values.reserve(kPage * 12);
        sqlite3_bind_int(statement, 1, qMax(at - kPage, 0));
        bench::readAll(statement, values);
        values.clear();
        sqlite3_bind_int(statement, 1, at);
        if (bench::readAll(statement, values) != kPage)
            state.SkipWithError("the page was not read");
        benchmark::DoNotOptimize(values);
    }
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

// The same rows, already at hand, written into new tables of an empty local file by prepared
// statements in one transaction.
void Sync5x10k_SQLite(benchmark::State &state)
{
    Fixture &f = fixture();
    struct Table {
        std::string create;
        std::string insert;
        std::vector<std::vector<core::Variant>> rows;
    };
    std::vector<Table> tables;
    for (const auto &[name, columns] : kReferenceTables) {
        Table table;
        const QStringList names = columns.split(QStringLiteral(", "));
        table.create = QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(name, names.join(QStringLiteral(", "))).toStdString();
        table.insert = QStringLiteral("INSERT INTO \"%1\" VALUES (%2)")
                           .arg(name, QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")))
                           .toStdString();
        sqlite3_stmt *select = rawPrepare(QStringLiteral("SELECT %1 FROM %2").arg(columns, name).toStdString());
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::vector<core::Variant> &row = table.rows.emplace_back();
            for (int c = 0; c < names.size(); ++c)
                row.push_back(bench::rawValue(select, c));
        }
        sqlite3_finalize(select);
        tables.push_back(std::move(table));
    }
    const QString path = f.dir.filePath(QStringLiteral("raw.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        QFile::copy(f.emptyLocal, path);
        sqlite3 *local = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &local, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        state.ResumeTiming();
        sqlite3_exec(local, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const Table &table : tables) {
            sqlite3_exec(local, table.create.c_str(), nullptr, nullptr, nullptr);
            sqlite3_stmt *insert = nullptr;
            sqlite3_prepare_v2(local, table.insert.c_str(), -1, &insert, nullptr);
            for (const std::vector<core::Variant> &row : table.rows) {
                for (int c = 0; c < int(row.size()); ++c) {
                    const core::Variant &value = row[size_t(c)];
                    if (value.type() == core::Variant::Type::String) {
                        const QByteArray text = value.stringValue().toUtf8();
                        sqlite3_bind_text(insert, c + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                    } else {
                        const bool real = value.type() == core::Variant::Type::Double;
                        sqlite3_bind_double(insert, c + 1, real ? value.doubleValue() : 0);
                    }
                }
                if (sqlite3_step(insert) != SQLITE_DONE)
                    state.SkipWithError("a row was not written");
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        sqlite3_exec(local, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(local);
    }
}

BENCHMARK(ReadAll100k_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAll100k_SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(PageAt_Layer)->Arg(500)->Arg(50000)->Arg(99500)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageAt_SQLite)->Arg(500)->Arg(50000)->Arg(99500)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sync5x10k_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(Sync5x10k_SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(SyncRefill5x10k_Layer)->Unit(benchmark::kMillisecond);

// Prints each measurement, then each pair's ratio against its limit.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name + run.run_name.args] = run.GetAdjustedRealTime();
        }
    }

    bool reportRatios() const
    {
        bool within = true;
        std::printf("\n%-28s %8s %8s\n", "measure", "ratio", "limit");
        for (const auto &[name, time] : m_times) {
            const size_t layer = name.find("_Layer");
            if (layer == std::string::npos)
                continue;
            const std::string other = name.substr(0, layer) + "_SQLite" + name.substr(layer + 6);
            const auto found = m_times.find(other);
            if (found == m_times.end())
                continue;
            const double ratio = time / found->second;
            within = within && ratio <= 2.0;
            std::printf("%-28s %8.2f %8.2f %s\n", name.c_str(), ratio, 2.0, ratio <= 2.0 ? "ok" : "TOO SLOW");
        }
        return within;
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.reportRatios() ? 0 : 1;
}
