// Familial search of one reference profile against 1,000,000 random database profiles typed at
// 24 markers of 20 alleles, all six relationships scaled versus Unrelated.
//   FamilialSearchOneReference/1000: threshold 1; /10: threshold 0.01 (about a quarter kept). The
//     search on one thread (table rows of the reference, the scan, the kept matches): seconds per
//     reference, share kept, bytes per kept match and per profile of the search's working form.
//   FamilialHandLoop: the reference the search's scan is held to: a hand-written loop over one
//     contiguous table (marker x genotype x relationship) of the same reference's values, 2-byte
//     genotype codes, the six relationships unrolled, counting the comparisons at or above 1.
//   FamilialKeeping/<kept>: 10 references on one thread at a threshold that keeps about a fifth of
//     the profiles per reference (kept 1: about 200,000 matches each, 2 million in all, the list
//     of a search too large to be kept while it is counted), or next to none (kept 0): seconds per
//     reference, with kept_per_reference. FamilialHandLoopKeeping/<kept>: the hand-written loop
//     over the same references at the same threshold, counting; the search is held to 1.5 times it.
//   FamilialSearchThreads/<threads>: the search of 20 references, threshold 1, on 1, 4 and 8 threads
//     (profiles_per_s_per_reference: database profiles searched per second for one reference).
//   FamilialCandidatesFromProfiles: the working form made from stored (packed) profiles, with the
//     bytes a stored profile takes (10,000 profiles, per profile).
//   FamilialSortByLr: the page's Sort of 1,000,000 kept matches.
//   Each search labels its list with a fingerprint of every field of every match, so that a change
//   meant to leave the lists as they were is checked by the labels before and after.
//   FamilialProgressAndCancel: a search of 20 references on one thread: the longest time between
//     two changes of the progress count, and the seconds from Cancel to the search's return.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>

#include "core/project/pairwise_table.h"
#include "core/project/project_data.h"
#include "random_database.h"
#include "search/familial_search.h"

namespace {

constexpr int kProfiles = 1000000;
constexpr int kMarkers = 24;
constexpr int kAlleles = 20;

struct Fixture {
    ProjectData project;
    ItemList<PersonRecord> references;
    AlleleDraws draw;
    FamilialSearchSettings settings;
    std::unique_ptr<FamilialSearchModel> model;
    FamilialCandidates candidates;
    std::mt19937 rng{21};

    std::unique_ptr<PersonRecord> RandomPerson(const std::string& name) {
        auto person = std::make_unique<PersonRecord>(name);
        person->sex = static_cast<int>(rng() % 2);
        AppendRandomGenotypes(*person, draw, rng);
        return person;
    }

    Fixture() {
        draw = MakeRandomDatabase(project, kMarkers, kAlleles, rng);
        project.relation_names = {"Parent-child", "Siblings", "Half-siblings",
                                  "Cousins",      "Double-cousins", "Direct-match"};
        for (int r = 0; r < 20; ++r) references.Append(RandomPerson("R" + std::to_string(r + 1)));
        settings = ReadFamilialSearchSettings(project, kMarkers);
        model = std::make_unique<FamilialSearchModel>(FamilialSearchModel::Build(project, settings));
        // The working form straight from random genotypes (as MakeFamilialCandidates writes it),
        // so that a million stored profiles need not be held as well.
        candidates.count = kProfiles;
        candidates.markers = kMarkers;
        candidates.codes.resize(static_cast<size_t>(kProfiles) * kMarkers);
        candidates.traits.resize(kProfiles);
        for (int c = 0; c < kProfiles; ++c) {
            candidates.traits[static_cast<size_t>(c)] = (rng() % 2) ? FamilialCandidates::kFemale : 0;
            for (int m = 0; m < kMarkers; ++m) {
                const int a = draw[static_cast<size_t>(m)](rng), b = draw[static_cast<size_t>(m)](rng);
                candidates.codes[static_cast<size_t>(c) * kMarkers + m] =
                    static_cast<std::uint16_t>(PairwiseTable::GenotypeIndex(a, b));
            }
        }
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// A fingerprint of a kept list, every field of every match to the bit, in list order: a change of
// the search that must leave its lists as they were is checked by comparing the label before and
// after.
std::string ListPrint(const std::vector<FamilialMatch>& matches) {
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xff)) * 1099511628211ull;
    };
    for (const FamilialMatch& m : matches) {
        mix(std::bit_cast<std::uint64_t>(m.lr));
        mix(m.profile);
        mix(m.candidate);
        mix(static_cast<std::uint64_t>(m.relationship) | static_cast<std::uint64_t>(m.log_scale) << 8 |
            static_cast<std::uint64_t>(m.gender) << 16);
        mix(m.excluding | static_cast<std::uint64_t>(m.overlapping) << 16 | static_cast<std::uint64_t>(m.direct_low) << 32);
    }
    char text[40];
    std::snprintf(text, sizeof text, "list %016llx", static_cast<unsigned long long>(h));
    return text;
}

