// Likelihood passes on the pedigrees where casework needs speed most: untyped relatives under a
// mutation model, loops, and theta. One pedigree per engine, 24 markers; the counter
// "per_marker" is the time of one engine_compute divided by the markers. Each benchmark names the
// time per marker it must stay within.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/engine/engine.h"

namespace {

constexpr int kMarkers = 24;

std::vector<double> frequencies(int alleles) {
    std::vector<double> f(alleles);
    double sum = 0.0;
    for (int a = 0; a < alleles; ++a) sum += f[a] = 1.0 + (a * 5) % 11;
    for (double& x : f) x /= sum;
    return f;
}

struct Person {
    int sex = 0;
    int father = -1;
    int mother = -1;
    bool typed = false;
};

// A case of named persons (the first `named` of `persons`, the rest extra persons: females before
// males, as a pedigree orders them) and one pedigree over them.
struct CaseSpec {
    std::vector<Person> persons;
    int named = 0;
};

struct Mutation {
    int model = 2;  // stepwise
    double female_rate = 0.002;
    double male_rate = 0.005;
};

// Deterministic pseudo-random alleles, so that every marker shows a different typing pattern.
struct AlleleSource {
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    int next(int alleles) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(alleles));
    }
};

// Builds the engine: persons, the one pedigree, the markers and the typings. Typed persons that
// are parent and child share an allele so that the data never exclude the pedigree outright.
void build(kinship_engine& e, const CaseSpec& c, int alleles, const Mutation& mutation, double theta) {
    engine_init(&e);
    int pos = 0, code = 0;
    for (int i = 0; i < c.named; ++i) engine_add_person(&e, c.persons[i].sex, -1, 0, &pos, &code);
    int females = 0, males = 0;
    for (std::size_t i = c.named; i < c.persons.size(); ++i) (c.persons[i].sex == 1 ? males : females)++;
    pedigree_set_add_pedigree(&e.pedigrees, females, males);
    for (std::size_t i = 0; i < c.persons.size(); ++i)
        for (int parent : {c.persons[i].father, c.persons[i].mother})
            if (parent >= 0) engine_add_pedigree_relation(&e, 0, parent, static_cast<int>(i), &code);
    const std::vector<double> f = frequencies(alleles);
    AlleleSource source;
    for (int m = 0; m < kMarkers; ++m) {
        int s = -1;
        engine_add_system(&e, alleles, f.data(), 0, mutation.model, mutation.model, mutation.female_rate,
                          mutation.male_rate, 0.5, 0.5, theta, alleles, &s, &code);
        std::vector<int> a(c.named), b(c.named);
        for (int i = 0; i < c.named; ++i) {
            a[i] = source.next(alleles);
            b[i] = source.next(alleles);
            // A typed child takes one allele of a typed parent.
            for (int parent : {c.persons[i].father, c.persons[i].mother})
                if (parent >= 0 && parent < i && c.persons[parent].typed) a[i] = b[parent];
        }
        for (int i = 0; i < c.named; ++i)
            if (c.persons[i].typed) engine_set_genotype(&e, i, s, a[i], b[i], &code);
    }
}

void run(benchmark::State& state, const CaseSpec& c, int alleles, const Mutation& mutation, double theta) {
    kinship_engine e;
    build(e, c, alleles, mutation, theta);
    std::vector<double> priors(1), values(static_cast<std::size_t>(e.system_count));
    int code = 0;
    for (auto _ : state) {
        e.needs_recompute = 1;  // never let a pass reuse the values of the one before
        engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors.data(), values.data(), &code);
        benchmark::DoNotOptimize(values.data());
    }
    if (code != 0) state.SkipWithError("engine_compute failed");
    state.counters["per_marker"] =
        benchmark::Counter(kMarkers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine_clear(&e);
}

Person typed(int sex, int father = -1, int mother = -1) { return {sex, father, mother, true}; }
Person untyped(int sex, int father = -1, int mother = -1) { return {sex, father, mother, false}; }

// First cousins A (0) and B (1) typed. Extras: grandmother 2, A's mother 3, B's mother 4 (the
// grandparents' daughter); grandfather 5, A's father 6 (the grandparents' son), B's father 7.
CaseSpec first_cousins() {
    return {{typed(1, 6, 3), typed(0, 7, 4), untyped(0), untyped(0), untyped(0, 5, 2), untyped(1), untyped(1, 5, 2),
             untyped(1)},
            2};
}

// Three generations: a typed daughter 0 of untyped grandparents, two typed children of each of the
// grandparents' two untyped sons (1, 2 of the first son, 3, 4 of the second). Extras: grandmother 5,
// wives 6 and 7; grandfather 8, sons 9 and 10.
CaseSpec three_generations() {
    return {{typed(0, 8, 5), typed(1, 9, 6), typed(0, 9, 6), typed(1, 10, 7), typed(0, 10, 7), untyped(0), untyped(0),
             untyped(0), untyped(1), untyped(1, 8, 5), untyped(1, 8, 5)},
            5};
}

