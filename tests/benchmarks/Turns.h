// Two sides of a ratio that take turns, one run each, the side going first changing every turn:
// a slower spell of a shared machine, which lasts seconds, then falls on both sides alike, which
// medians of each side's own repetitions do not make sure of. The ratio is the median of the
// turns' ratios.
#pragma once

#include "tests/benchmarks/RatioReporter.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace benchsupport {

class Turns {
public:
    // One turn of two sides that each return their time in one unit, negative when they failed,
    // the baseline going first every other turn: the turn is kept unless the measured side
    // failed, which fails the pair. The measured side's time.
    template <class Measured, class Baseline>
    double take(Measured measured, Baseline baseline)
    {
        const bool baselineFirst = m_turns.size() % 2 == 1;
        const double before = baselineFirst ? baseline() : 0;
        const double ms = measured();
        if (ms < 0) {
            m_failed = true;
            return ms;
        }
        m_turns.push_back({ms, baselineFirst ? before : baseline()});
        return ms;
    }

    // Prints the median of the turns' ratios against the limit, as the ratio reporter prints a
    // pair, and the baseline's median time; FAILED when a side failed. Whether the ratio is within
    // the limit; a pair that a filter left out prints nothing and is.
    bool report(const char *measured, const char *baseline, double limit, const char *unit) const
    {
        if (m_turns.empty() && !m_failed)
            return true;
        std::vector<double> ratios, baselines;
        bool failed = m_failed;
        for (const Turn &turn : m_turns) {
            failed = failed || turn.baseline <= 0;
            ratios.push_back(turn.measured / turn.baseline);
            baselines.push_back(turn.baseline);
        }
        const double ratio = failed ? -1 : median(ratios);
        printPair(measured, baseline, ratio, limit);
        if (failed)
            return false;
        std::printf("  the median of %zu turns' ratios; the baseline's median %.3g %s\n", m_turns.size(),
                    median(baselines), unit);
        return ratio <= limit;
    }

    // The mean wall time of `count` runs after one untimed, in ms; negative when a run failed.
    template <class Run>
    static double meanMs(int count, Run run)
    {
        bool done = run();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            done = run() && done;
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        return done ? elapsed.count() / count : -1;
    }

private:
    struct Turn {
        double measured;
        double baseline;
    };

    std::vector<Turn> m_turns;
    bool m_failed = false;
};

}  // namespace benchsupport
