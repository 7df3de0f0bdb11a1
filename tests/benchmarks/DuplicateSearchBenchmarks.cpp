// The person ledger's duplicate search against SQLite itself, in one run, on a main database of
// 100,000 persons: a workplace entered on a new slip (50 persons work there) and a telephone
// number (10 persons share it), each until the pick list holds its rows and is shown, against the
// same select prepared on SQLite with its values written into a plain vector. Limits: 1.5 times
// each. The files lie in the temporary folder, or in ZELTA_BENCH_DIR when set.
#include "roster/uDn12.h"

#include "windows/ledger/Dn12.h"

#include "search/s_Snsh.h"
#include "shell/MenuArray.h"
#include "slip/uDnp.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Sys.h"

#include "tests/benchmarks/LedgerWindow.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/ShownWindow.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kPersons = 100000;
constexpr int kWorkplaces = 2000;  // 50 persons each
constexpr int kPhones = 10000;     // 10 persons each

void fillDuplicatePersons(platform::db::Database &database)
{
    database.execute(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('01', '担当者')"));
    platform::db::Statement person = database.prepare(
        QStringLiteral("Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先, sz事業所, sk担当, sa電話, sa郵便, sz住所1, sz住所2) "
                       "Values (?, ?, ?, ?, ?, '01', ?, ?, ?, ?)"));
    for (int i = 0; i < kPersons; ++i) {
        person.execute({1001 + i, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ%1").arg(i),
                        QStringLiteral("株式会社サンプル商事%1").arg(i % kWorkplaces, 4, 10, QLatin1Char('0')),
                        QStringLiteral("大阪支店"), QStringLiteral("06-1234-%1").arg(i % kPhones, 4, 10, QLatin1Char('0')),
                        QStringLiteral("530-0001"), QStringLiteral("大阪府大阪市北区梅田%1-1").arg(i % 9), QStringLiteral("梅田ビル")});
    }
}

struct Fixture : bench::LedgerWindow {
    Fixture() : LedgerWindow("duplicate-search", fillDuplicatePersons)
    {
        // "既存照合" on the workplace and the telephone number.
        window->menuArray(QStringLiteral("mnUsrX2"))->item(0)->trigger();
        window->menuArray(QStringLiteral("mnUsrX2"))->item(2)->trigger();
        window->fnMenu(5, 3);
    }
};

Fixture &fixture()
{
    static Fixture *instance = new Fixture;
    return *instance;
}

// The entry left on the cell, until the pick list shows its rows; then closed.
void searchDuplicates(benchmark::State &state, const QString &field, const QString &entry, int expected)
{
    windows::Dn12 &window = *fixture().window;
    for (auto _ : state) {
        int shown = -1;
        QTimer::singleShot(0, qApp, [&shown] {
            search::s_Snsh &dialog = search::s_Snsh::instance();
            shown = dialog.isVisible() ? dialog.grid()->maxRows() : -1;
            dialog.button(0)->click();
        });
        QString sFL = field, sEn = entry, sQ, sNxt;
        std::int16_t iAns = 0;
        bool bMs = false;
        emit window.header().eAsk(sFL, sEn, sQ, sNxt, iAns, bMs);
        if (shown != expected)
            state.SkipWithError("the pick list did not show the persons");
    }
}

void Workplace_Ledger(benchmark::State &state)
{
    searchDuplicates(state, QStringLiteral("sz勤務先"), QStringLiteral("サンプル商事1234"), kPersons / kWorkplaces);
}

void Workplace_SQLite(benchmark::State &state)
{
    bench::timeReadAll(state,
                       bench::rawPrepare(fixture().raw,
                                         "SELECT no個人, sz個人, sz勤務先 || ' ' || sz事業所 AS sz勤務, sa郵便, "
                                         "sz住所1 || ' ' || sz住所2 AS sz住所 FROM ms個人 WHERE sz勤務先 LIKE '%サンプル商事1234%' "
                                         "ORDER BY sz勤務先, sz事業所, no個人"),
                       kPersons / kWorkplaces);
}

void Telephone_Ledger(benchmark::State &state)
{
    searchDuplicates(state, QStringLiteral("sa電話"), QStringLiteral("06-1234-0777"), kPersons / kPhones);
}

void Telephone_SQLite(benchmark::State &state)
{
    bench::timeReadAll(state,
                       bench::rawPrepare(fixture().raw,
                                         "SELECT no個人, sz個人, sa電話, sa郵便, sz住所1 || ' ' || sz住所2 AS sz住所 "
                                         "FROM ms個人 WHERE sa電話 = '06-1234-0777' ORDER BY no個人"),
                       kPersons / kPhones);
}

BENCHMARK(Workplace_Ledger)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Workplace_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Telephone_Ledger)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(Telephone_SQLite)->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fixture();
    return benchsupport::runAndReport(argc, argv, {{"Workplace_Ledger", "Workplace_SQLite", 1.5},
                                                   {"Telephone_Ledger", "Telephone_SQLite", 1.5}});
}
