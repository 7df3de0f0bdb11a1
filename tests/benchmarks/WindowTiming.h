// What a user waits for when a window opens: the time until the widget that shows the rows has
// painted, then until the window has settled (the work it leaves for later is done), with the
// longest single event in between: the longest the window could not answer. Events are timed
// where the application hands them out, so the benchmark's application must be a
// TimedApplication. An event's length is the processor time the program spent on it; on a
// machine doing other work its wall time also holds the time other programs ran, which is
// recorded beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace bench {

// The processor time this thread has used, in nanoseconds.
inline qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class TimedApplication : public QApplication {
public:
    TimedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

    // An event sent while another is handled is part of that one.
    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool paint = event->type() == QEvent::Paint && receiver == m_watched;
        QElapsedTimer timer;
        timer.start();
        const qint64 cpu = threadCpuNs();
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        if (m_depth == 0)
            record(threadCpuNs() - cpu, timer.nsecsElapsed());
        if (paint) {
            m_lastPaintedNs = m_clock.nsecsElapsed();
            if (m_paintedNs < 0)
                m_paintedNs = m_lastPaintedNs;
        }
        return handled;
    }

    void record(qint64 cpuNs, qint64 wallNs)
    {
        m_longestNs = std::max(m_longestNs, cpuNs);
        m_longestWallNs = std::max(m_longestWallNs, wallNs);
        m_busyWallNs += wallNs;
        m_busyCpuNs += cpuNs;
    }

    // Starts watching for the paint of widget, timed from clock, and for the longest event.
    void watch(QWidget *widget, const QElapsedTimer &clock)
    {
        m_watched = widget;
        m_clock = clock;
        m_paintedNs = -1;
        m_lastPaintedNs = -1;
        m_longestNs = 0;
        m_longestWallNs = 0;
        m_busyWallNs = 0;
        m_busyCpuNs = 0;
    }
    // When the widget had painted, by the clock given; negative before.
    double paintedMs() const { return m_paintedNs < 0 ? -1 : double(m_paintedNs) / 1e6; }
    // When the widget had last painted.
    double lastPaintedMs() const { return m_lastPaintedNs < 0 ? -1 : double(m_lastPaintedNs) / 1e6; }
    double longestEventMs() const { return double(m_longestNs) / 1e6; }
    double longestEventWallMs() const { return double(m_longestWallNs) / 1e6; }
    // The time spent in events since watch(): what the program did, without its idle waits.
    double busyWallMs() const { return double(m_busyWallNs) / 1e6; }
    double busyCpuMs() const { return double(m_busyCpuNs) / 1e6; }

private:
    int m_depth = 0;
    QPointer<QWidget> m_watched;
    QElapsedTimer m_clock;
    qint64 m_paintedNs = -1;
    qint64 m_lastPaintedNs = -1;
    qint64 m_longestNs = 0;
    qint64 m_longestWallNs = 0;
    qint64 m_busyWallNs = 0;
    qint64 m_busyCpuNs = 0;
};

struct WindowTimes {
    double paintedMs = -1;  // negative: it did not paint within the time allowed
    double settledMs = -1;
    double longestEventMs = 0;      // processor time
    double longestEventWallMs = 0;  // wall time
};

// open() makes the window, reads its rows and shows it, and gives the widget that paints the
// rows; settled() tells when the window has nothing left to do. Events are let run until both
// happened, for at most ten seconds.
inline WindowTimes timeWindow(const std::function<QWidget *()> &open, const std::function<bool()> &settled)
{
    auto *application = static_cast<TimedApplication *>(QCoreApplication::instance());
    QElapsedTimer clock;
    clock.start();
    application->watch(nullptr, clock);
    const qint64 cpu = threadCpuNs();
    QWidget *rows = open();
    application->watch(rows, clock);
    // The work done before the loop first ran counts as one event: the window answered nothing.
    application->record(threadCpuNs() - cpu, clock.nsecsElapsed());
    WindowTimes times;
    while (clock.elapsed() < 10000) {
        if (application->paintedMs() >= 0 && settled()) {
            times.settledMs = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    times.paintedMs = application->paintedMs();
    times.longestEventMs = application->longestEventMs();
    times.longestEventWallMs = application->longestEventWallMs();
    return times;
}

// Runs act() on a shown window, then lets events run until widget has painted, for at most ten
// seconds: the time from the start to the end of its last paint during act(), or of its first
// paint after act() when act() left it unpainted; negative when it did not paint. (A command
// that paints the widget before it shows its result paints it again once it does.)
inline double timeToPaint(QWidget *widget, const std::function<void()> &act)
{
    auto *application = static_cast<TimedApplication *>(QCoreApplication::instance());
    QElapsedTimer clock;
    clock.start();
    application->watch(widget, clock);
    act();
    while (application->paintedMs() < 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return application->lastPaintedMs();
}

// Whose window a benchmark opens: the limit on the longest event judges the program's windows;
// a baseline's longest event is printed beside them, for comparison only.
enum class Side { Program, Baseline };

struct LongestEvent {
    double ms = 0;
    Side side = Side::Program;
};

// The longest event of each window benchmark until its window settled, over all its runs.
inline std::map<std::string, LongestEvent> &longestEvents()
{
    static std::map<std::string, LongestEvent> longest;
    return longest;
}

// Keeps ms as the longest event of the benchmark name when it is longer than those before.
inline void recordLongestEvent(const std::string &name, Side side, double ms)
{
    LongestEvent &worst = longestEvents()[name];
    worst.ms = std::max(worst.ms, ms);
    worst.side = side;
}

// Times each opening with the manual clock (to the paint) and records the settling.
inline void timeOpenings(benchmark::State &state, const std::string &name, Side side,
                         const std::function<QWidget *()> &open, const std::function<bool()> &settled,
                         const std::function<void()> &close)
{
    double settledMs = 0;
    double longest = 0;
    double longestWall = 0;
    for (auto _ : state) {
        const WindowTimes times = timeWindow(open, settled);
        if (times.paintedMs < 0 || times.settledMs < 0) {
            state.SkipWithError("the window did not paint or settle");
            break;
        }
        state.SetIterationTime(times.paintedMs / 1000);
        settledMs += times.settledMs;
        longest = std::max(longest, times.longestEventMs);
        longestWall = std::max(longestWall, times.longestEventWallMs);
        close();
    }
    state.counters["settled ms"] = settledMs / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["longest event ms"] = longest;
    state.counters["wall ms"] = longestWall;
    recordLongestEvent(name, side, longest);
}

// Prints the longest event of each window benchmark, the program's against the limit; false when
// one of the program's is over.
inline bool longestEventsWithin(const std::map<std::string, LongestEvent> &longest, double limitMs)
{
    bool within = true;
    for (const auto &[name, event] : longest) {
        if (event.side == Side::Baseline) {
            std::printf("%-40s longest event %6.1f ms, baseline\n", name.c_str(), event.ms);
            continue;
        }
        std::printf("%-40s longest event %6.1f ms, limit %.0f ms %s\n", name.c_str(), event.ms, limitMs,
                    event.ms <= limitMs ? "ok" : "TOO LONG");
        within = within && event.ms <= limitMs;
    }
    return within;
}

}  // namespace bench
