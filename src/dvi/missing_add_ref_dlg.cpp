#include "dvi/missing_add_ref_dlg.h"

#include <memory>
#include <vector>

#include "case/dialog_import_questions.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "dvi/family_edits.h"
#include "dvi/missing_add_family.h"
#include "io/imports/codis_reference_families.h"
#include "io/imports/reference_family_keyword.h"
#include "io/imports/reference_family_table.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/services.h"

namespace {

constexpr char kTextFilter[] = "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr char kXmlFilter[] = "Xml Files (*.xml)|*.xml|All Files (*.*)|*.*||";

}  // namespace

CMissingAddRefDlg::CMissingAddRefDlg(ui::Window* parent) : Dialog(res::DviFamiliesTemplate(), parent) {}

int CMissingAddRefDlg::RunPage(ProjectData* project, CMissingAddRefDlg* page, const ImportOptions* options,
                               ui::Window* parent) {
  page->project_ = project;
  page->options_ = options;
  page->SetParent(parent);
  return page->DoModal();
}

void CMissingAddRefDlg::DoDataExchange(ui::DataExchange& dx) { dx.Text(res::IDC_REFS_COUNT, count_line_); }

const ui::MessageMap& CMissingAddRefDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_REFS_ADD, ui::Notify::Click, &CMissingAddRefDlg::OnAdd},
      {res::IDC_REFS_EDIT, ui::Notify::Click, &CMissingAddRefDlg::OnEdit},
      {res::IDC_REFS_FAMILIES, ui::Notify::DoubleClick, &CMissingAddRefDlg::OnEdit},
      {res::IDC_REFS_REMOVE, ui::Notify::Click, &CMissingAddRefDlg::OnRemove},
      {res::IDC_REFS_DATA_ONLY, ui::Notify::Click, &CMissingAddRefDlg::OnDataOnly},
      {res::IDC_REFS_SIMPLE, ui::Notify::Click, &CMissingAddRefDlg::OnSimple},
      {res::IDC_REFS_CODIS, ui::Notify::Click, &CMissingAddRefDlg::OnCodis},
      {res::IDC_REFS_MULTIPLE, ui::Notify::Click, &CMissingAddRefDlg::OnMultiple},
      {res::IDC_REFS_NEXT, ui::Notify::Click, &CMissingAddRefDlg::OnNext},
      {res::IDC_REFS_PREVIOUS, ui::Notify::Click, &CMissingAddRefDlg::OnPrevious},
      {res::IDC_REFS_CLOSE, ui::Notify::Click, &CMissingAddRefDlg::OnCloseButton}};
  return map;
}

bool CMissingAddRefDlg::OnInitDialog() {
  wizard_result_ = 0;
  Dialog::OnInitDialog();
  SetWindowText("DVI module - Add reference families (AM)");
  ui::ListView list = GetListView(res::IDC_REFS_FAMILIES);
  list.InsertColumn(0, "Family Id", ui::Align::Left, 125);
  list.InsertColumn(1, "Number of persons", ui::Align::Left, 140);
  list.InsertColumn(2, "Index", ui::Align::Left, 50);
  list.SetExtendedStyle(true, true);
  FillList();
  return true;
}

void CMissingAddRefDlg::FillList() {
  ui::ListView list = GetListView(res::IDC_REFS_FAMILIES);
  list.DeleteAllItems();
  int row = 0;
  const std::vector<std::string> names = ShownNames(project_->reference_families);
  for (const ReferenceFamily& family : project_->reference_families) {
    list.InsertItem(row, names[static_cast<std::size_t>(row)]);
    list.SetItemText(row, 1, std::to_string(family.persons.GetCount()));
    list.SetItemText(row, 2, std::to_string(row + 1));
    ++row;
  }
  count_line_ = "Number of reference families: " + std::to_string(project_->reference_families.GetCount());
  UpdateData(false);
}

