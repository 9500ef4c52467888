// Calculate in the pedigrees window, from the button to the refreshed list, on the case a worker
// meets every day: mother, child and alleged father typed at 24 markers, with every pedigree
// generated for them with one extra female and one extra male. Driven on the headless host as a
// user drives it (the save question answered No). Target: under 100 ms per Calculate.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "case/pedigrees_dlg.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "resources/pedigree_templates.h"
#include "ui/headless/driver.h"
#include "ui/headless/headless_host.h"
#include "skewed_database.h"

namespace {

constexpr int kMarkers = 24;
constexpr int kAlleles = 10;

std::unique_ptr<ProjectData> MakeCase() {
  auto project = std::make_unique<ProjectData>();
  MakeSkewedDatabase(*project, kMarkers, kAlleles);
  AddCasePerson(*project, "Mother", 0, 1960, false);
  AddCasePerson(*project, "Child", 1, 1990, true);
  AddCasePerson(*project, "Alleged father", 1, 1958, false);
  // The father passes the child's second allele: the paternity pedigree is not excluded.
  for (int m = 1; m <= kMarkers; ++m) {
    const int a = 1 + m % kAlleles, b = 1 + (m * 3) % kAlleles, c = 1 + (m * 7) % kAlleles;
    SetCaseGenotype(*project, 1, m, a, b);
    SetCaseGenotype(*project, 2, m, a, c);
    SetCaseGenotype(*project, 3, m, c, 1 + (m * 5) % kAlleles);
  }
  return project;
}

void BM_CalculateGeneratedPedigrees(benchmark::State& state) {
  ui::headless::HeadlessHost host;
  auto project = MakeCase();
  host.message_pilot = [](const std::string&, unsigned) { return ui::IDNO; };
  host.script().dialog("Pedigrees", [&](ui::headless::Driver& d) {
    host.script().dialog("Generate Pedigrees", [](ui::headless::Driver& g) {
      g.type(res::IDC_GEN_FEMALES, "1");
      g.type(res::IDC_GEN_MALES, "1");
      g.click(ui::IDOK);
    });
    d.click(res::IDC_PEDS_GENERATE);
    state.counters["pedigrees"] = d.row_count(res::IDC_PEDS_LIST);
    for (auto _ : state) d.click(res::IDC_PEDS_CALCULATE);
    if (d.cell(res::IDC_PEDS_LIST, 0, 3).empty()) state.SkipWithError("no results in the list");
    d.escape();
  });
  CPedigreesDlg window(project.get(), {});
  window.DoModal();
}
BENCHMARK(BM_CalculateGeneratedPedigrees)->Unit(benchmark::kMillisecond);

}  // namespace
