// Runs a benchmark program's pairs in rounds: each round one run of each side, next to each other,
// the side going first changing every round; a pair's ratio is the median of its rounds' ratios.
// A slower spell of a shared machine, which lasts seconds, then falls on both sides of a round
// alike, which the medians of each side's own block of repetitions did not make sure of. The
// benchmarks in no pair run after the rounds, as registered.
#pragma once

#include "tests/benchmarks/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

namespace rounds {

// A registered benchmark's name without the settings that its instance's name carries
// (min_time:0.100, iterations:3, repeats:5, manual_time): the name its runs report.
inline std::string runName(const std::string &instance)
{
    std::string name;
    std::istringstream parts(instance);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.find(':') != std::string::npos || part == "manual_time" || part == "real_time")
            continue;
        if (!name.empty())
            name += '/';
        name += part;
    }
    return name;
}

// A filter that selects exactly the instances named.
inline std::string exactly(const std::vector<std::string> &instances)
{
    std::string filter = "^(";
    for (const std::string &instance : instances) {
        if (filter.size() > 2)
            filter += '|';
        for (const char c : instance) {
            if (std::strchr(".[]()*+?{}|^$\\", c))
                filter += '\\';
            filter += c;
        }
    }
    return filter + ")$";
}

// The program's name as the command line gave it: the library keeps the pointer for its reports.
inline char *&programName()
{
    static char name[] = "benchmark";
    static char *given = name;
    return given;
}

// Switches the library between listing the benchmarks a filter selects and running them.
inline void setListing(bool listing)
{
    static char listed[] = "--benchmark_list_tests=true";
    static char run[] = "--benchmark_list_tests=false";
    char *arguments[] = {programName(), listing ? listed : run, nullptr};
    int count = 2;
    benchmark::Initialize(&count, arguments);
}

// The instances the command line's filter selects, in their registered order.
inline std::vector<std::string> selectedInstances()
{
    setListing(true);
    std::ostringstream listed;
    benchmark::ConsoleReporter lister;
    lister.SetOutputStream(&listed);
    lister.SetErrorStream(&listed);
    benchmark::RunSpecifiedBenchmarks(&lister, benchmark::GetBenchmarkFilter());
    setListing(false);
    std::vector<std::string> instances;
    std::istringstream lines(listed.str());
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.find(' ') == std::string::npos)
            instances.push_back(line);
    }
    return instances;
}

// One run of an instance; false, and the benchmark failed, when it stopped with an error or did
// not run.
inline bool runOnce(RatioReporter &reporter, const std::string &instance, const std::string &name)
{
    const size_t before = reporter.runCount(name);
    benchmark::RunSpecifiedBenchmarks(&reporter, exactly({instance}));
    if (reporter.runCount(name) > before && !reporter.failed(name))
        return true;
    reporter.fail(name);
    return false;
}

// Whether the command line asks for the list of the benchmarks rather than their runs.
inline bool &listingAsked()
{
    static bool asked = false;
    return asked;
}

}  // namespace rounds

// Reads the command line's benchmark options.
inline void initialize(int argc, char **argv)
{
    if (argc > 0)
        rounds::programName() = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--benchmark_list_tests", 0) == 0 && argument != "--benchmark_list_tests=false")
            rounds::listingAsked() = true;
    }
    benchmark::Initialize(&argc, argv);
}

// Whether the command line selects every benchmark of the program.
inline bool unfiltered()
{
    const std::string filter = benchmark::GetBenchmarkFilter();
    return filter.empty() || filter == "." || filter == ".*" || filter == "all";
}

// Runs what the command line selects: the pairs of the reporter's limits in rounds, a pair whose
// limits differ in their clock once for all of them, then every other benchmark selected. Run
// whole, a limit that names a benchmark the program does not have fails: a renamed benchmark
// would otherwise leave its limit unchecked.
inline void runBenchmarks(RatioReporter &reporter)
{
    if (rounds::listingAsked()) {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        return;
    }
    const std::vector<std::string> instances = rounds::selectedInstances();
    std::map<std::string, std::string> instanceOf;
    for (const std::string &instance : instances)
        instanceOf[rounds::runName(instance)] = instance;
    if (unfiltered()) {
        for (const RatioLimit &limit : reporter.limits()) {
            for (const char *side : {limit.measured, limit.baseline}) {
                if (!instanceOf.count(side)) {
                    std::fprintf(stderr, "a limit names %s, which this program does not have\n", side);
                    reporter.fail(side);
                }
            }
        }
    }

    struct Pair {
        std::string measured, baseline;
        int rounds;
    };
    std::vector<Pair> pairs;
    for (const RatioLimit &limit : reporter.limits()) {
        if (!instanceOf.count(limit.measured) || !instanceOf.count(limit.baseline))
            continue;
        const auto same = std::find_if(pairs.begin(), pairs.end(), [&limit](const Pair &pair) {
            return pair.measured == limit.measured && pair.baseline == limit.baseline;
        });
        if (same == pairs.end())
            pairs.push_back({limit.measured, limit.baseline, limit.rounds});
        else
            same->rounds = std::max(same->rounds, limit.rounds);
    }
    std::set<std::string> paired;
    reporter.setQuiet(true);
    for (const auto &[measured, baseline, count] : pairs) {
        paired.insert(measured);
        paired.insert(baseline);
        std::vector<std::pair<Sample, Sample>> taken;
        for (int round = 0; round < count; ++round) {
            const bool baselineFirst = round % 2 == 1;
            const std::string &first = baselineFirst ? baseline : measured;
            const std::string &second = baselineFirst ? measured : baseline;
            if (!rounds::runOnce(reporter, instanceOf[first], first) ||
                !rounds::runOnce(reporter, instanceOf[second], second))
                break;
            taken.push_back({reporter.lastRun(measured), reporter.lastRun(baseline)});
        }
        reporter.addRounds(measured, baseline, std::move(taken));
    }
    reporter.setQuiet(false);

    if (pairs.empty()) {
        benchmark::RunSpecifiedBenchmarks(&reporter, benchmark::GetBenchmarkFilter());
        return;
    }
    std::vector<std::string> others;
    for (const std::string &instance : instances) {
        if (!paired.count(rounds::runName(instance)))
            others.push_back(instance);
    }
    if (!others.empty())
        benchmark::RunSpecifiedBenchmarks(&reporter, rounds::exactly(others));
}

// Runs the benchmarks the command line asks for and reports their ratios: the exit status of a
// benchmark program, non-zero when a ratio is over its limit.
inline int runAndReport(int argc, char **argv, std::vector<RatioLimit> limits)
{
    initialize(argc, argv);
    RatioReporter reporter(std::move(limits));
    runBenchmarks(reporter);
    benchmark::Shutdown();
    return reporter.reportRatios() ? 0 : 1;
}

}  // namespace benchsupport
