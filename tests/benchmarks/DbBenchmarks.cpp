// The database layer against SQLite itself, in one run and on one file: the same statements,
// once as the program sends them (Jet text with its values written in, or a text with "?"
// placeholders and its values) and once prepared directly on SQLite with bound values. Both read
// every value into a core::Variant, so the difference is what the layer adds: tokenizing, the
// statement cache, Jet's names and types. The inserts' baseline is one INSERT prepared once with
// its values bound, the least the engine does for a row. Limits: a 500-row page within 1.3
// times, a row by key within 1.5 times, an insert within 1.5 times (the median of its turns').
#include "platform/db/Database.h"
#include "platform/db/JetScript.h"
#include "platform/db/SqlText.h"

#include <QTemporaryDir>

#include "tests/benchmarks/Inserts.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/Turns.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::db::Database;

constexpr int kPersons = 20000;
constexpr int kFirstPerson = 1001;

const char *kPageColumns =
    "K.no個人, K.sz個人, K.sa個人, K.sz勤務先, K.sz事業所, K.sa郵便, K.sz住所1, K.sa電話, K.sk担当, "
    "K.bo年賀, K.bo暑中, K.dy更新";

struct Fixture {
    QTemporaryDir dir;
    Database database;
    sqlite3 *raw = nullptr;

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("Zelta.mdb"));
        platform::db::OpenOptions options;
        options.create = true;
        if (!database.open(path, options))
            qFatal("%s", qPrintable(database.lastError().message));
        QString error;
        if (!platform::db::JetScript::runFile(database, QStringLiteral(ZELTA_MAIN_SCHEMA), error))
            qFatal("%s", qPrintable(error));
        fill();
        raw = bench::rawOpen(path);
    }
    ~Fixture() { sqlite3_close(raw); }

    void fill()
    {
        database.beginTransaction();
        platform::db::Statement insert = database.prepare(QStringLiteral(
            "Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先, sz事業所, sa郵便, sz住所1, sa電話, sk担当, "
            "bo年賀, bo暑中, dy更新) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kPersons; ++i) {
            const int no = kFirstPerson + i;
            insert.execute({no, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"),
                            QStringLiteral("株式会社サンプル商事"), QStringLiteral("第%1営業部").arg(i % 40),
                            QStringLiteral("100-0001"), QStringLiteral("東京都千代田区千代田%1-1").arg(i % 9),
                            QStringLiteral("03-1234-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                            QStringLiteral("A%1").arg(i % 12), i % 3, (i + 1) % 3,
                            core::Variant::date(44000.5 + i % 700)});
        }
        database.commitTransaction();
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

int pageStart(int64_t iteration)
{
    return kFirstPerson + int(iteration * 500 % (kPersons - 1000));
}

void PageSelect500_Layer(benchmark::State &state)
{
    Database &database = fixture().database;
    int64_t i = 0;
    for (auto _ : state) {
        QString sql = QStringLiteral("Select Top 500 %1 From ms個人 K Where K.no個人 > ? Order By K.no個人")
                          .arg(QString::fromUtf8(kPageColumns));
        platform::db::fillPlaceholders(sql, {core::Variant(pageStart(i++))});
        const auto page = database.query(sql);
        if (!page || page->rowCount() != 500)
            state.SkipWithError("the page was not read");
        benchmark::DoNotOptimize(page);
    }
}

void PageSelect500_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement = rawPrepare(std::string("SELECT ") + kPageColumns +
                                         " FROM ms個人 K WHERE K.no個人 > ?1 ORDER BY K.no個人 LIMIT 500");
    int64_t i = 0;
    for (auto _ : state) {
        std::vector<core::Variant> values;
        values.reserve(500 * 12);
        sqlite3_bind_int(statement, 1, pageStart(i++));
        if (bench::readAll(statement, values) != 500)
            state.SkipWithError("the page was not read");
        benchmark::DoNotOptimize(values);
    }
    sqlite3_finalize(statement);
}

int personAt(int64_t iteration)
{
    return kFirstPerson + int(iteration * 7919 % kPersons);
}

void ReadByKey_Layer(benchmark::State &state)
{
    Database &database = fixture().database;
    int64_t i = 0;
    for (auto _ : state) {
        QString sql = QStringLiteral("Select * From ms個人 Where no個人 = ?");
        platform::db::fillPlaceholders(sql, {core::Variant(personAt(i++))});
        const auto row = database.query(sql);
        if (!row || row->rowCount() != 1)
            state.SkipWithError("the row was not read");
        benchmark::DoNotOptimize(row);
    }
}

void ReadByKey_LayerBound(benchmark::State &state)
{
    platform::db::Statement statement =
        fixture().database.prepare(QStringLiteral("Select * From ms個人 Where no個人 = ?"));
    int64_t i = 0;
    for (auto _ : state) {
        platform::db::ResultSet row = statement.emptyResult();
        if (!statement.bind({core::Variant(personAt(i++))}) || !statement.fetch(row) || row.rowCount() != 1)
            state.SkipWithError("the row was not read");
        benchmark::DoNotOptimize(row);
    }
}

void ReadByKey_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement = rawPrepare("SELECT * FROM ms個人 WHERE no個人 = ?1");
    int64_t i = 0;
    for (auto _ : state) {
        std::vector<core::Variant> values;
        values.reserve(38);
        sqlite3_bind_int(statement, 1, personAt(i++));
        if (bench::readAll(statement, values) != 1)
            state.SkipWithError("the row was not read");
        benchmark::DoNotOptimize(values);
    }
    sqlite3_finalize(statement);
}

// The insert as the program writes a row from a Jet template and its values (zSvr.D_ExeSqFilled,
// where T_CnvSq and D_ExeSq once wrote every row's values into a text of its own): on a database
// file the layer's filled execute, the template known after its first row and each value bound
// as the literal it would be. Statements with values written into their text are left to
// one-off work (settings, schema changes, a lock). Each side's rows go into a transaction that is
// rolled back after kInsertBatch rows, outside the timing, so that every side writes into the
// same table.
class InsertSides {
public:
    InsertSides()
        : m_database(fixture().database),
          m_bound(m_database.prepare(
              QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sa電話, bo届先G, dy更新) "
                             "Values (?, ?, ?, ?, ?, ?, ?)"))),
          m_raw(fixture().raw),
          m_plain(rawPrepare("INSERT INTO tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sa電話, bo届先G, dy更新) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"))
    {
    }
    ~InsertSides() { sqlite3_finalize(m_plain); }

    // The template with its values.
    double filled()
    {
        const QString sql = QStringLiteral(
            "Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sa電話, bo届先G, dy更新) "
            "Values (?, ?, '?', '?', '?', ?, #11/15/2010 10:20:30#)");
        // The record's texts, as its fields hold them.
        const QString kind = QStringLiteral("自宅"), company = QStringLiteral("O'Brien 商会"),
                      phone = QStringLiteral("03-1111-2222");
        return layerTurn([&](int key) {
            return m_database.executeFilled(sql, {core::Variant(key), core::Variant(1001), core::Variant(kind),
                                                  core::Variant(company), core::Variant(phone), core::Variant(1)});
        });
    }

    // A text with placeholders, prepared once, and its values bound.
    double bound()
    {
        std::vector<core::Variant> values{core::Variant(0),      core::Variant(1001),
                                          core::Variant("自宅"), core::Variant("O'Brien 商会"),
                                          core::Variant("03-1111-2222"), core::Variant(1),
                                          core::Variant::date(40497.43090277778)};
        return layerTurn([&](int key) {
            values[0] = core::Variant(key);
            return m_bound.execute(values).has_value();
        });
    }

    // The baseline: one INSERT prepared on SQLite, its values bound.
    double plain()
    {
        return bench::insertTurnNs(
            [&] { sqlite3_exec(m_raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); },
            [&] { sqlite3_exec(m_raw, "ROLLBACK", nullptr, nullptr, nullptr); },
            [&](int key) {
                bench::bindContact(m_plain, key);
                sqlite3_bind_text(m_plain, 7, "2010-11-15 10:20:30", -1, SQLITE_TRANSIENT);
                const bool done = sqlite3_step(m_plain) == SQLITE_DONE;
                sqlite3_reset(m_plain);
                return done;
            });
    }