std::vector<FamilialMatch>& Kept() {
    static std::vector<FamilialMatch> matches;
    return matches;
}

void FamilialSearchOneReference(benchmark::State& state) {
    Fixture& f = Shared();
    FamilialSearchSettings settings = f.settings;
    settings.threshold = static_cast<double>(state.range(0)) / 1000.0;
    ItemList<PersonRecord> one;
    one.Append(f.RandomPerson("Reference"));
    std::vector<FamilialMatch> out;
    for (auto _ : state) {
        out.clear();
        SearchFamilialDatabase(*f.model, f.candidates, one, settings, 1, nullptr, out);
        benchmark::DoNotOptimize(out.data());
    }
    const double comparisons = static_cast<double>(kProfiles) * 6;
    state.counters["kept_share"] = static_cast<double>(out.size()) / comparisons;
    state.counters["bytes_per_kept_match"] = sizeof(FamilialMatch);
    state.counters["profiles_per_s"] =
        benchmark::Counter(static_cast<double>(kProfiles), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["working_bytes_per_profile"] =
        static_cast<double>(f.candidates.codes.size() * sizeof(std::uint16_t) + f.candidates.traits.size()) /
        kProfiles;
    state.SetLabel(ListPrint(out));
    if (state.range(0) == 1000) Kept() = std::move(out);
}
// Threshold 1, and 0.01, which keeps about a quarter of the comparisons.
BENCHMARK(FamilialSearchOneReference)->Arg(1000)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

constexpr int kR = 6;

// The hand-written loop's table of one reference: marker x genotype x relationship.
std::vector<double> HandTable(const Fixture& f, const PersonRecord& reference) {
    const FamilialAlleles a = PersonAlleles(reference, kMarkers);
    const std::vector<FamilialRelationship> relationships = FamilialRelationships(f.settings);
    const int genotypes = PairwiseTable::GenotypeCount(kAlleles);
    std::vector<double> table(static_cast<size_t>(kMarkers) * genotypes * kR, 1.0);
    for (int m = 0; m < kMarkers; ++m)
        for (int b2 = 0; b2 < kAlleles; ++b2)
            for (int b1 = 0; b1 <= b2; ++b1)
                for (int r = 0; r < kR; ++r) {
                    const MarkerOutcome o = f.model->Score(relationships[static_cast<size_t>(r)], m,
                                                           a[static_cast<size_t>(m)], {b1 + 1, b2 + 1}, false, false,
                                                           reference.sex == 0);
                    table[(static_cast<size_t>(m) * genotypes + PairwiseTable::GenotypeIndex(b1, b2)) * kR + r] =
                        o.value == -1.0 ? 1.0 : o.value;
                }
    return table;
}

// The comparisons of every profile with a reference at or above the threshold, counted by the
// hand-written loop.
long long HandCount(const Fixture& f, const std::vector<double>& table, double threshold) {
    const int genotypes = PairwiseTable::GenotypeCount(kAlleles);
    long long kept = 0;
    const std::uint16_t* code = f.candidates.codes.data();
    for (int c = 0; c < kProfiles; ++c, code += kMarkers) {
        double p0 = 1, p1 = 1, p2 = 1, p3 = 1, p4 = 1, p5 = 1;
        for (int m = 0; m < kMarkers; ++m) {
            const double* v = table.data() + (static_cast<size_t>(m) * genotypes + code[m]) * kR;
            p0 *= v[0], p1 *= v[1], p2 *= v[2], p3 *= v[3], p4 *= v[4], p5 *= v[5];
        }
        kept += (p0 >= threshold) + (p1 >= threshold) + (p2 >= threshold) + (p3 >= threshold) +
                (p4 >= threshold) + (p5 >= threshold);
    }
    return kept;
}

void FamilialHandLoop(benchmark::State& state) {
    Fixture& f = Shared();
    std::mt19937 rng(99);  // a reference drawn as the search benchmark draws its own
    auto reference = std::make_unique<PersonRecord>("Reference");
    reference->sex = static_cast<int>(rng() % 2);
    AppendRandomGenotypes(*reference, f.draw, rng);
    const std::vector<double> table = HandTable(f, *reference);
    long long kept = 0;
    for (auto _ : state) {
        kept = HandCount(f, table, 1.0);
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept_share"] = static_cast<double>(kept) / (static_cast<double>(kProfiles) * kR);
    state.counters["profiles_per_s"] =
        benchmark::Counter(static_cast<double>(kProfiles), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(FamilialHandLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The ten references of the keeping benchmarks and their threshold: the LR that about a fifth of
// the profiles reach per reference (one comparison in thirty), from the hand loop's values of the
// first 100,000 profiles; for "next to none", 10^30.
struct KeepingCase {
    ItemList<PersonRecord> references;
    std::vector<std::vector<double>> tables;
    double threshold = 0;
};

const KeepingCase& Keeping(bool many) {
    static KeepingCase cases[2];
    KeepingCase& k = cases[many ? 1 : 0];
    if (!k.tables.empty()) return k;
    Fixture& f = Shared();
    std::mt19937 rng(77);
    for (int r = 0; r < 10; ++r) {
        auto person = std::make_unique<PersonRecord>("K" + std::to_string(r + 1));
        person->sex = static_cast<int>(rng() % 2);
        AppendRandomGenotypes(*person, f.draw, rng);
        k.tables.push_back(HandTable(f, *person));
        k.references.Append(std::move(person));
    }
    k.threshold = 1e30;
    if (!many) return k;
    const int genotypes = PairwiseTable::GenotypeCount(kAlleles);
    std::vector<double> lrs;
    for (const std::vector<double>& table : k.tables) {
        const std::uint16_t* code = f.candidates.codes.data();
        for (int c = 0; c < 100000; ++c, code += kMarkers) {
            double p[kR] = {1, 1, 1, 1, 1, 1};
            for (int m = 0; m < kMarkers; ++m)
                for (int r = 0; r < kR; ++r) p[r] *= table[(static_cast<size_t>(m) * genotypes + code[m]) * kR + r];
            lrs.insert(lrs.end(), p, p + kR);
        }
    }
    const size_t at = lrs.size() - lrs.size() / (5 * kR);
    std::nth_element(lrs.begin(), lrs.begin() + static_cast<std::ptrdiff_t>(at), lrs.end());
    k.threshold = lrs[at];
    return k;
}

void FamilialKeeping(benchmark::State& state) {
    Fixture& f = Shared();
    const KeepingCase& k = Keeping(state.range(0) != 0);
    FamilialSearchSettings settings = f.settings;
    settings.threshold = k.threshold;
    std::vector<FamilialMatch> out;
    for (auto _ : state) {
        out = std::vector<FamilialMatch>();
        SearchFamilialDatabase(*f.model, f.candidates, k.references, settings, 1, nullptr, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["s_per_reference"] = benchmark::Counter(10, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
    state.counters["kept_per_reference"] = static_cast<double>(out.size()) / 10;
    state.SetLabel(ListPrint(out));
}
BENCHMARK(FamilialKeeping)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void FamilialHandLoopKeeping(benchmark::State& state) {
    Fixture& f = Shared();
    const KeepingCase& k = Keeping(state.range(0) != 0);
    long long kept = 0;
    for (auto _ : state) {
        kept = 0;
        for (const std::vector<double>& table : k.tables) kept += HandCount(f, table, k.threshold);
        benchmark::DoNotOptimize(kept);
    }
    state.counters["s_per_reference"] = benchmark::Counter(10, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
    state.counters["kept_per_reference"] = static_cast<double>(kept) / 10;
}
BENCHMARK(FamilialHandLoopKeeping)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void FamilialSearchThreads(benchmark::State& state) {
    Fixture& f = Shared();
    const int threads = static_cast<int>(state.range(0));
    std::vector<FamilialMatch> out;
    for (auto _ : state) {
        out.clear();
        SearchFamilialDatabase(*f.model, f.candidates, f.references, f.settings, threads, nullptr, out);
        benchmark::DoNotOptimize(out.data());
    }
    const double references = static_cast<double>(f.references.GetCount());
    state.counters["profiles_per_s_per_reference"] = benchmark::Counter(
        static_cast<double>(kProfiles) * references, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["kept"] = static_cast<double>(out.size());
    state.SetLabel(ListPrint(out));
}
BENCHMARK(FamilialSearchThreads)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void FamilialCandidatesFromProfiles(benchmark::State& state) {
    Fixture& f = Shared();
    ItemList<PersonRecord> stored;
    for (int p = 0; p < 10000; ++p) {
        auto person = f.RandomPerson("DB" + std::to_string(p + 1));
        person->PackDnaData();
        stored.Append(std::move(person));
    }
    for (auto _ : state) {
        FamilialCandidates c = MakeFamilialCandidates(*f.model, stored);
        benchmark::DoNotOptimize(c.codes.data());
    }
    // What one stored profile holds: the record, its list node and position entry and its typings'
    // heap block, each allocation counted with 16 bytes of allocator overhead, plus the name's own
    // block when it is too long to live inside the record.
    const PersonRecord& p = *stored.GetAt(1);
    constexpr double kOverhead = 16;
    double bytes = sizeof(PersonRecord) + kOverhead + sizeof(ItemListNode<PersonRecord>) + kOverhead +
                   sizeof(ItemListNode<PersonRecord>*);
    bytes += static_cast<double>(p.packed_entries.HeapBytes()) + kOverhead;
    if (p.name.capacity() > std::string().capacity()) bytes += static_cast<double>(p.name.capacity() + 1) + kOverhead;
    state.counters["stored_bytes_per_profile"] = bytes;
    state.counters["typings_per_profile"] = static_cast<double>(p.packed_entries.size());
    // The stamp the match list takes of the database after a search and checks when the page opens.
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(StampDataSet(stored).hash);
    state.counters["stamp_s_per_million"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 100;
    state.counters["profiles"] = 10000;
}
BENCHMARK(FamilialCandidatesFromProfiles)->Unit(benchmark::kMillisecond)->Iterations(3);

void FamilialSortByLr(benchmark::State& state) {
    // The kept matches of the one-reference search, repeated up to 10^6 (their LRs jittered so
    // that ties stay as rare as in one search).
    std::vector<FamilialMatch> source;
    const std::vector<FamilialMatch>& kept = Kept();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> jitter(0.9, 1.1);
    while (!kept.empty() && source.size() < 1000000) {
        FamilialMatch m = kept[source.size() % kept.size()];
        m.lr *= jitter(rng);
        source.push_back(m);
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<FamilialMatch> m = source;
        state.ResumeTiming();
        SortFamilialMatches(m, 1.0);
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["matches"] = static_cast<double>(source.size());
}
BENCHMARK(FamilialSortByLr)->Unit(benchmark::kMillisecond)->Iterations(3);

void FamilialProgressAndCancel(benchmark::State& state) {
    Fixture& f = Shared();
    double longest_gap = 0, cancel_seconds = 0;
    for (auto _ : state) {
        FamilialSearchControl control;
        std::vector<FamilialMatch> out;
        std::atomic<bool> done{false};
        std::chrono::steady_clock::time_point returned;
        std::jthread worker([&] {
            SearchFamilialDatabase(*f.model, f.candidates, f.references, f.settings, 1, &control, out);
            returned = std::chrono::steady_clock::now();
            done = true;
        });
        auto last_change = std::chrono::steady_clock::now();
        long long last = 0;
        const auto start = last_change;
        std::chrono::steady_clock::time_point raised;
        bool cancelled = false;
        while (!done) {
            const auto now = std::chrono::steady_clock::now();
            const long long count = control.candidates_done.load();
            if (count != last) {
                longest_gap = std::max(longest_gap, std::chrono::duration<double>(now - last_change).count());
                last = count;
                last_change = now;
            }
            if (!cancelled && now - start > std::chrono::seconds(1)) {
                control.cancel = true;
                raised = now;
                cancelled = true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        worker.join();
        cancel_seconds = std::chrono::duration<double>(returned - raised).count();
    }
    state.counters["longest_progress_gap_s"] = longest_gap;
    state.counters["cancel_to_return_s"] = cancel_seconds;
}
BENCHMARK(FamilialProgressAndCancel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
