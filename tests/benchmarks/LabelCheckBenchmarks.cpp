// The label check's honorific search and the report of persons by workplace against SQLite
// itself, in one run, on a main database of 100,000 persons (two to a workplace, an honorific in
// the title or name of one in 500). chkSama on the stored list "様,殿,先生,御中" (title and name)
// against the same eight selects prepared on SQLite with its own Like, the numbers collected once
// each. 勤務先別一覧 (the report window uRt10 sets up, its grouped report uKhR::dbSLC filling it
// on F4): F4 with the condition "< W00100" until the report holds those 100 workplaces with
// their persons, against one ordered select of the same workplaces with their persons, read on
// SQLite into plain vectors inside one read transaction (as the grouped report's baseline is).
// Limits: 1.5 times each. The files lie in the temporary folder,
// or in ZELTA_BENCH_DIR when set.
#include "roster/uFe10.h"
#include "roster/uRt10.h"

#include "windows/lists/Rt10.h"

#include "search/uJkn.h"

#include "grids/uKhR.h"

#include "data/zClt.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/ShownWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kCheckedPersons = 100000;
constexpr int kFirstPerson = 1001;
constexpr int kPerWorkplace = 2;
constexpr int kWorkplacesShown = 100;
constexpr int kMarkedEvery = 500;  // one person in so many carries an honorific
// The report's pattern rows, then per workplace its value row, its caption row and its persons.
constexpr int kWorkplaceReportRows = 3 + kWorkplacesShown * (2 + kPerWorkplace);

QString workplaceName(int index)
{
    return QStringLiteral("W%1").arg(index, 5, 10, QLatin1Char('0'));
}

void fillPersonsByWorkplace(platform::db::Database &database)
{
    database.execute(QStringLiteral("Delete From ka管理"));
    database.execute(QStringLiteral("Insert Into ka管理 (no管理, bo記号統一, sz重複敬称, sa敬称SPC) "
                                    "Values (1, 0, '様,殿,先生,御中', '1')"));
    platform::db::Statement person = database.prepare(QStringLiteral(
        "Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先, sz事業所, sz肩書, sa電話, saFAX, sa郵便, sz住所1, sz住所2) "
        "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kCheckedPersons; ++i) {
        const bool marked = i % kMarkedEvery == 0;
        person.execute({kFirstPerson + i, QStringLiteral("山田 太郎%1").arg(i) + (marked ? QStringLiteral("様") : QString()),
                        QStringLiteral("ﾔﾏﾀﾞ%1").arg(i), workplaceName(i / kPerWorkplace), QStringLiteral("東京支店"),
                        marked && i % 2 == 0 ? QStringLiteral("先生") : QStringLiteral("部長"),
                        QStringLiteral("03-1234-5678"), QStringLiteral("03-1234-5679"), QStringLiteral("100-0001"),
                        QStringLiteral("東京都千代田区千代田%1-1").arg(i % 9), QStringLiteral("サンプルビル")});
    }
}

struct Fixture : bench::BenchFixture {
    std::unique_ptr<QWidget> reportArea;
    windows::Rt10 *report = nullptr;

    Fixture() : BenchFixture("label-check")
    {
        Sys::bPfx = true;
        Sys::syClNm(true);
        bench::createMain(mainPath(), fillPersonsByWorkplace);
        bench::createLocal(localPath());
        open(mainPath());
        Sys::sTrmNm = QStringLiteral("PC");
        zClt::instance().nKmx = 500;
        windows::Rt10ControllerFactory::install([](windows::Rt10 &) { return std::make_unique<roster::uRt10>(); });
        Sys::sActJob = QStringLiteral("勤務先別一覧");
        report = bench::showInMainArea<windows::Rt10>(reportArea);
        platform::spread::SpreadGrid *conditions = nullptr;
        report->conditions().GtObject(conditions);
        conditions->userEdit(5, 1, QStringLiteral("< ") + workplaceName(kWorkplacesShown));
    }
};

Fixture &fixture()
{
    static Fixture *instance = new Fixture;
    return *instance;
}

// The persons the stored list finds: each marked person once.
constexpr size_t kMarkedPersons = (kCheckedPersons + kMarkedEvery - 1) / kMarkedEvery;

void HonorificCheck_Program(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        const QString condition = roster::uFe10::chkSama(QStringLiteral("?敬称2"));
        if (size_t(condition.count(u',') + 1) != kMarkedPersons)
            state.SkipWithError("the check did not find every marked person once");
        benchmark::DoNotOptimize(condition);
    }
}

