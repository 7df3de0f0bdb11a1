// Keeps each benchmark's runs, prints the rounds' summaries, then each pair's ratio against its
// limit: the median of the ratios of the rounds in which its two sides ran next to each other
// (PairedRounds.h). reportRatios() is false when a ratio is over its limit.
// The heap keeps freed memory as the program's does (core::keepFreedMemory), for both sides.
#pragma once

#include "core/FreedMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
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
    int rounds = 15;
};

// One run's time per iteration, in the benchmark's unit, and its counters.
struct Sample {
    double wall;
    double processor;
    std::map<std::string, double> counters;

    double on(Clock clock) const { return clock == Clock::Processor ? processor : wall; }
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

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

    const std::vector<RatioLimit> &limits() const { return m_limits; }

    // While quiet, runs are kept but not printed (errors are): the rounds print their summary.
    void setQuiet(bool quiet) { m_quiet = quiet; }

    // The machine's description once, not before every round.
    bool ReportContext(const Context &context) override
    {
        if (m_contextReported)
            return true;
        m_contextReported = true;
        return ConsoleReporter::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            if (run.error_occurred) {
                m_failed.insert(name);
                if (m_quiet)
                    std::printf("%s ERROR: %s\n", name.c_str(), run.error_message.c_str());
                continue;
            }
            Sample sample{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), {}};
            for (const auto &[counter, value] : run.counters)
                sample.counters[counter] = value.value;
            m_units[name] = run.time_unit;
            if (run.run_type == Run::RT_Iteration)
                m_runs[name].push_back(sample);
            else if (run.aggregate_name == "median")
                m_medians[name] = sample;
        }
        if (!m_quiet)
            ConsoleReporter::ReportRuns(runs);
    }

    bool failed(const std::string &name) const { return m_failed.count(name) != 0; }
    void fail(const std::string &name) { m_failed.insert(name); }

    // How many runs of a benchmark have been reported, and the last of them.
    size_t runCount(const std::string &name) const
    {
        const auto found = m_runs.find(name);
        return found == m_runs.end() ? 0 : found->second.size();
    }
    Sample lastRun(const std::string &name) const { return m_runs.at(name).back(); }

    // A pair's rounds, each the two sides' runs next to each other, and their summary lines.
    void addRounds(const std::string &measured, const std::string &baseline,
                   std::vector<std::pair<Sample, Sample>> rounds)
    {
        if (rounds.empty())
            return;
        std::vector<Sample> measuredRuns, baselineRuns;
        for (const auto &[m, b] : rounds) {
            measuredRuns.push_back(m);
            baselineRuns.push_back(b);
        }
        printSummary(measured, measuredRuns);
        printSummary(baseline, baselineRuns);
        m_rounds[{measured, baseline}] = std::move(rounds);
    }

    bool reportRatios() const
    {
        bool within = true;
        std::printf("\n%-28s %-28s %8s %8s\n", "measured", "against", "ratio", "limit");
        for (const RatioLimit &l : m_limits) {
            // A side that stopped with an error has no time to compare: the pair fails.
            if (failed(l.measured) || failed(l.baseline)) {
                within = false;
                printPair(l.measured, l.baseline, -1, l.limit, l.clock);
                continue;
            }
            const auto rounds = m_rounds.find({l.measured, l.baseline});
            if (rounds == m_rounds.end())
                continue;  // left out by the command line's filter
            std::vector<double> ratios;
            for (const auto &[measured, baseline] : rounds->second)
                ratios.push_back(measured.on(l.clock) / baseline.on(l.clock));
            const double ratio = median(ratios);
            within = within && ratio <= l.limit;
            printPair(l.measured, l.baseline, ratio, l.limit, l.clock);
        }
        return within;
    }

    // The median wall time of a benchmark's runs in its own unit, or a negative number when it did
    // not run.
    double timeOf(const std::string &name) const
    {
        const auto aggregate = m_medians.find(name);
        if (aggregate != m_medians.end())
            return aggregate->second.wall;
        const auto runs = m_runs.find(name);
        if (runs == m_runs.end())
            return -1.0;
        std::vector<double> walls;
        for (const Sample &run : runs->second)
            walls.push_back(run.wall);
        return median(walls);
    }

private:
    // A time as the library's console prints it: three figures at most, no exponent.
    static std::string formatted(double time)
    {
        char text[32];
        const int decimals = time < 1 ? 3 : time < 10 ? 2 : time < 100 ? 1 : 0;
        std::snprintf(text, sizeof text, "%10.*f", decimals, time);
        return text;
    }

    // The medians of a side's runs in the aggregates' format: name, wall, processor, runs; then
    // those of its counters.
    void printSummary(const std::string &name, const std::vector<Sample> &runs)
    {
        std::vector<double> walls, processors;
        std::map<std::string, std::vector<double>> counters;
        for (const Sample &run : runs) {
            walls.push_back(run.wall);
            processors.push_back(run.processor);
            for (const auto &[counter, value] : run.counters)
                counters[counter].push_back(value);
        }
        if (!m_summaryHeaderPrinted) {
            m_summaryHeaderPrinted = true;
            std::printf("%-48s %13s %13s %8s\n", "Benchmark, the median of its rounds", "Time", "CPU", "Rounds");
        }
        const char *unit = benchmark::GetTimeUnitString(m_units.at(name));
        const std::string label = name + "/rounds:" + std::to_string(runs.size()) + "_median";
        std::printf("%-48s %s %-2s %s %-2s %8zu", label.c_str(), formatted(median(walls)).c_str(), unit,
                    formatted(median(processors)).c_str(), unit, runs.size());
        for (const auto &[counter, values] : counters)
            std::printf("  %s %.4g", counter.c_str(), median(values));
        std::printf("\n");
        std::fflush(stdout);
    }

    std::vector<RatioLimit> m_limits;
    std::map<std::string, std::vector<Sample>> m_runs;
    std::map<std::string, Sample> m_medians;
    std::map<std::string, benchmark::TimeUnit> m_units;
    std::map<std::pair<std::string, std::string>, std::vector<std::pair<Sample, Sample>>> m_rounds;
    std::set<std::string> m_failed;
    bool m_quiet = false;
    bool m_contextReported = false;
    bool m_summaryHeaderPrinted = false;
};

}  // namespace benchsupport
