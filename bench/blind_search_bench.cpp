// Blind search over 10,000 unrelated random persons typed at 24 markers of 20 alleles, all six
// relationships scaled versus Unrelated: every one of the 49,995,000 pairs scored 6 times.
//   BlindScanFewMatches: threshold 10^6 (almost nothing kept), one thread and three.
//   BlindScanKeepAll: threshold 1 (tens of millions kept): memory per kept match.
//   BlindSortByLr: the kept matches of the threshold-1 scan sorted by LR (ties in list order).
//   BlindScanCancel: Cancel raised one second into a one-thread scan: seconds until it returned.
//   BlindScanWorkingMemory/<threads>: 400,000 persons x 24 markers, the scan cancelled after one
//     second: the peak memory it took above the data set's own table (MB), on 1 and 8 threads.
//   BlindScanDataFromPackedPersons/<familial>: 100,000 stored (packed) persons put in the scan's
//     form (0), and for comparison in the familial search's (1).
//   BlindViewOneMatch/<direct>: what viewing one match costs with a 60-allele marker among the 24:
//     0 rebuilds every relationship's tables (the model) and reads the pair from them, 1 computes
//     the one pair; seconds and peak MB per view.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "core/project/pairwise_table.h"
#include "core/project/project_data.h"
#include "random_database.h"
#include "search/blind_scan.h"
#include "search/familial_search.h"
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

// The process's resident memory now and its peak since the last ResetPeak, in MB.
double StatusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BlindScanWorkingMemory(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    constexpr int kLarge = 400000;
    Fixture& f = Shared();
    BlindScanData data;  // random codes straight into the scan's form
    data.persons = kLarge;
    data.markers = kMarkers;
    data.codes.resize(static_cast<size_t>(kLarge) * kMarkers);
    data.female.resize(kLarge);
    std::mt19937 rng(7);
    for (size_t k = 0; k < data.codes.size(); ++k)
        data.codes[k] = static_cast<int>(rng() % PairwiseTable::GenotypeCount(kAlleles));
    double extra = 0;
    for (auto _ : state) {
        ResetPeak();
        const double before = StatusMb("VmRSS:");
        BlindScanControl control;
        std::vector<BlindMatch> out;
        std::jthread canceller([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            control.cancel = true;
        });
        ScanBlindPairs(*f.model, data, kAll, 1e6, threads, &control, out);
        extra = StatusMb("VmHWM:") - before;
    }
    state.counters["scan_peak_mb"] = extra;
    state.counters["table_mb"] = static_cast<double>(data.codes.size() * sizeof(int)) / (1024.0 * 1024.0);
}
BENCHMARK(BlindScanWorkingMemory)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BlindScanDataFromPackedPersons(benchmark::State& state) {
    const bool familial = state.range(0) != 0;
    Fixture& f = Shared();
    ItemList<PersonRecord> stored;
    std::mt19937 rng(17);
    for (int p = 0; p < 100000; ++p) {
        auto person = std::make_unique<PersonRecord>("S" + std::to_string(p + 1));
        const PersonRecord& source = *f.persons.GetAt(1 + static_cast<int>(rng() % kPersons));
        for (const DnaObservation& o : source.dna)
            person->dna.Append(std::make_unique<DnaObservation>(o.system, o.allele1, o.allele2));
        person->PackDnaData();
        stored.Append(std::move(person));
    }
    FamilialSearchSettings settings = ReadFamilialSearchSettings(f.project, kMarkers);
    const FamilialSearchModel familial_model = FamilialSearchModel::Build(f.project, settings);
    for (auto _ : state) {
        if (familial) {
            const FamilialCandidates c = MakeFamilialCandidates(familial_model, stored);
            benchmark::DoNotOptimize(c.codes.data());
        } else {
            const BlindScanData d = MakeBlindScanData(*f.model, stored);
            benchmark::DoNotOptimize(d.codes.data());
        }
    }
    state.counters["persons_per_s"] = benchmark::Counter(100000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BlindScanDataFromPackedPersons)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BlindViewOneMatch(benchmark::State& state) {
    const bool direct = state.range(0) != 0;
    ProjectData project;
    std::mt19937 rng(13);
    AlleleDraws draw = MakeRandomDatabase(project, kMarkers, kAlleles, rng);
    // One marker of 60 alleles in place of the first.
    AlleleSystem& wide = *project.GetActiveSystems()->GetAt(1);
    wide.alleles.RemoveAll();
    for (int a = 1; a <= 60; ++a) wide.alleles.Append(std::make_unique<AlleleRecord>(std::to_string(a), 1.0 / 60));
    wide.RebuildFrequencyVector();
    ItemList<PersonRecord> pair;
    for (int p = 0; p < 2; ++p) {
        auto person = std::make_unique<PersonRecord>("P" + std::to_string(p + 1));
        person->sex = p;
        AppendRandomGenotypes(*person, draw, rng);
        pair.Append(std::move(person));
    }
    const BlindSearchRecipe recipe = CurrentRecipe(project, 1, kMarkers);
    double peak = 0, lr = 0;
    for (auto _ : state) {
        ResetPeak();
        const double before = StatusMb("VmRSS:");
        MatchDetail detail;
        if (direct) {
            detail = DescribeMatch(project, recipe, *pair.GetAt(1), *pair.GetAt(2), BlindRelationship::Siblings);
        } else {
            const BlindScanModel model = BlindScanModel::Build(project, recipe);
            detail = DescribeMatch(model, *pair.GetAt(1), *pair.GetAt(2), BlindRelationship::Siblings);
        }
        lr = detail.lr;
        peak = std::max(peak, StatusMb("VmHWM:") - before);
        benchmark::DoNotOptimize(detail.values.data());
    }
    state.counters["peak_mb"] = peak;
    state.counters["lr"] = lr;
}
BENCHMARK(BlindViewOneMatch)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
