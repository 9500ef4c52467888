// The DVI search and quick scan over random data at 24 markers of 12 alleles (mutation rate
// 0.002, Equal probability unless said otherwise).
//   DviSearchOneCore: 1,000 unidentified persons x 100 families (father, mother and two children
//     typed; one template: the missing person their third child): 10^5 hypotheses, each two
//     pedigrees, quick search on (the project's default).
//   DviSearchExact: the same without the quick search: every hypothesis in the engine with mutation.
//   DviSearchThreads/8: hypotheses on eight threads, one engine pair per thread; the records must be
//     those of one thread, in order (checked once, outside the timing).
//   DviQuickScanOneCore: 1,000 unidentified persons x 100 families of 4 members (400 members) x 6
//     relationships, threshold 10^6.
//   DviPairs/victims/families/threads: the same kind of families at 20 markers with the mutation
//     model "Proportional to freq.", quick search on;
//     the counter "pairs" is unidentified persons x families per second. 100 x 50 on one thread is
//     the yardstick (at least 8,500 pairs/s), 200 x 50 and 100 x 100 show the cost linear in
//     victims x families, 2000 x 5 that a long list of unidentified persons costs nothing per pair,
//     and 4 and 8 threads should give at least 5x one thread.
//   DviListCheck/victims: what the results window does after Apply threshold: 100,000 listed
//     records of `victims` unidentified persons checked against the data they were computed from
//     (their names and stamps), then the records below a limit removed in one pass; linear in
//     the records, whatever the number of persons.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#include "core/project/project_data.h"
#include "dvi/dvi_quick_scan.h"
#include "dvi/dvi_record_stamp.h"
#include "dvi/dvi_search.h"
#include "random_database.h"

namespace {

constexpr int kUnidentified = 1000;
constexpr int kFamilies = 100;
constexpr int kMarkers = 24;
constexpr int kAlleles = 12;

struct Fixture {
    ProjectData project;

