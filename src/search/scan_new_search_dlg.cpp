#include "search/scan_new_search_dlg.h"

#include <optional>

#include <vector>

#include "search/search_checks.h"
#include "core/project/decimal_text.h"
#include "core/project/project_data.h"
#include "resources/search_templates.h"
#include "ui/typed_number.h"

namespace {

const char* const kRelationRows[] = {"Parent-Child", "Siblings", "Half-siblings",
                                     "Direct-match", "Cousins", "2nd Cousins"};
constexpr int kDirectMatchRow = 3;
constexpr int kDirectFields[] = {res::IDC_NEW_SEARCH_ERROR, res::IDC_NEW_SEARCH_DROPOUT, res::IDC_NEW_SEARCH_DROPIN};

// One field's checks: not a number, then outside [0, 1].
struct FieldCheck {
    int id;
    const char* not_number;
    const char* out_of_range;
};

}  // namespace

bool ReadSearchNumber(const std::string& text, double& value) {
    const std::optional<double> read = ui::ReadTypedNumber(text);
    if (!read) return false;
    value = *read;
    return true;
}

CScanNewSearchDlg::CScanNewSearchDlg(unsigned char* started, ProjectData* project, ui::Window* parent)
    : ui::Dialog(res::ScanNewSearchTemplate(), parent), started_(started), project_(project) {}

bool CScanNewSearchDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("New search");
    SetDlgItemText(res::IDC_NEW_SEARCH_GROUP, "Search options");
    SetDlgItemText(res::IDC_NEW_SEARCH_DIRECT_GROUP, "Direct-match only");
    SetDlgItemText(res::IDC_NEW_SEARCH_VERSUS_GROUP, "Scale versus");
    SetDlgItemText(res::IDC_NEW_SEARCH_THRESHOLD_LABEL, "Match threshold");
    SetDlgItemText(res::IDC_NEW_SEARCH_THETA_LABEL, "Theta (Fst) parameter");
    SetDlgItemText(res::IDC_NEW_SEARCH_ERROR_LABEL, "Typing error");
    SetDlgItemText(res::IDC_NEW_SEARCH_DROPOUT_LABEL, "Dropout prob.");
    SetDlgItemText(res::IDC_NEW_SEARCH_DROPIN_LABEL, "Dropin param.");

    const CalculationParameters* params = project_->GetParameters();
    typing_error_ = params->typing_error;
    dropout_ = params->dropout;
    drop_in_ = params->drop_in;
    for (int id : kDirectFields) {
        GetEdit(id).SetReadOnly(true);
        SetDlgItemText(id, "");
    }
    CheckRadioButton(res::IDC_NEW_SEARCH_UNRELATED, res::IDC_NEW_SEARCH_SIBLINGS, res::IDC_NEW_SEARCH_UNRELATED);

    ui::ListView list = GetListView(res::IDC_NEW_SEARCH_RELATIONS);
    list.DeleteAllItems();
    while (list.GetColumnCount() > 0) list.DeleteColumn(0);
    list.InsertColumn(0, res::kRelationsColumn, ui::Align::Left, 128);
    for (int r = 0; r < 6; ++r) list.InsertItem(r, kRelationRows[r]);
    for (int r = 0; r < 6; ++r) {
        bool chosen = false;
        for (const std::string& name : project_->relation_names) chosen = chosen || name == kRelationRows[r];
        list.SetItemState(r, chosen, false);
    }
    if (DirectMatchSelected()) ShowDirectMatchFields();

    if (started_) *started_ = 0;
    SetDlgItemText(res::IDC_NEW_SEARCH_THRESHOLD, FormatReal(project_->lr_threshold));
    SetDlgItemText(res::IDC_NEW_SEARCH_THETA, FormatReal(params->theta));
    return true;
}

const ui::MessageMap& CScanNewSearchDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_NEW_SEARCH_RELATIONS, ui::Notify::RowClick, &CScanNewSearchDlg::OnRelationsClick},
        {res::IDC_NEW_SEARCH_SEARCH, ui::Notify::Click, &CScanNewSearchDlg::OnSearch},
        {res::IDC_NEW_SEARCH_CANCEL, ui::Notify::Click, &CScanNewSearchDlg::OnCancelButton},
    };
    return map;
}

bool CScanNewSearchDlg::DirectMatchSelected() {
    return GetListView(res::IDC_NEW_SEARCH_RELATIONS).IsSelected(kDirectMatchRow);
}

