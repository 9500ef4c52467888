// The DVI wizard's first page refilled with 1,000 unidentified persons typed at 24 markers (the
// list is refilled whole after every change, so its time is what each Add or Remove costs).

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/project/project_data.h"
#include "dvi/missing_add_unid_dlg.h"
#include "ui/headless/headless_host.h"

namespace {

constexpr int kSystems = 24;
constexpr int kAlleles = 12;

std::unique_ptr<ProjectData> MakeCase(int unidentified) {
    auto project = std::make_unique<ProjectData>();
    project->databases.RemoveAll();
    auto database = std::make_unique<FrequencyDatabase>("Bench");
    for (int s = 1; s <= kSystems; ++s) {
        auto system = std::make_unique<AlleleSystem>("M" + std::to_string(s));
        for (int a = 1; a <= kAlleles; ++a)
            system->alleles.Append(std::make_unique<AlleleRecord>(std::to_string(a), 1.0 / kAlleles));
        database->systems.Append(std::move(system));
    }
    project->databases.Append(std::move(database));
    project->active_database = 1;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> allele(1, kAlleles);
    for (int u = 1; u <= unidentified; ++u) {
        auto person = std::make_unique<PersonRecord>("U" + std::to_string(u));
        for (int s = 1; s <= kSystems; ++s) {
            const int first = allele(random);  // one draw after the other, with every compiler
            const int second = allele(random);
            person->dna.Append(std::make_unique<DnaObservation>(s, first, second));
        }
        project->unidentified_persons.Append(std::move(person));
    }
    return project;
}

void BM_UnidentifiedPersonsPageRefill(benchmark::State& state) {
    ui::headless::HeadlessHost host;
    auto project = MakeCase(static_cast<int>(state.range(0)));
    CMissingAddUnidDlg page;
    host.script().dialog("DVI module - Add unidentified person(s) (PM)", [&](ui::headless::Driver& d) {
        for (auto _ : state) d.as<CMissingAddUnidDlg>().FillList();
        d.escape();
    });
    CMissingAddUnidDlg::RunPage(project.get(), &page, nullptr);
}
BENCHMARK(BM_UnidentifiedPersonsPageRefill)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
