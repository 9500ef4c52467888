// The familial-searching database page over a large profile database: what a user waits for when
// the page opens (every person packed and counted for the DNA column, the first 500 rows listed),
// when it refills after a change, and when Find sample looks through every name.
//
// 100,000 packed persons typed at 24 markers of 20 alleles.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/project/project_data.h"
#include "resources/familial_templates.h"
#include "search/familial_database_dlg.h"
#include "search/sample_find_dlg.h"
#include "ui/headless/headless_host.h"

namespace {

constexpr int kMarkers = 24;
constexpr int kAlleles = 20;

std::unique_ptr<ProjectData> MakeDatabase(int persons) {
    auto project = std::make_unique<ProjectData>();
    project->databases.RemoveAll();
    auto database = std::make_unique<FrequencyDatabase>("Bench");
    for (int m = 1; m <= kMarkers; ++m) {
        auto system = std::make_unique<AlleleSystem>("S" + std::to_string(m));
        for (int a = 1; a <= kAlleles; ++a)
            system->alleles.Append(std::make_unique<AlleleRecord>(std::to_string(a + 5), 1.0 / kAlleles));
        database->systems.Append(std::move(system));
    }
    project->databases.Append(std::move(database));
    project->active_database = 1;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> allele(1, kAlleles);
    for (int p = 1; p <= persons; ++p) {
        auto* person = new PersonRecord("Sample " + std::to_string(p));
        for (int m = 1; m <= kMarkers; ++m) {
            const int first = allele(rng);  // one draw after the other, with every compiler
            const int second = allele(rng);
            person->dna.Append(new DnaObservation(m, first, second));
        }
        person->PackDnaData();
        project->fs_database.Append(person);
    }
    return project;
}

void BM_DatabasePageOpen(benchmark::State& state) {
    ui::headless::HeadlessHost host;
    auto project = MakeDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CDatabaseSearchImportDlg page;
        host.script().dialog("Familial searching - Import database", [](ui::headless::Driver& d) { d.close(); });
        page.RunPage(project.get(), &project->fs_database, &project->databases, nullptr);
    }
}
BENCHMARK(BM_DatabasePageOpen)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DatabasePageRefill(benchmark::State& state) {
    ui::headless::HeadlessHost host;
    auto project = MakeDatabase(static_cast<int>(state.range(0)));
    CDatabaseSearchImportDlg page;
    host.script().dialog("Familial searching - Import database", [&](ui::headless::Driver& d) {
        for (auto _ : state) d.as<CDatabaseSearchImportDlg>().RefillList();
        d.close();
    });
    page.RunPage(project.get(), &project->fs_database, &project->databases, nullptr);
}
BENCHMARK(BM_DatabasePageRefill)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindSample(benchmark::State& state) {
    ui::headless::HeadlessHost host;
    auto project = MakeDatabase(static_cast<int>(state.range(0)));
    CFindSampleDlg find(project.get(), &project->fs_database, &project->fs_profiles);
    host.script().dialog("Find sample", [&](ui::headless::Driver& d) {
        d.type(res::IDC_FIND_STRING, "99");
        for (auto _ : state) d.click(res::IDC_FIND_FIND);
        state.counters["found"] = d.row_count(res::IDC_FIND_LIST);
        d.click(res::IDC_FIND_CLOSE);
    });
    find.DoModal();
}
BENCHMARK(BM_FindSample)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