void CScanNewSearchDlg::ShowDirectMatchFields() {
    const double values[] = {typing_error_, dropout_, drop_in_};
    for (int k = 0; k < 3; ++k) {
        GetEdit(kDirectFields[k]).SetReadOnly(false);
        SetDlgItemText(kDirectFields[k], FormatReal(values[k]));
    }
}

void CScanNewSearchDlg::OnRelationsClick() {
    if (DirectMatchSelected()) {
        ShowDirectMatchFields();
        return;
    }
    // Direct-match deselected: the fields close, keeping (in the dialog) what was valid in them.
    double* held[] = {&typing_error_, &dropout_, &drop_in_};
    for (int k = 0; k < 3; ++k) {
        GetEdit(kDirectFields[k]).SetReadOnly(true);
        double v = 0.0;
        if (ReadSearchNumber(GetDlgItemText(kDirectFields[k]), v) && v >= 0.0 && v <= 1.0) *held[k] = v;
        SetDlgItemText(kDirectFields[k], "");
    }
}

void CScanNewSearchDlg::OnSearch() {
    int versus = project_->versus_code;
    if (IsDlgButtonChecked(res::IDC_NEW_SEARCH_UNRELATED)) versus = 1;
    else if (IsDlgButtonChecked(res::IDC_NEW_SEARCH_2ND_COUSINS)) versus = 6;
    else if (IsDlgButtonChecked(res::IDC_NEW_SEARCH_COUSINS)) versus = 5;
    else if (IsDlgButtonChecked(res::IDC_NEW_SEARCH_SIBLINGS)) versus = 4;

    std::vector<std::string> names;
    ui::ListView list = GetListView(res::IDC_NEW_SEARCH_RELATIONS);
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.IsSelected(r)) names.push_back(list.GetItemText(r, 0));
    const bool direct = DirectMatchSelected();

    // Every field is checked before anything is stored, so a refused Search leaves the project as it was.
    std::vector<FieldCheck> checks = {{res::IDC_NEW_SEARCH_THETA, "Theta (Fst) must be a double between 0.0 and 1.0",
                                       "Theta (Fst) must be between 0.0 and 1.0"}};
    if (direct) {
        checks.push_back({res::IDC_NEW_SEARCH_ERROR, "Typing error must be a double between 0.0 and 1.0",
                          "Typing error must be between 0.0 and 1.0"});
        checks.push_back({res::IDC_NEW_SEARCH_DROPOUT, "Dropout probability must be a double between 0.0 and 1.0",
                          "Dropout probability must be between 0.0 and 1.0"});
        checks.push_back({res::IDC_NEW_SEARCH_DROPIN, "Dropin probability must be a double between 0.0 and 1.0",
                          "Dropin probability must be between 0.0 and 1.0"});
    }
    std::vector<double> values;
    for (const FieldCheck& check : checks) {
        double v = 0.0;
        if (!ReadSearchNumber(GetDlgItemText(check.id), v)) {
            MessageBox(check.not_number);
            return;
        }
        if (v < 0.0 || v > 1.0) {
            MessageBox(check.out_of_range);
            return;
        }
        values.push_back(v);
    }
    if (values[0] >= 1.0) {
        MessageBox(kThetaBelowOneMessage);
        return;
    }
    // "-1" keeps the stored threshold; any other text must read as a number.
    const std::string threshold_text = GetDlgItemText(res::IDC_NEW_SEARCH_THRESHOLD);
    double threshold = 0.0;
    if (!ReadSearchNumber(threshold_text, threshold)) {
        MessageBox("Match threshold must be a number");
        return;
    }

    CalculationParameters& params = *project_->GetParameters();
    const double theta = values[0];
    const double error = direct ? values[1] : typing_error_;
    const double dropout = direct ? values[2] : dropout_;
    const double drop_in = direct ? values[3] : drop_in_;
    const bool changed = theta != params.theta || error != params.typing_error || dropout != params.dropout ||
                         drop_in != params.drop_in;
    params.theta = theta;
    params.typing_error = error;
    params.dropout = dropout;
    params.drop_in = drop_in;
    if (changed) project_->InvalidateResults();

    if (!names.empty() && started_) *started_ = 1;
    project_->SetSearchOptions(threshold, versus, names);
    if (names.empty()) MessageBox(kNoRelationshipSelected);
    EndDialog(kClosed);
}

void CScanNewSearchDlg::OnCancelButton() { EndDialog(kClosed); }

void CScanNewSearchDlg::OnCancel() { OnCancelButton(); }

void CScanNewSearchDlg::OnClose() { OnCancelButton(); }
