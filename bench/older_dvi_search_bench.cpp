// The older DVI wizard: its search over 1,000 unidentified persons typed at 24 markers against 4
// typed reference persons (mother, father and two children, the missing person being a third
// child) with one template; the time Cancel takes to stop it; and a refill of the unidentified
// page with those 1,000 persons.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/project/project_data.h"
#include "dvi/older_dvi_person_pages.h"
#include "dvi/older_dvi_search.h"
#include "ui/headless/headless_host.h"

namespace {

// Builds a DVI case with uniform frequencies and random typings, then times three things: the
// older search run to its end, the same search stopped by its cancel callback, and the
// unidentified page refilling its list. Each benchmark builds its own project with MakeCase once,
// outside the timed loop, and repeats its step over that same project. In the refill benchmark the
// timed loop runs inside the headless dialog script, which plays once the page opens.
constexpr int kSystems = 24;
constexpr int kAlleles = 12;

// Each of the 24 systems, M1 to M24, gets 12 alleles named 1 to 12, each at frequency 1/12, so no
// allele is favoured over another.
std::unique_ptr<ProjectData> MakeCase(int unidentified) {
    auto project = std::make_unique<ProjectData>();
    auto database = std::make_unique<FrequencyDatabase>("Bench");
    for (int s = 1; s <= kSystems; ++s) {
        auto system = std::make_unique<AlleleSystem>("M" + std::to_string(s));
        system->female_model = system->male_model = 1;
        for (int a = 1; a <= kAlleles; ++a)
            system->alleles.Append(std::make_unique<AlleleRecord>(std::to_string(a), 1.0 / kAlleles));
        database->systems.Append(std::move(system));
    }
    project->databases.Append(std::move(database));
    project->active_database = 1;
    // This runs once the database is appended and made active, and before any person is typed
    // against its systems.
    project->ReloadSystems();

    // A fixed seed gives the same typings on every run, so timings and the records counter can be
    // compared across runs.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> allele(1, kAlleles);
    auto add = [&](ItemList<PersonRecord>& list, const std::string& name, int sex) {
        auto person = std::make_unique<PersonRecord>(name);
        person->sex = sex;
        for (int s = 1; s <= kSystems; ++s) {
            const int first = allele(random);  // one draw after the other, with every compiler
            const int second = allele(random);
            person->dna.Append(std::make_unique<DnaObservation>(s, first, second));
        }
        list.Append(std::move(person));
    };
    add(project->dvi_reference_persons, "Mother", 0);
    add(project->dvi_reference_persons, "Father", 1);
    add(project->dvi_reference_persons, "Child 1", 0);
    add(project->dvi_reference_persons, "Child 2", 1);
    // Relations pair 1-based positions in the reference list: Mother (1) and Father (2) are each
    // tied to Child 1 (3) and to Child 2 (4).
    for (RelationRecord r : {RelationRecord{1, 3, 0}, RelationRecord{2, 3, 0}, RelationRecord{1, 4, 0}, RelationRecord{2, 4, 0}})
        project->dvi_relations.Append(std::make_unique<RelationRecord>(r));
    auto pedigree = std::make_unique<PedigreeRecord>("Child 3");
    // The pedigree ties Mother and Father to -1, an entry that is not a position in the reference
    // list.
    for (RelationRecord r : {RelationRecord{1, -1, 0}, RelationRecord{2, -1, 0}})
        pedigree->relations.Append(std::make_unique<RelationRecord>(r));
    project->dvi_pedigrees.Append(std::move(pedigree));
    // Unidentified persons U1 to Un alternate sex: odd numbers get 1 and even numbers get 0.
    for (int u = 1; u <= unidentified; ++u) add(project->unidentified_persons, "U" + std::to_string(u), u % 2);
    return project;
}

void BM_OlderSearch(benchmark::State& state) {
    auto project = MakeCase(static_cast<int>(state.range(0)));
    std::vector<std::string> messages;
    for (auto _ : state) {
        // No progress callbacks are given, so the search runs to its end each time; messages
        // accumulate across iterations.
        const OlderSearchEnd end = RunOlderDviSearch(*project, *project->GetParameters(), {}, messages);
        benchmark::DoNotOptimize(end);
    }
    // This is read after the loop, so the counter reports the results the last run left.
    state.counters["records"] = project->dvi_results.GetCount();
}
BENCHMARK(BM_OlderSearch)->Arg(1000)->Unit(benchmark::kMillisecond);

// Cancel pressed as the 10th hypothesis starts: the search stops there and empties its results.
void BM_OlderSearchCancel(benchmark::State& state) {
    auto project = MakeCase(1000);
    std::vector<std::string> messages;
    for (auto _ : state) {
        // The count is reset every iteration; if it were declared outside the loop, it would stay
        // at 10 or more after the first run and cancel every later run at once.
        int steps = 0;
        OlderSearchProgress progress;
        progress.step = [&] { ++steps; };
        progress.cancelled = [&] { return steps >= 10; };
        benchmark::DoNotOptimize(RunOlderDviSearch(*project, *project->GetParameters(), progress, messages));
    }
}
BENCHMARK(BM_OlderSearchCancel)->Unit(benchmark::kMillisecond);

void BM_UnidentifiedPageRefill(benchmark::State& state) {
    ui::headless::HeadlessHost host;
    auto project = MakeCase(1000);
    CAddUnidentifiedDlg page;
    host.script().dialog("DVI - Unidentified persons", [&](ui::headless::Driver& d) {
        // Each iteration refills the list from the 1,000 unidentified persons; close then ends the
        // page, so RunPage below can return.
        for (auto _ : state) d.as<CAddUnidentifiedDlg>().FillList();
        d.close();
    });
    page.RunPage(*project, nullptr);
}
BENCHMARK(BM_UnidentifiedPageRefill)->Unit(benchmark::kMillisecond);

}  // namespace
