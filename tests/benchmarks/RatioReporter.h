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

struct RatioLimit {
    const char *measured;
    const char *baseline;
    double limit;
};

// One pair's line of the ratios' table; a negative ratio prints the pair as FAILED.
inline void printPair(const char *measured, const char *baseline, double ratio, double limit)
{
    if (ratio < 0)
        std::printf("%-28s %-28s %8s %8.2f %s\n", measured, baseline, "-", limit, "FAILED");
    else
        std::printf("%-28s %-28s %8.2f %8.2f %s\n", measured, baseline, ratio, limit, ratio <= limit ? "ok" : "TOO SLOW");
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
            if (median || run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] = run.GetAdjustedRealTime();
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
                printPair(l.measured, l.baseline, -1, l.limit);
                continue;
            }
            const auto measured = m_times.find(l.measured);
            const auto baseline = m_times.find(l.baseline);
            if (measured == m_times.end() || baseline == m_times.end())
                continue;
            const double ratio = measured->second / baseline->second;
            within = within && ratio <= l.limit;
            printPair(l.measured, l.baseline, ratio, l.limit);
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
