// Fuzz targets for the readers of outside files, and the bounded mutation loop that drives them
// in the tests. A target takes any bytes and must neither crash nor break what it promises (a
// check that fails stops the run with the input that broke it); the same targets build as
// libFuzzer programs for longer runs (see the README), which have no gtest: only
// expectEveryTargetTakesMutatedInput, in a file of its own, uses it.
#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace testing_support {

// Deterministic mutations: the same seed gives the same inputs on every run.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    QByteArray mutate(QByteArray bytes);
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, std::max(low, high))(m_random); }

private:
    std::mt19937 m_random;
};

struct FuzzTarget {
    const char *name;
    std::function<QList<QByteArray>()> seeds;
    std::function<void(const QByteArray &input)> run;
};

// The targets of this program; a target file registers its own with a static FuzzRegistration.
std::vector<FuzzTarget> &fuzzTargets();
struct FuzzRegistration {
    explicit FuzzRegistration(FuzzTarget target) { fuzzTargets().push_back(std::move(target)); }
};

// Runs the target on mutations of its seeds (the seeds first), at least one of each seed and then
// for ZELTA_FUZZ_SECONDS seconds, or `defaultSeconds` when that is not set; answers the number of
// inputs run.
int runMutated(const FuzzTarget &target, int defaultSeconds, std::uint32_t seed = 20260101);

// In a test: runs every registered target as runMutated does and expects `targets` of them,
// each taking more than its seeds.
void expectEveryTargetTakesMutatedInput(std::size_t targets, int defaultSeconds);

// A promise of the target: when it does not hold, the input is written out and the run stops.
void fuzzRequire(bool holds, const char *what);
// The input the current run was given, for fuzzRequire's report.
void setCurrentFuzzInput(const QByteArray &input);

}  // namespace testing_support
