// The grouped report against the best SQLite itself does for the same values, in one run: a
// report of 100 persons, each followed by their three contacts (500 grid rows), shown in the
// grid, against the same header select and one prepared detail select per person read on
// SQLite into a plain vector, all inside one read transaction (the least locking the engine can
// do). Limit: 2 times. The files lie in the temporary folder, or in ZELTA_BENCH_DIR when set.
#include "grids/uKhR.h"

#include "data/zClt.h"

#include "platform/db/Database.h"

#include "core/Convert.h"

#include <QApplication>

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/RatioReporter.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

constexpr int kPersons = 100;
constexpr int kContacts = 3;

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

const char *kRawHeader =
    "SELECT K.no個人, K.sz勤務先 || ' ' || K.sz事業所 || ' ' || K.sz肩書, K.sz個人, K.sa電話, K.saFAX, K.sa郵便, "
    "K.sz住所1 || ' ' || K.sz住所2 FROM ms個人 K ORDER BY K.no個人 LIMIT 500";
const char *kRawDetail =
    "SELECT R.sk連絡, R.sz勤務先 || ' ' || R.sz事業所 || ' ' || R.sz肩書, '', R.sa電話, '', R.sa郵便, "
    "R.sz住所1 || ' ' || R.sz住所2 FROM tb連絡先 R WHERE R.no個人 = ?1 ORDER BY R.gs並順";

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
                person.execute({i, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("株式会社サンプル商事"),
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

void Report_View(benchmark::State &state)
{
    fixture();
    grids::uKhR report;
    report.cOn(kHeader, kDetail, kPositions, 0);
    for (auto _ : state) {
        std::int32_t count = 0;
        report.dbSLC(QString(), QStringLiteral("K.no個人"), &count);
        if (count != kPersons || report.GtObject().maxRows() != 3 + kPersons * (2 + kContacts))
            state.SkipWithError("the report was not shown whole");
    }
}

void Report_SQLite(benchmark::State &state)
{
    sqlite3_stmt *header = bench::rawPrepare(fixture().raw, kRawHeader);
    sqlite3_stmt *detail = bench::rawPrepare(fixture().raw, kRawDetail);
    for (auto _ : state) {
        sqlite3_exec(fixture().raw, "BEGIN", nullptr, nullptr, nullptr);
        std::vector<core::Variant> headers;
        headers.reserve(kPersons * 7);
        if (bench::readAll(header, headers) != kPersons)
            state.SkipWithError("the header records were not read");
        std::vector<core::Variant> details;
        details.reserve(kPersons * kContacts * 7);
        for (int i = 0; i < kPersons; ++i) {
            sqlite3_bind_int64(detail, 1, core::CLng(headers[size_t(i) * 7]));
            bench::readAll(detail, details);
        }
        if (details.size() != size_t(kPersons * kContacts * 7))
            state.SkipWithError("the detail rows were not read");
        sqlite3_exec(fixture().raw, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(details);
    }
    sqlite3_finalize(header);
    sqlite3_finalize(detail);
}

// Medians of fifteen short runs each, interleaved with the other side's: one run swings with the
// load of the machine.
BENCHMARK(Report_View)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(Report_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fixture();
    return benchsupport::runAndReport(argc, argv, {{"Report_View", "Report_SQLite", 2.0}}, benchsupport::Order::Interleaved);
}
