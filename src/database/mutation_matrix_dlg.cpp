#include "database/mutation_matrix_dlg.h"

#include <cstdio>
#include <ostream>
#include <vector>

#include "core/files/file_writer.h"
#include "core/project/decimal_text.h"
#include "core/project/message_name.h"
#include "core/project/mutation_matrix.h"
#include "core/project/mutation_model.h"
#include "core/project/project_data.h"
#include "database/user_matrix_file.h"
#include "io/reports/report_names.h"
#include "resources/database_templates.h"
#include "ui/services.h"

namespace {

struct SideValues {
    int model;
    double rate, range, second_rate;
    const SharedMatrix* stored;
};

SideValues SideOf(const AlleleSystem& s, bool male) {
    if (male) return {s.male_model, s.male_rate, s.male_range, s.male_second_rate, &s.male_matrix};
    return {s.female_model, s.female_rate, s.female_range, s.female_second_rate, &s.female_matrix};
}

// The matrix the viewer shows: the stored one of a user matrix, else the model's own.
MutationMatrixResult ViewedMatrix(const AlleleSystem& s, bool male) {
    const SideValues v = SideOf(s, male);
    if (v.model == kMutationUserMatrix) {
        MutationMatrixResult result;
        const SharedMatrix named = NamedAllelePart(*v.stored, s.AlleleCount());
        if (named) result.matrix = *named;
        else result.error = "the user mutation matrix is missing or does not match the alleles";
        return result;
    }
    return BuildMutationMatrix(v.rate, v.range, v.second_rate, s.alleles, s.HasSilentAllele(), v.model);
}

std::string FormatCell(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5g", value);
    return buffer;
}

}  // namespace

std::string MatrixViewerModelName(int model) {
    switch (model) {
        case 1: return "Equal probability (Simple)";
        case 2: return "Prob. proportional to freq.";
        case 3: return "Step-wise (Unstationary)";
        case 4: return "Step-wise (Stationary)";
        case 5: return "Extended step-wise";
        case 6: return "User matrix";
        default: return "";
    }
}

CMutationMatrixDlg::CMutationMatrixDlg(ui::Window* parent) : ui::Dialog(res::MutationMatrixTemplate(), parent) {}

std::string CMutationMatrixDlg::ParametersText(const AlleleSystem& system, bool male) {
    const SideValues v = SideOf(system, male);
    std::string text = "Model: " + MatrixViewerModelName(v.model);
    if (v.model == kMutationUserMatrix) return text;  // read from a file: no parameters
    text += "\nRate: " + FormatReal(v.rate);
    if (v.model > 2) text += "\nRange: " + FormatReal(v.range);
    if (v.model > 4) text += "\nRate2: " + FormatReal(v.second_rate);
    return text;
}

bool CMutationMatrixDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("View mutation matrix");
    CheckRadioButton(res::IDC_MAT_MALE, res::IDC_MAT_FEMALE, res::IDC_MAT_MALE);
    GetListView(res::IDC_MAT_LIST).SetExtendedStyle(true, true);
    ui::ComboBox marker = GetComboBox(res::IDC_MAT_MARKER);
    marker.ResetContent();
    marker.AddString("Select marker...");
    if (const ItemList<AlleleSystem>* systems = project_ ? project_->GetActiveSystems() : nullptr)
        for (const std::string& name : ShownNames(*systems)) marker.AddString(name);
    marker.SetCurSel(0);
    Refill();
    return true;
}

const ui::MessageMap& CMutationMatrixDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_MAT_MARKER, ui::Notify::SelChange, &CMutationMatrixDlg::OnMarker},
        {res::IDC_MAT_MALE, ui::Notify::Click, &CMutationMatrixDlg::OnSex},
        {res::IDC_MAT_FEMALE, ui::Notify::Click, &CMutationMatrixDlg::OnSex},
        {res::IDC_MAT_EXPORT, ui::Notify::Click, &CMutationMatrixDlg::OnExport},
        {res::IDC_MAT_CLOSE, ui::Notify::Click, &CMutationMatrixDlg::OnCloseButton},
    };
    return map;
}

