#include "smoke/smoke_case_windows.h"

#include <map>
#include <memory>
#include <vector>

#include "app/genarium_app.h"
#include "core/project/project_data.h"
#include "case/window_messages.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

namespace {

// The typings entered through the DNA entry dialog, by person: {system, allele 1, allele 2} as
// entries of the drop-down lists.
const std::map<std::string, std::vector<std::vector<int>>>& Typings() {
  static const std::map<std::string, std::vector<std::vector<int>>> typings{
      {"Mother", {{1, 1, 2}, {1, 2, 3}}},          // D3S1358 15/16, then vWA 17/18
      {"Child", {{1, 1, 3}, {1, 2, 3}}},           // D3S1358 15/17, vWA 17/18
      {"Alleged father", {{1, 3, 3}, {1, 3, 3}}},  // D3S1358 17/17, vWA 18/18
  };
  return typings;
}

std::unique_ptr<AlleleSystem> System(const std::string& name,
                                     std::initializer_list<std::pair<const char*, double>> alleles) {
  auto system = std::make_unique<AlleleSystem>(name);
  system->female_model = system->male_model = 1;
  for (const auto& [allele, frequency] : alleles) system->alleles.Append(new AlleleRecord(allele, frequency));
  return system;
}

}  // namespace

const char* CaseWindowsSmoke::ExpectedTitles() {
  return "Persons;Known relations;"
         "Case-related DNA Data;Add/Edit DNA data;Add/Edit DNA data;Add/Edit DNA data;Compare DNA;"
         "Compare DNA;Select database;"
         "Case-related DNA Data;Add/Edit DNA data;Advanced;";
}

bool CaseWindowsSmoke::Drive(ui::Dialog& d) {
  switch (d.Template().id) {
    case res::IDD_PERSONS: DrivePersons(d); return true;
    case res::IDD_KNOWN: DriveKnown(d); return true;
    case res::IDD_CASE_DNA: DriveCaseDna(d); return true;
    case res::IDD_DNA_DATA:
    case res::IDD_DNA_DATA_HEIGHTS: DriveDnaEntry(d); return true;
    case res::IDD_COMPARE_DNA: DriveCompare(d); return true;
    case res::IDD_SELECT_DATABASE:
      expect_(d.GetComboBox(res::IDC_SELECT_DATABASE_LIST).GetCount() == 3, "database choice not listed");
      d.user_click(res::IDC_SELECT_DATABASE_SAVE);  // the active one again: nothing changes
      return true;
    case res::IDD_ADVANCED:
      expect_(d.GetDlgItemText(res::IDC_ADV_DECIMALS) == "10", "Advanced shows no decimals");
      d.user_type(res::IDC_ADV_DECIMALS, "6");
      d.user_click(res::IDC_ADV_SAVE);
      return true;
    default:
      return false;
  }
}

void CaseWindowsSmoke::DrivePersons(ui::Dialog& d) {
  struct Person { const char* name; const char* year; int sex_button; bool child; };
  const Person persons[] = {{"Mother", "1960", res::IDC_PERSONS_FEMALE, false},
                            {"Child", "1990", res::IDC_PERSONS_MALE, true},
                            {"Alleged father", "1955", res::IDC_PERSONS_MALE, false}};
  // A click into the name field selects its prompt, so that typing replaces it.
  ui::Edit name = d.GetEdit(res::IDC_PERSONS_NAME);
  name.SetFocus();
  d.user_focus(res::IDC_PERSONS_NAME);
  expect_(name.GetWindowText() == "Enter name..." && name.IsTextSelected(), "the name prompt is not selected");
  ui::CurrentHost().Picture(d, "Persons, the name prompt selected");
  for (const Person& p : persons) {
    d.user_type(res::IDC_PERSONS_NAME, p.name);
    d.user_type(res::IDC_PERSONS_YEAR, p.year);
    d.user_click(p.sex_button);
    if (p.child) d.user_click(res::IDC_PERSONS_IS_CHILD);
    d.user_click(res::IDC_PERSONS_ADD);
  }
  ui::ListView list = d.GetListView(res::IDC_PERSONS_LIST);
  expect_(list.GetItemCount() == 3 && list.GetItemText(1, 3) == "1990 (Child)", "persons not listed");
  d.user_escape();
}

