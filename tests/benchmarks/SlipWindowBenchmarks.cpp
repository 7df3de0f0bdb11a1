// The person ledger's slip entry window against SQLite itself, in one run, on a main database of
// 100,000 persons each with a contact and a few with messages. "最近更新した登録" (F3) until the
// candidate list holds its 100 rows, against the same select prepared on SQLite with its values
// written into a plain vector. Opening a person with three contacts and five messages until the
// window is painted (fnKensaku: the wait banner, the header, the contact sheet, the document, the
// message list with its last message shown; then the window's pending layout and paint), against
// the same selects prepared on SQLite into a plain vector. Two such persons take turns, so that
// every opening changes what the window shows. Limits: 2 times each. For the record, the same
// opening with the window hidden: the views' work without painting. The files lie in the
// temporary folder, or in ZELTA_BENCH_DIR when set.
#include "roster/uDn12.h"

#include "windows/Dn12.h"

#include "grids/uKoh.h"
#include "slip/uDnp.h"

#include "data/zClt.h"

#include "platform/db/Database.h"

#include "core/Sys.h"

#include "tests/benchmarks/LedgerWindow.h"
#include "tests/benchmarks/RatioReporter.h"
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
constexpr int kStaff = 12;
constexpr int kPerson = 1001;  // this person and the next: three contacts, five messages each
constexpr int kMessages = 5;
constexpr int kOtherMessages = 20000;

