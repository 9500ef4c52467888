#include "smoke/smoke_familial_search.h"

#include <utility>

#include "smoke/smoke_target.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "resources/familial_search_templates.h"
#include "resources/report_templates.h"
#include "search/familial_search_dlg.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

const char* FamilialSearchSmoke::ExpectedTitles() {
  return "Database search - Perform search;Compare DNA;Database subset;Create report;";
}

bool FamilialSearchSmoke::Drive(ui::Dialog& d) {
  if (!running_) return false;
  switch (d.Template().id) {
    case res::IDD_FAMILIAL_SEARCH: {
      d.user_click(res::IDC_FS_SEARCH);
      ui::ListView list = d.GetListView(res::IDC_FS_MATCHES);
      expect_(list.GetItemCount() >= 4, "familial search found fewer matches than expected");
      d.user_click(res::IDC_FS_SORT);
      expect_(list.GetItemText(0, 1) == "Smoke twin" && list.GetItemText(0, 4) == "Direct-match",
              "the sorted familial list does not start with the direct match");
      ui::CurrentHost().Picture(d, "Familial search matches");
      d.user_row_click(res::IDC_FS_MATCHES, 0);
      d.user_click(res::IDC_FS_VIEW);
      d.user_click(res::IDC_FS_SUBSET);
      expect_(list.GetItemCount() >= 3 && list.GetItemCount() < 12, "subset did not keep the top 3");
      d.user_click(res::IDC_FS_SUMMARY);
      d.user_click(res::IDC_FS_CLOSE);
      return true;
    }
    case res::IDD_FAMILIAL_SUBSET:
      d.user_select(res::IDC_SUBSET_METHOD, 3);
      ui::CurrentHost().Picture(d, "Database subset profile-centred");
      d.user_select(res::IDC_SUBSET_METHOD, 2);
      d.user_type(res::IDC_SUBSET_PARAMETER, "3");
      d.user_click(res::IDC_SUBSET_APPLY);
      return true;
    case res::IDD_COMPARE_DNA:
      d.user_close();
      return true;
    case res::IDD_DVI_REPORT:
      d.user_click(res::IDC_REPORT_CANCEL);
      return true;
    default:
      return false;
  }
}

void FamilialSearchSmoke::Run(ui::App& app) {
  const std::optional<SmokeTarget> target =
      FindSmokeTarget(app, expect_, "the familial search page", "the familial search");
  if (!target) return;
  ProjectData& project = *target->project;
  ui::Frame* frame = target->frame;
  const ItemList<AlleleSystem>* systems = target->systems;
  const int profiles_before = project.fs_profiles.GetCount();
  const int database_before = project.fs_database.GetCount();
  const auto saved_names = project.relation_names;
  const bool saved_modified = project.modified;
  auto add = [&](ItemList<PersonRecord>& list, const char* name, int sex, int second) {
    auto* person = new PersonRecord(name);
    person->sex = sex;
    for (int s = 1; s <= systems->GetCount(); ++s) {
      const int n = systems->GetAt(s)->AlleleCount();
      if (n > 0) person->dna.Append(new DnaObservation(s, 1, std::min(second, n)));
    }
    list.Append(person);
    return person;
  };
  add(project.fs_profiles, "Smoke trace", 0, 2);
  for (auto [name, second] : {std::pair{"Smoke twin", 2}, std::pair{"Smoke sibling", 1}, std::pair{"Smoke other", 3}})
    add(project.fs_database, name, 1, second)->PackDnaData();
  project.relation_names = {"Parent-child", "Siblings", "Half-siblings", "Cousins", "Double-cousins", "Direct-match"};

  running_ = true;
  {
    CDatabaseSearchDlg page(frame);
    page.SetThreadCount(2);
    page.RunPage(&project, nullptr, frame);
  }
  running_ = false;
  expect_(project.fs_matches.GetCount() >= 3, "the familial matches are gone after the page closed");

  project.fs_matches.RemoveAll();
  while (project.fs_profiles.GetCount() > profiles_before) project.fs_profiles.RemoveAt(project.fs_profiles.GetCount());
  while (project.fs_database.GetCount() > database_before) project.fs_database.RemoveAt(project.fs_database.GetCount());
  project.relation_names = saved_names;
  project.modified = saved_modified;
}
