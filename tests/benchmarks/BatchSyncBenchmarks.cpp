// The synchronisation dialog and the batch-job window's Null check against SQLite itself, in one
// run. Replay: 1,000 rows of the server's update log for the staff master, half of them already in
// the local copy, from the dialog's show until its replay has ended, against the same log shown in
// a plain Qt table and the same local count, main read and local insert or update per row, and the
// state row, prepared on SQLite in one transaction of the local copy and one read transaction of
// the main database, the log read and listed before the timing on both sides. Null check: the job run by F8 on a main database of 100,000 persons with
// three columns Null in every row, against the same updates run on SQLite in one transaction. The
// local copy and the Nulls are put back outside the timing. Limits: 1.5 times each, on the median of fifteen
// rounds' ratios, each round one run of each side next to each other, so that both sides meet a
// busy machine's load alike (PairedRounds.h). The files lie in the temporary folder, or in ZELTA_BENCH_DIR when set.
#include "roster/Usr.h"
#include "roster/uBt01.h"

#include "admin/Bt01.h"
#include "admin/sbSync.h"

#include "platform/spread/SpreadGrid.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/ShownWindow.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPersons = 100000;
constexpr int kLogRows = 1000;
const char *const kNullsBack = "UPDATE ms個人 SET sz勤務先 = NULL, bo中元 = NULL, sa電話 = NULL";

QString staffKey(int i)
{
    return QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
}

void fillMain(platform::db::Database &database)
{
    platform::db::Statement person = database.prepare(
        QStringLiteral("Insert Into ms個人 (no個人, sz個人, sa個人, sz住所1) Values (?, ?, ?, ?)"));
    for (int i = 0; i < kPersons; ++i) {
        person.execute({1001 + i, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ%1").arg(i),
                        QStringLiteral("大阪府大阪市北区梅田１丁目%1番").arg(i % 50)});
    }
    platform::db::Statement staff =
        database.prepare(QStringLiteral("Insert Into ms担当 (sk担当, sz担当, gs並順) Values (?, ?, ?)"));
    platform::db::Statement log = database.prepare(
        QStringLiteral("Insert Into km更新 (no更新, sb更新, sa表名, sk登録, sa条件) Values (?, '追加', 'ms担当', ?, '')"));
    for (int i = 1; i <= kLogRows; ++i) {
        staff.execute({staffKey(i), QStringLiteral("担当者%1").arg(i), i});
        log.execute({i, staffKey(i)});
    }
}

struct Fixture : bench::BenchFixture {
    std::unique_ptr<QWidget> batchArea;
    admin::Bt01 *batch = nullptr;
    sqlite3 *rawLocal = nullptr;
    QString server;