// A typed child 0 of a first-cousin marriage, a typed sibling of each parent (1 of the father, 2 of
// the mother). Extras: grandmother 3, the grandparents' daughter Y 4, the wife of their son 5, Y's
// daughter Q 6 (the child's mother); grandfather 7, the son X 8, Y's husband 9, X's son P 10 (the
// child's father).
CaseSpec cousin_marriage_loop() {
    return {{typed(1, 10, 6), typed(1, 8, 5), typed(0, 9, 4), untyped(0), untyped(0, 7, 3), untyped(0),
             untyped(0, 9, 4), untyped(1), untyped(1, 7, 3), untyped(1), untyped(1, 8, 5)},
            3};
}

// Full siblings 0 and 1 typed; extras: mother 2, father 3.
CaseSpec full_siblings() { return {{typed(1, 3, 2), typed(0, 3, 2), untyped(0), untyped(1)}, 2}; }

// Two typed men 0 and 1 joined by four untyped men along the paternal line 0-6-7-8-9-1: 0's father
// 6 and 6's brother 8 are sons of 7; 9 is 8's son and 1's father. Every union has an explicit
// untyped wife: 2 (mother of 0), 3 (of 6 and 8), 4 (of 9), 5 (of 1).
CaseSpec joined_by_untyped_men() {
    return {{typed(1, 6, 2), typed(1, 9, 5), untyped(0), untyped(0), untyped(0), untyped(0), untyped(1, 7, 3),
             untyped(1), untyped(1, 7, 3), untyped(1, 8, 4)},
            2};
}

// A missing person 0 (untyped, named) with typed parents 1 (father) and 2 (mother), two typed
// siblings 3 and 4, and a typed child 5 with his untyped wife (extra 6).
CaseSpec missing_person() {
    return {{untyped(1, 1, 2), typed(1), typed(0), typed(1, 1, 2), typed(0, 1, 2), typed(0, 0, 6), untyped(0)}, 6};
}

// Target: at most 10 us per marker.
void BM_FirstCousinsUntypedLinks(benchmark::State& state) { run(state, first_cousins(), 20, {}, 0.0); }
BENCHMARK(BM_FirstCousinsUntypedLinks)->Unit(benchmark::kMillisecond);

// Target: at most 1 ms per marker.
void BM_ThreeGenerationsUntypedMiddle(benchmark::State& state) { run(state, three_generations(), 20, {}, 0.0); }
BENCHMARK(BM_ThreeGenerationsUntypedMiddle)->Unit(benchmark::kMillisecond);

// Target: at most 10 ms per marker.
void BM_CousinMarriageLoop(benchmark::State& state) { run(state, cousin_marriage_loop(), 20, {}, 0.0); }
BENCHMARK(BM_CousinMarriageLoop)->Unit(benchmark::kMillisecond);

// Target: at most 0.5 ms per marker.
void BM_CousinMarriageLoopNoMutation(benchmark::State& state) {
    run(state, cousin_marriage_loop(), 20, {0, 0.0, 0.0}, 0.0);
}
BENCHMARK(BM_CousinMarriageLoopNoMutation)->Unit(benchmark::kMillisecond);

// Target: at most 20 us per marker.
void BM_FullSiblingsStepwise(benchmark::State& state) { run(state, full_siblings(), 20, {}, 0.0); }
BENCHMARK(BM_FullSiblingsStepwise)->Unit(benchmark::kMicrosecond);

// Target: at most 100 ms per marker.
void BM_JoinedByUntypedMenTheta(benchmark::State& state) { run(state, joined_by_untyped_men(), 20, {}, 0.02); }
BENCHMARK(BM_JoinedByUntypedMenTheta)->Unit(benchmark::kMillisecond);

// Target: at most 100 us per marker.
void BM_MissingPersonTheta(benchmark::State& state) { run(state, missing_person(), 15, {}, 0.01); }
BENCHMARK(BM_MissingPersonTheta)->Unit(benchmark::kMicrosecond);

// Target: at most 20 us per marker (no mutation, so the untyped persons' alleles are pruned).
void BM_ThreeGenerationsNoMutation(benchmark::State& state) {
    run(state, three_generations(), 20, {0, 0.0, 0.0}, 0.0);
}
BENCHMARK(BM_ThreeGenerationsNoMutation)->Unit(benchmark::kMicrosecond);

// Target: at most 10 us per marker.
void BM_MissingPersonStepwise(benchmark::State& state) { run(state, missing_person(), 20, {}, 0.0); }
BENCHMARK(BM_MissingPersonStepwise)->Unit(benchmark::kMicrosecond);

// Setting up the engine counts too: persons, pedigrees, markers and typings of a paternity trio,
// then one compute, every iteration. Target: at most 20 us per marker, set-up included.
void BM_TrioSetupAndComputeStepwise(benchmark::State& state) {
    const CaseSpec trio{{typed(0), typed(1), typed(1, 1, 0)}, 3};
    std::vector<double> priors(1), values(kMarkers);
    int code = 0;
    for (auto _ : state) {
        kinship_engine e;
        build(e, trio, 20, {}, 0.0);
        engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, 0.0, -1, priors.data(), values.data(), &code);
        benchmark::DoNotOptimize(values.data());
        engine_clear(&e);
    }
    if (code != 0) state.SkipWithError("engine_compute failed");
    state.counters["per_marker"] =
        benchmark::Counter(kMarkers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrioSetupAndComputeStepwise)->Unit(benchmark::kMicrosecond);

}  // namespace
