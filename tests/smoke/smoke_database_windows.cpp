#include "smoke/smoke_database_windows.h"

#include <utility>

#include "app/genarium_app.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "resources/database_templates.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

const char* DatabaseWindowsSmoke::ExpectedTitles() {
  return "Edit database;New Marker;Options;Mutation options;Mutation options;Advanced;View mutation matrix;";
}

bool DatabaseWindowsSmoke::Drive(ui::Dialog& d) {
  if (!running_) return false;
  switch (d.Template().id) {
    case res::IDD_ADD_DATABASE: {
      ui::ListView list = d.GetListView(res::IDC_DB_SYSTEMS);
      systems_before_ = list.GetItemCount();
      d.user_click(res::IDC_DB_ADD);
      expect_(list.GetItemCount() == systems_before_ + 1, "new allele system not listed");
      d.user_row_click(res::IDC_DB_SYSTEMS, systems_before_);
      d.user_click(res::IDC_DB_MUTATIONS);
      expect_(list.GetItemText(systems_before_, 2) == "Female: 0.001; Male: 0.002", "mutation rates not applied");
      ui::CurrentHost().Picture(d, "General DNA data with a new system");
      d.user_click(res::IDC_DB_CLOSE);
      return true;
    }
    case res::IDD_ALLELE_SYSTEM:
      d.user_type(res::IDC_SYS_NAME, "D8S1179");
      for (const auto& [allele, frequency] : {std::pair{"12", "0.25"}, {"10", "0.25"}, {"11", "0.5"}}) {
        d.user_type(res::IDC_SYS_ALLELE, allele);
        d.user_type(res::IDC_SYS_FREQUENCY, frequency);
        d.user_click(res::IDC_SYS_ADD);
      }
      d.user_click(res::IDC_SYS_OPTIONS);
      d.user_click(res::IDC_SYS_MUTATIONS);
      expect_(d.GetListView(res::IDC_SYS_ALLELES).GetItemText(0, 0) == "10", "alleles not sorted");
      ui::CurrentHost().Picture(d, "Allele system with its alleles");
      d.user_click(res::IDC_SYS_SAVE);  // the frequencies sum to 1: no question
      return true;
    case res::IDD_ALLELE_OPTIONS:
      expect_(d.GetDlgItemText(res::IDC_OPT_SIZE) == "2500", "options show no database size");
      d.user_type(res::IDC_OPT_SIZE, "1200");
      d.user_click(res::IDC_OPT_SAVE);
      return true;
    case res::IDD_EDIT_MUTATION_MODEL:
      d.user_select(res::IDC_MUT_MALE_MODEL, 3);
      d.user_type(res::IDC_MUT_MALE_RATE, "0.002");
      d.user_type(res::IDC_MUT_MALE_RANGE, "0.5");
      ui::CurrentHost().Picture(d, "Mutation model stepwise");
      d.user_click(res::IDC_MUT_SAVE);
      return true;
    case res::IDD_MUTATION_OPTIONS:
      expect_(d.GetDlgItemText(res::IDC_MUT_MALE_RANGE) == "0.5", "mutation options show another system");
      d.user_type(res::IDC_MUT_FEMALE_RATE, "0.001");
      d.user_click(res::IDC_MUT_APPLY_SELECTED);
      return true;
    case res::IDD_ADVANCED:
      expect_(d.GetControl(res::IDC_ADV_VIEW_MATRIX).IsWindowEnabled(), "View mutation matrix is greyed");
      d.user_click(res::IDC_ADV_VIEW_MATRIX);
      d.user_click(res::IDC_ADV_SAVE);
      return true;
    case res::IDD_MUTATION_MATRIX: {
      d.user_select(res::IDC_MAT_MARKER, systems_before_ + 1);
      ui::ListView matrix = d.GetListView(res::IDC_MAT_LIST);
      expect_(matrix.GetItemCount() == 3 && matrix.GetItemText(0, 1) == "0.998", "mutation matrix not shown");
      ui::CurrentHost().Picture(d, "Mutation matrix of the new system");
      d.user_click(res::IDC_MAT_FEMALE);
      expect_(matrix.GetItemText(0, 1) == "0.999", "female mutation matrix not shown");
      d.user_click(res::IDC_MAT_CLOSE);
      return true;
    }
    default:
      return false;
  }
}

void DatabaseWindowsSmoke::Run(ui::App& app) {
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  ui::Frame* frame = app.GetMainWnd();
  if (genarium == nullptr || frame == nullptr) {
    expect_(false, "no application for the database windows");
    return;
  }
  running_ = true;
  expect_(frame->IsCommandEnabled(res::ID_GENERAL_DNA), "General DNA data is greyed");
  frame->OnCommand(res::ID_GENERAL_DNA);
  ProjectData& project = genarium->Project();
  const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
  const AlleleSystem* added = systems ? systems->GetAt(systems_before_ + 1) : nullptr;
  expect_(added && added->name == "D8S1179" && added->database_size == 1200 && added->male_model == 3 &&
              added->female_rate == 0.001,
          "allele system not stored");
  frame->OnCommand(res::ID_ADVANCED);
  running_ = false;
  // The run's edits are no work of the user's: the program ends without asking to save them.
  project.modified = false;
}
