#include "smoke/smoke_identity_case.h"

#include <memory>
#include <utility>

#include "app/genarium_app.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "resources/pedigree_templates.h"
#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

namespace {

// D3S1358 15 (0.25), 16 (0.35), 17 (0.4); vWA 14 (0.1), 17 (0.3), 18 (0.6).
void AddSystems(FrequencyDatabase& database) {
  const std::pair<const char*, std::vector<std::pair<const char*, double>>> systems[] = {
      {"D3S1358", {{"15", 0.25}, {"16", 0.35}, {"17", 0.4}}}, {"vWA", {{"14", 0.1}, {"17", 0.3}, {"18", 0.6}}}};
  for (const auto& [name, alleles] : systems) {
    auto system = std::make_unique<AlleleSystem>(name);
    for (const auto& [allele, frequency] : alleles) system->alleles.Append(new AlleleRecord(allele, frequency));
    database.systems.Append(std::move(system));
  }
}

}  // namespace

void IdentityCaseSmoke::DriveAddPedigree(ui::Dialog& d) {
  if (++added_ == 1) {
    d.user_type(res::IDC_ADDPED_NAME, "Same person");
    d.user_select(res::IDC_ADDPED_PARENT, 1);  // Stain
    d.user_select(res::IDC_ADDPED_CHILD, 2);   // Suspect
    d.user_click(res::IDC_ADDPED_DIRECT);
    d.user_click(res::IDC_ADDPED_ADD);
    expect_(d.GetListView(res::IDC_ADDPED_LIST).GetItemText(0, 2) == "Yes",
            "identity case: the relation is not listed as direct");
    ui::CurrentHost().Picture(d, "Identity case pedigree");
  } else {
    d.user_type(res::IDC_ADDPED_NAME, "Unrelated");
  }
  d.user_click(res::IDC_ADDPED_CLOSE);
}

void IdentityCaseSmoke::DrivePedigrees(ui::Dialog& d) {
  ui::ListView list = d.GetListView(res::IDC_PEDS_LIST);
  d.user_click(res::IDC_PEDS_ADD);
  d.user_click(res::IDC_PEDS_ADD);
  d.user_click(res::IDC_PEDS_CALCULATE);
  // Without typing error, dropout and drop-in the identity turns P(stain) P(suspect) into
  // P(stain): LR = 1 / P(15/17) x 1 / P(14/14) = 1 / (2 x 0.25 x 0.4) x 1 / 0.1^2 = 5 x 100 = 500.
  // Equal priors: posterior 500 / 501.
  const bool shown = list.GetItemCount() == 2 && list.GetItemText(0, 0) == "Same person" &&
                     list.GetItemText(0, 3) == "500" && list.GetItemText(1, 3) == "1" &&
                     list.GetItemText(0, 2) == "0.998004";
  expect_(shown, "identity case: the list shows \"" + list.GetItemText(0, 2) + "\", \"" + list.GetItemText(0, 3) +
                     "\" instead of the posterior 0.998004 and the LR 500");
  ui::CurrentHost().Picture(d, "Identity case calculated");
  d.user_row_click(res::IDC_PEDS_LIST, 0);
  d.user_click(res::IDC_PEDS_VIEW_RESULT);
  d.user_escape();
}

bool IdentityCaseSmoke::Drive(ui::Dialog& d) {
  seen_.push_back(d.GetWindowText());
  switch (d.Template().id) {
    case res::IDD_PEDIGREES: DrivePedigrees(d); return true;
    case res::IDD_ADD_PEDIGREE: DriveAddPedigree(d); return true;
    case res::IDD_COMPARE_DNA:
      expect_(d.GetDlgItemText(res::IDC_COMPARE_TOTAL) == "Total LR: 500",
              "identity case: the result view shows \"" + d.GetDlgItemText(res::IDC_COMPARE_TOTAL) + "\"");
      ui::CurrentHost().Picture(d, "Identity case result");
      d.user_click(res::IDC_COMPARE_CLOSE);
      return true;
    default:
      expect_(false, "identity case: unexpected window " + d.GetWindowText());
      d.user_escape();
      return true;
  }
}

void IdentityCaseSmoke::Run(ui::App& app) {
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  ui::Frame* frame = app.GetMainWnd();
  if (genarium == nullptr || frame == nullptr) {
    expect_(false, "no application for the identity case");
    return;
  }
  ProjectData& project = genarium->Project();
  FrequencyDatabase* database = project.GetActiveDatabase();
  if (database == nullptr || !project.persons.IsEmpty() || !project.pedigrees.IsEmpty()) {
    expect_(false, "identity case: the project is not empty");
    return;
  }
  AddSystems(*database);
  expect_(project.ReloadSystems(), "identity case: the systems did not reach the engines");
  CalculationParameters& parameters = *project.GetParameters();
  parameters.theta = 0.0;
  parameters.typing_error = parameters.dropout = parameters.drop_in = 0.0;
  for (const char* name : {"Stain", "Suspect"}) {
    const bool added = AddCasePerson(project, name, 1, -1, false) == 0;
    const int n = project.persons.GetCount();
    expect_(added && SetCaseGenotype(project, n, 1, 1, 3) == 0 && SetCaseGenotype(project, n, 2, 1, 1) == 0,
            std::string("identity case: ") + name + " not typed");
  }

  ui::Host& host = ui::CurrentHost();
  auto autopilot = host.autopilot;
  auto message_pilot = host.message_pilot;
  host.autopilot = [this](ui::Dialog& d) {
    if (shown_) shown_(d);
    return Drive(d);
  };
  host.message_pilot = [this](const std::string& text, unsigned) {
    if (text == "Save project before calculations?" || text == "Do you want to save current project?") return ui::IDNO;
    expect_(false, "identity case: unexpected message \"" + text + "\"");
    return ui::IDOK;
  };
  expect_(frame->IsCommandEnabled(res::ID_PEDIGREES), "identity case: Pedigrees is greyed");
  frame->OnCommand(res::ID_PEDIGREES);
  frame->OnCommand(res::ID_NEW_PROJECT);
  expect_(genarium->Project().persons.IsEmpty() && frame->GetWindowText() == "Genarium - Untitled",
          "the identity case did not end with an empty project");

  std::string windows;
  for (const std::string& title : seen_) windows += title + ";";
  expect_(windows == "Pedigrees;Add Pedigree;Add Pedigree;Compare DNA;", "the identity case opened: " + windows);
  host.autopilot = autopilot;
  host.message_pilot = message_pilot;
}
