#include "database/add_database.h"

#include <cstdio>

#include "case/dialog_import_questions.h"
#include "core/engine/engine.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "database/add_allele_system_dlg.h"
#include "database/mutation_options.h"
#include "io/imports/frequency_table.h"
#include "case/window_messages.h"
#include "resources/database_templates.h"
#include "ui/services.h"

namespace {

std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

CAddDatabase::CAddDatabase(ui::Window* parent) : ui::Dialog(res::AddDatabaseTemplate(), parent) {}

int CAddDatabase::RunForDatabase(ProjectData* project, const DefaultMutationSettings& defaults, int n,
                                 CAddDatabase* dialog) {
    if (project == nullptr || dialog == nullptr) return kClosed;
    CAddDatabase& d = *dialog;
    d.project_ = project;
    d.defaults_ = defaults;
    const FrequencyDatabase* shown = n >= 1 ? project->databases.GetAt(n) : nullptr;
    if (shown != nullptr) {
        d.edit_mode_ = true;
        d.position_ = n;
        d.name_text_ = shown->name;
    } else {
        d.edit_mode_ = false;
        project->databases.Append(std::make_unique<FrequencyDatabase>(d.name_text_));
        d.position_ = project->databases.GetCount();
    }
    return d.DoModal();
}

bool CAddDatabase::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText(edit_mode_ ? "Edit database" : "New database");
    GetListView(res::IDC_DB_SYSTEMS).SetExtendedStyle(true, true);
    SetDlgItemText(res::IDC_DB_NAME, name_text_);
    GetEdit(res::IDC_DB_NAME).SetPrompt(kNamePrompt);
    Refill();
    return true;
}

const ui::MessageMap& CAddDatabase::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_DB_NAME, ui::Notify::Change, &CAddDatabase::OnNameChange},
        {res::IDC_DB_ADD, ui::Notify::Click, &CAddDatabase::OnAdd},
        {res::IDC_DB_EDIT, ui::Notify::Click, &CAddDatabase::OnEdit},
        {res::IDC_DB_SYSTEMS, ui::Notify::DoubleClick, &CAddDatabase::OnDoubleClick},
        {res::IDC_DB_REMOVE_SYSTEM, ui::Notify::Click, &CAddDatabase::OnRemoveSystems},
        {res::IDC_DB_MUTATIONS, ui::Notify::Click, &CAddDatabase::OnMutations},
        {res::IDC_DB_IMPORT, ui::Notify::Click, &CAddDatabase::OnImport},
        {res::IDC_DB_EXPORT, ui::Notify::Click, &CAddDatabase::OnExport},
        {res::IDC_DB_COMBO, ui::Notify::SelChange, &CAddDatabase::OnDatabaseChosen},
        {res::IDC_DB_REMOVE_DATABASE, ui::Notify::Click, &CAddDatabase::OnRemoveDatabase},
        {res::IDC_DB_CLOSE, ui::Notify::Click, &CAddDatabase::OnCloseButton},
    };
    return map;
}

void CAddDatabase::OnNameChange() {
    name_text_ = GetDlgItemText(res::IDC_DB_NAME);
    FrequencyDatabase* shown = project_->databases.GetAt(position_);
    if (shown == nullptr || shown->name == name_text_) return;
    shown->name = name_text_;
    // A rename is an edit like any other: the question on leaving the program must protect it.
    project_->SetModified();
}

void CAddDatabase::SelectActiveEntry() {
    GetComboBox(res::IDC_DB_COMBO).SetCurSel(project_->active_database - 1);
}

void CAddDatabase::Refill() {
    ui::ComboBox combo = GetComboBox(res::IDC_DB_COMBO);
    combo.ResetContent();
    for (const std::string& name : ShownNames(project_->databases)) combo.AddString(name);
    combo.AddString("Add new...");
    SelectActiveEntry();

    ui::ListView list = GetListView(res::IDC_DB_SYSTEMS);
    list.DeleteAllItems();
    while (list.GetColumnCount() > 0) list.DeleteColumn(0);
    const ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
    bool dropout = false;
    if (systems != nullptr)
        for (const AlleleSystem& s : *systems) dropout = dropout || s.dropout_probability > 0.0;
    list.InsertColumn(0, "Marker", ui::Align::Left, 80);
    list.InsertColumn(1, "Number of alleles", ui::Align::Center, 100);
    list.InsertColumn(2, "Mutation rates", ui::Align::Left, 160);
    list.InsertColumn(3, "Mutation models", ui::Align::Left, 112);
    if (dropout) list.InsertColumn(4, "P(Dropout)", ui::Align::Left, 75);
    if (systems == nullptr) return;
    int row = 0;
    const std::vector<std::string> names = ShownNames(*systems);
    for (const AlleleSystem& s : *systems) {
        list.InsertItem(row, names[static_cast<std::size_t>(row)]);
        list.SetItemText(row, 1, std::to_string(s.AlleleCount()));
        list.SetItemText(row, 2, "Female: " + Format("%.3g", s.female_rate) + "; Male: " + Format("%.3g", s.male_rate));
        list.SetItemText(row, 3,
                         "Female: " + std::to_string(s.female_model) + "; Male: " + std::to_string(s.male_model));
        if (dropout)
            list.SetItemText(row, 4, s.dropout_probability == 0.0 ? "0" : Format("%.6g", s.dropout_probability));
        ++row;
    }
}

