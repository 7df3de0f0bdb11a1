// Every job opened from the job panel of the running program, on a practice database of 100,000
// more persons: the program starts as Zelta does (app::Program) in a home folder of its own, and
// each iteration clicks the job's item in the panel and takes the wall time until the job's window
// has painted, holds what it shows at once and has nothing left to do; the window is then closed
// again, untimed. The program runs one job window at a time (the user's single-job setting):
// otherwise closing only hides the window, and every opening after the first would show it again
// without reading or laying out anything. 年次更新 reads every person at once: against the same
// select read by a prepared statement into plain column vectors that a plain QTableView of the
// list's size shows and paints, timed the same way; limit 2 times, on the median of eleven turns'
// ratios, each side showing once a turn (benchsupport::Turns; 年次更新 is opened once before,
// untimed, for its list's size). Every other job: limit 0.5 s. A message box that a job shows on
// the way is closed and fails that job. The files lie in the temporary folder.
#include "app/Program.h"

#include "windows/batch/Fb10.h"

#include "grids/uKoh.h"

#include "shell/aJob.h"
#include "shell/aMDI.h"

#include "platform/com/ClassRegistry.h"

#include "core/Sys.h"

#include "tests/benchmarks/PairedRounds.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/Turns.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kAddedPersons = 100000;
constexpr int kFirstAdded = 100001;
constexpr double kLimitMs = 500;
constexpr double kAnnualUpdateLimit = 1.5;
const QString kAnnualUpdate = QStringLiteral("年次更新");
const char kAnnualUpdateSql[] =
    "SELECT K.no個人, K.sz勤務先 || ' ' || K.sz事業所 || ' ' || K.sz肩書, K.sz個人, K.bo中元, K.bo中元U, K.bo歳暮, "
    "K.bo歳暮U, K.bo年賀, K.bo年賀U, K.bo暑中, K.bo暑中U, K.bo喪中, K.sa喪中, K.sz賀状補足 FROM ms個人 K";

// Times the application's events: when the last one ended, and whether the current job's
// window (or the widget watched instead) has painted since the clock started.
class JobTimingApplication : public QApplication {
public:
    JobTimingApplication(int &argc, char **argv) : QApplication(argc, argv) {}

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool handled = QApplication::notify(receiver, event);
        ++m_events;
        if (m_clock.isValid()) {
            m_lastEventNs = m_clock.nsecsElapsed();
            if (event->type() == QEvent::Paint && insideWatched(receiver))
                m_painted = true;
        }
        return handled;
    }

    // Starts timing the paint of the current job's window, or of the widget watch() names.
    void startClock()
    {
        m_watched = nullptr;
        m_clock.start();
        m_painted = false;
        m_lastEventNs = 0;
    }
    void watch(QWidget *watched) { m_watched = watched; }
    void stopClock() { m_clock.invalidate(); }
    bool painted() const { return m_painted; }
    qint64 events() const { return m_events; }
    double lastEventMs() const { return double(m_lastEventNs) / 1e6; }
    double nowMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }

private:
    // The start window is current before the switch: only a job's window counts.
    bool insideWatched(QObject *receiver) const
    {
        const QWidget *window = m_watched.data();
        if (!window && !Sys::sActJob.isEmpty())
            window = qobject_cast<QWidget *>(Sys::oActFrm.data());
        const auto *widget = qobject_cast<QWidget *>(receiver);
        return window && widget && (widget == window || window->isAncestorOf(widget));
    }

    QPointer<QWidget> m_watched;
    QElapsedTimer m_clock;
    bool m_painted = false;
    qint64 m_events = 0;
    qint64 m_lastEventNs = 0;
};

JobTimingApplication &timing()
{
    return *static_cast<JobTimingApplication *>(QCoreApplication::instance());
}

// A home of its own, made before the application so that the program's folders lie in it; the
// key bar registered there as an installation registers it.
class Home {
public:
    Home()
    {
        if (!m_dir.isValid())
            qFatal("the home folder was not made");
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/.local/share")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
    }

