#include "smoke/smoke_pedigree_windows.h"

#include <fstream>
#include <system_error>

#include "app/genarium_app.h"
#include "smoke/smoke_scratch.h"
#include "case/included_systems_dlg.h"
#include "case/pedigrees_dlg.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "resources/pedigree_templates.h"
#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

const char* PedigreeWindowsSmoke::ExpectedTitles() {
  return "Pedigrees;Generate Pedigrees;Add Pedigree;Extra persons;Set Parameters;Display;Compare DNA;Dropout;";
}

bool PedigreeWindowsSmoke::Drive(ui::Dialog& d) {
  if (!running_) return false;
  switch (d.Template().id) {
    case res::IDD_PEDIGREES: DrivePedigrees(d); return true;
    case res::IDD_GENERATE_PEDS:
      expect_(d.GetDlgItemText(res::IDC_GEN_FEMALES) == "0", "generate dialog does not start at 0");
      d.user_click(ui::IDOK);
      return true;
    case res::IDD_ADD_PEDIGREE: DriveAddPedigree(d); return true;
    case res::IDD_DROPOUT: DriveDropout(d); return true;
    case res::IDD_EXTRA_PERSONS:
      d.user_click(res::IDC_EXTRA_ADD_MALE);
      expect_(d.GetListView(res::IDC_EXTRA_LIST).GetItemText(0, 0) == "Extra Male 1", "extra male not listed");
      d.user_escape();
      return true;
    case res::IDD_PARAMETERS:
      expect_(d.GetDlgItemText(res::IDC_PARAM_THETA) == "0", "parameters show theta \"" +
              d.GetDlgItemText(res::IDC_PARAM_THETA) + "\"");
      d.user_click(res::IDC_PARAM_SAVE);
      return true;
    case res::IDD_DISPLAY:
      d.user_click(res::IDC_DISPLAY_PRIOR);  // off
      d.user_click(res::IDC_DISPLAY_PRIOR);  // on again
      d.user_escape();
      return true;
    case res::IDD_COMPARE_DNA:
      // Sorted by posterior the father comes first, with his LR against the scaled reference.
      expect_(d.GetDlgItemText(res::IDC_COMPARE_TOTAL) == "Total LR: 2.77778",
              "result view shows \"" + d.GetDlgItemText(res::IDC_COMPARE_TOTAL) + "\"");
      d.user_click(res::IDC_COMPARE_CLOSE);
      return true;
    default:
      return false;
  }
}

void PedigreeWindowsSmoke::DriveAddPedigree(ui::Dialog& d) {
  d.user_click(res::IDC_ADDPED_EXTRA);
  // The extra male becomes the child's father.
  d.user_select(res::IDC_ADDPED_PARENT, 4);
  d.user_select(res::IDC_ADDPED_CHILD, 2);
  d.user_click(res::IDC_ADDPED_ADD);
  expect_(d.GetListView(res::IDC_ADDPED_LIST).GetItemText(1, 0) == "Extra Male 1", "extra relation not listed");
  d.user_type(res::IDC_ADDPED_NAME, "Unknown father");
  d.user_click(res::IDC_ADDPED_CLOSE);
}

void PedigreeWindowsSmoke::DrivePedigrees(ui::Dialog& d) {
  auto* window = dynamic_cast<CPedigreesDlg*>(&d);
  ui::ListView list = d.GetListView(res::IDC_PEDS_LIST);
  d.user_click(res::IDC_PEDS_GENERATE);
  // The known relation leaves two pedigrees: the alleged father is the child's father or not.
  expect_(list.GetItemCount() == 2, "generated " + std::to_string(list.GetItemCount()) + " pedigrees");
  d.user_click(res::IDC_PEDS_ADD);
  d.user_click(res::IDC_PEDS_PARAMETERS);
  d.user_click(res::IDC_PEDS_DISPLAY);
  d.user_click(res::IDC_PEDS_INCLUDED);
  if (window != nullptr && window->IncludedSystemsWindow() != nullptr) {
    ui::Dialog* included = window->IncludedSystemsWindow();
    expect_(included->Template().id == res::IDD_INCLUDED_SYSTEMS, "the included systems window has another template");
    ui::CurrentHost().Picture(*included, "Included Systems");
    included->user_click(res::IDC_INCL_CLOSE);
  } else {
    expect_(false, "included systems window not open");
  }
  d.user_click(res::IDC_PEDS_CALCULATE);
  // Father 17/17 and 18/18, mother 15/16 and 17/18, child 15/17 and 17/18: paternity index
  // 1 / 0.4 x 0.5 / 0.45 = 2.77778. The first pedigree is the unrelated one; the reference is the
  // second, the father's, so the first shows 1 / 2.77778.
  expect_(list.GetItemCount() == 3 && list.GetItemText(0, 3) == "0.36" && list.GetItemText(1, 3) == "1",
          "calculated LRs \"" + list.GetItemText(0, 3) + "\", \"" + list.GetItemText(1, 3) + "\"");
  ui::CurrentHost().Picture(d, "Pedigrees calculated");
  d.user_row_click(res::IDC_PEDS_LIST, 0);
  d.user_click(res::IDC_PEDS_SCALE);
  expect_(list.GetItemText(1, 3) == "2.77778", "scaled LR \"" + list.GetItemText(1, 3) + "\"");
  d.user_click(res::IDC_PEDS_SORT);
  d.user_row_click(res::IDC_PEDS_LIST, 0);
  d.user_click(res::IDC_PEDS_VIEW_RESULT);
  CalculateUnderDropout(d);
  d.user_click(res::IDC_PEDS_SIMULATE);
  d.user_escape();
}

