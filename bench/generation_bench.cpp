// Pedigree generation for three named persons (a woman, a man and a younger woman, no known
// relations) with one extra woman and one extra man, then priors and likelihoods of every
// generated pedigree over 24 typed markers.
//
// Arguments: birth years given (1) or not (0); alleles per marker; theta in thousandths.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/engine/engine.h"

namespace {

constexpr int kMarkers = 24;

void add_persons(kinship_engine& e, bool years) {
    int position = 0, code = 0;
    engine_add_person(&e, 0, years ? 1960 : -1, 0, &position, &code);  // mother
    engine_add_person(&e, 1, years ? 1958 : -1, 0, &position, &code);  // alleged father
    engine_add_person(&e, 0, years ? 1990 : -1, 0, &position, &code);  // child
}

// Markers with distinct allele frequencies and a little mutation; the three persons typed so that
// the child shares one allele with each of the others.
void add_markers(kinship_engine& e, int alleles, double theta) {
    std::vector<double> freq(alleles);
    double sum = 0;
    for (int a = 0; a < alleles; ++a) sum += freq[a] = 1.0 + a % 5;
    for (double& f : freq) f /= sum;
    for (int m = 0; m < kMarkers; ++m) {
        int system = 0, code = 0;
        engine_add_system(&e, alleles, freq.data(), 0, 0, 0, 0.001, 0.002, 0.1, 0.1, theta, alleles, &system, &code);
        const int a = m % alleles, b = (m + 1) % alleles, c = (m + 2) % alleles, d = (m + 3) % alleles;
        engine_set_genotype(&e, 0, system, a, b, &code);
        engine_set_genotype(&e, 1, system, c, d, &code);
        engine_set_genotype(&e, 2, system, a, c, &code);
    }
}

void BM_Generate(benchmark::State& state) {
    const bool years = state.range(0) != 0;
    int pedigrees = 0;
    for (auto _ : state) {
        kinship_engine e;
        engine_init(&e);
        add_persons(e, years);
        int code = 0;
        engine_generate_pedigrees(&e, 1, 1, &code);
        pedigrees = e.pedigrees.pedigree_count;
        benchmark::DoNotOptimize(pedigrees);
        engine_clear(&e);
    }
    state.counters["pedigrees"] = pedigrees;
}
BENCHMARK(BM_Generate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GenerateAndCompute(benchmark::State& state) {
    const bool years = state.range(0) != 0;
    const int alleles = static_cast<int>(state.range(1));
    const double theta = state.range(2) / 1000.0;
    kinship_engine e;
    engine_init(&e);
    add_persons(e, years);
    add_markers(e, alleles, theta);
    int code = 0;
    engine_generate_pedigrees(&e, 1, 1, &code);
    const int pedigrees = e.pedigrees.pedigree_count;
    std::vector<double> priors(pedigrees), likelihoods(static_cast<size_t>(pedigrees) * kMarkers);
    for (auto _ : state) {
        e.needs_recompute = 1;  // evaluate every round, never reuse the stored values
        engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors.data(), likelihoods.data(), &code);
        benchmark::DoNotOptimize(likelihoods.data());
    }
    if (code != 0) state.SkipWithError("engine_compute failed");
    state.counters["pedigrees"] = pedigrees;
    state.counters["per_pedigree_marker"] = benchmark::Counter(
        static_cast<double>(pedigrees) * kMarkers,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine_clear(&e);
}
BENCHMARK(BM_GenerateAndCompute)
    ->ArgsProduct({{1}, {8, 20}, {0, 10}})
    ->ArgsProduct({{0}, {8}, {0, 10}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