    Fixture() : BenchFixture("batch-sync")
    {
        Sys::bPfx = true;
        Sys::syClNm(true);
        bench::createMain(mainPath(), fillMain);
        bench::createLocal(localPath());
        open(mainPath());
        rawLocal = bench::rawOpen(localPath());
        // The main database keeps a copy of the dictionary, which the Null check reads, and the
        // message table the start makes.
        const std::string copy = "ATTACH '" + localPath().toStdString()
                                 + "' AS l; INSERT INTO dbField SELECT * FROM l.dbField; DETACH l;";
        if (sqlite3_exec(raw, copy.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("the dictionary was not copied: %s", sqlite3_errmsg(raw));
        roster::Usr::usMbxTbl();
        server = zSvr::instance().sSvr;
        zClt::instance().D_ExeSq(QStringLiteral("Delete From ka共有"));
        zClt::instance().D_ExeSq(QStringLiteral("Insert Into ka共有 (no共有, saSyDB, no更新) Values (1, '', 0)"));
        admin::Bt01ControllerFactory::install([](admin::Bt01 &) { return std::make_unique<roster::uBt01>(); });
    }

    admin::Bt01 &batchWindow()
    {
        if (!batch) {
            Sys::sActJob = QStringLiteral("一括");
            batch = bench::showInMainArea<admin::Bt01>(batchArea);
            platform::spread::SpreadGrid &jobs = batch->jobs();
            for (int row = 1; row <= jobs.maxRows(); ++row)
                jobs.setValue(1, row, std::int32_t(batch->jobList()[size_t(row - 1)].caption == u"Null Check"));
        }
        Sys::oActFrm = batch;
        return *batch;
    }

    // The local copy as the replay finds it: every other staff member already there.
    void resetCopy()
    {
        std::string sql = "BEGIN; DELETE FROM ms担当;";
        for (int i = 1; i <= kLogRows; i += 2)
            sql += "INSERT INTO ms担当 (sk担当, sz担当, gs並順) VALUES ('" + staffKey(i).toStdString() + "', '旧', 0);";
        sql += "UPDATE ka共有 SET saSyDB = '', no更新 = 0; COMMIT;";
        if (sqlite3_exec(rawLocal, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("the local copy was not reset: %s", sqlite3_errmsg(rawLocal));
    }
};

Fixture &fixture()
{
    static Fixture *instance = new Fixture;
    return *instance;
}

int localStaffCount()
{
    sqlite3_stmt *count = bench::rawPrepare(fixture().rawLocal, "SELECT Count(*) FROM ms担当 WHERE sz担当 <> '旧'");
    sqlite3_step(count);
    const int rows = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return rows;
}

// From the dialog's show until its replay has ended and it offers its buttons.
void Replay_Dialog(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.resetCopy();
        auto dialog = std::make_unique<admin::sbSync>();
        if (!dialog->fill(f.server, QString(), kLogRows, 0) || dialog->list().maxRows() != kLogRows) {
            state.SkipWithError("the log rows were not listed");
            break;
        }
        Sys::syEvent(0);
        state.ResumeTiming();
        dialog->show();
        while (!dialog->applied())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        if (!dialog->complete() || localStaffCount() != kLogRows) {
            state.SkipWithError("the rows were not applied");
            break;
        }
        dialog.reset();
        state.ResumeTiming();
    }
}

// The log's rows as plain texts: what a Qt table needs to show them.
class LogRowsModel : public QAbstractTableModel {
public:
    static constexpr int kColumns = 5;

    explicit LogRowsModel(const std::vector<core::Variant> &log)
    {
        m_texts.reserve(log.size());
        for (const core::Variant &value : log)
            m_texts.push_back(core::CStr(value));
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_texts.size()) / kColumns;
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_texts[size_t(index.row() * kColumns + index.column())];
    }

private:
    std::vector<QString> m_texts;
};

// The same log shown as plainly as Qt shows it, in a window of the dialog's size: a status line,
// the rows and a progress bar.
struct PlainLogWindow {
    PlainLogWindow(const std::vector<core::Variant> &log, QSize size) : model(log)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("ms担当"), &window));
        auto *table = new QTableView(&window);
        table->setModel(&model);
        layout->addWidget(table);
        progress = new QProgressBar(&window);
        progress->setMaximum(model.rowCount());
        layout->addWidget(progress);
        window.resize(size);
    }
    LogRowsModel model;  // outlives the window's table
    QWidget window;
    QProgressBar *progress = nullptr;
};

