// Blind search over 10,000 unrelated random persons typed at 24 markers of 20 alleles, all six
// relationships scaled versus Unrelated: every one of the 49,995,000 pairs scored 6 times.
//   BlindScanFewMatches: threshold 10^6 (almost nothing kept), one thread and three.
//   BlindScanKeepAll: threshold 1 (tens of millions kept): memory per kept match.
//   BlindSortByLr: the kept matches of the threshold-1 scan sorted by LR (ties in list order).
//   BlindScanCancel: Cancel raised one second into a one-thread scan: seconds until it returned.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "core/project/project_data.h"
#include "random_database.h"
#include "search/blind_scan.h"
#include "search/match_order.h"

namespace {

constexpr int kPersons = 10000;
constexpr int kMarkers = 24;
constexpr int kAlleles = 20;

const std::vector<BlindRelationship> kAll = {
    BlindRelationship::ParentChild, BlindRelationship::Siblings, BlindRelationship::HalfSiblings,
    BlindRelationship::DirectMatch, BlindRelationship::Cousins,  BlindRelationship::SecondCousins};

struct Fixture {
    ProjectData project;
    ItemList<PersonRecord> persons;
    std::unique_ptr<BlindScanModel> model;
    BlindScanData data;

    Fixture() {
        std::mt19937 rng(11);
        AlleleDraws draw = MakeRandomDatabase(project, kMarkers, kAlleles, rng);
        for (int p = 0; p < kPersons; ++p) {
            auto person = std::make_unique<PersonRecord>("P" + std::to_string(p + 1));
            person->sex = p % 2;
            AppendRandomGenotypes(*person, draw, rng);
            persons.Append(std::move(person));
        }
        model = std::make_unique<BlindScanModel>(BlindScanModel::Build(project, 1, kMarkers));
        data = MakeBlindScanData(*model, persons);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

std::vector<BlindMatch>& KeptMatches() {
    static std::vector<BlindMatch> matches;
    return matches;
}

void BlindScanFewMatches(benchmark::State& state) {
    Fixture& f = Shared();
    const int threads = static_cast<int>(state.range(0));
    std::vector<BlindMatch> out;
    for (auto _ : state) {
        ScanBlindPairs(*f.model, f.data, kAll, 1e6, threads, nullptr, out);
        benchmark::DoNotOptimize(out.data());
    }
    const double evaluations = static_cast<double>(PairCount(kPersons)) * 6;
    state.counters["pair_evaluations"] = evaluations;
    state.counters["evaluations_per_s"] = benchmark::Counter(evaluations, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["matches"] = static_cast<double>(out.size());
}
BENCHMARK(BlindScanFewMatches)->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BlindScanKeepAll(benchmark::State& state) {
    Fixture& f = Shared();
    std::vector<BlindMatch>& out = KeptMatches();
    for (auto _ : state) {
        ScanBlindPairs(*f.model, f.data, kAll, 1.0, 3, nullptr, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["matches"] = static_cast<double>(out.size());
    state.counters["bytes_per_match"] = static_cast<double>(sizeof(BlindMatch) * out.capacity()) /
                                        static_cast<double>(std::max<size_t>(out.size(), 1));
    size_t by_kind[kBlindRelationshipCount] = {};
    for (const BlindMatch& m : out) ++by_kind[m.kind];
    const double pairs = static_cast<double>(PairCount(kPersons));
    state.counters["second_cousins_share"] = static_cast<double>(by_kind[5]) / pairs;
    state.counters["cousins_share"] = static_cast<double>(by_kind[4]) / pairs;
}
BENCHMARK(BlindScanKeepAll)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BlindSortByLr(benchmark::State& state) {
    Fixture& f = Shared();
    std::vector<std::string> names;
    for (const PersonRecord& p : f.persons) names.push_back(p.name);
    std::vector<BlindMatch> matches;
    for (auto _ : state) {
        state.PauseTiming();
        matches = KeptMatches();
        state.ResumeTiming();
        SortBlindMatches(matches, names, 1.0, kSortLr, kSortNone);
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["matches"] = static_cast<double>(matches.size());
}
BENCHMARK(BlindSortByLr)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BlindScanCancel(benchmark::State& state) {
    Fixture& f = Shared();
    double latency = 0;
    for (auto _ : state) {
        BlindScanControl control;
        std::vector<BlindMatch> out;
        std::chrono::steady_clock::time_point raised;
        std::jthread canceller([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            raised = std::chrono::steady_clock::now();
            control.cancel = true;
        });
        const bool completed = ScanBlindPairs(*f.model, f.data, kAll, 1e6, 1, &control, out);
        latency = std::chrono::duration<double>(std::chrono::steady_clock::now() - raised).count();
        benchmark::DoNotOptimize(completed);
    }
    state.counters["cancel_latency_s"] = latency;
}
BENCHMARK(BlindScanCancel)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
