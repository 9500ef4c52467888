// Edits of the General DNA data window in a project whose familial-search database holds 100,000
// packed profiles typed at 20 systems: Save of an allele system after removing an allele nobody
// carries (every stored typing of the system is renumbered), and Remove of one system (every
// typing of later systems moves down). Each should take well under a second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <span>
#include <string>

#include "core/project/project_data.h"
#include "database/add_allele_system_dlg.h"
#include "database/add_database.h"
#include "resources/database_templates.h"
#include "ui/headless/driver.h"
#include "ui/headless/headless_host.h"

namespace {

constexpr int kSystems = 20;
constexpr int kAlleles = 12;  // the last allele of every system is carried by no one
constexpr int kProfiles = 100000;

AlleleSystem* MakeSystem(int s) {
    auto* system = new AlleleSystem("SYS" + std::to_string(s));
    for (int a = 0; a < kAlleles; ++a) system->alleles.Append(new AlleleRecord(std::to_string(8 + a), 1.0 / kAlleles));
    system->female_model = 1;
    system->male_model = 1;
    return system;
}

void AddTypings(PersonRecord& person, int i, int s) {
    const int alleles[2] = {1 + (i + s) % (kAlleles - 1), 1 + (i * 7 + s) % (kAlleles - 1)};
    if (!person.packed_entries.Append(s, alleles)) std::abort();
}

void MakeProject(ProjectData& project) {
    auto* db = new FrequencyDatabase("Profiles");
    for (int s = 0; s < kSystems; ++s) db->systems.Append(MakeSystem(s));
    project.databases.Append(db);
    project.active_database = 1;
    for (int i = 0; i < kProfiles; ++i) {
        auto* person = new PersonRecord("P" + std::to_string(i));
        person->packed = true;
        for (int s = 1; s <= kSystems; ++s) AddTypings(*person, i, s);
        project.fs_database.Append(person);
    }
    project.ReloadSystems();
}

void BM_SaveRemovingAnUncarriedAllele(benchmark::State& state) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    MakeProject(project);
    const int s = kSystems / 2;
    for (auto _ : state) {
        host.script().dialog("Edit Marker", [](ui::headless::Driver& d) {
            d.row_click(res::IDC_SYS_ALLELES, kAlleles - 1);
            d.click(res::IDC_SYS_REMOVE);
            d.click(res::IDC_SYS_SAVE);
        });
        host.script().message("Allele frequencies do not sum up to 1.0! Do you want to scale?\n(If No, a rest "
                              "allele with frequency 0.08333333333 will be added)")
            .answer(ui::IDYES);
        CAddAlleleSystemDlg window;
        CAddAlleleSystemDlg::RunForSystem(project.GetEngine(0), s, DefaultMutationSettings{}, &project,
                                          project.GetActiveSystems(), project.GetEngine(1), &window);
        state.PauseTiming();
        AlleleSystem& system = *project.GetActiveSystems()->GetAt(s);
        for (AlleleRecord& a : system.alleles) a.frequency = 1.0 / kAlleles;
        system.alleles.Append(new AlleleRecord(std::to_string(8 + kAlleles - 1), 1.0 / kAlleles));
        project.ReloadSystems();
        state.ResumeTiming();
    }
    host.Finish();
}
BENCHMARK(BM_SaveRemovingAnUncarriedAllele)->Unit(benchmark::kMillisecond);

void BM_RemoveOneSystem(benchmark::State& state) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    MakeProject(project);
    for (auto _ : state) {
        host.script().dialog("Edit database", [](ui::headless::Driver& d) {
            d.row_click(res::IDC_DB_SYSTEMS, 0);  // the first: every other typing moves down
            d.click(res::IDC_DB_REMOVE_SYSTEM);
            d.close();
        });
        CAddDatabase window;
        CAddDatabase::RunForDatabase(&project, DefaultMutationSettings{}, 1, &window);
        state.PauseTiming();
        project.GetActiveSystems()->InsertAt(1, MakeSystem(0));
        int i = 0;
        for (PersonRecord& person : project.fs_database) {
            person.packed_entries.Rewrite([](std::span<int> entry) {
                ++entry[0];
                return true;
            });
            AddTypings(person, i++, 1);
        }
        project.ReloadSystems();
        state.ResumeTiming();
    }
    host.Finish();
}
BENCHMARK(BM_RemoveOneSystem)->Unit(benchmark::kMillisecond);

}  // namespace