void PedigreeWindowsSmoke::DriveDropout(ui::Dialog& d) {
  expect_(d.GetDlgItemText(res::IDC_DROPOUT_STEP) == "0.1", "dropout dialog shows the step \"" +
          d.GetDlgItemText(res::IDC_DROPOUT_STEP) + "\"");
  d.user_type(res::IDC_DROPOUT_HIGHER, "0.2");
  d.user_click(res::IDC_DROPOUT_CALCULATE);  // "Save to file" is ticked: the file pilot names the file
}

// The child, typed at both systems, marked for dropout over the range 0, 0.1, 0.2: Calculate opens
// the dropout range dialog and writes one LR per dropout value. The case is put back afterwards.
void PedigreeWindowsSmoke::CalculateUnderDropout(ui::Dialog& pedigrees) {
  PersonRecord* child = project_ != nullptr ? project_->persons.GetAt(2) : nullptr;
  if (child == nullptr) {
    expect_(false, "no child to mark for dropout");
    return;
  }
  std::error_code ec;
  sweep_file_ = SmokeScratchFolder() / "dropout.txt";
  std::filesystem::remove(sweep_file_, ec);
  child->consider_dropout = true;
  project_->dropout_lower = 0.0;
  project_->dropout_step = 0.1;
  pedigrees.user_click(res::IDC_PEDS_CALCULATE);

  std::ifstream sweep(sweep_file_);
  std::string line;
  int lines = 0;
  const bool header = static_cast<bool>(std::getline(sweep, line)) && line == "Probability\tLR";
  while (std::getline(sweep, line)) ++lines;
  expect_(header && lines == 3, "the dropout range wrote " + std::to_string(lines) + " LRs");
  expect_(pedigrees.GetListView(res::IDC_PEDS_LIST).GetItemCount() == 3, "pedigrees lost under dropout");

  child->consider_dropout = false;
  project_->dropout_step = -1.0;
  project_->SetDropoutOutputFile("");
  std::filesystem::remove(sweep_file_, ec);
}

void PedigreeWindowsSmoke::Run(ui::App& app) {
  ui::Frame* frame = app.GetMainWnd();
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  if (frame == nullptr || genarium == nullptr) {
    expect_(false, "no application for the pedigrees window");
    return;
  }
  ui::Host& host = ui::CurrentHost();
  project_ = &genarium->Project();
  host.message_pilot = [this](const std::string& text, unsigned) {
    if (text == "Save project before calculations?") return ui::IDNO;
    if (text == "The LR reported in the pedigree window is\nfor the last dropout value, i.e. High") return ui::IDOK;
    expect_(text == "Feature is not currently implemented", "unexpected message \"" + text + "\"");
    return ui::IDOK;
  };
  expect_(frame->IsCommandEnabled(res::ID_PEDIGREES), "Pedigrees is greyed");
  host.file_pilot = [this](const ui::FileRequest& request) {
    expect_(!request.open && request.file_name == "dropout_step_LRs", "unexpected file dialog");
    ui::FileAnswer answer;
    answer.ok = true;
    answer.paths.push_back(sweep_file_.string());
    return answer;
  };
  running_ = true;
  frame->OnCommand(res::ID_PEDIGREES);
  running_ = false;
  host.message_pilot = nullptr;
  host.file_pilot = nullptr;
  ProjectData& project = genarium->Project();
  expect_(project.pedigrees.GetCount() == 3, "the pedigrees did not stay in the project");
  project.modified = false;
}
