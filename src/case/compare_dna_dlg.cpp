#include "case/compare_dna_dlg.h"

#include <cstdio>
#include <limits>
#include <optional>

#include "case/ratio_text.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "io/reports/dna_comparison_table.h"
#include "io/reports/report_sections.h"
#include "resources/case_templates.h"
#include "ui/services.h"

namespace {

// "%.*g" at the project's number of decimals.
std::string FormatValue(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", decimals, value);
  return buffer;
}

std::vector<const PersonRecord*> ListedPersons(const ItemList<PersonRecord>& persons) {
  std::vector<const PersonRecord*> listed;
  for (const PersonRecord& person : persons) listed.push_back(&person);
  return listed;
}

}  // namespace

CCompareDNADlg::CCompareDNADlg(std::vector<const PersonRecord*> persons, const ProjectData* project,
                               bool with_result, const PedigreeRecord* record, ui::Window* parent)
    : Dialog(res::CompareDnaTemplate(), parent),
      persons_(std::move(persons)),
      project_(project),
      with_result_(with_result),
      record_(record),
      mode_(with_result ? Mode::Result
                        : (persons_.size() == 1 ? Mode::SinglePerson : Mode::Plain)) {}

CCompareDNADlg::CCompareDNADlg(const ItemList<PersonRecord>& persons, const ProjectData* project,
                               bool with_result, const PedigreeRecord* record, ui::Window* parent)
    : CCompareDNADlg(ListedPersons(persons), project, with_result, record, parent) {}

void CCompareDNADlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_COMPARE_TOTAL, total_text_);
}

const ui::MessageMap& CCompareDNADlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_COMPARE_SAVE, ui::Notify::Click, &CCompareDNADlg::OnSave},
      {res::IDC_COMPARE_LIST, ui::Notify::ColumnClick, &CCompareDNADlg::OnColumnClick},
      {res::IDC_COMPARE_CLOSE, ui::Notify::Click, &CCompareDNADlg::OnCloseButton}};
  return map;
}

bool CCompareDNADlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Compare DNA");
  total_text_.clear();
  selected_column_ = -1;
  ui::ListView list = GetListView(res::IDC_COMPARE_LIST);
  int column = 0;
  list.InsertColumn(column++, "System", ui::Align::Center, 80);
  if (mode_ == Mode::Result) list.InsertColumn(column++, "LR", ui::Align::Center, 80);
  if (mode_ == Mode::SinglePerson) list.InsertColumn(column++, "1/RMP", ui::Align::Center, 80);
  for (const std::string& name : MessageNameListOf(persons_, [](const PersonRecord* p) { return p->name; }))
    list.InsertColumn(column++, name, ui::Align::Center, 100);
  list.SetExtendedStyle(true, true);
  FillList();
  return true;
}

double CCompareDNADlg::SystemLr(int j) const {
  if (record_ == nullptr || j < 0 || j >= static_cast<int>(record_->system_lrs.size())) return -1.0;
  return record_->system_lrs[static_cast<std::size_t>(j)];
}

void CCompareDNADlg::FillList() {
  ui::ListView list = GetListView(res::IDC_COMPARE_LIST);
  list.DeleteAllItems();
  LogProduct total;  // many informative systems can take the product beyond a double
  const int decimals = project_->decimals;
  const ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
  const int count = systems ? systems->GetCount() : 0;
  // Rows are inserted at the top from the last system on, so they end in database order.
  const std::vector<std::string> names = systems ? ShownNames(*systems) : std::vector<std::string>();
  for (int s = count; s >= 1; --s) {
    const AlleleSystem* system = systems->GetAt(s);
    const int row = list.InsertItem(0, names[static_cast<std::size_t>(s - 1)]);
    int column = 1;
    if (mode_ == Mode::Result) {
      const double lr = SystemLr(s - 1);
      if (!system->included) {
        list.SetItemText(row, column, "Not included");
      } else if (lr != -1.0) {
        list.SetItemText(row, column, FormatValue(lr, decimals));
        total.Multiply(lr);
      }
      ++column;
    } else if (mode_ == Mode::SinglePerson) {
      const double value = InverseRmp(s);
      list.SetItemText(row, column, FormatValue(value, decimals));
      total.Multiply(value);
      ++column;
    }
    for (const PersonRecord* person : persons_) list.SetItemText(row, column++, AlleleCell(*person, s));
  }
  const auto formatted = [decimals](double value) { return FormatValue(value, decimals); };
  if (mode_ == Mode::Result)
    total_text_ = "Total LR: " + ProductText(total, decimals, formatted);
  else if (mode_ == Mode::SinglePerson)
    total_text_ = "Total 1/RMP: " + ProductText(total, decimals, formatted);
  else
    total_text_.clear();
  if (selected_column_ != -1) list.SetSelectedColumn(selected_column_);
  UpdateData(false);
}

