// Prints each measurement as usual, then each pair's ratio against its limit: of the medians
// when the benchmarks were repeated. reportRatios() is false when a ratio is over its limit.
// The heap keeps freed memory as the program's does (core::keepFreedMemory), for both sides.
#pragma once

#include "core/FreedMemory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace benchsupport {

// Which time of the two sides a ratio compares: the wall time, or the processor time of the
// benchmark's thread (without the waits for the disk and for other programs).
enum class Clock { Wall, Processor };

struct RatioLimit {
    const char *measured;
    const char *baseline;
    double limit;
    Clock clock = Clock::Wall;
};

// One pair's line of the ratios' table; a negative ratio prints the pair as FAILED.
inline void printPair(const char *measured, const char *baseline, double ratio, double limit,
                      Clock clock = Clock::Wall)
{
    const char *const time = clock == Clock::Processor ? " (processor)" : "";
    if (ratio < 0)
        std::printf("%-28s %-28s %8s %8.2f %s%s\n", measured, baseline, "-", limit, "FAILED", time);
    else
        std::printf("%-28s %-28s %8.2f %8.2f %s%s\n", measured, baseline, ratio, limit,
                    ratio <= limit ? "ok" : "TOO SLOW", time);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioLimit> limits) : m_limits(std::move(limits)) { core::keepFreedMemory(); }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                m_failed.insert(run.run_name.function_name);
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration) {
                const std::string name =
                    run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
                m_times[name] = run.GetAdjustedRealTime();
                m_processorTimes[name] = run.GetAdjustedCPUTime();
            }
        }
    }

    bool reportRatios() const
    {
        bool within = true;
        std::printf("\n%-28s %-28s %8s %8s\n", "measured", "against", "ratio", "limit");
        for (const RatioLimit &l : m_limits) {
            // A side that stopped with an error has no time to compare: the pair fails.
            if (m_failed.count(l.measured) || m_failed.count(l.baseline)) {
                within = false;
                printPair(l.measured, l.baseline, -1, l.limit, l.clock);
                continue;
            }
            const std::map<std::string, double> &times = l.clock == Clock::Processor ? m_processorTimes : m_times;
            const auto measured = times.find(l.measured);
            const auto baseline = times.find(l.baseline);
            if (measured == times.end() || baseline == times.end())
                continue;
            const double ratio = measured->second / baseline->second;
            within = within && ratio <= l.limit;
            printPair(l.measured, l.baseline, ratio, l.limit, l.clock);
        }
        return within;
    }

    // The measured time of a benchmark in its own unit, or a negative number when it did not run.
    double timeOf(const std::string &name) const
    {
        const auto found = m_times.find(name);
        return found == m_times.end() ? -1.0 : found->second;
    }

private:
    std::vector<RatioLimit> m_limits;
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_processorTimes;
    std::set<std::string> m_failed;
};

// How the repetitions of a program's benchmarks follow each other: each benchmark's in one block,
// or those of all benchmarks interleaved in a random order, so that both sides of a ratio meet a
// shared machine's changing load and disk alike. A command line that sets the order is followed.
enum class Order { Blocks, Interleaved };

// Reads the command line's benchmark options, the order given first.
inline void initialize(int argc, char **argv, Order order)
{
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> arguments(argv, argv + argc);
    if (order == Order::Interleaved)
        arguments.insert(arguments.begin() + 1, interleaved);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
}

// Runs the benchmarks the command line asks for and reports their ratios: the exit status of a
// benchmark program, non-zero when a ratio is over its limit.
inline int runAndReport(int argc, char **argv, std::vector<RatioLimit> limits, Order order = Order::Blocks)
{
    initialize(argc, argv, order);
    RatioReporter reporter(std::move(limits));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.reportRatios() ? 0 : 1;
}

}  // namespace benchsupport
