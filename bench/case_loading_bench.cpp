// Opening a case: the engine receives every person, the known relations, the typings of every
// marker and then the pedigrees, one call at a time, as a project is mirrored into it. The time
// must grow linearly with the persons (the counter "per_person").

#include <benchmark/benchmark.h>

#include <vector>

#include "core/engine/engine.h"

namespace {

constexpr int kMarkers = 24;
constexpr int kAlleles = 20;

// Families of four: father, mother and two children; every person typed at every marker.
void load_case(kinship_engine& e, int persons) {
    std::vector<double> f(kAlleles, 1.0 / kAlleles);
    int code = 0, position = 0;
    for (int m = 0; m < kMarkers; ++m)
        engine_add_system(&e, kAlleles, f.data(), 0, 1, 1, 0.001, 0.003, 0.5, 0.5, 0.0, kAlleles, &position, &code);
    for (int p = 0; p < persons; ++p) engine_add_person(&e, p % 4 == 0 || p % 4 == 2 ? 1 : 0, -1, 0, &position, &code);
    for (int p = 0; p < persons; ++p)
        for (int m = 0; m < kMarkers; ++m) engine_set_genotype(&e, p, m, (p + m) % kAlleles, (p * 7 + m) % kAlleles, &code);
    std::vector<int> refusal;
    for (int family = 0; family + 3 < persons; family += 4)
        for (int child : {family + 2, family + 3})
            for (int parent : {family, family + 1}) {
                refusal.assign(static_cast<std::size_t>(e.pedigrees.pedigree_count) + 1, 0);
                engine_add_relation(&e, parent, child, refusal.data(), &code);
            }
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    const int extra = pedigree_set_add_pedigree(&e.pedigrees, 0, 1);
    engine_add_pedigree_relation(&e, extra, persons, 0, &code);
}

void BM_CaseLoading(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    for (auto _ : state) {
        kinship_engine e;
        engine_init(&e);
        load_case(e, persons);
        benchmark::DoNotOptimize(e.pedigrees.pedigree_count);
        engine_clear(&e);
    }
    state.counters["per_person"] =
        benchmark::Counter(persons, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CaseLoading)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