std::string CCompareDNADlg::AlleleCell(const PersonRecord& person, int system_position) const {
  const std::optional<DnaObservation> observation = FirstObservation(person, system_position);
  if (!observation) return {};
  const AlleleSystem* system = project_->GetActiveSystems()->GetAt(system_position);
  // A missing allele (position 0) shows the no-allele text rather than failing.
  auto shown = [system](int allele) { return MessageName(AlleleNameText(*system, allele)); };
  if (observation->alleles.size() < 3) return shown(observation->allele1) + ", " + shown(observation->allele2);
  std::string text;
  for (int allele : observation->alleles) {
    if (!text.empty()) text += ", ";
    text += shown(allele);
  }
  return text;
}

double CCompareDNADlg::InverseRmp(int system_position) const {
  if (persons_.empty()) return 1.0;
  const std::optional<DnaObservation> observation = FirstObservation(*persons_.front(), system_position);
  if (!observation || observation->allele1 < 1 || observation->allele2 < 1) return 1.0;
  const ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
  const AlleleSystem* system = systems ? systems->GetAt(system_position) : nullptr;
  const AlleleRecord* first = system ? system->alleles.GetAt(observation->allele1) : nullptr;
  const AlleleRecord* second = system ? system->alleles.GetAt(observation->allele2) : nullptr;
  if (first == nullptr || second == nullptr) return 1.0;  // a typing past the allele list
  const double p = first->frequency;
  const double q = second->frequency;
  const double theta = project_->GetParameters() ? project_->GetParameters()->theta : 0.0;
  const bool homozygous = observation->allele1 == observation->allele2;
  if (theta > 0.0)
    return homozygous ? 1.0 / (p * (theta + (1.0 - theta) * p)) : 1.0 / (2.0 * p * q * (1.0 - theta));
  return homozygous ? 1.0 / (p * p) : 1.0 / (2.0 * p * q);
}

void CCompareDNADlg::OnColumnClick() {
  UpdateData(true);
  selected_column_ = GetNotifyInfo().column;
  FillList();
}

void CCompareDNADlg::OnSave() {
  // A name of its own, so that the dialog never offers the name of a file saved before (which
  // Enter would replace).
  ui::FileDialog file(false, "txt", "dna_comparison", ui::file_flags::kOverwritePrompt,
                      "Txt File (*.txt)|*.txt|All Files (*.*)|*.*||", this);
  if (file.DoModal() != ui::IDOK) return;
  std::vector<double> values;
  const ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
  const int count = systems ? systems->GetCount() : 0;
  LogProduct total;  // as the window's total: beyond a double, written from its log
  if (mode_ == Mode::SinglePerson) {
    for (int s = 1; s <= count; ++s) {
      values.push_back(InverseRmp(s));
      total.Multiply(values.back());
    }
    values.push_back(total.Value());
  } else if (mode_ == Mode::Result) {
    for (int s = 1; s <= count; ++s) {
      const double lr = SystemLr(s - 1);
      if (systems->GetAt(s)->included && lr != -1.0) total.Multiply(lr);
    }
    values.push_back(total.Value());
  }
  const double total_ln = total.OutOfRange() ? total.Log() : std::numeric_limits<double>::quiet_NaN();
  SaveCompareTable(*project_, file.GetPathName(), with_result_, persons_, record_, values, total_ln);
}

void CCompareDNADlg::OnCloseButton() {
  EndDialog(kClosed);
}