void CMissingAddRefDlg::OnAdd() {
  project_->reference_families.Append(std::make_unique<ReferenceFamily>("New family"));
  const int position = project_->reference_families.GetCount();
  CMissingAddFamily editor(this);
  CMissingAddFamily::RunForFamily(project_, options_, false, position, &editor);
  if (editor.IsKept()) {
    project_->SetModified();
    FillList();
  } else {
    project_->reference_families.RemoveAt(position);
  }
}

void CMissingAddRefDlg::OnEdit() {
  ui::ListView list = GetListView(res::IDC_REFS_FAMILIES);
  const int row = list.GetSelectionMark();
  if (row < 0 || project_->reference_families.GetAt(row + 1) == nullptr) {
    MessageBox("No family selected", "Error");
    return;
  }
  const int top = list.GetTopIndex();
  CMissingAddFamily editor(this);
  CMissingAddFamily::RunForFamily(project_, options_, true, row + 1, &editor);
  if (editor.IsKept()) FillList();
  list.SetItemState(row, true, true);
  list.SetSelectionMark(row);
  list.EnsureVisible(top);
}

void CMissingAddRefDlg::OnRemove() {
  ui::ListView list = GetListView(res::IDC_REFS_FAMILIES);
  const std::vector<int> rows = list.GetSelectedRows();
  if (list.GetSelectionMark() < 0 || rows.empty()) {
    MessageBox("No family selected", "Error");
    return;
  }
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    list.DeleteItem(*it);
    project_->reference_families.RemoveAt(*it + 1);
    // DVI match records follow their families, so none comes to name another family.
    ForgetReferenceFamily(project_->dvi_matches, *it + 1);
  }
  project_->InvalidateResults();
  FillList();
}

std::vector<std::string> CMissingAddRefDlg::ChooseFiles(const std::string& notice, const std::string& filter) {
  if (!notice.empty()) MessageBox(notice, "Notification");
  ui::FileDialog dialog(true, {}, {}, ui::file_flags::kAllowMultiSelect, filter, this);
  if (dialog.DoModal() != ui::IDOK) return {};
  return dialog.GetPathNames();
}

void CMissingAddRefDlg::OnDataOnly() {
  DialogImportQuestions questions(options_);
  for (const std::string& path : ChooseFiles("The file should be in tab separated format with columns as:\nFamily id "
                                             "tab Sample id tab System1 1 tab System1 2 etc",
                                             kTextFilter))
    ReadReferenceFamilyTable(*project_, path, questions);
  FillList();
}

void CMissingAddRefDlg::OnSimple() {
  const std::vector<std::string> paths = ChooseFiles(
      "The file should be in tab separated format with columns as:\nSample id tab System1 1 tab System1 2 etc\nA "
      "single line preceeding the individual may specify a relationship in [R], where R correspond to a "
      "relationship, e.g. Brother",
      kTextFilter);
  bool last = false;
  DialogImportQuestions questions(options_);
  for (const std::string& path : paths) last = ReadReferenceFamilyKeywordFile(*project_, path, questions);
  if (last) FillList();
}

void CMissingAddRefDlg::OnCodis() {
  int last = 0;
  DialogImportQuestions questions(options_);
  for (const std::string& path : ChooseFiles({}, kXmlFilter)) last = ReadCodisReferenceFamilies(path, questions, *project_);
  if (last != 0) FillList();
}

void CMissingAddRefDlg::OnMultiple() {
  DialogImportQuestions questions(options_);
  for (const std::string& path : ChooseFiles("The file should be in tab separated format with columns as:\nFamily id "
                                             "tab [Relation] tab Sample id tab System1 1 tab System1 2 etc",
                                             kTextFilter))
    ReadReferenceFamilyRelationTable(*project_, path, questions);
  FillList();
}

void CMissingAddRefDlg::OnNext() {
  wizard_result_ = 1;
  EndDialog(ui::IDOK);
}

void CMissingAddRefDlg::OnPrevious() {
  wizard_result_ = -1;
  EndDialog(ui::IDOK);
}
