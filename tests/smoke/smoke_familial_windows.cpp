#include "smoke/smoke_familial_windows.h"

#include <optional>

#include "smoke/smoke_target.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "resources/familial_templates.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

const char* FamilialWindowsSmoke::ExpectedTitles() {
  return "Familial searching - Import database;Add/Edit DNA data;Find sample;Compare DNA;"
         "Familial searching - Options;Known contributors;Add/Edit DNA data;Familial searching - Import database;"
         "Familial searching - Options;";
}

bool FamilialWindowsSmoke::Drive(ui::Dialog& d) {
  if (!running_) return false;
  switch (d.Template().id) {
    case res::IDD_FS_DATABASE: DriveDatabasePage(d); return true;
    case res::IDD_FS_PROFILES: DriveOptionsPage(d); return true;
    case res::IDD_FIND_SAMPLE: DriveFind(d); return true;
    case res::IDD_KNOWN_PROFILES: DriveKnown(d); return true;
    case res::IDD_DNA_DATA: DriveDnaEntry(d); return true;
    case res::IDD_COMPARE_DNA: d.user_close(); return true;
    default: return false;
  }
}

void FamilialWindowsSmoke::DriveDatabasePage(ui::Dialog& d) {
  ++database_openings_;
  ui::ListView list = d.GetListView(res::IDC_FSDB_LIST);
  if (database_openings_ == 1) {
    d.user_type(res::IDC_FSDB_NAME, "Smoke candidate");
    d.user_click(res::IDC_FSDB_ADD);
    const int row = list.GetItemCount() - 1;
    expect_(row >= 0 && list.GetItemText(row, 0) == "Smoke candidate", "database person not added");
    d.user_row_click(res::IDC_FSDB_LIST, row);
    d.user_click(res::IDC_FSDB_EDIT_DNA);
    expect_(list.GetItemText(row, 3) != "None", "database person's typing not listed");
    ui::CurrentHost().Picture(d, "Familial searching database page");
    d.user_click(res::IDC_FSDB_FIND);
  }
  d.user_click(res::IDC_FSDB_NEXT);
}

void FamilialWindowsSmoke::DriveDnaEntry(ui::Dialog& d) {
  // The first offered system, its first allele in the first slot (a homozygous typing).
  ui::ComboBox systems = d.GetComboBox(res::IDC_DNA_SYSTEM);
  expect_(systems.GetCount() > 1, "familial DNA entry offers no system");
  if (systems.GetCount() <= 1) {
    d.user_click(res::IDC_DNA_CLOSE);
    return;
  }
  d.user_select(res::IDC_DNA_SYSTEM, 1);
  d.user_select(res::IDC_DNA_ALLELE1, 1);
  d.user_select(res::IDC_DNA_ALLELE2, 1);
  d.user_click(res::IDC_DNA_ADD);
  expect_(d.GetListView(res::IDC_DNA_LIST).GetItemCount() == 1, "familial DNA entry did not add the typing");
  d.user_click(res::IDC_DNA_CLOSE);
}

void FamilialWindowsSmoke::DriveFind(ui::Dialog& d) {
  d.user_type(res::IDC_FIND_STRING, "Smoke");
  d.user_click(res::IDC_FIND_FIND);
  ui::ListView list = d.GetListView(res::IDC_FIND_LIST);
  expect_(list.GetItemCount() == 1 && list.GetItemText(0, 0) == "Smoke candidate", "Find sample found no candidate");
  ui::CurrentHost().Picture(d, "Find sample");
  d.user_row_click(res::IDC_FIND_LIST, 0);
  d.user_click(res::IDC_FIND_VIEW);
  d.user_click(res::IDC_FIND_CLOSE);
}

void FamilialWindowsSmoke::DriveOptionsPage(ui::Dialog& d) {
  ++options_openings_;
  if (options_openings_ == 1) {
    d.user_type(res::IDC_FSP_NAME, "Smoke profile");
    d.user_click(res::IDC_FSP_FEMALE);
    d.user_click(res::IDC_FSP_ADD);
    ui::ListView list = d.GetListView(res::IDC_FSP_LIST);
    const int row = list.GetItemCount() - 1;
    expect_(row >= 0 && list.GetItemText(row, 0) == "Smoke profile", "reference profile not added");
    d.user_row_click(res::IDC_FSP_LIST, row);
    d.user_click(res::IDC_FSP_KNOWN);
    for (int r = 0; r < 6; ++r) d.user_row_click(res::IDC_FSP_RELATIONS, r, false, r > 0);
    d.user_type(res::IDC_FSP_THRESHOLD, "1");
    d.user_click(res::IDC_FSP_UNRELATED);
    ui::CurrentHost().Picture(d, "Familial searching options page");
    d.user_click(res::IDC_FSP_PREV);
    return;
  }
  d.user_click(res::IDC_FSP_CLOSE);
}

void FamilialWindowsSmoke::DriveKnown(ui::Dialog& d) {
  d.user_type(res::IDC_KP_NAME, "Smoke contributor");
  d.user_click(res::IDC_KP_ADD);
  ui::ListView list = d.GetListView(res::IDC_KP_LIST);
  expect_(list.GetItemCount() == 1 && list.GetItemText(0, 0) == "Smoke contributor", "known contributor not added");
  d.user_row_click(res::IDC_KP_LIST, 0);
  d.user_click(res::IDC_KP_EDIT_DNA);
  ui::CurrentHost().Picture(d, "Known contributors");
  d.user_click(res::IDC_KP_CLOSE);
}

void FamilialWindowsSmoke::Run(ui::App& app) {
  // The DNA entry of the pages needs the active database's systems.
  const std::optional<SmokeTarget> target =
      FindSmokeTarget(app, expect_, "the familial-searching windows", "the familial-searching DNA entry");
  if (!target) return;
  ProjectData& project = *target->project;
  ui::Frame* frame = target->frame;
  expect_(frame->IsCommandEnabled(res::ID_FAMILIAL_SEARCH), "Familial searching is greyed");
  ui::Host& host = ui::CurrentHost();
  host.message_pilot = [this](const std::string& text, unsigned) {
    expect_(text == "Feature is not implemented yet. Will appear in version 3.2", "unexpected message \"" + text + "\"");
    return ui::IDOK;
  };
  running_ = true;
  frame->OnCommand(res::ID_FAMILIAL_SEARCH);
  running_ = false;
  host.message_pilot = nullptr;
  expect_(database_openings_ == 2 && options_openings_ == 2, "the familial-searching wizard did not walk its pages");
  const PersonRecord* profile = project.fs_profiles.GetAt(project.fs_profiles.GetCount());
  expect_(profile != nullptr && profile->known_contributors.GetCount() == 1 &&
              !profile->known_contributors.GetAt(1)->dna.IsEmpty(),
          "the profile's known contributor was not kept");
  expect_(project.GetMode() == 3, "familial searching did not set the project mode");
  expect_(project.relation_names.size() == 6, "the familial-search options were not stored");
  project.modified = false;
}