void CaseWindowsSmoke::DriveKnown(ui::Dialog& d) {
  d.user_select(res::IDC_KNOWN_PARENT, 1);
  d.user_select(res::IDC_KNOWN_CHILD, 2);
  d.user_click(res::IDC_KNOWN_ADD);
  ui::ListView list = d.GetListView(res::IDC_KNOWN_LIST);
  expect_(list.GetItemCount() == 1 && list.GetItemText(0, 1) == "Child", "known relation not listed");
  ui::CurrentHost().Picture(d, "Known relations with the mother");
  d.user_escape();
}

void CaseWindowsSmoke::DriveCaseDna(ui::Dialog& d) {
  ++case_openings_;
  ui::ListView list = d.GetListView(res::IDC_CASE_PERSONS);
  if (case_openings_ == 1) {
    for (int row = 0; row < 3; ++row) {
      d.user_row_click(res::IDC_CASE_PERSONS, row);
      d.user_click(res::IDC_CASE_EDIT_DNA);
    }
    expect_(list.GetItemText(1, 2) == "D3S1358: 15, 17; vWA: 17, 18; ",
            "case DNA shows \"" + list.GetItemText(1, 2) + "\"");
    d.user_row_click(res::IDC_CASE_PERSONS, 1);
    d.user_row_click(res::IDC_CASE_PERSONS, 2, false, true);
    d.user_click(res::IDC_CASE_COMPARE);
    d.user_row_click(res::IDC_CASE_PERSONS, 2);
    d.user_click(res::IDC_CASE_COMPARE);
    d.user_click(res::IDC_CASE_CHANGE_DATABASE);
  } else {
    d.user_row_click(res::IDC_CASE_PERSONS, 0);
    d.user_row_click(res::IDC_CASE_PERSONS, 0, true);
    // The mother stands in the known relation: removing her asks first, and No keeps her.
    d.user_row_click(res::IDC_CASE_PERSONS, 0);
    d.user_click(res::IDC_CASE_REMOVE_PERSON);
    expect_(list.GetItemCount() == 3, "Remove person answered No removed the person");
  }
  d.user_close();
}

void CaseWindowsSmoke::DriveDnaEntry(ui::Dialog& d) {
  const std::string label = d.GetDlgItemText(res::IDC_DNA_PERSON);
  const std::string prefix = "DNA data for person: ";
  const std::string name = label.substr(std::min(label.size(), prefix.size()));
  const auto found = Typings().find(name);
  if (d.Template().id == res::IDD_DNA_DATA && found != Typings().end()) {
    for (const std::vector<int>& t : found->second) {
      d.user_select(res::IDC_DNA_SYSTEM, t[0]);
      d.user_select(res::IDC_DNA_ALLELE1, t[1]);
      d.user_select(res::IDC_DNA_ALLELE2, t[2]);
      d.user_click(res::IDC_DNA_ADD);
    }
    expect_(d.GetListView(res::IDC_DNA_LIST).GetItemCount() == 2, "typings of " + name + " not listed");
    if (name == "Child") {
      ui::CurrentHost().Picture(d, "DNA entry of the child");
      SecondEdit(d);
    }
  } else {
    expect_(d.GetListView(res::IDC_DNA_LIST).GetColumnTitle(2) == "Height 1", "peak heights not shown");
    ui::CurrentHost().Picture(d, "DNA entry with peak heights");
  }
  d.user_click(res::IDC_DNA_CLOSE);
}

