// The editable table against SQLite itself, in one run. The commit: 1,000 changed persons (400
// added, 400 modified, 200 deleted; ms個人 has a local copy, so each row also writes its change-
// log row) from "更新" to the cleared grid, against the same statements and change-log rows
// (each with its counter number) prepared directly on SQLite in one transaction, the two taking
// turns (benchsupport::Turns), the ratio the median of 21 turns'. Each commit is rolled back and
// the table set up again with the same edits outside the timing. The first page: 500 of 100,000
// persons read into the table against the same page select on SQLite, each row's record stamp
// with it as the table reads it, taking turns the same way, twenty pages a side a turn; and the
// table opened on that page in a window until it has painted, against the same rows read by one
// prepared select into a plain QTableView in the table's shape (its columns' widths, its rows'
// height, its row numbers' width and its cells' font) that then paints, with the time until the
// table has fixed its whole result and the longest event until then (limit on the table's: no
// event over 50 ms; the plain table's is printed beside it).
// Limits: 1.5 times for the commit, the first page and the first paint. The files lie in
// the temporary folder, or in ZELTA_BENCH_DIR when set.
#include "grids/uKhE.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadView.h"

#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/CounterRun.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/PlainTable.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/Turns.h"
#include "tests/benchmarks/WindowTiming.h"

#include <QApplication>
#include <QHeaderView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStored = 600;  // loaded: the first 400 modified, the last 200 deleted
constexpr int kModified = 400;
constexpr int kAdded = 400;
constexpr int kFirstNew = 5001;
constexpr int kListRows = 100000;
constexpr int kPage = 500;
// The table's columns before this one mark its rows; the values read start here.
constexpr int kFirstValueColumn = 3;
const QString kPersons = QStringLiteral("Select no個人, sz個人, sk担当 From ms個人");

// A main database with the given persons and a local one giving ms個人 a local copy, opened as
// start-up opens them, and the main file opened directly on SQLite as well.
struct Databases : bench::BenchFixture {
    explicit Databases(int persons) : BenchFixture("table")
    {
        Sys::sCol更新 = QStringLiteral("dy更新");
        Sys::bPfx = true;
        bench::createMain(mainPath(), [persons](platform::db::Database &database) {
            platform::db::Statement insert =
                database.prepare(QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当, dy更新) Values (?, ?, ?, ?)"));
            for (int i = 0; i < persons; ++i)
                insert.execute({1001 + i, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("A%1").arg(i % 12),
                                core::Variant::date(44000.5 + i % 700)});
        });
        bench::createLocal(localPath(), [](platform::db::Database &local) {
            local.execute(QStringLiteral("Update dbTable Set sFlds = 'no個人,sz個人' Where sTbl = 'ms個人'"));
        });
        open(mainPath());
    }
};

// The table with the persons loaded and changed as the user's editing leaves them.
std::unique_ptr<grids::uKhE> editedTable()
{
    auto table = std::make_unique<grids::uKhE>();
    table->resize(800, 600);
    QStringList items;
    QString elements;
    zClt::instance().M_FmEls(kPersons, 2, items, elements);
    table->cOn(nullptr, kPersons, items, elements);
    zClt::instance().nKmx = kStored;
    std::int16_t next = 0;
    table->dbRtSLC(QString(), false, false, next);
    auto &grid = table->GtObject();
    if (grid.maxRows() != kStored + 1)
        qFatal("the persons were not loaded");
    for (int row = 1; row <= kModified; ++row)
        table->dtUdtCll(5, row, QStringLiteral("佐藤 花子%1").arg(row));
    for (int row = kModified + 1; row <= kStored; ++row) {
        table->helper().nTmpRow = row;
        QString word = QStringLiteral("削除");
        table->spAct(QStringLiteral("行編集"), &word);
    }
    for (int i = 0; i < kAdded; ++i) {
        const int row = grid.maxRows();
        table->dtUdtCll(4, row, QString::number(kFirstNew + i));
        table->dtUdtCll(5, row, QStringLiteral("新人%1").arg(i));
        table->dtUdtCll(6, row, QStringLiteral("B1"));
    }
    return table;
}

Databases &commitFiles()
{
    static Databases instance(kStored);
    return instance;
}

