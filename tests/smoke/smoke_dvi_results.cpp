#include "smoke/smoke_dvi_results.h"

#include <system_error>

#include "smoke/smoke_scratch.h"
#include "smoke/smoke_target.h"
#include "core/project/project_data.h"
#include "dvi/missing_results_dlg.h"
#include "resources/case_templates.h"
#include "resources/dvi_results_templates.h"
#include "resources/pedigree_templates.h"
#include "resources/report_templates.h"
#include "resources/search_templates.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

const char* DviResultsSmoke::ExpectedTitles() {
  return "DVI module - Results;Set match limit;Confirm match;Export results;New search;Sort;Display;Compare DNA;"
         "Create report;Set match limit;";
}

bool DviResultsSmoke::Drive(ui::Dialog& d) {
  if (!running_) return false;
  switch (d.Template().id) {
    case res::IDD_DVI_RESULTS: {
      ui::ListView list = d.GetListView(res::IDC_DVI_MATCHES);
      d.user_click(res::IDC_DVI_SEARCH);
      ui::CurrentHost().Picture(d, "DVI results after search");
      expect_(list.GetItemCount() == 1 && list.GetItemText(0, 1) == "Smoke PM 1",
              "the DVI search listed " + std::to_string(list.GetItemCount()) + " matches (" +
                  (list.GetItemCount() > 0 ? list.GetItemText(0, 1) : std::string()) +
                  ") instead of the one of the smoke family");
      d.user_row_click(res::IDC_DVI_MATCHES, 0);
      d.user_click(res::IDC_DVI_CONFIRM);
      d.user_click(res::IDC_DVI_QUICK_SCAN);
      ui::CurrentHost().Picture(d, "DVI results after quick scan");
      expect_(list.GetItemCount() >= 1, "the quick scan listed nothing");
      d.user_click(res::IDC_DVI_SORT);
      d.user_click(res::IDC_DVI_DISPLAY);
      d.user_row_click(res::IDC_DVI_MATCHES, 0);
      d.user_click(res::IDC_DVI_VIEW);
      d.user_click(res::IDC_DVI_REPORT);
      d.user_click(res::IDC_DVI_THRESHOLD);
      d.user_click(res::IDC_DVI_EXPORT);
      // A retyped victim: the list no longer holds what a search would give.
      for (PersonRecord& person : project_->unidentified_persons)
        if (person.name == "Smoke PM 1")
          for (DnaObservation& typing : person.dna) typing.allele2 = 2;
      d.user_row_click(res::IDC_DVI_MATCHES, 0);
      d.user_click(res::IDC_DVI_VIEW);
      expect_(stale_messages_ == 1, "View of a stale DVI list did not say so");
      d.user_click(res::IDC_DVI_CLOSE);
      return true;
    }
    case res::IDD_MATCH_LIMIT:
      d.user_type(res::IDC_MATCH_LIMIT, ++limit_runs_ == 1 ? "2" : "1.5");
      d.user_click(res::IDC_MATCH_UPDATE);
      return true;
    case res::IDD_CONFIRM_MATCH:
      expect_(d.GetDlgItemText(res::IDC_CONFIRM_TEXT) ==
                  "PM-file: Smoke PM 1\nAM-file: Smoke family\nPedigree: Child of mother",
              "confirm match shows \"" + d.GetDlgItemText(res::IDC_CONFIRM_TEXT) + "\"");
      d.user_select(res::IDC_CONFIRM_ACTION, 1);
      d.user_click(res::IDC_CONFIRM_REPORT);
      d.user_click(res::IDC_CONFIRM_CANCEL);
      return true;
    case res::IDD_REPORT:
      d.user_click(res::IDC_REPORT_CANCEL);
      return true;
    case res::IDD_SCAN_NEW_SEARCH:
      d.user_row_click(res::IDC_NEW_SEARCH_RELATIONS, 0);  // Parent-Child
      d.user_type(res::IDC_NEW_SEARCH_THRESHOLD, "1");
      d.user_click(res::IDC_NEW_SEARCH_SEARCH);
      return true;
    case res::IDD_SORT_MATCHES:
      d.user_select(res::IDC_SORT_PRIMARY, 1);  // LR
      d.user_click(res::IDC_SORT_SORT);
      return true;
    case res::IDD_DISPLAY:
      d.user_close();
      return true;
    case res::IDD_COMPARE_DNA:
      d.user_close();
      return true;
    case res::IDD_DVI_REPORT:
      d.user_select(res::IDC_DVI_REPORT_SCOPE, 3);  // Complete
      d.user_click(res::IDC_DVI_REPORT_OPEN);       // untick "Open report"
      d.user_click(res::IDC_DVI_REPORT_SAVE);
      return true;
    default:
      return false;
  }
}