void CaseWindowsSmoke::SecondEdit(ui::Dialog& d) {
  // Edit one typing, then Edit another before Add: the first goes back in its row before the second
  // is taken out, and Add stores the second again.
  ui::Host& host = ui::CurrentHost();
  std::string questions;
  auto before = host.message_pilot;
  host.message_pilot = [&questions](const std::string& text, unsigned) {
    questions += text + ";";
    return ui::IDYES;
  };
  ui::ListView list = d.GetListView(res::IDC_DNA_LIST);
  d.user_row_click(res::IDC_DNA_LIST, 0);
  d.user_click(res::IDC_DNA_EDIT);  // D3S1358 into the editors
  d.user_row_click(res::IDC_DNA_LIST, 0);
  d.user_click(res::IDC_DNA_EDIT);  // vWA; D3S1358 back first
  host.message_pilot = before;
  expect_(questions == "Already editing another system, discard data for that system?;",
          "the second Edit asked \"" + questions + "\"");
  expect_(list.GetItemCount() == 1 && list.GetItemText(0, 0) == "D3S1358" && list.GetItemText(0, 2) == "17",
          "the second Edit did not put the first typing back");
  ui::CurrentHost().Picture(d, "DNA entry of the child, second Edit");
  d.user_click(res::IDC_DNA_ADD);
  expect_(list.GetItemCount() == 2 && list.GetItemText(1, 0) == "vWA" && list.GetItemText(1, 2) == "18",
          "the edited typing was not stored again");
}

void CaseWindowsSmoke::DriveCompare(ui::Dialog& d) {
  ++compare_openings_;
  ui::ListView list = d.GetListView(res::IDC_COMPARE_LIST);
  if (compare_openings_ == 1) {
    expect_(list.GetColumnCount() == 3 && list.GetItemText(0, 2) == "17, 17", "comparison of two persons");
  } else {
    // Alleged father 17/17 at 0.4 and 18/18 at 0.6: 1 / 0.16 x 1 / 0.36.
    expect_(d.GetDlgItemText(res::IDC_COMPARE_TOTAL) == "Total 1/RMP: 17.36111111",
            "comparison total \"" + d.GetDlgItemText(res::IDC_COMPARE_TOTAL) + "\"");
  }
  d.user_click(res::IDC_COMPARE_CLOSE);
}

void CaseWindowsSmoke::Run(ui::App& app) {
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  ui::Frame* frame = app.GetMainWnd();
  if (genarium == nullptr || frame == nullptr) {
    expect_(false, "no application for the case windows");
    return;
  }
  ProjectData& project = genarium->Project();
  auto database = std::make_unique<FrequencyDatabase>("Smoke case database");
  database->systems.Append(System("D3S1358", {{"15", 0.25}, {"16", 0.35}, {"17", 0.4}}));
  database->systems.Append(System("vWA", {{"14", 0.1}, {"17", 0.3}, {"18", 0.6}}));
  project.databases.Append(std::move(database));
  expect_(project.SwitchDatabase(project.databases.GetCount(), WindowMessages()), "smoke database not entered");

  for (int command : {res::ID_PERSONS, res::ID_KNOWN_RELATIONS, res::ID_CASE_DNA}) {
    expect_(frame->IsCommandEnabled(command), "command " + std::to_string(command) + " is greyed");
    frame->OnCommand(command);
  }
  expect_(project.GetMode() == 1, "the case did not set the mode");
  project.logistic_dropout = true;  // the entry dialog with peak heights
  std::string questions;
  ui::Host& host = ui::CurrentHost();
  host.message_pilot = [&questions](const std::string& text, unsigned) {
    questions += text.substr(0, 20) + ";";
    return ui::IDNO;
  };
  frame->OnCommand(res::ID_CASE_DNA);
  host.message_pilot = nullptr;
  expect_(questions == "Removing Mother also;", "Remove person asked \"" + questions + "\"");
  project.logistic_dropout = false;
  frame->OnCommand(res::ID_ADVANCED);
  expect_(project.decimals == 6, "Advanced did not store the decimals");
  // The run's edits are no work of the user's: the program ends without asking to save them.
  project.modified = false;
}