// The same statements as SQLite statements prepared once each: one statement per row with its
// values bound (a stored person changed or deleted only while no other terminal holds it and
// only with the stamp the table read, which an update steps, letting go of the row this
// terminal holds; a new person given a stamp), the
// deleted person's contacts, greeting history, messages and remark with it, and one change-log
// row per row with its own number, the counter read once and written once. Each transaction follows the same set-up
// (the edited table made, holding its rows) as the table's commit: a transaction run straight after
// the last one finds the processor's caches as it left them, which no user's commit does.
class PlainCommit {
public:
    explicit PlainCommit(sqlite3 *raw)
        : m_raw(raw),
          m_counter(raw, "km更新"),
          m_stamps(bench::rawStamps(raw, "ms個人", "no個人", 1001, 1000 + kStored)),
          m_insert(bench::rawPrepare(raw, "INSERT INTO ms個人 (no個人, sz個人, sk担当, dy更新, no版) VALUES (?, ?, ?, ?, ?)")),
          m_update(bench::rawPrepare(raw, "UPDATE ms個人 SET no版 = no版 + 1, dy更新 = ?, sz個人 = ?, sa排他 = '' WHERE no個人 = ?"
                                           " AND no版 = ? AND (sa排他 IS NULL OR sa排他 = '' OR sa排他 = ?)")),
          m_remark(bench::rawPrepare(raw, "DELETE FROM rt備考 WHERE no備考 = (SELECT no備考 FROM ms個人 WHERE no個人 = ?)")),
          m_remove(bench::rawPrepare(raw, "DELETE FROM ms個人 WHERE no個人 = ? AND no版 = ?"
                                           " AND (sa排他 IS NULL OR sa排他 = '' OR sa排他 = ?)")),
          m_contacts(bench::rawPrepare(raw, "DELETE FROM tb連絡先 WHERE no個人 = ?")),
          m_greetings(bench::rawPrepare(raw, "DELETE FROM tb賀状履歴 WHERE no個人 = ?")),
          m_messages(bench::rawPrepare(raw, "DELETE FROM msMbx WHERE sa文書 = 'M' AND no文書 = ?")),
          m_log(bench::rawPrepare(raw, bench::kChangeLogInsert))
    {
    }
    ~PlainCommit()
    {
        for (sqlite3_stmt *statement : {m_insert, m_update, m_remark, m_remove, m_contacts, m_greetings, m_messages, m_log})
            sqlite3_finalize(statement);
    }
    PlainCommit(const PlainCommit &) = delete;
    PlainCommit &operator=(const PlainCommit &) = delete;

