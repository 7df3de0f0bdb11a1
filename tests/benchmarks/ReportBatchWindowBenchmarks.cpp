// The report list window of 連絡先一覧 and the batch-run window of 年次更新 against SQLite itself,
// in one run, on a main database of 100,000 persons with three contacts each. 連絡先一覧: F4 with
// the condition "No < 1101" until the report holds those 100 persons with their contacts, against
// the same header select and one prepared detail select per person read on SQLite into a plain
// vector inside one read transaction. 年次更新: its list read again (F4) until it holds every
// person, against the same select prepared on SQLite into cells as the program keeps them
// (RawCells.h). Limits: 1.5 times each, on the median of fifteen rounds' ratios, each round one
// run of each side next to each other, so that both sides meet a busy machine's load alike
// (PairedRounds.h).
// The files lie in the temporary folder, or in ZELTA_BENCH_DIR when set.
#include "roster/uFb10.h"
#include "roster/uRt10.h"

#include "windows/batch/Fb10.h"
#include "windows/lists/Rt10.h"

#include "search/uJkn.h"

#include "grids/uKhR.h"
#include "grids/uKoh.h"

#include "data/zClt.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawCells.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/ShownWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPersons = 100000;
constexpr int kContacts = 3;
constexpr int kFirst = 1001;
constexpr int kReported = 100;
// The grouped report's pattern rows, then per person its row, its contacts and a blank row.
constexpr int kReportRows = 3 + kReported * (2 + kContacts);

