#include "search/sample_find_dlg.h"

#include "case/compare_dna_dlg.h"
#include "core/project/message_name.h"
#include "core/project/person_copy.h"
#include "core/project/project_data.h"
#include "io/reports/report_file.h"
#include "io/reports/report_names.h"
#include "resources/familial_templates.h"
#include "search/familial_match_guard.h"
#include "ui/services.h"

CFindSampleDlg::CFindSampleDlg(ProjectData* project, ItemList<PersonRecord>* database,
                               ItemList<PersonRecord>* profiles, ui::Window* parent)
    : ui::Dialog(res::FindSampleTemplate(), parent), project_(project), database_(database), profiles_(profiles) {}

void CFindSampleDlg::DoDataExchange(ui::DataExchange& dx) { dx.Text(res::IDC_FIND_STRING, search_); }

const ui::MessageMap& CFindSampleDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_FIND_FIND, ui::Notify::Click, &CFindSampleDlg::OnFind},
        {res::IDC_FIND_VIEW, ui::Notify::Click, &CFindSampleDlg::OnView},
        {res::IDC_FIND_MOVE, ui::Notify::Click, &CFindSampleDlg::OnMove},
        {res::IDC_FIND_COPY, ui::Notify::Click, &CFindSampleDlg::OnCopy},
        {res::IDC_FIND_REMOVE, ui::Notify::Click, &CFindSampleDlg::OnRemove},
        {res::IDC_FIND_EXPORT, ui::Notify::Click, &CFindSampleDlg::OnExport},
        {res::IDC_FIND_CLOSE, ui::Notify::Click, &CFindSampleDlg::OnCloseButton},
    };
    return map;
}

bool CFindSampleDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Find sample");
    SetDlgItemText(res::IDC_FIND_OPTIONS_GROUP, "Search options");
    SetDlgItemText(res::IDC_FIND_STRING_LABEL, "Search string");
    SetDlgItemText(res::IDC_FIND_CATEGORY_LABEL, "Category");
    SetDlgItemText(res::IDC_FIND_ACTIONS_GROUP, "Actions");
    ui::ListView list = GetListView(res::IDC_FIND_LIST);
    list.InsertColumn(0, "Name/ID", ui::Align::Left, 80);
    list.InsertColumn(1, "Gender", ui::Align::Left, 60);
    list.InsertColumn(2, "Category", ui::Align::Left, 70);
    list.SetExtendedStyle(true, true);
    return true;
}

void CFindSampleDlg::RefillList() {
    ui::ListView list = GetListView(res::IDC_FIND_LIST);
    list.DeleteAllItems();
    int row = 0;
    const std::vector<std::string> names =
        MessageNameListOf(found_, [](const FoundSample& match) { return match.person->name; });
    for (const FoundSample& match : found_) {
        const PersonRecord& person = *match.person;
        const std::string& name = names[static_cast<std::size_t>(row)];
        list.InsertItem(row, person.IsMixture() ? name + " (Mixture)" : name);
        list.SetItemText(row, 1, person.sex == 1 ? "Male" : "Female");
        list.SetItemText(row, 2, MessageName(person.GetCategory()));
        ++row;
    }
}

void CFindSampleDlg::OnFind() {
    UpdateData(true);
    if (search_.empty()) {
        MessageBox("Search string should be at least one character. Blank searches are not allowed!");
        return;
    }
    found_.clear();
    int position = 0;
    for (PersonRecord& person : *database_) {
        ++position;
        if (person.name.find(search_) != std::string::npos) found_.push_back({&person, position});
    }
    RefillList();
}

void CFindSampleDlg::OnView() {
    ui::ListView list = GetListView(res::IDC_FIND_LIST);
    if (found_.empty() || list.GetSelectionMark() < 0) return;
    std::vector<const PersonRecord*> persons;
    for (int row : list.GetSelectedRows())
        if (row >= 0 && static_cast<size_t>(row) < found_.size()) persons.push_back(found_[static_cast<size_t>(row)].person);
    if (persons.empty()) return;
    CCompareDNADlg compare(persons, project_, false, nullptr, this);
    compare.DoModal();
}

void CFindSampleDlg::ForgetMatch(size_t index) {
    const int gone = found_[index].position;
    found_.erase(found_.begin() + static_cast<std::ptrdiff_t>(index));
    for (FoundSample& match : found_)
        if (match.position > gone) --match.position;
}

void CFindSampleDlg::OnMove() {
    if (MessageBox("Warning: This will move the selected samples out of the database to the profiles to be search "
                   "for. Continue?",
                   "Warning", ui::MB_YESNO) != ui::IDYES)
        return;
    const int row = GetListView(res::IDC_FIND_LIST).GetSelectionMark();
    if (row < 0 || static_cast<size_t>(row) >= found_.size()) {
        MessageBox("Select element to copy", "Error");
        RefillList();
        return;
    }
    const size_t index = static_cast<size_t>(row);
    std::unique_ptr<PersonRecord> person = database_->Release(found_[index].position);
    ForgetMatch(index);
    if (person) {
        profiles_->Append(person.release());  // its DNA stays packed
        project_->SetModified();
        DropFamilialMatchesAfterShift(*project_, this);
    }
    RefillList();
}

void CFindSampleDlg::OnCopy() {
    if (MessageBox("Warning: This will make an exact copy of the selected sample(s) to the profiles to be searched "
                   "for. Continue?",
                   "Warning", ui::MB_YESNO) != ui::IDYES)
        return;
    ui::ListView list = GetListView(res::IDC_FIND_LIST);
    if (list.GetSelectionMark() < 0 || found_.empty()) {
        MessageBox("Select element to copy", "Error");
        return;
    }
    for (int row : list.GetSelectedRows())
        if (row >= 0 && static_cast<size_t>(row) < found_.size())
            profiles_->Append(CopyPerson(*found_[static_cast<size_t>(row)].person).release());
    project_->SetModified();
}

void CFindSampleDlg::OnRemove() {
    const int row = GetListView(res::IDC_FIND_LIST).GetSelectionMark();
    if (row < 0 || static_cast<size_t>(row) >= found_.size()) {
        MessageBox("Select a search match to remove");
        return;
    }
    const size_t index = static_cast<size_t>(row);
    const bool removed = database_->RemoveAt(found_[index].position);
    ForgetMatch(index);
    if (removed) {
        project_->SetModified();
        DropFamilialMatchesAfterShift(*project_, this);
    }
    RefillList();
}

std::string ComposeFoundSamplesList(const std::vector<FoundSample>& found) {
    std::string text = "Name/ID\tGender\tCategory\n";
    std::vector<std::string> names;
    for (const FoundSample& match : found) names.push_back(match.person->name);
    names = WrittenNameList(names);
    std::size_t row = 0;
    for (const FoundSample& match : found)
        text += TableField(names[row++], '\t') + "\t" + (match.person->sex == 1 ? "Male" : "Female") + "\t" +
                TableField(WrittenName(match.person->GetCategory()), '\t') + "\n";
    return text;
}

void CFindSampleDlg::OnExport() {
    if (found_.empty()) return;
    ui::FileDialog file(false, "txt", "find_samples_list", 0, "Txt File (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (file.DoModal() != ui::IDOK) return;
    std::string reason;
    if (!WriteTextFile(file.GetPathName(), ComposeFoundSamplesList(found_), &reason))
        MessageBox("Failure to open to file, check if file exists and is open elsewhere.\n" + reason);
}
