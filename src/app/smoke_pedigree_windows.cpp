#include "app/smoke_pedigree_windows.h"

#include "app/genarium_app.h"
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
  return "Pedigrees;Generate Pedigrees;Add Pedigree;Extra persons;Set Parameters;Display;Compare DNA;";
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
  d.user_click(res::IDC_PEDS_SIMULATE);
  d.user_escape();
}

void PedigreeWindowsSmoke::Run(ui::App& app) {
  ui::Frame* frame = app.GetMainWnd();
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  if (frame == nullptr || genarium == nullptr) {
    expect_(false, "no application for the pedigrees window");
    return;
  }
  ui::Host& host = ui::CurrentHost();
  host.message_pilot = [this](const std::string& text, unsigned) {
    if (text == "Save project before calculations?") return ui::IDNO;
    expect_(text == "Feature is not currently implemented", "unexpected message \"" + text + "\"");
    return ui::IDOK;
  };
  expect_(frame->IsCommandEnabled(res::ID_PEDIGREES), "Pedigrees is greyed");
  running_ = true;
  frame->OnCommand(res::ID_PEDIGREES);
  running_ = false;
  host.message_pilot = nullptr;
  ProjectData& project = genarium->Project();
  expect_(project.pedigrees.GetCount() == 3, "the pedigrees did not stay in the project");
  project.modified = false;
}
