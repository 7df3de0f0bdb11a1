// Start-up to the main window on the practice database, as the user waits for it: each
// iteration starts the program as a process of its own on the offscreen platform, in a home
// folder of its own, and takes the wall time until that process says its main window has painted
// (its quit after that is no part of what the user waits for). The program is StartupProgram.cpp,
// linked as Zelta is: it starts exactly as Zelta does and quits in the first turn of the message
// loop after its main window has painted, telling how long its start took inside the process and
// the main window's size. Measured three times: the first start, which fills the data folder from
// the templates, a later start, and a later start on a practice database of 100,000 persons (the
// whole start hook runs on it). Each against the least
// a Qt program does to show a main window of the same size with the same kind of widgets and
// texts (a menu bar, the job buttons, a caption and a status line) until it has painted
// (PlainWindow.cpp), started the same way in the same run, in rounds of one run of each side next
// to each other, so that the machine's load falls on both sides alike. Limit: 3 times, on the
// median of the rounds' ratios (PairedRounds.h); the absolute times are printed for the record.
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include "tests/benchmarks/PairedRounds.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kLimit = 3.0;
// Each round starts each side three times.
constexpr int kRounds = 9;
constexpr int kPersons = 100000;

// A home folder of its own for the started programs.
class Home {
public:
    Home()
    {
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("HOME"), m_dir.path());
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.path() + QStringLiteral("/.local/share"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/.config"));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        // Registered as an installation registers it, so that the windows show their bar.
        QProcess registration;
        registration.setProcessEnvironment(m_environment);
        registration.start(QStringLiteral(ZELTA_REGSVR), {QStringLiteral(ZELTA_PELLOR10)});
        registration.waitForFinished(30000);
    }

    // Starts the program; the wall time in seconds until it said its main window is shown, or a
    // negative value when it failed or did not quit cleanly after that. said receives what it
    // printed: the milliseconds of its start as it measured them, the window's width and height.
    double startProgram(QList<QByteArray> &said) const
    {
        return start(QStringLiteral(ZELTA_STARTUP_PROGRAM), {}, said);
    }

    // The same for the plain Qt program, its main window of the size given.
    double startPlainWindow(const QSize &size, QList<QByteArray> &said) const
    {
        return start(QStringLiteral(ZELTA_PLAIN_WINDOW), {QString::number(size.width()), QString::number(size.height())},
                     said);
    }

    // Adds 100,000 persons to the practice database of the data folder a start has made.
    bool addPersons() const
    {
        platform::db::Database database;
        if (!database.open(m_dir.path() + QStringLiteral("/.local/share/pcVeskar/Zelta/Dbs/Lesson.mdb"), {}))
            return false;
        platform::db::Transaction transaction(database);
        platform::db::Statement person = database.prepare(QStringLiteral(
            "Insert Into ms個人 (no個人, sz個人, sa個人, sz勤務先, sz住所1, sk敬称, sk担当) Values (?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kPersons; ++i) {
            if (!person.execute({100001 + i, QStringLiteral("山田 太郎%1").arg(i), QStringLiteral("ﾔﾏﾀﾞ%1").arg(i),
                                 QStringLiteral("株式会社サンプル商事"), QStringLiteral("大阪府大阪市北区梅田"),
                                 QStringLiteral("様"), QStringLiteral("01")}))
                return false;
        }
        return transaction.commit();
    }

private:
    double start(const QString &path, const QStringList &arguments, QList<QByteArray> &said) const
    {
        QProcess program;
        program.setProcessEnvironment(m_environment);
        const auto began = std::chrono::steady_clock::now();
        program.start(path, arguments);
        QByteArray output;
        while (!output.contains('\n') && program.waitForReadyRead(30000))
            output += program.readAllStandardOutput();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began;
        const bool finished = program.waitForFinished(30000);
        said = output.trimmed().split(' ');
        if (!output.contains('\n') || said.size() != 3 || !finished || program.exitStatus() != QProcess::NormalExit ||
            program.exitCode() != 0)
            return -1;
        return wall.count();
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

// The size of the program's main window in a home of its own; empty when it did not start.
const QSize &mainWindowSize()
{
    static const QSize size = [] {
        QList<QByteArray> said;
        if (Home().startProgram(said) < 0)
            return QSize();
        return QSize(said.at(1).toInt(), said.at(2).toInt());
    }();
    return size;
}

void measure(benchmark::State &state, bool firstStart, bool manyPersons = false)
{
    const Home prepared;
    QList<QByteArray> said;
    if (!firstStart && prepared.startProgram(said) < 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    if (manyPersons && !prepared.addPersons()) {
        state.SkipWithError("the persons could not be added");
        return;
    }
    double insideTotal = 0;
    for (auto _ : state) {
        const Home fresh;
        const double seconds = (firstStart ? fresh : prepared).startProgram(said);
        if (seconds < 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        state.SetIterationTime(seconds);
        insideTotal += said.at(0).toDouble();
    }
    state.counters["inside_ms"] = benchmark::Counter(insideTotal, benchmark::Counter::kAvgIterations);
}

void StartToMainWindow_FirstStart(benchmark::State &state)
{
    measure(state, true);
}

void StartToMainWindow(benchmark::State &state)
{
    measure(state, false);
}

void StartToMainWindow_100000Persons(benchmark::State &state)
{
    measure(state, false, true);
}

// A plain Qt program showing a main window as large as the program's, in a home of its own.
void StartPlainWindow(benchmark::State &state)
{
    const QSize &size = mainWindowSize();
    if (size.isEmpty()) {
        state.SkipWithError("the program did not start");
        return;
    }
    const Home home;
    QList<QByteArray> said;
    double insideTotal = 0;
    for (auto _ : state) {
        const double seconds = home.startPlainWindow(size, said);
        if (seconds < 0 || QSize(said.at(1).toInt(), said.at(2).toInt()) != size) {
            state.SkipWithError("the plain window did not show at the program's size");
            return;
        }
        state.SetIterationTime(seconds);
        insideTotal += said.at(0).toDouble();
    }
    state.counters["inside_ms"] = benchmark::Counter(insideTotal, benchmark::Counter::kAvgIterations);
}

// Three starts of each side a run.
BENCHMARK(StartToMainWindow_FirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StartToMainWindow_100000Persons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StartPlainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return benchsupport::runAndReport(argc, argv,
                                      {{"StartToMainWindow_FirstStart", "StartPlainWindow", kLimit, benchsupport::Clock::Wall, kRounds},
                                       {"StartToMainWindow", "StartPlainWindow", kLimit, benchsupport::Clock::Wall, kRounds},
                                       {"StartToMainWindow_100000Persons", "StartPlainWindow", kLimit, benchsupport::Clock::Wall, kRounds}});
}