const AlleleSystem* CMutationMatrixDlg::ChosenSystem() {
    const int k = GetComboBox(res::IDC_MAT_MARKER).GetCurSel();
    const ItemList<AlleleSystem>* systems = project_ ? project_->GetActiveSystems() : nullptr;
    return k >= 1 && systems ? systems->GetAt(k) : nullptr;
}

bool CMutationMatrixDlg::MaleShown() { return IsDlgButtonChecked(res::IDC_MAT_FEMALE) == 0; }

void CMutationMatrixDlg::OnMarker() { Refill(); }

void CMutationMatrixDlg::OnSex() { Refill(); }

void CMutationMatrixDlg::Refill() {
    ui::ListView list = GetListView(res::IDC_MAT_LIST);
    list.DeleteAllItems();
    while (list.GetColumnCount() > 0) list.DeleteColumn(0);
    const AlleleSystem* system = ChosenSystem();
    if (system == nullptr) {
        SetDlgItemText(res::IDC_MAT_PARAMETERS, "Model: \nRate: \nRange: \nRate2:");
        return;
    }
    const bool male = MaleShown();
    SetDlgItemText(res::IDC_MAT_PARAMETERS, ParametersText(*system, male));
    const MutationMatrixResult built = ViewedMatrix(*system, male);
    if (!built.Ok()) {
        ui::MessageBox("The mutation matrix of " + MessageName(system->name) + " cannot be built: " + built.error, "Error");
        return;
    }
    list.InsertColumn(0, "Alleles", ui::Align::Center, 45);
    int column = 1;
    const std::vector<std::string> names = ShownNames(system->alleles);
    for (const std::string& name : names) list.InsertColumn(column++, name, ui::Align::Center, 60);
    const int n = system->AlleleCount();
    int row = 0;
    for (const std::string& name : names) {
        list.InsertItem(row, name);
        for (int j = 0; j < n; ++j) list.SetItemText(row, j + 1, FormatCell(built.matrix.At(row, j)));
        ++row;
    }
}

void CMutationMatrixDlg::OnExport() {
    const AlleleSystem* system = ChosenSystem();
    if (system == nullptr) return;
    ui::FileDialog chooser(false, "txt", system->name, ui::file_flags::kOverwritePrompt,
                           "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (chooser.DoModal() != ui::IDOK) return;
    const std::string path = chooser.GetPathName();
    const MutationMatrixResult built = ViewedMatrix(*system, MaleShown());
    if (!built.Ok()) {  // nothing is written: an empty file would pass for a matrix
        ui::MessageBox("The mutation matrix of " + MessageName(system->name) + " cannot be built: " + built.error, "Error");
        return;
    }
    FileWriter file(path);
    if (!file.Open()) {
        ui::MessageBox("Could not open file\n" + file.Result().reason, "Error");
        return;
    }
    std::ostream& out = file.Stream();
    // Allele names as the windows show them, whole: a tab or line break in a name must not make a
    // column or a row of its own.
    std::vector<std::string> names = WrittenNameList(NamesOf(system->alleles));
    for (std::string& name : names) name = TableField(name, '\t');
    out << '\t';
    for (const std::string& name : names) out << name << '\t';
    out << '\n';
    const int n = system->AlleleCount();
    int row = 0;
    for (std::size_t k = 0; k < names.size(); ++k) {
        out << names[k] << '\t';
        for (int j = 0; j < n; ++j) out << built.matrix.At(row, j) << '\t';
        out << '\n';
        ++row;
    }
    if (!file.Commit()) ui::MessageBox("Could not write " + path + "\n" + file.Result().reason, "Error");
}

void CMutationMatrixDlg::OnCloseButton() { EndDialog(kClosed); }

void CMutationMatrixDlg::OnCancel() { OnCloseButton(); }