void fillPersons(platform::db::Database &database)
{
    platform::db::Statement staff = database.prepare(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values (?, ?)"));
    for (int s = 1; s <= kStaff; ++s)
        staff.execute({QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')), QStringLiteral("担当者 %1").arg(s)});
    platform::db::Statement person = database.prepare(
        QStringLiteral("Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先, sz事業所, sz肩書, sk担当, sa電話, sz住所1, dy更新) "
                       "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    platform::db::Statement contact = database.prepare(
        QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sa電話, sa郵便, sz住所1, gs並順) "
                       "Values (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kPersons; ++i) {
        const int number = kPerson + i;
        person.execute({number, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ%1").arg(i),
                        QStringLiteral("株式会社サンプル商事"), QStringLiteral("大阪支店"), QStringLiteral("課長"),
                        QStringLiteral("%1").arg(1 + i % kStaff, 2, 10, QLatin1Char('0')),
                        QStringLiteral("06-1234-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                        QStringLiteral("大阪府大阪市北区梅田%1-1").arg(i % 9), core::Variant::date(44000.5 + (i * 7919) % 700)});
        contact.execute({i + 1, number, QStringLiteral("自宅"), QString(), QStringLiteral("06-9999-0000"),
                         QStringLiteral("530-0001"), QStringLiteral("大阪府大阪市北区梅田1-1"), 1});
    }
    for (int extra = 1; extra <= 4; ++extra)
        contact.execute({kPersons + extra, kPerson + (extra - 1) / 2, QStringLiteral("勤務先"),
                         QStringLiteral("株式会社 みなと商事 %1").arg(extra), QStringLiteral("03-9876-543%1").arg(extra),
                         QStringLiteral("100-0005"), QStringLiteral("東京都千代田区丸の内2-%1").arg(extra), 2 + (extra - 1) % 2});
    platform::db::Statement message = database.prepare(
        QStringLiteral("Insert Into msMbx (noMbx, sa文書, no文書, sz表題, st文書, dy登録, dy更新) Values (?, 'M', ?, ?, ?, ?, ?)"));
    for (int n = 1; n <= 2 * kMessages + kOtherMessages; ++n)
        message.execute({n, n <= 2 * kMessages ? kPerson + (n - 1) / kMessages : kPerson + 2 + n % 5000,
                         QStringLiteral("打合せ記録 %1").arg(n),
                         QStringLiteral("電話で連絡あり。来月の会合に出席予定。 %1").arg(n), QStringLiteral("2024-01-01 09:00:00"),
                         QStringLiteral("2024-02-%1 10:00:00").arg(1 + n % 28, 2, 10, QLatin1Char('0'))});
}

struct Fixture : bench::LedgerWindow {
    Fixture() : LedgerWindow("slip-window", fillPersons) {}
};

Fixture &fixture()
{
    static Fixture *instance = new Fixture;
    return *instance;
}

void RecentRecords_Window(benchmark::State &state)
{
    windows::Dn12 &window = *fixture().window;
    for (auto _ : state) {
        window.candidates().setMaxRows(0);
        window.fnMenu(5, 1);
        if (window.candidates().MaxRows() != 100)
            state.SkipWithError("the candidate list does not hold 100 rows");
    }
}

void RecentRecords_SQLite(benchmark::State &state)
{
    sqlite3_stmt *statement = bench::rawPrepare(
        fixture().raw, "SELECT K.no個人, K.sz個人, K.sz勤務先 || ' ' || K.sz事業所 || ' ' || K.sz肩書 AS sz勤務 "
                       "FROM ms個人 K ORDER BY K.dy更新 DESC, K.no個人 DESC LIMIT 100");
    bench::timeReadAll(state, statement, 100);
}

// The two persons in turn, each until the window has run its pending layout and paint.
void openPersonsInTurn(benchmark::State &state)
{
    windows::Dn12 &window = *fixture().window;
    const QString numbers[] = {QString::number(kPerson), QString::number(kPerson + 1)};
    int turn = 0;
    for (auto _ : state) {
        const QString &number = numbers[turn++ % 2];
        window.fnKensaku(number);
        QApplication::processEvents();
        if (window.header().sDno() != number)
            state.SkipWithError("the person was not opened");
    }
}

void OpenPerson_Window(benchmark::State &state)
{
    openPersonsInTurn(state);
}

void OpenPersonUnpainted_Window(benchmark::State &state)
{
    fixture().mainArea->hide();
    openPersonsInTurn(state);
    fixture().mainArea->show();
}

// The person with the name of the staff in charge, the contacts, the message list and the last
// message, each prepared once and read into a plain vector.
void OpenPerson_SQLite(benchmark::State &state)
{
    sqlite3 *raw = fixture().raw;
    const std::vector<sqlite3_stmt *> statements{
        bench::rawPrepare(raw, "SELECT K.no個人, K.bo確認, K.sz勤務先, K.sz事業所, K.sz肩書, K.sa個人, K.sz個人, K.sk敬称, "
                               "K.sa電話, K.saFAX, K.sk担当, T.sz担当, K.sb継承, K.sz継承, K.sz登録補足, K.sa郵便, K.sz住所1, "
                               "K.sz住所2, K.saMap, K.saMAIL, K.sz住所補足, K.sk区分1, K.sk区分2, K.bo中元, K.bo歳暮, K.bo年賀, "
                               "K.bo暑中, K.bo中元U, K.bo歳暮U, K.bo年賀U, K.bo暑中U, K.bo喪中, K.sa喪中, K.sz賀状補足, K.saKwd, "
                               "K.sz補足, K.no備考, K.dy更新, K.sa排他 FROM ms個人 K, ms担当 T "
                               "WHERE K.sk担当 = T.sk担当 AND K.no個人 = ?1"),
        bench::rawPrepare(raw, "SELECT R.no連絡先, R.sz勤務先, R.sz事業所, R.sz肩書, R.sa電話, R.sk連絡, R.bo届先G, "
                               "R.bo届先L, R.sa郵便, R.sz住所1, R.sz住所2, R.dy更新, R.gs並順 FROM tb連絡先 R "
                               "WHERE R.no個人 = ?1 ORDER BY R.gs並順"),
        bench::rawPrepare(raw, "SELECT noMbx, sz表題 FROM msMbx WHERE sa文書 = 'M' AND no文書 = ?1 ORDER BY dy更新"),
        bench::rawPrepare(raw, "SELECT sz表題, st文書, dy登録, dy更新 FROM msMbx WHERE noMbx = ?1")};
    const size_t expected[] = {1, 3, kMessages, 1};
    int turn = 0;
    for (auto _ : state) {
        const int person = kPerson + turn++ % 2;
        std::vector<core::Variant> values;
        values.reserve(64);
        for (size_t i = 0; i < statements.size(); ++i) {
            // The last message is the last row of the list: its number two values from the end.
            const int key = i + 1 < statements.size() ? person : values[values.size() - 2].longValue();
            sqlite3_bind_int(statements[i], 1, key);
            if (bench::readAll(statements[i], values) != expected[i])
                state.SkipWithError("a select read another number of rows");
        }
        benchmark::DoNotOptimize(values);
    }
    for (sqlite3_stmt *statement : statements)
        sqlite3_finalize(statement);
}

BENCHMARK(RecentRecords_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(RecentRecords_SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPerson_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPerson_SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPersonUnpainted_Window)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fixture();
    return benchsupport::runAndReport(argc, argv, {{"RecentRecords_Window", "RecentRecords_SQLite", 2.0},
                                                   {"OpenPerson_Window", "OpenPerson_SQLite", 2.0}});
}