void fillPersonsWithContacts(platform::db::Database &database)
{
    platform::db::Statement person = database.prepare(QStringLiteral(
        "Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先, sz事業所, sz肩書, sa電話, saFAX, sa郵便, sz住所1, sz住所2, "
        "bo中元, bo歳暮, bo年賀, bo暑中) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    platform::db::Statement contact = database.prepare(QStringLiteral(
        "Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sz事業所, sz肩書, sa電話, sa郵便, sz住所1, sz住所2, "
        "gs並順) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kPersons; ++i) {
        const int number = kFirst + i;
        person.execute({number, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ%1").arg(i),
                        QStringLiteral("株式会社サンプル商事"), QStringLiteral("東京支店"), QStringLiteral("部長"),
                        QStringLiteral("03-1234-5678"), QStringLiteral("03-1234-5679"), QStringLiteral("100-0001"),
                        QStringLiteral("東京都千代田区千代田%1-1").arg(i % 9), QStringLiteral("サンプルビル"), i % 2,
                        i % 3 == 0 ? 1 : 0, 1 + i % 2, 0});
        for (int k = 0; k < kContacts; ++k)
            contact.execute({number * 10 + k, number, QStringLiteral("連絡%1").arg(k), QStringLiteral("取引先商会"),
                             QStringLiteral("本社"), QStringLiteral("課長"), QStringLiteral("06-1111-2222"),
                             QStringLiteral("530-0001"), QStringLiteral("大阪府大阪市北区%1").arg(k),
                             QStringLiteral("二号館"), double(kContacts - k)});
    }
}

struct Fixture : bench::BenchFixture {
    std::unique_ptr<QWidget> reportArea;
    std::unique_ptr<QWidget> batchArea;
    windows::Rt10 *report = nullptr;
    windows::Fb10 *batch = nullptr;

    Fixture() : BenchFixture("report-batch-window")
    {
        Sys::bPfx = true;
        Sys::syClNm(true);
        bench::createMain(mainPath(), fillPersonsWithContacts);
        bench::createLocal(localPath());
        open(mainPath());
        Sys::sTrmNm = QStringLiteral("PC");
        zClt::instance().nKmx = 500;
        windows::Rt10ControllerFactory::install([](windows::Rt10 &) { return std::make_unique<roster::uRt10>(); });
        windows::Fb10ControllerFactory::install([](windows::Fb10 &) { return std::make_unique<roster::uFb10>(); });
        Sys::sActJob = QStringLiteral("連絡先一覧");
        report = bench::showInMainArea<windows::Rt10>(reportArea);
        platform::spread::SpreadGrid *conditions = nullptr;
        report->conditions().GtObject(conditions);
        conditions->userEdit(5, 1, QStringLiteral("< %1").arg(kFirst + kReported));
        Sys::sActJob = QStringLiteral("年次更新");
        batch = bench::showInMainArea<windows::Fb10>(batchArea);
    }
};

Fixture &fixture()
{
    static Fixture *instance = new Fixture;
    return *instance;
}

void ContactReport_Window(benchmark::State &state)
{
    windows::Rt10 &window = *fixture().report;
    Sys::sActJob = QStringLiteral("連絡先一覧");
    Sys::oActFrm = &window;
    for (auto _ : state) {
        window.fnMenu(5, 0);
        if (window.report().GtObject().maxRows() != kReportRows)
            state.SkipWithError("the report does not hold the 100 persons with their contacts");
    }
}

void ContactReport_SQLite(benchmark::State &state)
{
    sqlite3_stmt *header = bench::rawPrepare(
        fixture().raw,
        "SELECT K.no個人, K.sz勤務先 || ' ' || K.sz事業所 || ' ' || K.sz肩書, K.sz個人, K.sa電話, K.saFAX, K.sa郵便, "
        "K.sz住所1 || ' ' || K.sz住所2 FROM ms個人 K WHERE K.no個人 < " +
            std::to_string(kFirst + kReported) + " ORDER BY K.no個人");
    sqlite3_stmt *detail = bench::rawPrepare(
        fixture().raw,
        "SELECT R.sk連絡, R.sz勤務先 || ' ' || R.sz事業所 || ' ' || R.sz肩書, '', R.sa電話, '', R.sa郵便, "
        "R.sz住所1 || ' ' || R.sz住所2 FROM tb連絡先 R WHERE R.no個人 = ?1 ORDER BY R.gs並順");
    for (auto _ : state) {
        sqlite3_exec(fixture().raw, "BEGIN", nullptr, nullptr, nullptr);
        std::vector<core::Variant> headers;
        headers.reserve(kReported * 7);
        if (bench::readAll(header, headers) != kReported)
            state.SkipWithError("the header records were not read");
        std::vector<core::Variant> details;
        details.reserve(kReported * kContacts * 7);
        for (int i = 0; i < kReported; ++i) {
            sqlite3_bind_int64(detail, 1, core::CLng(headers[size_t(i) * 7]));
            bench::readAll(detail, details);
        }
        if (details.size() != size_t(kReported * kContacts * 7))
            state.SkipWithError("the detail rows were not read");
        sqlite3_exec(fixture().raw, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(details);
    }
    sqlite3_finalize(header);
    sqlite3_finalize(detail);
}

void AnnualUpdateList_Window(benchmark::State &state)
{
    windows::Fb10 &window = *fixture().batch;
    Sys::sActJob = QStringLiteral("年次更新");
    Sys::oActFrm = &window;
    for (auto _ : state) {
        window.fnMenu(5, 0);
        if (window.list().MaxRows() != kPersons)
            state.SkipWithError("the list does not hold every person");
    }
}

void AnnualUpdateList_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement = bench::rawPrepare(
        fixture().raw,
        "SELECT K.no個人, K.sz勤務先 || ' ' || K.sz事業所 || ' ' || K.sz肩書, K.sz個人, K.bo中元, K.bo中元U, K.bo歳暮, "
        "K.bo歳暮U, K.bo年賀, K.bo年賀U, K.bo暑中, K.bo暑中U, K.bo喪中, K.sa喪中, K.sz賀状補足 FROM ms個人 K");
    bench::timeReadCells(state, statement, kPersons);
}

BENCHMARK(ContactReport_Window)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(ContactReport_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(AnnualUpdateList_Window)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(AnnualUpdateList_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fixture();
    return benchsupport::runAndReport(argc, argv, {{"ContactReport_Window", "ContactReport_SQLite", 1.5},
                                                   {"AnnualUpdateList_Window", "AnnualUpdateList_SQLite", 1.5}});
}