void DviResultsSmoke::Run(ui::App& app) {
  const std::optional<SmokeTarget> target = FindSmokeTarget(app, expect_, "the DVI results window", "the DVI search");
  if (!target) return;
  ProjectData& project = *target->project;
  ui::Frame* frame = target->frame;
  const ItemList<AlleleSystem>* systems = target->systems;
  // Smoke PM 1 shares an allele with the mother everywhere, Smoke PM 2 nowhere.
  auto typed = [&](PersonRecord& person, int a1, int a2) {
    for (int s = 1; s <= systems->GetCount(); ++s)
      if (systems->GetAt(s)->AlleleCount() > a2) person.dna.Append(std::make_unique<DnaObservation>(s, a1, a2));
  };
  auto pm1 = std::make_unique<PersonRecord>("Smoke PM 1", 1, false, 1, -1, -1);
  typed(*pm1, 1, 1);
  auto pm2 = std::make_unique<PersonRecord>("Smoke PM 2", 0, false, 1, -1, -1);
  typed(*pm2, 3, 3);
  project.unidentified_persons.Append(std::move(pm1));
  project.unidentified_persons.Append(std::move(pm2));
  auto family = std::make_unique<ReferenceFamily>("Smoke family");
  auto mother = std::make_unique<PersonRecord>("Smoke mother", 0, false, 1, -1, -1);
  typed(*mother, 1, 2);
  family->persons.Append(std::move(mother));
  auto child = std::make_unique<PedigreeRecord>("Child of mother");
  child->relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, -1, 0}));
  family->pedigrees.Append(std::move(child));
  project.reference_families.Append(std::move(family));

  std::error_code ec;
  folder_ = SmokeScratchFolder() / "dvi";
  std::filesystem::create_directories(folder_, ec);
  ui::Host& host = ui::CurrentHost();
  host.message_pilot = [this](const std::string& text, unsigned) {
    if (text == "Save project before search?") return ui::IDNO;
    if (text == kStaleDviMatches) {
      ++stale_messages_;
      return ui::IDNO;
    }
    // Smoke PM 2 may be typed nowhere in a database of short systems: the search says so first.
    if (text.starts_with("These unidentified persons are typed at no allele system")) return ui::IDOK;
    expect_(false, "unexpected message \"" + text + "\"");
    return ui::IDOK;
  };
  host.file_pilot = [this](const ui::FileRequest& request) {
    ui::FileAnswer answer;
    answer.ok = !request.open;
    answer.paths.push_back((folder_ / (request.file_name + ".txt")).string());
    return answer;
  };
  running_ = true;
  project_ = &project;
  {
    CMissingResultsDlg window(frame);
    window.SetThreadCount(2);
    window.RunForProject(&project, project.GetParametersHolder(), frame);
  }
  running_ = false;
  project_ = nullptr;
  host.message_pilot = nullptr;
  host.file_pilot = nullptr;
  const std::string report = (folder_ / (project.GetName() + "report.txt")).string();
  expect_(std::filesystem::file_size(report, ec) > 0 && !ec, "no DVI report written to " + report);
  expect_(std::filesystem::file_size(folder_ / "blind_search_list.txt", ec) > 0 && !ec, "no DVI match list written");
  std::filesystem::remove_all(folder_, ec);
  project.dvi_matches.RemoveAll();
  project.reference_families.RemoveAll();
  project.unidentified_persons.RemoveAll();
  project.modified = false;
}
