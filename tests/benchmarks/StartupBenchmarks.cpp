// Start-up to the main window on the practice database, as the user waits for it: each
// iteration starts the program as a process of its own on the offscreen platform, in a home
// folder of its own, and takes the wall time until that process says it has shown its main
// window (its quit after that is no part of what the user waits for). The program is this file run with --child: it starts exactly as Zelta does (app::Program)
// and quits once its main window has been shown, telling how long its start took inside the
// process. Measured three times: the first start, which fills the data folder from the templates,
// a later start, and a later start on a practice database of 100,000 persons (the whole start
// hook runs on it). Limit: 0.5 s of wall time for each (the median of the repetitions).
#include "app/Program.h"

#include "shell/aMDI.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr double kLimitSeconds = 0.5;
constexpr int kPersons = 100000;
const char *const kChildFlag = "--child";

// The program's start; prints the milliseconds from entering main to the main window shown.
int runChild(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication application(argc, argv);
    app::Program program;
    if (!program.start(QStringLiteral(ZELTA_PROGRAM)))
        return 1;
    // The first turn of the message loop paints the shown windows.
    QTimer::singleShot(0, &application, [&sinceMain] {
        const shell::aMDI *main = shell::aMDI::instance();
        if (!main || !main->isVisible()) {
            QCoreApplication::exit(1);
            return;
        }
        std::printf("%lld\n", static_cast<long long>(sinceMain.elapsed()));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    const int status = QApplication::exec();
    delete shell::aMDI::instance();
    return status;
}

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
    // negative value when it failed or did not quit cleanly after that. insideMilliseconds
    // receives the start as the program measured it.
    double startProgram(double &insideMilliseconds) const
    {
        QProcess program;
        program.setProcessEnvironment(m_environment);
        const auto began = std::chrono::steady_clock::now();
        program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildFlag)});
        QByteArray said;
        while (!said.contains('\n') && program.waitForReadyRead(30000))
            said += program.readAllStandardOutput();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began;
        const bool finished = program.waitForFinished(30000);
        if (!said.contains('\n') || !finished || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
            return -1;
        insideMilliseconds = said.trimmed().toDouble();
        return wall.count();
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
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

void measure(benchmark::State &state, bool firstStart, bool manyPersons = false)
{
    const Home prepared;
    double inside = 0;
    if (!firstStart && prepared.startProgram(inside) < 0) {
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
        const double seconds = (firstStart ? fresh : prepared).startProgram(inside);
        if (seconds < 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        state.SetIterationTime(seconds);
        insideTotal += inside;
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

BENCHMARK(StartToMainWindow_FirstStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(StartToMainWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(StartToMainWindow_100000Persons)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Prints each measurement, then each median against the limit.
class LimitReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                m_failed = true;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / 1000;  // milliseconds
        }
    }

    bool reportLimits() const
    {
        bool within = !m_failed && !m_seconds.empty();
        std::printf("\n%-32s %8s %8s\n", "measure", "seconds", "limit");
        for (const auto &[name, seconds] : m_seconds) {
            within = within && seconds <= kLimitSeconds;
            std::printf("%-32s %8.3f %8.3f %s\n", name.c_str(), seconds, kLimitSeconds,
                        seconds <= kLimitSeconds ? "ok" : "TOO SLOW");
        }
        return within;
    }

private:
    std::map<std::string, double> m_seconds;
    bool m_failed = false;
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kChildFlag) == 0)
        return runChild(argc, argv);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    LimitReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.reportLimits() ? 0 : 1;
}
