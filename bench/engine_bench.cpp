// Likelihood passes of the engine on typical kinship cases.
//
// Counter "per_pedigree_marker": time of one engine_compute divided by pedigrees x markers.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/engine/engine.h"

namespace {

constexpr int kMarkers = 24;

std::vector<double> frequencies(int alleles) {
    std::vector<double> f(alleles);
    double sum = 0.0;
    for (int a = 0; a < alleles; ++a) sum += f[a] = 1.0 + a % 7;
    for (double& x : f) x /= sum;
    return f;
}

// Proportional mutation (model 1) on both sides, so no allele is lumped away.
int add_marker(kinship_engine& e, int alleles, double theta) {
    const std::vector<double> f = frequencies(alleles);
    int system = -1, code = 0;
    engine_add_system(&e, alleles, f.data(), 0, 1, 1, 0.001, 0.003, 0.5, 0.5, theta, alleles, &system, &code);
    return system;
}

void genotype(kinship_engine& e, int person, int system, int a, int b) {
    int code = 0;
    engine_set_genotype(&e, person, system, a, b, &code);
}

void run(benchmark::State& state, kinship_engine& e, double theta, int markers) {
    const int pedigrees = e.pedigrees.pedigree_count;
    std::vector<double> priors(pedigrees), values(static_cast<std::size_t>(pedigrees) * e.system_count);
    int code = 0;
    for (auto _ : state) {
        e.needs_recompute = 1;  // never let a pass reuse the values of the one before
        engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors.data(), values.data(), &code);
        benchmark::DoNotOptimize(values.data());
    }
    if (code != 0) state.SkipWithError("engine_compute failed");
    state.counters["per_pedigree_marker"] = benchmark::Counter(
        static_cast<double>(pedigrees) * markers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Mother, child and alleged father typed; pedigree 0: he is the father, pedigree 1: unrelated.
void BM_PaternityTrio(benchmark::State& state) {
    const int alleles = static_cast<int>(state.range(0));
    kinship_engine e;
    engine_init(&e);
    int pos = 0, code = 0;
    engine_add_person(&e, 0, -1, 0, &pos, &code);  // mother
    engine_add_person(&e, 1, -1, 0, &pos, &code);  // alleged father
    engine_add_person(&e, 0, -1, 0, &pos, &code);  // child
    engine_add_relation(&e, 0, 2, nullptr, &code);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    engine_add_pedigree_relation(&e, 0, 1, 2, &code);
    for (int m = 0; m < kMarkers; ++m) {
        const int s = add_marker(e, alleles, 0.0);
        genotype(e, 0, s, m % alleles, (m + 1) % alleles);
        genotype(e, 1, s, (m + 2) % alleles, (m + 5) % alleles);
        genotype(e, 2, s, m % alleles, (m + 2) % alleles);
    }
    run(state, e, 0.0, kMarkers);
    engine_clear(&e);
}
BENCHMARK(BM_PaternityTrio)->Arg(20)->Unit(benchmark::kMicrosecond);

// Two typed siblings; pedigree 0: full siblings through an extra mother and an extra father
// (both untyped, so the engine sums over their genotypes), pedigree 1: unrelated.
void BM_FullSiblingsUntypedParents(benchmark::State& state) {
    const int alleles = static_cast<int>(state.range(0));
    const double theta = state.range(1) / 1000.0;
    kinship_engine e;
    engine_init(&e);
    int pos = 0, code = 0;
    engine_add_person(&e, 1, -1, 0, &pos, &code);
    engine_add_person(&e, 0, -1, 0, &pos, &code);
    pedigree_set_add_pedigree(&e.pedigrees, 1, 1);  // mother 2, father 3
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    for (int child : {0, 1})
        for (int parent : {2, 3}) engine_add_pedigree_relation(&e, 0, parent, child, &code);
    for (int m = 0; m < kMarkers; ++m) {
        const int s = add_marker(e, alleles, theta);
        genotype(e, 0, s, m % alleles, (m + 1) % alleles);
        genotype(e, 1, s, (m + 1) % alleles, (m + 3) % alleles);
    }
    run(state, e, theta, kMarkers);
    engine_clear(&e);
}
BENCHMARK(BM_FullSiblingsUntypedParents)
    ->Args({20, 20})
    ->Args({20, 0})
    ->Args({10, 20})
    ->Args({40, 20})
    ->Unit(benchmark::kMicrosecond);

// Growth with the number of untyped persons: two typed men related through a line of k untyped
// men (the first man's father, grandfather, ...; the second man is a son of the last of them).
// One pedigree, one marker. With theta 0 the untyped men are summed out one at a time (or, for
// one man, nested); with theta above 0 the founder alleles' partitions come in.
void BM_UntypedLine(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const int alleles = static_cast<int>(state.range(1));
    const double theta = state.range(2) / 1000.0;
    kinship_engine e;
    engine_init(&e);
    int pos = 0, code = 0;
    engine_add_person(&e, 1, -1, 0, &pos, &code);
    engine_add_person(&e, 1, -1, 0, &pos, &code);
    pedigree_set_add_pedigree(&e.pedigrees, 0, k);  // extras 2 .. k+1
    engine_add_pedigree_relation(&e, 0, 2, 0, &code);
    for (int i = 2; i < k + 1; ++i) engine_add_pedigree_relation(&e, 0, i + 1, i, &code);
    engine_add_pedigree_relation(&e, 0, k + 1, 1, &code);
    const int s = add_marker(e, alleles, theta);
    genotype(e, 0, s, 0, 1);
    genotype(e, 1, s, 1, 2);
    run(state, e, theta, 1);
    engine_clear(&e);
}
BENCHMARK(BM_UntypedLine)
    ->ArgsProduct({{1, 2, 3, 4}, {5, 10, 20}, {0}})
    ->ArgsProduct({{1, 2}, {5, 10, 20}, {20}})
    ->Args({3, 5, 20})
    ->Args({3, 10, 20})
    ->Unit(benchmark::kMicrosecond);

// A chain of k untyped men between two typed men (the first man's father, grandfather, ...; the
// second man a son of the last), 24 markers, proportional mutation. The two men share an allele
// at every marker, so each marker keeps only three working alleles: the case where the choice of
// method matters, the sum over the chain being small but not tiny.
void BM_UntypedChainProportional(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    constexpr int alleles = 20;
    kinship_engine e;
    engine_init(&e);
    int pos = 0, code = 0;
    engine_add_person(&e, 1, -1, 0, &pos, &code);
    engine_add_person(&e, 1, -1, 0, &pos, &code);
    pedigree_set_add_pedigree(&e.pedigrees, 0, k);  // extras 2 .. k+1
    engine_add_pedigree_relation(&e, 0, 2, 0, &code);
    for (int i = 2; i < k + 1; ++i) engine_add_pedigree_relation(&e, 0, i + 1, i, &code);
    engine_add_pedigree_relation(&e, 0, k + 1, 1, &code);
    for (int m = 0; m < kMarkers; ++m) {
        const int s = add_marker(e, alleles, 0.0);
        genotype(e, 0, s, m % alleles, (m + 1) % alleles);
        genotype(e, 1, s, (m + 1) % alleles, (m + 1) % alleles);
    }
    run(state, e, 0.0, kMarkers);
    engine_clear(&e);
}
BENCHMARK(BM_UntypedChainProportional)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