    explicit Fixture(int victims = kUnidentified, int family_count = kFamilies, int markers = kMarkers) {
        std::mt19937 rng(5);
        AlleleDraws draw = MakeRandomDatabase(project, markers, kAlleles, rng);
        project.ReloadSystems();

        auto genotype = [&](int m) {
            return std::pair<int, int>{draw[static_cast<size_t>(m)](rng) + 1, draw[static_cast<size_t>(m)](rng) + 1};
        };
        auto typed = [&](PersonRecord& person, const std::vector<std::pair<int, int>>& g) {
            for (int m = 0; m < markers; ++m)
                person.dna.Append(std::make_unique<DnaObservation>(m + 1, g[static_cast<size_t>(m)].first,
                                                                   g[static_cast<size_t>(m)].second));
        };
        std::bernoulli_distribution coin(0.5);
        auto child_of = [&](const std::vector<std::pair<int, int>>& f, const std::vector<std::pair<int, int>>& m) {
            std::vector<std::pair<int, int>> c;
            for (int k = 0; k < markers; ++k) {
                const auto& a = f[static_cast<size_t>(k)];
                const auto& b = m[static_cast<size_t>(k)];
                c.push_back({coin(rng) ? a.first : a.second, coin(rng) ? b.first : b.second});
            }
            return c;
        };
        std::vector<std::vector<std::pair<int, int>>> missing;  // every tenth family's missing child is listed
        for (int f = 0; f < family_count; ++f) {
            std::vector<std::pair<int, int>> father, mother;
            for (int m = 0; m < markers; ++m) father.push_back(genotype(m)), mother.push_back(genotype(m));
            auto family = std::make_unique<ReferenceFamily>("F" + std::to_string(f + 1));
            const char* names[] = {"Father", "Mother", "Child 1", "Child 2"};
            const std::vector<std::pair<int, int>> genotypes[] = {father, mother, child_of(father, mother),
                                                                  child_of(father, mother)};
            for (int k = 0; k < 4; ++k) {
                auto person = std::make_unique<PersonRecord>(names[k], k == 0 || k == 2 ? 1 : 0, false, 1, -1, -1);
                typed(*person, genotypes[k]);
                family->persons.Append(std::move(person));
            }
            auto relate = [](PedigreeRecord& p, int parent, int child) {
                p.relations.Append(std::make_unique<RelationRecord>(RelationRecord{parent, child, 0}));
            };
            PedigreeRecord& reference = *family->pedigrees.GetAt(1);
            for (int c : {3, 4}) relate(reference, 1, c), relate(reference, 2, c);
            auto child = std::make_unique<PedigreeRecord>("Third child");
            for (int c : {3, 4, -1}) relate(*child, 1, c), relate(*child, 2, c);
            family->pedigrees.Append(std::move(child));
            project.reference_families.Append(std::move(family));
            if (f % 10 == 0) missing.push_back(child_of(father, mother));
        }
        for (int u = 0; u < victims; ++u) {
            auto person = std::make_unique<PersonRecord>("U" + std::to_string(u + 1), u % 2, false, 1, -1, -1);
            if (u < static_cast<int>(missing.size())) {
                typed(*person, missing[static_cast<size_t>(u)]);
            } else {
                std::vector<std::pair<int, int>> g;
                for (int m = 0; m < markers; ++m) g.push_back(genotype(m));
                typed(*person, g);
            }
            project.unidentified_persons.Append(std::move(person));
        }
        project.relation_names = {"Parent-Child", "Siblings", "Half-siblings", "Direct-match", "Cousins", "2nd Cousins"};
        project.lr_threshold = 1e6;
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void RunSearch(benchmark::State& state, bool quick, int threads) {
    Fixture& data = Data();
    data.project.quick_search = quick;
    DviSearchSettings settings = ReadDviSearchSettings(data.project);
    size_t records = 0;
    for (auto _ : state) {
        DviSearchOutcome outcome = DviSearch(data.project, settings, threads);
        records = outcome.records.size();
        if (!outcome.problems.empty()) state.SkipWithError(outcome.problems.front().c_str());
        benchmark::DoNotOptimize(outcome.records.data());
    }
    state.counters["hypotheses"] = static_cast<double>(CountDviHypotheses(data.project));
    state.counters["records"] = static_cast<double>(records);
}

void DviSearchOneCore(benchmark::State& state) { RunSearch(state, true, 1); }

void DviPairs(benchmark::State& state) {
    const int victims = static_cast<int>(state.range(0)), families = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    Fixture data(victims, families, 20);
    for (AlleleSystem& system : *data.project.GetActiveSystems()) system.female_model = system.male_model = 2;
    if (!data.project.ReloadSystems()) state.SkipWithError("the proportional model was refused");
    const DviSearchSettings settings = ReadDviSearchSettings(data.project);
    for (auto _ : state) {
        DviSearchOutcome outcome = DviSearch(data.project, settings, threads);
        if (!outcome.problems.empty()) state.SkipWithError(outcome.problems.front().c_str());
        benchmark::DoNotOptimize(outcome.records.data());
    }
    state.counters["pairs"] = benchmark::Counter(static_cast<double>(victims) * families * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
void DviSearchExact(benchmark::State& state) { RunSearch(state, false, 1); }

void DviSearchThreads(benchmark::State& state) {
    Fixture& data = Data();
    data.project.quick_search = true;
    const DviSearchSettings settings = ReadDviSearchSettings(data.project);
    const DviSearchOutcome one = DviSearch(data.project, settings, 1);
    const DviSearchOutcome many = DviSearch(data.project, settings, static_cast<int>(state.range(0)));
    bool same = one.records.size() == many.records.size();
    for (size_t i = 0; same && i < one.records.size(); ++i)
        same = one.records[i]->name == many.records[i]->name && one.records[i]->match_name == many.records[i]->match_name &&
               one.records[i]->lr == many.records[i]->lr && one.records[i]->posterior == many.records[i]->posterior;
    if (!same) state.SkipWithError("the threaded search gave other records than one thread");
    RunSearch(state, true, static_cast<int>(state.range(0)));
    state.counters["identical"] = same ? 1 : 0;
}

void DviListCheck(benchmark::State& state) {
    const int victims = static_cast<int>(state.range(0));
    constexpr int kRecords = 100000;
    Fixture data(victims, 10, 20);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> person(1, victims), family(1, 10);
    std::vector<std::pair<int, int>> picks;  // unidentified person, family
    for (int r = 0; r < kRecords; ++r) picks.push_back({person(rng), family(rng)});
    std::vector<const PersonRecord*> persons;
    for (const PersonRecord& p : data.project.unidentified_persons) persons.push_back(&p);
    const DviSearchSettings settings = ReadDviSearchSettings(data.project);
    std::vector<std::uint64_t> stamps;
    for (int f = 1; f <= 10; ++f) stamps.push_back(DviSearchStamp(data.project, settings, f));
    const auto make_list = [&](ItemList<PedigreeRecord>& list) {
        for (int r = 0; r < kRecords; ++r) {
            const auto [u, f] = picks[static_cast<size_t>(r)];
            auto record = std::make_unique<PedigreeRecord>("F" + std::to_string(f), 1);
            record->match_name = persons[static_cast<size_t>(u - 1)]->name;
            record->hypothesis_name = "Third child";
            record->family_position = f;
            record->unidentified_position = u;
            record->template_position = 2;
            record->lr = static_cast<double>(r % 100);
            record->data_stamp = stamps[static_cast<size_t>(f - 1)];
            list.Append(std::move(record));
        }
    };
    bool current = false;
    for (auto _ : state) {
        state.PauseTiming();
        ItemList<PedigreeRecord> list;
        make_list(list);
        state.ResumeTiming();
        current = DviRecordsAreCurrent(data.project, list);
        list.RemoveIf([](const PedigreeRecord& record) { return record.lr < 50.0; });
        benchmark::DoNotOptimize(list.GetCount());
    }
    if (!current) state.SkipWithError("the records were not current");
}

void DviQuickScanOneCore(benchmark::State& state) {
    Fixture& data = Data();
    size_t records = 0;
    for (auto _ : state) {
        DviQuickScanOutcome outcome = DviQuickScan(data.project, 1);
        records = outcome.records.size();
        benchmark::DoNotOptimize(outcome.records.data());
    }
    state.counters["records"] = static_cast<double>(records);
}

}  // namespace

BENCHMARK(DviSearchOneCore)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(DviSearchExact)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(DviSearchThreads)->Arg(8)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(DviPairs)
    ->Args({100, 50, 1})
    ->Args({200, 50, 1})
    ->Args({100, 100, 1})
    ->Args({2000, 5, 1})
    ->Args({100, 50, 4})
    ->Args({100, 50, 8})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();
BENCHMARK(DviListCheck)->Arg(500)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DviQuickScanOneCore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
