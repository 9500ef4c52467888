// Reading a familial-search project file into a project that keeps its active database (the
// database import): every profile's typings are carried over to the active database by name, so
// the cost must grow linearly with the number of profiles.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "core/project/project_data.h"
#include "io/project_file_reader.h"
#include "io/project_file_writer.h"
#include "ui/headless/headless_host.h"

namespace {

constexpr int kSystems = 20;
constexpr int kAlleles = 12;

FrequencyDatabase* MakeDatabase(const std::string& name) {
    auto* db = new FrequencyDatabase(name);
    for (int s = 0; s < kSystems; ++s) {
        auto* system = new AlleleSystem("sys" + std::to_string(s));
        for (int a = 0; a < kAlleles; ++a)
            system->alleles.Append(new AlleleRecord(std::to_string(8 + a), 1.0 / kAlleles));
        system->female_model = 1;
        system->male_model = 1;
        db->systems.Append(system);
    }
    return db;
}

// The text of a familial-search project with `profiles` packed profiles of every system.
std::string FamilialProjectText(int profiles) {
    ProjectData project;
    project.databases.Append(MakeDatabase("Familial"));
    project.active_database = 1;
    project.SetMode(3);
    for (int i = 0; i < profiles; ++i) {
        auto* person = new PersonRecord("P" + std::to_string(i));
        person->packed = true;
        for (int s = 1; s <= kSystems; ++s)
            person->packed_entries.push_back({s, 1 + (i + s) % kAlleles, 1 + (i * 7 + s) % kAlleles});
        project.fs_database.Append(person);
    }
    return ProjectFileText(project);
}

void BM_ReadFamilialProjectKeepingTheActiveDatabase(benchmark::State& state) {
    ui::headless::HeadlessHost host;
    const std::string text = FamilialProjectText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<ProjectData>();
        project->databases.Append(MakeDatabase("Active"));
        project->SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; });
        std::istringstream in(text);
        bool dvi = false;
        state.ResumeTiming();
        if (ReadProjectFile(in, dvi, *project) != 1) state.SkipWithError("the file was not read");
        if (project->fs_database.GetCount() != state.range(0)) state.SkipWithError("profiles lost");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadFamilialProjectKeepingTheActiveDatabase)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

}  // namespace