    QString lessonDatabase() const { return m_dir.path() + QStringLiteral("/.local/share/pcVeskar/Zelta/Dbs/Lesson.mdb"); }

private:
    QTemporaryDir m_dir;
};

void addPersons(sqlite3 *database)
{
    sqlite3_stmt *insert = bench::rawPrepare(
        database, "INSERT INTO ms個人 (no個人, sz個人, sa個人, sz勤務先, sz事業所, sz肩書, sk敬称, sk担当, sa電話, saFAX, sa郵便, "
                  "sz住所1, sz住所2, bo中元, bo歳暮, bo年賀, bo暑中) VALUES (?1, ?2, ?3, '株式会社サンプル商事', '大阪支店', "
                  "'課長', '様', ?4, ?5, '06-1234-0000', '530-0001', ?6, 'サンプルビル', ?7, ?8, ?9, 0)");
    sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kAddedPersons; ++i) {
        const std::string name = "山田 太郎" + std::to_string(i);
        const std::string reading = "ﾔﾏﾀﾞ" + std::to_string(i);
        char staff[8];
        std::snprintf(staff, sizeof staff, "%02d", 1 + i % 5);
        const std::string phone = "06-1234-" + std::to_string(1000 + i % 9000);
        const std::string address = "大阪府大阪市北区梅田" + std::to_string(i % 9) + "-1";
        sqlite3_bind_int(insert, 1, kFirstAdded + i);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, reading.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, staff, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, phone.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, address.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 7, i % 2);
        sqlite3_bind_int(insert, 8, i % 3 == 0 ? 1 : 0);
        sqlite3_bind_int(insert, 9, 1 + i % 2);
        if (sqlite3_step(insert) != SQLITE_DONE)
            qFatal("a person was not added: %s", sqlite3_errmsg(database));
        sqlite3_reset(insert);
    }
    if (sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("the persons were not added: %s", sqlite3_errmsg(database));
    sqlite3_finalize(insert);
}

int countPersons(sqlite3 *database)
{
    sqlite3_stmt *count = bench::rawPrepare(database, "SELECT Count(*) FROM ms個人");
    sqlite3_step(count);
    const int persons = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return persons;
}

// The running program with its practice database grown by 100,000 persons.
struct Program {
    app::Program program;
    sqlite3 *raw = nullptr;
    int persons = 0;
    std::vector<QString> failures;  // the texts of message boxes closed on the way

    explicit Program(const Home &home)
    {
        if (com::ClassRegistry::registerServer(QStringLiteral(ZELTA_PELLOR10)) != com::S_OK)
            qFatal("the key bar library was not registered");
        // The first start fills the data folder from the templates; the persons go into its copy.
        QDir().mkpath(QFileInfo(home.lessonDatabase()).absolutePath());
        if (!QFile::copy(QStringLiteral(ZELTA_PROGRAM_FOLDER "/apData/Dbs/Lesson$$$.mdb"), home.lessonDatabase()))
            qFatal("the practice database was not copied");
        raw = bench::rawOpen(home.lessonDatabase());
        addPersons(raw);
        persons = countPersons(raw);
        if (!program.start(QStringLiteral(ZELTA_PROGRAM_FOLDER "/Zelta")))
            qFatal("the program did not start");
        panel().aSnglJb(true);
        auto *closer = new QTimer(QCoreApplication::instance());
        QObject::connect(closer, &QTimer::timeout, [this] { closeMessageBox(); });
        closer->start(200);
    }