private:
    template <typename Insert>
    double layerTurn(Insert insert)
    {
        return bench::insertTurnNs([&] { m_database.beginTransaction(); }, [&] { m_database.rollbackTransaction(); },
                                   insert);
    }

    Database &m_database;
    platform::db::Statement m_bound;
    sqlite3 *m_raw;
    sqlite3_stmt *m_plain;
};

InsertSides &insertSides()
{
    static InsertSides sides;
    return sides;
}

// The inserts take turns with the baseline (benchsupport::Turns): a row costs a microsecond, and
// a shared machine's slower spells, which last seconds, moved one side's median of its own
// repetitions by half while the other's stayed.
benchsupport::Turns g_filledTurns;
benchsupport::Turns g_boundTurns;

void takeInsertTurns(benchmark::State &state, benchsupport::Turns &turns, double (InsertSides::*side)())
{
    InsertSides &sides = insertSides();
    for (auto _ : state) {
        const double ns = turns.take([&] { return (sides.*side)(); }, [&] { return sides.plain(); });
        if (ns < 0) {
            state.SkipWithError("the row was not written");
            break;
        }
        state.SetIterationTime(ns / 1e9);
    }
}

void Insert_Layer(benchmark::State &state) { takeInsertTurns(state, g_filledTurns, &InsertSides::filled); }
void Insert_LayerBound(benchmark::State &state) { takeInsertTurns(state, g_boundTurns, &InsertSides::bound); }

BENCHMARK(PageSelect500_Layer);
BENCHMARK(PageSelect500_SQLite);
BENCHMARK(ReadByKey_Layer);
BENCHMARK(ReadByKey_LayerBound);
BENCHMARK(ReadByKey_SQLite);
// A turn's time is the measured side's time a row.
BENCHMARK(Insert_Layer)->UseManualTime()->Iterations(101);
BENCHMARK(Insert_LayerBound)->UseManualTime()->Iterations(101);

}  // namespace

int main(int argc, char **argv)
{
    fixture();
    const int status = benchsupport::runAndReport(argc, argv,
                                                  {{"PageSelect500_Layer", "PageSelect500_SQLite", 1.3},
                                                   {"ReadByKey_Layer", "ReadByKey_SQLite", 1.5},
                                                   {"ReadByKey_LayerBound", "ReadByKey_SQLite", 1.5}});
    const bool filledWithin = g_filledTurns.report("Insert_Layer", "Insert_SQLite", 1.5, "ns");
    const bool boundWithin = g_boundTurns.report("Insert_LayerBound", "Insert_SQLite", 1.5, "ns");
    return filledWithin && boundWithin ? status : 1;
}
