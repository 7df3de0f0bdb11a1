// The two editable-table windows against SQLite and plain Qt, in one run, on a main database of
// 100,000 persons, each side timed until the table's rows are painted: what the user waits for.
// 個人住所 (the table and card window): F4 until the table has painted its first page of 500 rows
// with the card showing the first of them, against the same page select prepared on SQLite into a
// plain vector that a plain Qt table of the program's table's size and shape shows and paints.
// 賀状ﾌﾗｸﾞ (the editable table window): 1,000 rows with a changed New Year flag written by F8
// until the window is in state 5 and its table has painted, against the same update statements
// (and the change-log rows the table writes, none for flags that have no local copy) prepared on
// SQLite in one transaction, on rows held by the terminal as typing holds the window's, each
// let go by its own update, then the plain table painting the same page again; each iteration is
// rolled back and the edits made and painted again outside the timing. Each command starts on a
// window that has settled (the rest of the last read copied), as the user's does after looking
// at the page: the copy's slices begin once the page is painted and are the table's settling,
// which the table's own benchmarks measure.
// Limits: 1.5 times each, on the median of fifteen rounds' ratios, each round one run of each
// side next to each other, so that both sides meet a busy machine's load alike (a single pass
// moves by a third either way there; PairedRounds.h). The files lie in the temporary folder, or in ZELTA_BENCH_DIR when set.
#include "roster/uFe05.h"
#include "roster/uFe10.h"

#include "windows/tables/Fe05.h"
#include "windows/tables/Fe10.h"

#include "grids/uKhE.h"
#include "grids/uSho.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/PlainRows.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/ShownWindow.h"
#include "tests/benchmarks/WindowTiming.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPersons = 100000;
constexpr int kFirst = 1001;
constexpr int kPage = 500;
constexpr int kChanged = 1000;
// The New Year flag (sent) is the greeting table's column 12.
constexpr int kNewYearColumn = 12;
// The tables' columns before this one mark the rows; the values read start here.
constexpr int kFirstValueColumn = 3;

