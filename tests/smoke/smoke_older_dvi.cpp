#include "smoke/smoke_older_dvi.h"

#include <optional>
#include <utility>

#include "smoke/smoke_scratch.h"
#include "smoke/smoke_target.h"
#include "core/project/project_data.h"
#include "resources/command_ids.h"
#include "resources/dvi_wizard_templates.h"
#include "resources/older_dvi_templates.h"
#include "resources/pedigree_templates.h"
#include "resources/report_templates.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

const char* OlderDviSmoke::ExpectedTitles() {
  return "DVI - Reference persons;DVI - Unidentified persons;DVI - Edit pedigrees;Reference pedigree - Relations;"
         "Edit template pedigree;"
         "DVI - Results;Display;Create report;"
         "DVI - Results;DVI - Edit pedigrees;DVI - Unidentified persons;";
}

bool OlderDviSmoke::Drive(ui::Dialog& d) {
  if (!running_) return false;
  switch (d.Template().id) {
    case res::IDD_OLD_DVI_REFERENCES: {
      ui::ListView list = d.GetListView(res::IDC_OLD_PERSONS_LIST);
      expect_(list.GetItemCount() == 1 && list.GetItemText(0, 0) == "Smoke mother", "reference persons not listed");
      d.user_type(res::IDC_OLD_PERSONS_NAME, "Smoke grandmother");
      d.user_click(res::IDC_OLD_PERSONS_FEMALE);
      d.user_click(res::IDC_OLD_PERSONS_ADD);
      expect_(list.GetItemCount() == 2 && list.GetItemText(1, 1) == "Female", "reference person not added");
      d.user_click(res::IDC_OLD_PERSONS_NEXT);
      return true;
    }
    case res::IDD_OLD_DVI_UNIDENTIFIED:
      expect_(d.GetListView(res::IDC_OLD_PERSONS_LIST).GetItemCount() == 2, "unidentified persons not listed");
      d.user_click(going_back_ ? res::IDC_OLD_PERSONS_CLOSE : res::IDC_OLD_PERSONS_NEXT);
      return true;
    case res::IDD_OLD_DVI_PEDIGREES:
      if (going_back_) {
        d.user_click(res::IDC_OLD_PEDS_PREVIOUS);
        return true;
      }
      d.user_click(res::IDC_OLD_PEDS_REFERENCE_EDIT);
      expect_(d.GetListView(res::IDC_OLD_PEDS_REFERENCE).GetItemText(0, 1) == "1", "reference relation not counted");
      d.user_row_click(res::IDC_OLD_PEDS_TEMPLATES, 0);
      d.user_click(res::IDC_OLD_PEDS_EDIT);
      expect_(d.GetListView(res::IDC_OLD_PEDS_TEMPLATES).GetItemText(0, 1) == "2", "template relation not counted");
      d.user_click(res::IDC_OLD_PEDS_NEXT);
      return true;
    case res::IDD_OLD_DVI_RELATIONS:
      d.user_select(res::IDC_OLD_RELATIONS_PARENT, 2);
      d.user_select(res::IDC_OLD_RELATIONS_CHILD, 1);
      d.user_click(res::IDC_OLD_RELATIONS_ADD);
      expect_(d.GetListView(res::IDC_OLD_RELATIONS_LIST).GetItemText(0, 0) == "Smoke grandmother",
              "reference relation not listed");
      d.user_click(res::IDC_OLD_RELATIONS_CLOSE);
      return true;
    case res::IDD_DVI_TEMPLATE: {  // the template editor, no template being a reference
      ui::ComboBox parent = d.GetComboBox(res::IDC_TEMPLATE_PARENT);
      ui::ComboBox child = d.GetComboBox(res::IDC_TEMPLATE_CHILD);
      d.user_select(res::IDC_TEMPLATE_PARENT, parent.FindStringExact("Smoke grandmother"));
      d.user_select(res::IDC_TEMPLATE_CHILD, child.FindStringExact("Smoke mother"));
      d.user_click(res::IDC_TEMPLATE_ADD);
      d.user_click(res::IDC_TEMPLATE_CLOSE);
      return true;
    }
    case res::IDD_OLD_DVI_RESULTS: {
      ui::ListView list = d.GetListView(res::IDC_OLD_RESULTS_LIST);
      expect_(list.GetItemCount() == 3 && list.GetItemText(0, 0) == "Reference Pedigree",
              "older search listed " + std::to_string(list.GetItemCount()) + " records");
      if (going_back_) {
        d.user_click(res::IDC_OLD_RESULTS_PREVIOUS);  // unsaved: the question is answered OK
        return true;
      }
      d.user_click(res::IDC_OLD_RESULTS_SORT);
      d.user_click(res::IDC_OLD_RESULTS_DISPLAY);
      d.user_click(res::IDC_OLD_RESULTS_SAVE);
      d.user_click(res::IDC_OLD_RESULTS_CLOSE);
      return true;
    }
    case res::IDD_DISPLAY:
      d.user_click(res::IDC_DISPLAY_FOURTH);  // "Systems used" off
      d.user_click(res::IDC_DISPLAY_FOURTH);  // and on again, after the others
      d.user_escape();
      return true;
    case res::IDD_DVI_REPORT:
      d.user_select(res::IDC_DVI_REPORT_SCOPE, 1);
      d.user_click(res::IDC_DVI_REPORT_SAVE);
      return true;
    default:
      return false;
  }
}