    void closeMessageBox()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        QString text = modal->windowTitle();
        for (const QLabel *label : modal->findChildren<QLabel *>())
            text += QStringLiteral(" | ") + label->text();
        failures.push_back(text);
        modal->close();
    }

    shell::aJob &panel() const { return *shell::aMDI::instance()->jobPanel(); }

    QAbstractButton *button(const QString &name) const
    {
        const auto *found = panel().findChild<QAbstractButton *>(name);
        return const_cast<QAbstractButton *>(found);
    }

    // The job's item in the panel, its group opened first.
    QAbstractButton *item(const shell::aMnu &job) const
    {
        if (panel().openedGroup() != job.iGym) {
            if (QAbstractButton *group = button(QStringLiteral("ssCmn_%1").arg(job.iGym - 1)))
                group->click();
        }
        for (QAbstractButton *item : panel().findChildren<QAbstractButton *>()) {
            if (item->objectName().startsWith(QStringLiteral("ssRbn_")) && item->isVisible() && item->text() == job.sJob)
                return item;
        }
        return nullptr;
    }

    // What the window shows at once is there: 年次更新 holds every person.
    bool filled(const QString &job) const
    {
        if (job != kAnnualUpdate)
            return true;
        const auto *window = qobject_cast<windows::Fb10 *>(Sys::oActFrm.data());
        return window && window->list().MaxRows() == persons;
    }

    // The size of 年次更新's list as it was shown, for the plain table that stands against it.
    QSize annualUpdateListSize{1000, 500};
};

Program *g_program = nullptr;
std::set<std::string> g_failedJobs;

std::string benchmarkName(const shell::aMnu &job)
{
    return "Open_" + job.sJob.toStdString();
}

void failJob(benchmark::State &state, const shell::aMnu &job, const std::string &why)
{
    g_failedJobs.insert(benchmarkName(job));
    state.SkipWithError(why.c_str());
}

// One opening of a job from its panel item, closed again untimed: the time until the last event
// before a turn of the loop found nothing left to do, the window painted and filled; or why not.
struct Opening {
    double ms = 0;
    std::string failure;
};

Opening openAndClose(Program &program, const shell::aMnu &job)
{
    const size_t failuresBefore = program.failures.size();
    QAbstractButton *item = program.item(job);
    if (!item)
        return {0, "the job has no item in the panel"};
    timing().startClock();
    item->click();
    bool done = false;
    while (timing().nowMs() < 10000) {
        const qint64 before = timing().events();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const bool idle = timing().events() == before;
        if (idle && timing().painted() && Sys::sActJob == job.sJob && program.filled(job.sJob)) {
            done = true;
            break;
        }
    }
    const double ms = timing().lastEventMs();
    timing().stopClock();
    if (!done || program.failures.size() != failuresBefore)
        return {ms, done ? program.failures.back().toStdString() : std::string("the window did not settle")};
    if (job.sJob == kAnnualUpdate)
        program.annualUpdateListSize = qobject_cast<windows::Fb10 *>(Sys::oActFrm.data())->list().GtObject().size();
    const QPointer<QObject> window = Sys::oActFrm;
    program.panel().aClose();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!Sys::sActJob.isEmpty() || window)
        return {ms, "the window did not close"};
    return {ms, {}};
}

void OpenJob(benchmark::State &state, const shell::aMnu *job)
{
    for (auto _ : state) {
        const Opening opening = openAndClose(*g_program, *job);
        if (!opening.failure.empty()) {
            failJob(state, *job, opening.failure);
            return;
        }
        state.SetIterationTime(opening.ms / 1000);
    }
}

// The list's columns as plain vectors: a number column as integers, any other as texts.
struct PlainColumn {
    bool number = false;
    std::vector<int> numbers;
    std::vector<QString> texts;
};

std::vector<PlainColumn> readPlainColumns(sqlite3_stmt *statement, size_t rows)
{
    const int count = sqlite3_column_count(statement);
    std::vector<PlainColumn> columns(static_cast<size_t>(count));
    bool first = true;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < count; ++c) {
            PlainColumn &column = columns[size_t(c)];
            if (first) {
                column.number = sqlite3_column_type(statement, c) == SQLITE_INTEGER;
                column.number ? column.numbers.reserve(rows) : column.texts.reserve(rows);
            }
            if (column.number)
                column.numbers.push_back(sqlite3_column_int(statement, c));
            else
                column.texts.push_back(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                      sqlite3_column_bytes(statement, c)));
        }
        first = false;
    }
    sqlite3_reset(statement);
    return columns;
}

