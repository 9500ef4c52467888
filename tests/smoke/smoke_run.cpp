#include "smoke/smoke_run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/genarium_app.h"
#include "smoke/smoke_case_windows.h"
#include "smoke/smoke_create_database.h"
#include "smoke/smoke_commands.h"
#include "smoke/smoke_database_windows.h"
#include "smoke/smoke_dvi_results.h"
#include "smoke/smoke_dvi_wizard.h"
#include "smoke/smoke_examples.h"
#include "smoke/smoke_identity_case.h"
#include "smoke/smoke_familial_search.h"
#include "smoke/smoke_familial_windows.h"
#include "smoke/smoke_older_dvi.h"
#include "smoke/smoke_pedigree_windows.h"
#include "smoke/smoke_project.h"
#include "smoke/smoke_search_windows.h"
#include "smoke/smoke_simulation.h"
#include "case/progress_dlg.h"
#include "case/new_allele_dlg.h"
#include "core/project/project_data.h"
#include "search/dvi_report_dlg.h"
#include "case/genemapper_import_dlg.h"
#include "app/r_export_dlg.h"
#include "case/report_dlg.h"
#include "resources/command_ids.h"
#include "resources/import_templates.h"
#include "resources/project_templates.h"
#include "resources/report_templates.h"
#include "resources/shell_ids.h"
#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

namespace {

// The program's case holds the tables of a finished run of 100 simulations.
bool app_project_results(ui::App& app) {
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  if (genarium == nullptr) return false;
  const ProjectData& project = genarium->Project();
  return project.simulation_results_valid && !project.pedigrees.IsEmpty() &&
         project.pedigrees.GetAt(1)->simulation.rows == 100;
}

struct Checker {
  int failures = 0;
  void Expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "smoke: %s\n", what.c_str());
  }
  void ExpectText(ui::Dialog& d, int id, const std::string& want) {
    const std::string got = d.GetDlgItemText(id);
    Expect(got == want, d.GetWindowText() + " shows \"" + got + "\" instead of \"" + want + "\"");
  }
};