namespace {

PersonRecord& AddTyped(ProjectData& project, ItemList<PersonRecord>& list, const std::string& name, int sex, int a,
                       int b) {
  auto person = std::make_unique<PersonRecord>(name);
  person->sex = sex;
  person->database = project.active_database;
  person->dna.Append(std::make_unique<DnaObservation>(1, a, b));
  return *list.Append(std::move(person))->item;
}

}  // namespace

void OlderDviSmoke::Run(ui::App& app) {
  const std::optional<SmokeTarget> target =
      FindSmokeTarget(app, expect_, "the older DVI wizard", "the older DVI wizard");
  if (!target) return;
  if (target->systems->GetAt(1)->alleles.GetCount() < 2) {
    expect_(false, "no allele system with two alleles for the older DVI wizard");
    return;
  }
  ProjectData& project = *target->project;
  ui::Frame* frame = target->frame;
  const int unidentified_before = project.unidentified_persons.GetCount();
  AddTyped(project, project.dvi_reference_persons, "Smoke mother", 0, 1, 2);
  AddTyped(project, project.unidentified_persons, "Smoke V1", 1, 1, 1);
  AddTyped(project, project.unidentified_persons, "Smoke V2", 0, 2, 2);
  auto pedigree = std::make_unique<PedigreeRecord>("Smoke template");
  pedigree->relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, -1, 0}));
  project.dvi_pedigrees.Append(std::move(pedigree));
  expect_(unidentified_before == 0, "the smoke project already held unidentified persons");

  report_ = SmokeScratchFolder() / "older-dvi-report.rtf";
  std::error_code ec;
  std::filesystem::remove(report_, ec);
  ui::Host& host = ui::CurrentHost();
  host.file_pilot = [this](const ui::FileRequest& request) {
    expect_(!request.open && request.file_name == "report", "unexpected file dialog");
    ui::FileAnswer answer;
    answer.ok = true;
    answer.paths.push_back(report_.string());
    return answer;
  };
  host.message_pilot = [this](const std::string& text, unsigned) {
    expect_(text == "Results not saved, continue anyway?", "unexpected message \"" + text + "\"");
    return ui::IDOK;
  };
  running_ = true;
  expect_(frame->IsCommandEnabled(res::ID_OLD_DVI_REFERENCES), "the older DVI wizard is greyed");
  frame->OnCommand(res::ID_OLD_DVI_REFERENCES);
  expect_(std::filesystem::file_size(report_, ec) > 0, "Save results wrote no report");
  going_back_ = true;
  frame->OnCommand(res::ID_OLD_DVI_RESULTS);
  running_ = false;
  host.file_pilot = nullptr;
  host.message_pilot = nullptr;
  std::filesystem::remove(report_, ec);

  expect_(project.dvi_reference_persons.GetCount() == 2 && project.dvi_relations.GetCount() == 1,
          "the older wizard's edits did not stay in the project");
  project.dvi_reference_persons.RemoveAll();
  project.dvi_relations.RemoveAll();
  project.dvi_pedigrees.RemoveAll();
  project.dvi_results.RemoveAll();
  project.unidentified_persons.RemoveAll();
  project.SetMode(0);
  project.modified = false;
}