void Replay_SQLite(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3_stmt *count = bench::rawPrepare(f.rawLocal, "SELECT Count(*) AS nRc FROM ms担当 WHERE sk担当 = ?");
    sqlite3_stmt *read = bench::rawPrepare(f.raw, "SELECT sk担当, sz担当, gs並順 FROM ms担当 WHERE sk担当 = ?");
    sqlite3_stmt *insert =
        bench::rawPrepare(f.rawLocal, "INSERT INTO ms担当 (sk担当, sz担当, gs並順) VALUES (?, ?, ?)");
    sqlite3_stmt *update = bench::rawPrepare(f.rawLocal, "UPDATE ms担当 SET sz担当 = ?, gs並順 = ? WHERE sk担当 = ?");
    sqlite3_stmt *record = bench::rawPrepare(f.rawLocal, "UPDATE ka共有 SET saSyDB = ?, no更新 = ?");
    sqlite3_stmt *logRows = bench::rawPrepare(
        f.raw, "SELECT K.no更新, K.sb更新, K.sa表名, K.sk登録, K.dy更新 FROM km更新 K ORDER BY K.sa表名, K.no更新");
    const std::string serverName = f.server.toStdString();
    const QSize dialogSize = admin::sbSync().size();
    for (auto _ : state) {
        state.PauseTiming();
        f.resetCopy();
        // The log is read and listed before the timing, as the dialog reads and lists it before it
        // shows; the timing starts with the show and its first paint.
        std::vector<core::Variant> log;
        bench::readAll(logRows, log);
        sqlite3_reset(logRows);
        auto shown = std::make_unique<PlainLogWindow>(log, dialogSize);
        state.ResumeTiming();
        shown->window.show();
        bench::paintPending();
        sqlite3_exec(f.raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(f.rawLocal, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bool failed = false;
        for (size_t at = 0; at + 4 < log.size(); at += 5) {
            const std::string key = core::CStr(log[at + 3]).toStdString();
            sqlite3_bind_text(count, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_step(count);
            const bool exists = sqlite3_column_int(count, 0) > 0;
            sqlite3_reset(count);
            sqlite3_bind_text(read, 1, key.data(), int(key.size()), SQLITE_STATIC);
            if (sqlite3_step(read) != SQLITE_ROW) {
                failed = true;
                break;
            }
            const core::Variant name = bench::rawValue(read, 1), order = bench::rawValue(read, 2);
            sqlite3_reset(read);
            const std::string text = core::CStr(name).toStdString();
            sqlite3_stmt *write = exists ? update : insert;
            if (exists) {
                sqlite3_bind_text(write, 1, text.data(), int(text.size()), SQLITE_STATIC);
                sqlite3_bind_double(write, 2, core::CDbl(order));
                sqlite3_bind_text(write, 3, key.data(), int(key.size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_text(write, 1, key.data(), int(key.size()), SQLITE_STATIC);
                sqlite3_bind_text(write, 2, text.data(), int(text.size()), SQLITE_STATIC);
                sqlite3_bind_double(write, 3, core::CDbl(order));
            }
            failed = sqlite3_step(write) != SQLITE_DONE || failed;
            sqlite3_reset(write);
        }
        sqlite3_bind_text(record, 1, serverName.data(), int(serverName.size()), SQLITE_STATIC);
        sqlite3_bind_int(record, 2, kLogRows);
        failed = sqlite3_step(record) != SQLITE_DONE || failed;
        sqlite3_reset(record);
        failed = sqlite3_exec(f.rawLocal, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK || failed;
        failed = sqlite3_exec(f.raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK || failed;
        shown->progress->setValue(kLogRows);
        state.PauseTiming();
        if (failed || localStaffCount() != kLogRows) {
            state.SkipWithError("a statement failed");
            break;
        }
        shown.reset();
        state.ResumeTiming();
    }
    for (sqlite3_stmt *statement : {count, read, insert, update, record, logRows})
        sqlite3_finalize(statement);
}

void putNullsBack()
{
    if (sqlite3_exec(fixture().raw, kNullsBack, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("the Nulls were not put back: %s", sqlite3_errmsg(fixture().raw));
}

int nullsLeft()
{
    sqlite3_stmt *count = bench::rawPrepare(fixture().raw, "SELECT Count(*) FROM ms個人 WHERE sz勤務先 IS NULL OR bo中元 IS NULL OR sa電話 IS NULL");
    sqlite3_step(count);
    const int rows = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return rows;
}

// F8 with the Null check ticked, until the batch has ended.
void NullCheck_Window(benchmark::State &state)
{
    admin::Bt01 &window = fixture().batchWindow();
    for (auto _ : state) {
        state.PauseTiming();
        putNullsBack();
        state.ResumeTiming();
        window.fnMenu(2, 1);
        state.PauseTiming();
        if (nullsLeft() != 0) {
            state.SkipWithError("Nulls were left");
            break;
        }
        state.ResumeTiming();
    }
}

// The same updates, one per column of the main database's dbField with a text or number type.
void NullCheck_SQLite(benchmark::State &state)
{
    sqlite3 *raw = fixture().raw;
    std::vector<sqlite3_stmt *> updates;
    sqlite3_stmt *fields = bench::rawPrepare(raw, "SELECT sTbl, sField FROM dbField ORDER BY gSort");
    while (sqlite3_step(fields) == SQLITE_ROW) {
        const std::string table = reinterpret_cast<const char *>(sqlite3_column_text(fields, 0));
        const std::string field = reinterpret_cast<const char *>(sqlite3_column_text(fields, 1));
        const char kind = field.empty() ? ' ' : field[0];
        const std::string empty = kind == 's' ? "''" : std::string("ybinwg").find(kind) != std::string::npos ? "0" : "";
        if (!empty.empty())
            updates.push_back(bench::rawPrepare(
                raw, "UPDATE " + table + " SET " + field + " = " + empty + " WHERE " + field + " IS NULL"));
    }
    sqlite3_finalize(fields);
    for (auto _ : state) {
        state.PauseTiming();
        putNullsBack();
        state.ResumeTiming();
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bool failed = false;
        for (sqlite3_stmt *update : updates) {
            failed = sqlite3_step(update) != SQLITE_DONE || failed;
            sqlite3_reset(update);
        }
        failed = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK || failed;
        state.PauseTiming();
        if (failed || nullsLeft() != 0) {
            state.SkipWithError("a statement failed");
            break;
        }
        state.ResumeTiming();
    }
    for (sqlite3_stmt *update : updates)
        sqlite3_finalize(update);
}

BENCHMARK(Replay_Dialog)->Unit(benchmark::kMillisecond);
BENCHMARK(Replay_SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(NullCheck_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(NullCheck_SQLite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fixture();
    return benchsupport::runAndReport(argc, argv, {{"Replay_Dialog", "Replay_SQLite", 1.5},
                                                   {"NullCheck_Window", "NullCheck_SQLite", 1.5}});
}