// Works one dialog the way a user would; false for a dialog the run does not expect.
bool Drive(ui::Dialog& d, Checker& check) {
  switch (d.Template().id) {
    case res::IDD_ABOUTBOX:
      check.ExpectText(d, res::IDC_ABOUT_VERSION, "Genarium, Version 3.1.9.2");
      d.user_click(ui::IDOK);
      return true;
    case res::IDD_NOTES:
      d.user_type(res::IDC_NOTES_TEXT, "Smoke test\nsecond line");
      d.user_type(res::IDC_NOTES_PROJECT_NAME, "smoke");
      d.user_click(res::IDC_NOTES_SAVE);
      return true;
    case IDD_NEW_ALLELE:
      check.ExpectText(d, IDC_NEW_ALLELE_NAME, "Name: 19");
      check.ExpectText(d, IDC_NEW_ALLELE_SYSTEM, "System: vWA");
      check.ExpectText(d, IDC_NEW_ALLELE_SAMPLE, "Sample id: Child");
      check.ExpectText(d, IDC_NEW_ALLELE_FREQUENCY, "0.01");  // 5/N preselected
      d.user_select(IDC_NEW_ALLELE_PROPOSAL, 2);                // 1/N
      check.ExpectText(d, IDC_NEW_ALLELE_FREQUENCY, "0.002");
      d.user_click(IDC_NEW_ALLELE_ADD);
      return true;
    case res::IDD_REPORT:
      check.Expect(!d.GetControl(res::IDC_REPORT_CONTENTS).IsWindowEnabled(),
                   "report scope enabled before a type is chosen");
      d.user_select(res::IDC_REPORT_TYPE, 3);  // "Both report/LR": a Moderate text report
      check.Expect(d.GetComboBox(res::IDC_REPORT_CONTENTS).GetCurSel() == 2,
                   "report scope not preselected");
      d.user_select(res::IDC_REPORT_CONTENTS, 3);  // Complete
      d.user_click(res::IDC_REPORT_SAVE);
      return true;
    case res::IDD_DVI_REPORT:
      d.user_select(res::IDC_DVI_REPORT_SCOPE, 1);  // Simple
      d.user_click(res::IDC_DVI_REPORT_OPEN);       // untick "Open report"
      d.user_click(res::IDC_DVI_REPORT_SAVE);
      return true;
    case res::IDD_R_EXPORT:
      for (int id : {res::IDC_R_PERSONS, res::IDC_R_PEDIGREES, res::IDC_R_DATABASE})
        d.user_click(id);
      check.Expect(d.IsDlgButtonChecked(res::IDC_R_DATABASE) == 1, "R export box not ticked");
      d.user_click(res::IDC_R_CLOSE);
      return true;
    case IDD_GENEMAPPER_IMPORT: {
      ui::ListView list = d.GetListView(IDC_GENEMAPPER_SAMPLES);
      check.Expect(list.GetItemCount() == 3 && list.GetItemText(2, 0) == "Alleged father",
                   "Genemapper samples not listed");
      d.user_row_click(IDC_GENEMAPPER_SAMPLES, 0);
      d.user_row_click(IDC_GENEMAPPER_SAMPLES, 2, false, true);
      d.user_click(IDC_GENEMAPPER_IMPORT);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

int RunSmoke(ui::App& app, const SmokeShown& shown) {
  Checker check;
  ui::Frame* frame = app.GetMainWnd();
  if (!frame) {
    std::fprintf(stderr, "smoke: no main window\n");
    return 1;
  }
  ui::Host& host = ui::CurrentHost();
  std::string seen;
  CaseWindowsSmoke case_windows([&check](bool ok, const std::string& what) { check.Expect(ok, what); });
  DatabaseWindowsSmoke database_windows([&check](bool ok, const std::string& what) { check.Expect(ok, what); });
  CreateDatabaseSmoke create_database([&check](bool ok, const std::string& what) { check.Expect(ok, what); });
  CommandWalkSmoke walk([&check](bool ok, const std::string& what) { check.Expect(ok, what); });
  SimulationSmoke simulation([&check](bool ok, const std::string& what) { check.Expect(ok, what); }, shown);
  SearchWindowsSmoke search_windows([&check](bool ok, const std::string& what) { check.Expect(ok, what); });
  OlderDviSmoke older_dvi([&check](bool ok, const std::string& what) { check.Expect(ok, what); });
  FamilialWindowsSmoke familial_windows([&check](bool ok, const std::string& what) { check.Expect(ok, what); });
  FamilialSearchSmoke familial_search([&check](bool ok, const std::string& what) { check.Expect(ok, what); });
  DviResultsSmoke dvi_results([&check](bool ok, const std::string& what) { check.Expect(ok, what); });
  DviWizardSmoke dvi_wizard([&check](bool ok, const std::string& what) { check.Expect(ok, what); });
  PedigreeWindowsSmoke pedigree_windows([&check](bool ok, const std::string& what) { check.Expect(ok, what); },
                                        shown);
  host.autopilot = [&](ui::Dialog& d) {
    if (shown) shown(d);
    if (walk.Drive(d)) return true;
    seen += d.GetWindowText() + ";";
    if (!dvi_wizard.Drive(d) && !familial_windows.Drive(d) && !familial_search.Drive(d) && !older_dvi.Drive(d) &&
        !search_windows.Drive(d) && !dvi_results.Drive(d) && !Drive(d, check) && !pedigree_windows.Drive(d) &&
        !create_database.Drive(d) && !simulation.Drive(d) && !database_windows.Drive(d) && !case_windows.Drive(d)) {
      check.Expect(false, "unexpected dialog " + d.GetWindowText());
      d.user_escape();
    }
    return true;
  };

  // The example projects lie beside the example case the program started with, its first recent file.
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  const std::optional<std::string> started = genarium ? genarium->RecentFiles().Get(0) : std::nullopt;
  ExamplesSmoke examples([&check](bool ok, const std::string& what) { check.Expect(ok, what); }, shown,
                         started ? std::filesystem::path(*started).parent_path() : std::filesystem::path());

  // Every command over the example case the program started with; then an empty project.
  walk.Run(app);
  // Each example project opened and its tool run; then an empty project again.
  examples.Run(app);
  // An identity (direct-match) case entered and calculated; then an empty project again.
  IdentityCaseSmoke identity([&check](bool ok, const std::string& what) { check.Expect(ok, what); }, shown);
  identity.Run(app);

  check.Expect(frame->IsCommandEnabled(res::ID_APP_ABOUT), "About is greyed");
  frame->OnCommand(res::ID_APP_ABOUT);
  frame->OnCommand(res::ID_CASE_NOTES);
  check.Expect(frame->GetWindowText() == "Genarium - smoke",
               "title is \"" + frame->GetWindowText() + "\"");

  {
    CProgressDlg progress("Smoke test", 1, 20, frame);
    check.Expect(progress.Open(), "progress window not created");
    check.Expect(progress.Template().id == res::IDD_PROGRESS, "the progress window has another template");
    for (int i = 1; i < 20; ++i) {  // the bar starts at 1
      progress.SetStatusText("Step " + std::to_string(i) + " of 19");
      progress.StepIt();
      if (i == 10) {
        if (shown) shown(progress);
        host.Picture(progress, "Progress halfway");
      }
    }
    check.Expect(progress.GetProgressBar(res::IDC_PROGRESS_BAR).GetPos() == 20,
                 "progress bar not at its end");
    progress.DestroyWindow();
  }

  // The dialogs a case works with, over a small case of its own.
  std::unique_ptr<ProjectData> project = MakeSmokeProject();
  {
    NewAlleleQuestion question;
    question.sample_id = project->persons.GetAt(2)->GetName();
    question.allele_name = "19";
    question.system_name = project->databases.GetAt(1)->systems.GetAt(2)->GetName();
    question.database_size = 500;
    const NewAlleleAnswer answer = AskNewAlleleWithDialog(question);
    check.Expect(answer.add && answer.frequency == 0.002, "new allele not added at 1/N");
  }
  {
    CReportDlg report(frame);
    const int code = report.DoModal();
    check.Expect(code == kReportLrAndComplete && report.GetOpenReport() == 1,
                 "report dialog ended with " + std::to_string(code));
  }
  {
    CDVIReportDlg report(frame);
    const int code = report.DoModal();
    check.Expect(code == 1 && report.GetOpenReport() == 0,
                 "DVI report dialog ended with " + std::to_string(code));
  }
  {
    CRExportDlg r_export(frame);
    r_export.SetProject(project.get());
    check.Expect(r_export.DoModal() == CRExportDlg::kClosed, "R export not closed");
  }
  {
    std::vector<std::string> names;
    for (int i = 1; i <= project->persons.GetCount(); ++i)
      names.push_back(project->persons.GetAt(i)->GetName());
    std::vector<int> selection;
    CGenemapperImportDlg picker(names, &selection, frame);
    picker.DoModal();
    check.Expect(selection == std::vector<int>{1, 3}, "Genemapper samples not picked");
  }

  case_windows.Run(app);
  simulation.Arm(true);  // the pedigrees window's Simulate runs a simulation of the case
  pedigree_windows.Run(app);
  simulation.Arm(false);
  check.Expect(app_project_results(app), "simulation: no results of 100 simulations from the pedigrees window");
  database_windows.Run(app);
  create_database.Run(app);
  simulation.Run(frame);
  search_windows.Run(app);
  older_dvi.Run(app);
  familial_windows.Run(app);
  familial_search.Run(app);
  dvi_results.Run(app);
  dvi_wizard.Run(app);

  check.Expect(seen == std::string("About Genarium;Case notes;New allele found;Export results;Create report;"
                                   "Export to R-Genarium;Import samples;") +
                           CaseWindowsSmoke::ExpectedTitles() + PedigreeWindowsSmoke::ExpectedTitles() +
                           SimulationSmoke::ExpectedTitles() + DatabaseWindowsSmoke::ExpectedTitles() +
                           CreateDatabaseSmoke::ExpectedTitles(true) + SearchWindowsSmoke::ExpectedTitles() +
                           OlderDviSmoke::ExpectedTitles() + FamilialWindowsSmoke::ExpectedTitles() +
                           FamilialSearchSmoke::ExpectedTitles() + DviResultsSmoke::ExpectedTitles() +
                           DviWizardSmoke::ExpectedTitles(),
               "dialogs seen: " + seen);
  walk.Exit(app);
  host.autopilot = nullptr;
  return check.failures == 0 ? 0 : 1;
}
