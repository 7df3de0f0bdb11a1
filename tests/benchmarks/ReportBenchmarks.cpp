// The grouped report against the best SQLite itself does for the same values, in one run: a
// report of 100 persons, each followed by their three contacts (500 grid rows), and the
// workplace report of the same persons (20 workplaces of 5 persons), each shown in the grid,
// against one ordered join prepared on SQLite that returns every header with its detail rows,
// read into plain vectors (a header's values once, at its first row), inside one read
// transaction: one statement and the least locking the engine can do for the same rows.
// Limits: 1.5 times each. The files lie in the temporary folder, or in ZELTA_BENCH_DIR when set.
#include "grids/uKhR.h"

#include "data/zClt.h"

#include "platform/db/Database.h"

#include <QApplication>

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

constexpr int kPersons = 100;
constexpr int kContacts = 3;
constexpr int kWorkplaces = 20;

QString joined(QString sql)
{
    return sql.replace(u'_', QStringLiteral(" + ' ' + "));
}

const QString kHeader = joined(QStringLiteral(
    "Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務, K.sz個人, K.sa電話, K.saFAX, K.sa郵便, "
    "K.sz住所1_K.sz住所2 As sz住所 From ms個人 K"));
const QString kDetail = joined(QStringLiteral(
    "Select R.sk連絡, R.sz勤務先_R.sz事業所_ R.sz肩書 As sz勤務, '' As szName, R.sa電話, '' As saFax, R.sa郵便, "
    "R.sz住所1_R.sz住所2 As sz住所 From tb連絡先 R Where R.no個人= ? Order By R.gs並順"));
const QString kPositions = QStringLiteral("1>No|2>勤務|3>お名前|4>電話|5>Fax|6>郵便番号|7>住所");

const QString kWorkplaceHeader = QStringLiteral("Select K.sz勤務先 From ms個人 K Group By K.sz勤務先");
const QString kWorkplaceDetail = joined(QStringLiteral(
    "Select K.no個人, K.sz勤務先_K.sz事業所_ K.sz肩書 As sz勤務, K.sz個人, K.sa電話, K.saFAX, K.sa郵便, "
    "K.sz住所1_K.sz住所2 As sz住所 From ms個人 K Where K.sz勤務先='?'"));
const QString kWorkplacePositions = QStringLiteral("2>勤務");

// Every person with their contacts in the report's order; a person without any keeps one row.
const char *kRawReport =
    "SELECT K.no個人, K.sz勤務先 || ' ' || K.sz事業所 || ' ' || K.sz肩書, K.sz個人, K.sa電話, K.saFAX, K.sa郵便, "
    "K.sz住所1 || ' ' || K.sz住所2, R.no連絡先, R.sk連絡, R.sz勤務先 || ' ' || R.sz事業所 || ' ' || R.sz肩書, '', "
    "R.sa電話, '', R.sa郵便, R.sz住所1 || ' ' || R.sz住所2 FROM ms個人 K LEFT JOIN tb連絡先 R ON R.no個人 = K.no個人 "
    "ORDER BY K.no個人, R.gs並順";
// Every workplace with its persons, in the workplaces' order.
const char *kRawWorkplaces =
    "SELECT K.sz勤務先, K.no個人, K.sz勤務先 || ' ' || K.sz事業所 || ' ' || K.sz肩書, K.sz個人, K.sa電話, K.saFAX, "
    "K.sa郵便, K.sz住所1 || ' ' || K.sz住所2 FROM ms個人 K ORDER BY K.sz勤務先, K.no個人";

struct Fixture : bench::BenchFixture {
    Fixture() : BenchFixture("report")
    {
        bench::createMain(mainPath(), [](platform::db::Database &database) {
            platform::db::Statement person = database.prepare(QStringLiteral(
                "Insert Into ms個人 (no個人, sz個人, sz勤務先, sz事業所, sz肩書, sa電話, saFAX, sa郵便, sz住所1, sz住所2) "
                "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            platform::db::Statement contact = database.prepare(QStringLiteral(
                "Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sz事業所, sz肩書, sa電話, sa郵便, sz住所1, "
                "sz住所2, gs並順) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 1; i <= kPersons; ++i) {
                person.execute({i, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("株式会社サンプル商事%1").arg(i % kWorkplaces),
                                QStringLiteral("東京支店"), QStringLiteral("部長"), QStringLiteral("03-1234-5678"),
                                QStringLiteral("03-1234-5679"), QStringLiteral("100-0001"),
                                QStringLiteral("東京都千代田区千代田%1-1").arg(i % 9), QStringLiteral("サンプルビル")});
                for (int k = 0; k < kContacts; ++k)
                    contact.execute({i * 10 + k, i, QStringLiteral("連絡%1").arg(k), QStringLiteral("取引先商会"),
                                     QStringLiteral("本社"), QStringLiteral("課長"), QStringLiteral("06-1111-2222"),
                                     QStringLiteral("530-0001"), QStringLiteral("大阪府大阪市北区%1").arg(k),
                                     QStringLiteral("二号館"), double(kContacts - k)});
            }
        });
        bench::createLocal(localPath());
        open(mainPath());
        zClt::instance().nKmx = 500;
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void showReport(benchmark::State &state, const QString &header, const QString &detail, const QString &positions,
                const QString &order, std::int32_t headers, int rows)
{
    fixture();
    grids::uKhR report;
    report.cOn(header, detail, positions, 0);
    for (auto _ : state) {
        std::int32_t count = 0;
        report.dbSLC(QString(), order, &count);
        if (count != headers || report.GtObject().maxRows() != rows)
            state.SkipWithError("the report was not shown whole");
    }
}

void timeJoin(benchmark::State &state, const char *sql, int headerColumns, bool outer, size_t headers, size_t details)
{
    sqlite3_stmt *join = bench::rawPrepare(fixture().raw, sql);
    for (auto _ : state) {
        std::vector<core::Variant> headerValues, detailValues;
        headerValues.reserve(headers * size_t(headerColumns));
        detailValues.reserve(details * 7);
        if (bench::readGrouped(fixture().raw, join, headerColumns, outer, headerValues, detailValues) != headers ||
            detailValues.size() != details * 7)
            state.SkipWithError("the rows were not read");
        benchmark::DoNotOptimize(detailValues);
    }
    sqlite3_finalize(join);
}

void Report_View(benchmark::State &state)
{
    showReport(state, kHeader, kDetail, kPositions, QStringLiteral("K.no個人"), kPersons,
               3 + kPersons * (2 + kContacts));
}

void Report_SQLite(benchmark::State &state)
{
    timeJoin(state, kRawReport, 7, true, kPersons, kPersons * kContacts);
}

void Workplace_View(benchmark::State &state)
{
    showReport(state, kWorkplaceHeader, kWorkplaceDetail, kWorkplacePositions, QStringLiteral("K.sz勤務先"),
               kWorkplaces, 3 + kWorkplaces * 2 + kPersons);
}

void Workplace_SQLite(benchmark::State &state)
{
    timeJoin(state, kRawWorkplaces, 1, false, kWorkplaces, kPersons);
}

// Fifteen rounds of short runs, each next to one of the other side (PairedRounds.h): one run
// swings with the load of the machine.
BENCHMARK(Report_View)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Report_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Workplace_View)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Workplace_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fixture();
    return benchsupport::runAndReport(argc, argv, {{"Report_View", "Report_SQLite", 1.5}, {"Workplace_View", "Workplace_SQLite", 1.5}});
}