void HonorificCheck_SQLite(benchmark::State &state)
{
    std::vector<sqlite3_stmt *> statements;
    for (const char *honorific : {"様", "殿", "先生", "御中"}) {
        for (const char *field : {"sz肩書", "sz個人"})
            statements.push_back(bench::rawPrepare(fixture().raw, std::string("SELECT no個人 FROM ms個人 WHERE ") + field +
                                                                      " LIKE '%" + honorific + "%'"));
    }
    for (auto _ : state) {
        std::vector<std::int32_t> found;
        std::set<std::int32_t> seen;
        for (sqlite3_stmt *statement : statements) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const std::int32_t number = sqlite3_column_int(statement, 0);
                if (seen.insert(number).second)
                    found.push_back(number);
            }
            sqlite3_reset(statement);
        }
        if (found.size() != kMarkedPersons)
            state.SkipWithError("the selects did not find every marked person once");
        benchmark::DoNotOptimize(found);
    }
    for (sqlite3_stmt *statement : statements)
        sqlite3_finalize(statement);
}

void WorkplaceReport_Window(benchmark::State &state)
{
    windows::Rt10 &window = *fixture().report;
    Sys::sActJob = QStringLiteral("勤務先別一覧");
    Sys::oActFrm = &window;
    for (auto _ : state) {
        window.fnMenu(5, 0);
        if (window.report().GtObject().maxRows() != kWorkplaceReportRows)
            state.SkipWithError("the report does not hold the 100 workplaces with their persons");
    }
}

// One ordered select of the workplaces shown with their persons, in one read transaction: each
// workplace's name once, at its first row, and every person's seven values.
void WorkplaceReport_SQLite(benchmark::State &state)
{
    sqlite3_stmt *join = bench::rawPrepare(
        fixture().raw,
        "SELECT K.sz勤務先, K.no個人, K.sz勤務先 || ' ' || K.sz事業所 || ' ' || K.sz肩書, K.sz個人, K.sa電話, K.saFAX, "
        "K.sa郵便, K.sz住所1 || ' ' || K.sz住所2 FROM ms個人 K WHERE K.sz勤務先 < '" +
            workplaceName(kWorkplacesShown).toStdString() + "' ORDER BY K.sz勤務先, K.no個人");
    for (auto _ : state) {
        std::vector<core::Variant> headers;
        headers.reserve(kWorkplacesShown);
        std::vector<core::Variant> details;
        details.reserve(kWorkplacesShown * kPerWorkplace * 7);
        if (bench::readGrouped(fixture().raw, join, 1, false, headers, details) != size_t(kWorkplacesShown) ||
            details.size() != size_t(kWorkplacesShown * kPerWorkplace * 7))
            state.SkipWithError("the workplaces and their persons were not read");
        benchmark::DoNotOptimize(details);
    }
    sqlite3_finalize(join);
}

BENCHMARK(HonorificCheck_Program)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(HonorificCheck_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(WorkplaceReport_Window)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(WorkplaceReport_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fixture();
    return benchsupport::runAndReport(argc, argv, {{"HonorificCheck_Program", "HonorificCheck_SQLite", 1.5},
                                                   {"WorkplaceReport_Window", "WorkplaceReport_SQLite", 1.5}});
}