void fillAddressPersons(platform::db::Database &database)
{
    platform::db::Statement person = database.prepare(
        QStringLiteral("Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先, sz事業所, sz肩書, sa電話, saFAX, sa郵便, "
                       "sz住所1, sz住所2, bo年賀) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kPersons; ++i) {
        person.execute({kFirst + i, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ%1").arg(i),
                        QStringLiteral("株式会社サンプル商事"), QStringLiteral("大阪支店"), QStringLiteral("課長"),
                        QStringLiteral("06-1234-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                        QStringLiteral("06-1234-0000"), QStringLiteral("530-0001"),
                        QStringLiteral("大阪府大阪市北区梅田１丁目%1番").arg(i % 50), QStringLiteral("サンプルビル３階"),
                        0});
    }
}

struct Fixture : bench::BenchFixture {
    std::unique_ptr<QWidget> addressArea, flagArea;
    windows::Fe10 *address = nullptr;
    windows::Fe05 *flags = nullptr;

    Fixture() : BenchFixture("edit-table-window")
    {
        Sys::bPfx = true;
        Sys::syClNm(true);
        bench::createMain(mainPath(), fillAddressPersons);
        bench::createLocal(localPath());
        open(mainPath());
        Sys::sTrmNm = QStringLiteral("PC");
        windows::Fe10ControllerFactory::install([](windows::Fe10 &) { return std::make_unique<roster::uFe10>(); });
        windows::Fe05ControllerFactory::install([](windows::Fe05 &) { return std::make_unique<roster::uFe05>(); });
    }

    // Each window with its job and page size set again on every call: the runs of the two
    // benchmarks alternate, and each reads its rows with its own page size.
    windows::Fe10 &addressWindow()
    {
        Sys::sActJob = QStringLiteral("個人住所");
        zClt::instance().nKmx = kPage;
        if (!address)
            address = bench::showInMainArea<windows::Fe10>(addressArea);
        Sys::oActFrm = address;
        return *address;
    }
    windows::Fe05 &flagWindow()
    {
        Sys::sActJob = QStringLiteral("賀状ﾌﾗｸﾞ");
        zClt::instance().nKmx = kChanged;
        if (!flags) {
            flags = bench::showInMainArea<windows::Fe05>(flagArea);
            flags->askOkCancel = [](const QString &) { return true; };
        }
        Sys::oActFrm = flags;
        return *flags;
    }

    // Each window's table once it has read its rows: the shape a baseline's plain table takes.
    grids::uKhE &addressPageRead() { return readOnce(addressWindow()); }
    grids::uKhE &flagPageRead() { return readOnce(flagWindow()); }

private:
    template <typename Window>
    grids::uKhE &readOnce(Window &window)
    {
        if (window.table().GtObject().maxRows() == 0)
            window.fnMenu(5, 0);
        bench::settle(window.table());
        return window.table();
    }
};

Fixture &fixture()
{
    static Fixture *instance = new Fixture;
    return *instance;
}

// The plain Qt table a baseline paints: the program table's size and shape, once it has read its
// rows, showing the first rows of select.
std::unique_ptr<QTableView> plainTable(grids::uKhE &table, sqlite3_stmt *select)
{
    const platform::spread::SpreadView &view = table.GtObject().view();
    const int columns = sqlite3_column_count(select);
    std::vector<core::Variant> values;
    bench::readAll(select, values);
    auto plain = std::make_unique<QTableView>();
    auto *model = new bench::PlainRowsModel(std::move(values), columns, plain.get());
    plain->setModel(model);
    const bench::TableShape shape = bench::TableShape::of(view, kFirstValueColumn);
    shape.applyTo(*plain);
    model->showChecks(shape.checks);
    plain->resize(view.size());
    plain->show();
    bench::paintPending();
    return plain;
}

// The shown columns of each window, in its order.
const std::string kFlagPageSql = "SELECT K.no個人, K.sz勤務先, K.sz個人, K.sa個人, K.bo中元, K.bo中元U, K.bo歳暮, K.bo歳暮U, "
                            "K.bo年賀, K.bo年賀U, K.bo暑中, K.bo暑中U, K.bo喪中, K.sa喪中, K.bo確認, K.sz賀状補足 "
                            "FROM ms個人 K ORDER BY K.no個人 LIMIT " +
                                  std::to_string(kChanged);
const std::string kAddressPageSql = "SELECT K.no個人, K.sz個人, K.sa個人, K.sz勤務先, K.sz事業所, K.sz肩書, K.sa電話, K.saFAX, "
                               "K.sa郵便, K.sz住所1, K.sz住所2 FROM ms個人 K ORDER BY K.no個人 LIMIT " +
                                    std::to_string(kPage);

// F4 until the table has painted the first page, and the card shows its first row.
void AddressPage_Window(benchmark::State &state)
{
    windows::Fe10 &window = fixture().addressWindow();
    grids::uKhE &table = window.table();
    QWidget *rows = table.GtObject().view().viewport();
    for (auto _ : state) {
        bench::settle(table);
        const double ms = bench::timeToPaint(rows, [&] { window.fnMenu(5, 0); });
        if (ms < 0 || table.GtObject().maxRows() != kPage || core::CStr(window.card().GetText(1)) != QString::number(kFirst)) {
            state.SkipWithError("the table and card do not show the first page");
            break;
        }
        state.SetIterationTime(ms / 1000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The page select into a plain vector that the plain table shows and paints.
void AddressPage_QTableView(benchmark::State &state)
{
    sqlite3_stmt *select = bench::rawPrepare(fixture().raw, kAddressPageSql);
    const std::unique_ptr<QTableView> plain = plainTable(fixture().addressPageRead(), select);
    auto &model = static_cast<bench::PlainRowsModel &>(*plain->model());
    for (auto _ : state) {
        const double ms = bench::timeToPaint(plain->viewport(), [&] {
            std::vector<core::Variant> values;
            if (bench::readAll(select, values) == size_t(kPage))
                model.setValues(std::move(values));
        });
        if (ms < 0 || model.rowCount({}) != kPage) {
            state.SkipWithError("the plain table does not show the page");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    sqlite3_finalize(select);
}

// F8 on 1,000 rows whose New Year flag was ticked, to state 5 and the table painted; rolled back
// after each.
void FlagCommit_Window(benchmark::State &state)
{
    windows::Fe05 &window = fixture().flagWindow();
    grids::uKhE &table = window.table();
    QWidget *rows = table.GtObject().view().viewport();
    for (auto _ : state) {
        window.fnMenu(5, 0);
        if (table.GtObject().maxRows() != kChanged) {
            state.SkipWithError("the rows were not read");
            break;
        }
        bench::settle(table);
        for (int row = 1; row <= kChanged; ++row)
            table.dtUdtCll(kNewYearColumn, row, 1);
        bench::paintPending();
        zSvr::instance().D_Tran(0);
        const double ms = bench::timeToPaint(rows, [&] { window.fnMenu(3, 4); });
        // Only the changed rows, by key: a scan of the whole table would evict the commit's pages.
        const int ticked = zSvr::instance().RnSqlRc(
            QStringLiteral("Select no個人 From ms個人 Where no個人 Between %1 And %2 And bo年賀 = 1")
                .arg(kFirst)
                .arg(kFirst + kChanged - 1));
        zSvr::instance().D_Tran(2);
        if (ms < 0 || window.dataState() != 5 || ticked != kChanged) {
            state.SkipWithError("the flags were not written");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}

// The same updates in one transaction, then the plain table showing the same page painted again.
void FlagCommit_QTableView(benchmark::State &state)
{
    sqlite3 *raw = fixture().raw;
    sqlite3_stmt *select = bench::rawPrepare(raw, kFlagPageSql);
    const std::unique_ptr<QTableView> plain = plainTable(fixture().flagPageRead(), select);
    sqlite3_finalize(select);
    // Each person's stamp as its page read it: the write compares it and steps it, as every keyed
    // write of a person does.
    const std::vector<int> stamps = bench::rawStamps(raw, "ms個人", "no個人", kFirst, kFirst + kChanged - 1);
    if (stamps.size() != size_t(kChanged)) {
        state.SkipWithError("the stamps were not read");
        return;
    }
    // The rows are held by this terminal, as the window's rows are once typing took them: each
    // write lets its row go, and only while no other terminal holds it. Holding them leaves the
    // stamps as they are; the rollbacks keep them held, and the end lets them go.
    const std::string terminal = Sys::sTrmNm.toStdString();
    const auto holdAll = [&](const std::string &holder) {
        sqlite3_stmt *hold = bench::rawPrepare(raw, "UPDATE ms個人 SET sa排他 = ? WHERE no個人 BETWEEN ? AND ?");
        sqlite3_bind_text(hold, 1, holder.data(), int(holder.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(hold, 2, kFirst);
        sqlite3_bind_int(hold, 3, kFirst + kChanged - 1);
        const bool held = sqlite3_step(hold) == SQLITE_DONE && sqlite3_changes(raw) == kChanged;
        sqlite3_finalize(hold);
        return held;
    };
    if (!holdAll(terminal)) {
        state.SkipWithError("the rows were not held");
        return;
    }
    sqlite3_stmt *update = bench::rawPrepare(raw, "UPDATE ms個人 SET no版 = no版 + 1, dy更新 = ?, bo年賀 = ?, sa排他 = '' "
                                                  "WHERE no個人 = ? AND no版 = ? AND (sa排他 IS NULL OR sa排他 = '' OR sa排他 = ?)");
    const std::string stamp = "2026-12-13 04:00:00";
    for (auto _ : state) {
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bool failed = false;
        const double ms = bench::timeToPaint(plain->viewport(), [&] {
            for (int row = 0; row < kChanged; ++row) {
                sqlite3_bind_text(update, 1, stamp.data(), int(stamp.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(update, 2, 1);
                sqlite3_bind_int(update, 3, kFirst + row);
                sqlite3_bind_int(update, 4, stamps[size_t(row)]);
                sqlite3_bind_text(update, 5, terminal.data(), int(terminal.size()), SQLITE_TRANSIENT);
                failed = sqlite3_step(update) != SQLITE_DONE || sqlite3_changes(raw) != 1 || failed;
                sqlite3_reset(update);
            }
            plain->viewport()->update();
        });
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        if (failed || ms < 0) {
            state.SkipWithError("a statement failed");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    sqlite3_finalize(update);
    if (!holdAll(std::string()))
        state.SkipWithError("the rows were not let go");
}

BENCHMARK(AddressPage_Window)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(AddressPage_QTableView)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(FlagCommit_Window)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(FlagCommit_QTableView)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TimedApplication application(argc, argv);
    fixture();
    return benchsupport::runAndReport(argc, argv, {{"AddressPage_Window", "AddressPage_QTableView", 1.5},
                                                   {"FlagCommit_Window", "FlagCommit_QTableView", 1.5}});
}
