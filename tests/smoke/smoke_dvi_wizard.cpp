#include "smoke/smoke_dvi_wizard.h"

#include <memory>
#include <utility>

#include "app/genarium_app.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "resources/dvi_wizard_templates.h"
#include "resources/search_templates.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"
#include "ui/templates.h"

const char* DviWizardSmoke::ExpectedTitles() {
  return "DVI module - Add unidentified person(s) (PM);Add/Edit DNA data;Compare DNA;Move sample(s);Blind search;"
         "DVI module - Add reference families (AM);DVI module - Edit reference family;Edit template pedigree;"
         "Edit template pedigree;DVI module - Add new reference family;";
}

bool DviWizardSmoke::Drive(ui::Dialog& d) {
  if (!running_) return false;
  switch (d.Template().id) {
    case res::IDD_DVI_UNIDENTIFIED: {
      ui::ListView list = d.GetListView(res::IDC_UNID_PERSONS);
      expect_(list.GetItemCount() == 3 && list.GetItemText(0, 2).find(": ") != std::string::npos,
              "the unidentified persons page does not list the three typed samples");
      d.user_type(res::IDC_UNID_NAME, "Smoke V4");
      d.user_click(res::IDC_UNID_FEMALE);
      d.user_click(res::IDC_UNID_ADD);
      expect_(list.GetItemCount() == 4 && d.GetDlgItemText(res::IDC_UNID_SIZE) == "4",
              "the added sample is not listed or not counted");
      d.user_row_click(res::IDC_UNID_PERSONS, 0);
      d.user_click(res::IDC_UNID_EDIT_DNA);
      d.user_row_click(res::IDC_UNID_PERSONS, 0);
      d.user_row_click(res::IDC_UNID_PERSONS, 1, false, true);
      d.user_click(res::IDC_UNID_COMPARE);
      d.user_row_click(res::IDC_UNID_PERSONS, 3);
      d.user_click(res::IDC_UNID_MOVE);
      d.user_click(res::IDC_UNID_BLIND_SEARCH);
      d.user_click(res::IDC_UNID_NEXT);
      return true;
    }
    case res::IDD_DNA_DATA:
      d.user_click(res::IDC_DNA_CLOSE);
      return true;
    case res::IDD_COMPARE_DNA:
      d.user_close();
      return true;
    case res::IDD_MOVE_SAMPLES:
      d.user_select(res::IDC_MOVE_FAMILIES, 1);
      d.user_click(res::IDC_MOVE_CANCEL);
      return true;
    case res::IDD_SCAN_RESULT:
      d.user_click(res::IDC_SCAN_CLOSE);
      return true;
    case res::IDD_DVI_FAMILIES: {
      ui::ListView list = d.GetListView(res::IDC_REFS_FAMILIES);
      expect_(list.GetItemCount() == 1 && list.GetItemText(0, 1) == "3", "the reference families page lists no family");
      d.user_row_click(res::IDC_REFS_FAMILIES, 0);
      d.user_click(res::IDC_REFS_EDIT);
      d.user_click(res::IDC_REFS_ADD);
      expect_(list.GetItemCount() == 1, "a family the editor did not keep was listed");
      d.user_escape();  // no results page to go on to here
      return true;
    }
    case res::IDD_DVI_FAMILY:
      if (++family_runs_ == 1) {
        for (int row = 0; row < 2; ++row) {
          d.user_row_click(res::IDC_FAMILY_PEDIGREES, row);
          d.user_click(res::IDC_FAMILY_PED_EDIT);
        }
        d.user_click(res::IDC_FAMILY_CLOSE);
      } else {
        d.user_escape();
      }
      return true;
    case res::IDD_DVI_TEMPLATE: {
      ++template_runs_;
      ui::ListView relations = d.GetListView(res::IDC_TEMPLATE_RELATIONS);
      expect_(relations.GetItemCount() == 3 &&
                  relations.GetItemText(0, 1) == (template_runs_ == 1 ? "Virtual person" : "Missing person"),
              "the template editor does not show the family's relations");
      // The member called "Missing person" shows apart from the missing person.
      expect_(relations.GetItemText(2, 1) == "Missing person (member)" &&
                  d.GetComboBox(res::IDC_TEMPLATE_CHILD).GetCount() == (template_runs_ == 1 ? 4 : 5),
              "the template editor shows the member \"Missing person\" as the missing person");
      d.user_click(res::IDC_TEMPLATE_CLOSE);
      return true;
    }
    default:
      return false;
  }
}