    // One commit's time in milliseconds, rolled back afterwards; negative when a statement failed.
    double run()
    {
        // The rows are held by this terminal, as the table's edits hold them at its commit: each
        // update lets its row go. The table lets the rest go after the rollback.
        const std::unique_ptr<grids::uKhE> held = editedTable();
        sqlite3_exec(m_raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        m_failed = false;
        const auto start = std::chrono::steady_clock::now();
        m_counter.start();
        for (int row = 1; row <= kModified; ++row) {
            text(m_update, 1, kStamp);
            text(m_update, 2, "佐藤 花子" + std::to_string(row));
            sqlite3_bind_int(m_update, 3, 1000 + row);
            sqlite3_bind_int(m_update, 4, stamp(row));
            text(m_update, 5, kTerminal);
            stepOne(m_update);
            logRow("修正", 1000 + row);
        }
        for (int row = kModified + 1; row <= kStored; ++row) {
            sqlite3_bind_int(m_remark, 1, 1000 + row);
            step(m_remark);
            sqlite3_bind_int(m_remove, 1, 1000 + row);
            sqlite3_bind_int(m_remove, 2, stamp(row));
            text(m_remove, 3, kTerminal);
            stepOne(m_remove);
            sqlite3_bind_int(m_contacts, 1, 1000 + row);
            step(m_contacts);
            sqlite3_bind_int(m_greetings, 1, 1000 + row);
            step(m_greetings);
            sqlite3_bind_int(m_messages, 1, 1000 + row);
            step(m_messages);
            logRow("削除", 1000 + row);
        }
        for (int i = 0; i < kAdded; ++i) {
            sqlite3_bind_int(m_insert, 1, kFirstNew + i);
            text(m_insert, 2, "新人" + std::to_string(i));
            text(m_insert, 3, "B1");
            text(m_insert, 4, kStamp);
            sqlite3_bind_int(m_insert, 5, 1 + i);
            step(m_insert);
            logRow("追加", kFirstNew + i);
        }
        m_failed = !m_counter.finish() || m_failed;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        sqlite3_exec(m_raw, "ROLLBACK", nullptr, nullptr, nullptr);
        return m_failed ? -1 : ms;
    }

private:
    static constexpr const char *kStamp = "2026-12-13 04:00:00";
    static constexpr const char *kTerminal = "PC-01";

    static void text(sqlite3_stmt *statement, int index, const std::string &value)
    {
        sqlite3_bind_text(statement, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    }
    void step(sqlite3_stmt *statement)
    {
        m_failed = sqlite3_step(statement) != SQLITE_DONE || m_failed;
        sqlite3_reset(statement);
    }
    // A keyed write that reaches no row was refused: its stamp no longer matches.
    void stepOne(sqlite3_stmt *statement)
    {
        step(statement);
        m_failed = sqlite3_changes(m_raw) != 1 || m_failed;
    }
    // The stamp row (1-based) was read with.
    int stamp(int row) const { return row <= int(m_stamps.size()) ? m_stamps[size_t(row - 1)] : -1; }
    void logRow(const char *change, int key)
    {
        bench::bindChangeLog(m_log, m_counter.take(), change, "ms個人", key);
        step(m_log);
    }

    sqlite3 *m_raw;
    bench::CounterRun m_counter;
    // Each stored person's stamp as the table read it: the writes compare and step it, an
    // insert gives its row one.
    std::vector<int> m_stamps;
    sqlite3_stmt *m_insert;
    sqlite3_stmt *m_update;
    sqlite3_stmt *m_remark;
    sqlite3_stmt *m_remove;
    sqlite3_stmt *m_contacts;
    sqlite3_stmt *m_greetings;
    sqlite3_stmt *m_messages;
    sqlite3_stmt *m_log;
    bool m_failed = false;
};

benchsupport::Turns g_commitTurns;

// The table's commit of its edits, rolled back after; its time in ms, negative when the rows were
// not committed.
double commitTable(int &logged)
{
    std::unique_ptr<grids::uKhE> table = editedTable();
    zSvr::instance().D_Tran(0);
    const auto start = std::chrono::steady_clock::now();
    bool failed = false;
    table->spAct(QStringLiteral("更新"), nullptr, &failed);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const int persons = zSvr::instance().RnSqlRc(QStringLiteral("Select no個人 From ms個人"));
    logged = zSvr::instance().RnSqlRc(QStringLiteral("Select no更新 From km更新"));
    const int left = table->GtObject().maxRows();
    zSvr::instance().D_Tran(2);
    return failed || persons != kModified + kAdded || left != kModified + kAdded + 1 ? -1 : ms;
}

// One turn: the table's commit, timed as the benchmark's, and the plain commit.
void Commit_Table(benchmark::State &state)
{
    PlainCommit plain(commitFiles().raw);
    int logged = 0;
    for (auto _ : state) {
        const double ms = g_commitTurns.take([&] { return commitTable(logged); }, [&] { return plain.run(); });
        if (ms < 0) {
            state.SkipWithError("the rows were not committed");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    state.counters["change-log rows"] = logged;
}

Databases &listFiles()
{
    static Databases instance(kListRows);
    return instance;
}

constexpr int kPagesPerTurn = 20;

benchsupport::Turns g_pageTurns;

// One turn: the table's first page read kPagesPerTurn times, timed as the benchmark's, and the
// same page select on SQLite as often.
void FirstPage_Table(benchmark::State &state)
{
    listFiles();
    zClt::instance().nKmx = kPage;
    grids::uKhE table;
    table.resize(800, 600);
    QStringList items;
    QString elements;
    zClt::instance().M_FmEls(kPersons, 1, items, elements);
    table.cOn(nullptr, kPersons, items, elements);
    // The table reads each row's record stamp beside its values, which a later write of the row compares.
    sqlite3_stmt *statement =
        bench::rawPrepare(listFiles().raw, "SELECT no個人, sz個人, sk担当, no版 FROM ms個人 ORDER BY no個人 LIMIT 500");
    const auto tablePage = [&] {
        std::int16_t next = 0;
        table.dbRtSLC(QString(), false, false, next);
        // The cell editor the page opened is let go as the event loop would; piled up, the
        // editors would make each redraw walk thousands of children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return table.GtObject().maxRows() == kPage && next == 1;
    };
    const auto plainPage = [&] {
        std::vector<core::Variant> values;
        values.reserve(kPage * 4);
        return bench::readAll(statement, values) == kPage;
    };
    for (auto _ : state) {
        const double ms = g_pageTurns.take([&] { return benchsupport::Turns::meanMs(kPagesPerTurn, tablePage); },
                                           [&] { return benchsupport::Turns::meanMs(kPagesPerTurn, plainPage); });
        if (ms < 0) {
            state.SkipWithError("the first page was not shown");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    sqlite3_finalize(statement);
    zSvr::instance().B_Cls();
}

// The table opened on its first page in a window, as the editable-table windows open it.
void FirstPaint_Table(benchmark::State &state)
{
    listFiles();
    zClt::instance().nKmx = kPage;
    QStringList items;
    QString elements;
    zClt::instance().M_FmEls(kPersons, 1, items, elements);
    std::unique_ptr<QWidget> window;
    grids::uKhE *table = nullptr;
    bench::timeOpenings(
        state, "FirstPaint_Table", bench::Side::Program,
        [&] {
            window = std::make_unique<QWidget>();
            window->resize(900, 600);
            // The window the program's input goes to, as its main window is.
            zClt::instance().nHwnd = window.get();
            table = new grids::uKhE(window.get());
            table->resize(900, 600);
            table->cOn(nullptr, kPersons, items, elements);
            std::int16_t next = 0;
            table->dbRtSLC(QString(), false, false, next);
            window->show();
            return table->GtObject().view().viewport();
        },
        [&] { return !table->settling(); },
        [&] {
            zClt::instance().nHwnd = nullptr;
            window.reset();
            zSvr::instance().B_Cls();
        });
}

// How the editable table shows its first page, so that the plain table shows the same cells alike.
bench::TableShape tableShape()
{
    zClt::instance().nKmx = kPage;
    QStringList items;
    QString elements;
    zClt::instance().M_FmEls(kPersons, 1, items, elements);
    grids::uKhE table;
    table.cOn(nullptr, kPersons, items, elements);
    std::int16_t next = 0;
    table.dbRtSLC(QString(), false, false, next);
    const bench::TableShape shape = bench::TableShape::of(table.GtObject().view(), kFirstValueColumn);
    zSvr::instance().B_Cls();
    return shape;
}

void FirstPaint_QTableView(benchmark::State &state)
{
    sqlite3_stmt *statement =
        bench::rawPrepare(listFiles().raw, "SELECT no個人, sz個人, sk担当 FROM ms個人 ORDER BY no個人 LIMIT 500");
    const bench::TableShape shape = tableShape();
    std::unique_ptr<QWidget> window;
    bench::timeOpenings(
        state, "FirstPaint_QTableView", bench::Side::Baseline, [&] { return bench::showPlainTable(window, statement, shape); },
        [] { return true; }, [&] { window.reset(); });
    sqlite3_finalize(statement);
}

BENCHMARK(Commit_Table)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(FirstPage_Table)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(FirstPaint_Table)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstPaint_QTableView)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TimedApplication app(argc, argv);
    bench::paintFirstTable(listFiles().raw, "SELECT no個人, sz個人, sk担当 FROM ms個人 ORDER BY no個人 LIMIT 500",
                           tableShape());
    const int status =
        benchsupport::runAndReport(argc, argv, {{"FirstPaint_Table", "FirstPaint_QTableView", 1.5}});
    const bool commitWithin = g_commitTurns.report("Commit_Table", "Commit_SQLite", 1.5, "ms");
    const bool pageWithin = g_pageTurns.report("FirstPage_Table", "FirstPage_SQLite", 1.5, "ms");
    return bench::longestEventsWithin(bench::longestEvents(), 50) && commitWithin && pageWithin ? status : 1;
}
