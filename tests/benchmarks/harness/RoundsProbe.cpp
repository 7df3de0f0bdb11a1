// A benchmark program of two sides doing the same work, for the harness's own test: with
// --stale-limit its limits also name a benchmark it does not have.
#include "tests/benchmarks/PairedRounds.h"

#include <cstring>
#include <numeric>
#include <vector>

namespace {

void sumOnce(benchmark::State &state)
{
    std::vector<int> values(1000, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(std::accumulate(values.begin(), values.end(), 0));
}

void Probe_Program(benchmark::State &state) { sumOnce(state); }
void Probe_Baseline(benchmark::State &state) { sumOnce(state); }
BENCHMARK(Probe_Program)->Iterations(100);
BENCHMARK(Probe_Baseline)->Iterations(100);

}  // namespace

int main(int argc, char **argv)
{
    std::vector<benchsupport::RatioLimit> limits{{"Probe_Program", "Probe_Baseline", 100.0}};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stale-limit") == 0)
            limits.push_back({"Probe_Renamed", "Probe_Baseline", 100.0});
    }
    for (benchsupport::RatioLimit &limit : limits)
        limit.rounds = 3;
    return benchsupport::runAndReport(argc, argv, limits);
}
