// Database switch over a familial-search database of packed persons: every typing is carried
// over by name, so the cost should grow linearly with the number of persons.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/project/project_data.h"

namespace {

constexpr int kSystems = 20;
constexpr int kAlleles = 12;

FrequencyDatabase* MakeDatabase(const std::string& name, bool upper_case) {
    auto* db = new FrequencyDatabase(name);
    for (int s = 0; s < kSystems; ++s) {
        auto* system = new AlleleSystem((upper_case ? "SYS" : "sys") + std::to_string(s));
        for (int a = 0; a < kAlleles; ++a)
            system->alleles.Append(new AlleleRecord(std::to_string(8 + a), 1.0 / kAlleles));
        system->female_model = 1;
        system->male_model = 1;
        db->systems.Append(system);
    }
    return db;
}

void BM_SwitchDatabase(benchmark::State& state) {
    ProjectData project;
    project.databases.Append(MakeDatabase("First", false));
    project.databases.Append(MakeDatabase("Second", true));
    const auto never = [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; };
    project.SwitchDatabase(1, never);
    for (int i = 0; i < state.range(0); ++i) {
        auto* person = new PersonRecord("P" + std::to_string(i));
        person->packed = true;
        for (int s = 1; s <= kSystems; ++s) {
            const int alleles[2] = {1 + (i + s) % kAlleles, 1 + (i * 7 + s) % kAlleles};
            if (!person->packed_entries.Append(s, alleles)) std::abort();
        }
        project.fs_database.Append(person);
    }
    int target = 2;
    for (auto _ : state) {
        project.SwitchDatabase(target, never);
        target = 3 - target;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kSystems);
}
BENCHMARK(BM_SwitchDatabase)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