void CAddDatabase::ShowActiveDatabase() {
    position_ = project_->active_database;
    const FrequencyDatabase* active = project_->GetActiveDatabase();
    name_text_ = active ? active->name : "";
    SetDlgItemText(res::IDC_DB_NAME, name_text_);
}

std::vector<int> CAddDatabase::SelectedRows() { return GetListView(res::IDC_DB_SYSTEMS).GetSelectedRows(); }

void CAddDatabase::OnAdd() {
    ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
    if (systems == nullptr) return;
    CAddAlleleSystemDlg window(this);
    CAddAlleleSystemDlg::RunForSystem(project_->GetEngine(0), 0, defaults_, project_, systems,
                                      project_->GetEngine(1), &window);
    Refill();
}

void CAddDatabase::OnEdit() {
    const std::vector<int> rows = SelectedRows();
    ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
    if (rows.empty() || systems == nullptr) {
        ui::MessageBox("No allele system to edit", "Error");
        return;
    }
    CAddAlleleSystemDlg window(this);
    CAddAlleleSystemDlg::RunForSystem(project_->GetEngine(0), rows.front() + 1, defaults_, project_, systems,
                                      project_->GetEngine(1), &window);
    Refill();
}

void CAddDatabase::OnDoubleClick() {
    if (!SelectedRows().empty()) OnEdit();
}

void CAddDatabase::OnRemoveSystems() {
    const std::vector<int> rows = SelectedRows();
    ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
    if (rows.empty() || systems == nullptr) {
        ui::MessageBox("No Allele system to remove", "Error");
        return;
    }
    ui::ListView list = GetListView(res::IDC_DB_SYSTEMS);
    bool engines_agree = true;
    // From the last row to the first, so every position still names the system it named.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        list.DeleteItem(*r);
        for (int e : {0, 1}) {
            int code = 0;
            engine_remove_system(project_->GetEngine(e), *r, &code);
            engines_agree = engines_agree && code == 0;
        }
        systems->RemoveAt(*r + 1);
        project_->RemoveSystemFromDnaData(*r + 1, WindowMessages());
    }
    if (!engines_agree) project_->ReloadSystems(WindowMessages());
    project_->InvalidateResults();
    Refill();
}

void CAddDatabase::OnMutations() {
    if (project_->databases.IsEmpty()) return;
    const ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
    if (systems == nullptr || systems->IsEmpty()) {
        ui::MessageBox("Create an allele system first", "Error");
        return;
    }
    CMutationOptions options(this);
    CMutationOptions::RunForSystems(project_, SelectedRows(), defaults_, &options);
    project_->InvalidateResults();
    Refill();
}

void CAddDatabase::OnImport() {
    ui::FileDialog chooser(true, "", "", 0, "Text/Gnr Files (*.txt,*.gnr)|*.txt;*.gnr|All Files (*.*)|*.*||", this);
    if (chooser.DoModal() != ui::IDOK) return;
    DialogImportQuestions questions(nullptr);
    ImportDatabaseFile(defaults_, *project_, chooser.GetPathName(), position_, questions);
    project_->InvalidateResults();
    Refill();
}

void CAddDatabase::OnExport() {
    ui::FileDialog chooser(false, "", "", 0, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (chooser.DoModal() != ui::IDOK) return;
    std::string reason;
    if (ExportDatabaseFile(chooser.GetPathName(), *project_, &reason) != 1)
        ui::MessageBox("Could not write the database to " + chooser.GetPathName() + "\n" + reason, "Error");
}

void CAddDatabase::OnDatabaseChosen() {
    const int s = GetComboBox(res::IDC_DB_COMBO).GetCurSel();
    const int count = project_->databases.GetCount();
    if (s < 0) return;
    if (s == count) {
        if (ui::MessageBox("Create new database? (Any case specific DNA data will not be preserved)", "Confirm",
                           ui::MB_YESNO) != ui::IDYES) {
            SelectActiveEntry();
            return;
        }
        project_->databases.Append(std::make_unique<FrequencyDatabase>("Untitled database"));
        if (!project_->SwitchDatabase(count + 1, WindowMessages())) {
            project_->databases.RemoveAt(count + 1);  // the switch reported why; nothing changed
            SelectActiveEntry();
            return;
        }
    } else {
        if (ui::MessageBox("Switch database? (Case specific DNA data with systems not in the new database will be "
                           "removed)",
                           "Confirm", ui::MB_YESNO) != ui::IDYES) {
            SelectActiveEntry();
            return;
        }
        project_->SwitchDatabase(s + 1, WindowMessages());
    }
    ShowActiveDatabase();
    project_->InvalidateResults();
    Refill();
}

void CAddDatabase::OnRemoveDatabase() {
    if (ui::MessageBox("Remove database? (Any case specific DNA data will be removed)", "Confirm", ui::MB_YESNO) !=
        ui::IDYES)
        return;
    int chosen = GetComboBox(res::IDC_DB_COMBO).GetCurSel() + 1;
    if (chosen < 1 || chosen > project_->databases.GetCount()) chosen = project_->active_database;
    project_->RemoveDatabase(chosen, WindowMessages());
    ShowActiveDatabase();
    Refill();
    project_->InvalidateResults();
}

void CAddDatabase::OnCloseButton() {
    name_text_ = GetDlgItemText(res::IDC_DB_NAME);
    if (FrequencyDatabase* shown = project_->databases.GetAt(position_); shown && shown->name != name_text_) {
        shown->name = name_text_;
        project_->SetModified();
    }
    EndDialog(kClosed);
}

void CAddDatabase::OnCancel() { OnCloseButton(); }