// The plain columns as a table for a QTableView, read-only.
class PlainColumnsModel : public QAbstractTableModel {
public:
    explicit PlainColumnsModel(std::vector<PlainColumn> columns) : m_columns(std::move(columns)) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid() || m_columns.empty())
            return 0;
        const PlainColumn &first = m_columns.front();
        return int(first.number ? first.numbers.size() : first.texts.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const PlainColumn &column = m_columns[size_t(index.column())];
        const auto row = size_t(index.row());
        return column.number ? QVariant(column.numbers[row]) : QVariant(column.texts[row]);
    }

private:
    std::vector<PlainColumn> m_columns;
};

// The same select read into plain vectors and shown in a plain table of the list's size, from
// the start until it has painted and a turn of the loop found nothing to do: the time, or a
// negative one when the rows were not shown.
double showPlainTable(sqlite3_stmt *statement)
{
    const size_t persons = size_t(g_program->persons);
    timing().startClock();
    auto table = std::make_unique<QTableView>();
    table->resize(g_program->annualUpdateListSize);
    auto *model = new PlainColumnsModel(readPlainColumns(statement, persons));
    model->setParent(table.get());
    table->setModel(model);
    timing().watch(table.get());
    table->show();
    bool done = false;
    while (timing().nowMs() < 10000) {
        const qint64 before = timing().events();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (timing().events() == before && timing().painted()) {
            done = true;
            break;
        }
    }
    const double ms = timing().lastEventMs();
    timing().stopClock();
    return done && size_t(model->rowCount()) == persons ? ms : -1;
}

// The turns of 年次更新 and the plain table.
benchsupport::Turns g_turns;

// One turn: an opening of 年次更新, timed as the benchmark's, and a showing of the plain table.
void OpenAnnualUpdate(benchmark::State &state, const shell::aMnu *job)
{
    sqlite3_stmt *statement = bench::rawPrepare(g_program->raw, kAnnualUpdateSql);
    for (auto _ : state) {
        Opening opening;
        g_turns.take(
            [&] {
                opening = openAndClose(*g_program, *job);
                return opening.failure.empty() ? opening.ms : -1;
            },
            [&] { return showPlainTable(statement); });
        if (!opening.failure.empty()) {
            failJob(state, *job, opening.failure);
            break;
        }
        state.SetIterationTime(opening.ms / 1000);
    }
    sqlite3_finalize(statement);
}

}  // namespace

int main(int argc, char **argv)
{
    const Home home;
    JobTimingApplication application(argc, argv);
    Program program(home);
    g_program = &program;
    std::vector<std::string> jobs;
    for (const shell::aMnu &job : program.panel().entries()) {
        jobs.push_back(benchmarkName(job));
        if (job.sJob != kAnnualUpdate) {
            benchmark::RegisterBenchmark(jobs.back().c_str(), OpenJob, &job)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
            continue;
        }
        benchmark::RegisterBenchmark(jobs.back().c_str(), OpenAnnualUpdate, &job)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(11);
        // The plain table stands against the list at the size the window gives it.
        const Opening first = openAndClose(program, job);
        if (!first.failure.empty())
            std::fprintf(stderr, "年次更新 did not open: %s\n", first.failure.c_str());
    }

    benchsupport::initialize(argc, argv);
    const std::string annualUpdate = "Open_" + kAnnualUpdate.toStdString();
    benchsupport::RatioReporter reporter({});
    benchsupport::runBenchmarks(reporter);
    benchmark::Shutdown();
    bool within = reporter.reportRatios();
    within = g_turns.report(annualUpdate.c_str(), "AnnualUpdateList_QTableView", kAnnualUpdateLimit, "ms") && within;
    std::printf("\n%-40s %8s %8s\n", "job", "ms", "limit");
    for (const std::string &job : jobs) {
        if (job == annualUpdate)
            continue;
        // A job the filter left out is not reported.
        const double ms = reporter.timeOf(job);
        if (ms < 0)
            continue;
        const bool failed = g_failedJobs.count(job) != 0;
        const bool ok = !failed && ms <= kLimitMs;
        within = within && ok;
        std::printf("%-40s %8.1f %8.0f %s\n", job.c_str(), ms, kLimitMs, failed ? "FAILED" : ok ? "ok" : "TOO SLOW");
    }
    sqlite3_close(program.raw);
    return within ? 0 : 1;
}