void DviWizardSmoke::Run(ui::App& app) {
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  ui::Frame* frame = app.GetMainWnd();
  if (genarium == nullptr || frame == nullptr) {
    expect_(false, "no application for the DVI wizard");
    return;
  }
  ProjectData& project = genarium->Project();
  const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
  if (systems == nullptr || systems->IsEmpty() || systems->GetAt(1)->AlleleCount() < 2) {
    expect_(false, "no allele system for the DVI wizard");
    return;
  }
  // A small DVI case of its own, taken out again afterwards.
  const int mode = project.GetMode();
  const int case_size = project.dvi_case_size;
  const bool use_list = project.dvi_use_list;
  for (int v = 1; v <= 3; ++v) {
    auto person = std::make_unique<PersonRecord>("Smoke V" + std::to_string(v));
    person->database = project.active_database;
    person->dna.Append(std::make_unique<DnaObservation>(1, 1, v == 3 ? 1 : 2));
    project.unidentified_persons.Append(std::move(person));
  }
  auto family = std::make_unique<ReferenceFamily>("Smoke family");
  family->persons.Append(std::make_unique<PersonRecord>("Mother"));
  family->persons.Append(std::make_unique<PersonRecord>("Father", 1, false, 1, 0, -1));
  // A child of the missing person who is really called so, as an older file may hold one.
  family->persons.Append(std::make_unique<PersonRecord>("Missing person"));
  for (PersonRecord& member : family->persons) member.database = project.active_database;
  family->persons.GetAt(1)->dna.Append(std::make_unique<DnaObservation>(1, 1, 2));
  family->pedigrees.Append(std::make_unique<PedigreeRecord>("Smoke template"));
  for (const RelationRecord& r : {RelationRecord{1, -1, 0}, RelationRecord{2, -1, 0}, RelationRecord{-1, 3, 0}}) {
    family->pedigrees.GetAt(2)->relations.Append(std::make_unique<RelationRecord>(r));
    family->pedigrees.GetAt(1)->relations.Append(std::make_unique<RelationRecord>(r));
  }
  project.reference_families.Append(std::move(family));

  // Ctrl+L, as the accelerator table gives it.
  int command = 0;
  if (const ui::AcceleratorTable* keys = frame->Accelerators())
    for (const ui::Accelerator& a : keys->keys)
      if (a.key == ui::KeyCode('L') && a.modifiers == ui::mod::kCtrl) command = a.command;
  expect_(command == res::ID_DVI_UNIDENTIFIED, "Ctrl+L does not open the DVI wizard");
  expect_(frame->IsCommandEnabled(res::ID_DVI_UNIDENTIFIED), "Add Unidentified Persons is greyed");
  // The one message expected: the blind search's notice that its old matches are stale.
  std::string messages;
  ui::Host& host = ui::CurrentHost();
  host.message_pilot = [&messages](const std::string& text, unsigned) {
    messages += text.substr(0, 40) + ";";
    return ui::IDOK;
  };
  running_ = true;
  frame->OnCommand(command);
  running_ = false;
  host.message_pilot = nullptr;
  expect_(messages.empty() || messages == "The data set or the frequency database h;",
          "the DVI wizard showed the messages " + messages);
  expect_(family_runs_ == 2 && template_runs_ == 2, "the family and template editors were not all opened");
  expect_(project.GetMode() == 2, "the DVI wizard did not set the DVI mode");
  expect_(project.unidentified_persons.GetCount() == 4 && project.reference_families.GetCount() == 1,
          "the DVI wizard lost or kept the wrong samples or families");

  project.unidentified_persons.RemoveAll();
  project.reference_families.RemoveAll();
  project.SetMode(mode);
  project.dvi_case_size = case_size;
  project.dvi_use_list = use_list;
  project.modified = false;
}
