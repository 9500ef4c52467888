#include "smoke/smoke_search_windows.h"

#include <utility>

#include "smoke/smoke_target.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "resources/report_templates.h"
#include "resources/search_templates.h"
#include "ui/dialog.h"
#include "ui/frame.h"

const char* SearchWindowsSmoke::ExpectedTitles() {
  return "Blind search;New search;Sort;Compare DNA;Create report;Export results;Merge samples;";
}

bool SearchWindowsSmoke::Drive(ui::Dialog& d) {
  if (!running_) return false;
  switch (d.Template().id) {
    case res::IDD_SCAN_RESULT: {
      d.user_click(res::IDC_SCAN_NEW_SEARCH);
      ui::ListView list = d.GetListView(res::IDC_SCAN_MATCHES);
      direct_row_ = -1;
      for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemText(r, 2) == "Direct-match" && list.GetItemText(r, 0).rfind("Smoke", 0) == 0) direct_row_ = r;
      expect_(direct_row_ >= 0, "blind search found no direct match of the two smoke persons");
      d.user_click(res::IDC_SCAN_SORT);
      direct_row_ = -1;
      for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemText(r, 2) == "Direct-match" && list.GetItemText(r, 0).rfind("Smoke", 0) == 0) direct_row_ = r;
      if (direct_row_ < 0) {
        d.user_click(res::IDC_SCAN_CLOSE);
        return true;
      }
      d.user_row_click(res::IDC_SCAN_MATCHES, direct_row_);
      d.user_click(res::IDC_SCAN_VIEW);
      d.user_click(res::IDC_SCAN_SUMMARY);
      d.user_click(res::IDC_SCAN_REPORT);
      d.user_click(res::IDC_SCAN_MERGE);
      d.user_click(res::IDC_SCAN_CLOSE);
      return true;
    }
    case res::IDD_SCAN_NEW_SEARCH: {
      ui::ListView relations = d.GetListView(res::IDC_NEW_SEARCH_RELATIONS);
      for (int r = 0; r < relations.GetItemCount(); ++r) d.user_row_click(res::IDC_NEW_SEARCH_RELATIONS, r, false, r > 0);
      expect_(!d.GetDlgItemText(res::IDC_NEW_SEARCH_ERROR).empty(), "direct-match fields not shown");
      d.user_type(res::IDC_NEW_SEARCH_THRESHOLD, "1");
      d.user_click(res::IDC_NEW_SEARCH_SEARCH);
      return true;
    }
    case res::IDD_SORT_MATCHES:
      d.user_select(res::IDC_SORT_PRIMARY, 2);
      d.user_click(res::IDC_SORT_SORT);
      return true;
    case res::IDD_COMPARE_DNA:
      d.user_close();
      return true;
    case res::IDD_DVI_REPORT:
      d.user_click(res::IDC_REPORT_CANCEL);
      return true;
    case res::IDD_REPORT:
      d.user_click(res::IDC_REPORT_CANCEL);
      return true;
    case res::IDD_MERGE_SAMPLES:
      expect_(d.GetDlgItemText(res::IDC_MERGE_INFO).find("and 0 mismatches") != std::string::npos,
              "merge information shows mismatches");
      d.user_type(res::IDC_MERGE_NAME, "Smoke merged");
      d.user_click(res::IDC_MERGE_MERGE);
      return true;
    default:
      return false;
  }
}

void SearchWindowsSmoke::Run(ui::App& app) {
  const std::optional<SmokeTarget> target = FindSmokeTarget(app, expect_, "the blind-search windows", "the blind search");
  if (!target) return;
  ProjectData& project = *target->project;
  ui::Frame* frame = target->frame;
  const ItemList<AlleleSystem>* systems = target->systems;
  const int before = project.persons.GetCount();
  for (const char* name : {"Smoke A", "Smoke B"}) {
    AddCasePerson(project, name, 1, -1, false);
    const int n = project.persons.GetCount();
    for (int s = 1; s <= systems->GetCount(); ++s)
      if (systems->GetAt(s)->AlleleCount() > 0) SetCaseGenotype(project, n, s, 1, 1);
  }
  running_ = true;
  expect_(frame->IsCommandEnabled(res::ID_BLIND_SEARCH), "Blind search is greyed");
  frame->OnCommand(res::ID_BLIND_SEARCH);
  running_ = false;
  expect_(project.persons.GetCount() == before + 1 && project.persons.GetAt(before + 1)->name == "Smoke merged",
          "the two smoke persons were not merged");
  project.modified = false;
}
