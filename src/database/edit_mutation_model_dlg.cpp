#include "database/edit_mutation_model_dlg.h"

#include <tuple>

#include "core/project/mutation_model.h"
#include "database/user_matrix_file.h"
#include "resources/database_templates.h"
#include "ui/services.h"

CEditMutationModelDlg::CEditMutationModelDlg(int male_model, int female_model, double male_rate, double female_rate,
                                             double male_range, double female_range, double male_second_rate,
                                             double female_second_rate, const DefaultMutationSettings& defaults,
                                             int allele_count, ui::Window* parent)
    : ui::Dialog(res::EditMutationModelTemplate(), parent),
      male_{male_model, male_rate, male_range, male_second_rate, nullptr},
      female_{female_model, female_rate, female_range, female_second_rate, nullptr},
      defaults_(defaults),
      allele_count_(allele_count) {}

void CEditMutationModelDlg::SetUserMatrices(SharedMatrix male, SharedMatrix female) {
    male_.matrix = std::move(male);
    female_.matrix = std::move(female);
}

bool CEditMutationModelDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Mutation options");
    FillModelChooser(*this, res::IDC_MUT_MALE_MODEL, "Same as Female", defaults_, true);
    FillModelChooser(*this, res::IDC_MUT_FEMALE_MODEL, "Same as Male", defaults_, true);
    GetComboBox(res::IDC_MUT_MALE_MODEL).SetCurSel(male_.model);
    GetComboBox(res::IDC_MUT_FEMALE_MODEL).SetCurSel(female_.model);
    ShowSideFields(*this, true, male_);
    ShowSideFields(*this, false, female_);
    saved_ = false;
    UpdateFieldStates();
    return true;
}

const ui::MessageMap& CEditMutationModelDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_MUT_MALE_MODEL, ui::Notify::SelChange, &CEditMutationModelDlg::OnMaleModel},
        {res::IDC_MUT_FEMALE_MODEL, ui::Notify::SelChange, &CEditMutationModelDlg::OnFemaleModel},
        {res::IDC_MUT_SAVE, ui::Notify::Click, &CEditMutationModelDlg::OnSave},
        {res::IDC_MUT_DEFAULTS, ui::Notify::Click, &CEditMutationModelDlg::OnDefaults},
        {res::IDC_MUT_CANCEL, ui::Notify::Click, &CEditMutationModelDlg::OnCancelButton},
    };
    return map;
}

void CEditMutationModelDlg::OnMaleModel() { ModelChosen(true); }

void CEditMutationModelDlg::OnFemaleModel() { ModelChosen(false); }

void CEditMutationModelDlg::ModelChosen(bool male) {
    ui::ComboBox mine = GetComboBox(male ? res::IDC_MUT_MALE_MODEL : res::IDC_MUT_FEMALE_MODEL);
    ui::ComboBox other = GetComboBox(male ? res::IDC_MUT_FEMALE_MODEL : res::IDC_MUT_MALE_MODEL);
    MutationSide& side = male ? male_ : female_;
    const MutationSide& other_side = male ? female_ : male_;
    const int position = mine.GetCurSel();
    if (position == 0) {
        if (other.GetCurSel() > 0) {
            side = other_side;
            mine.SetCurSel(other.GetCurSel());
            CopySideTexts(*this, male);
        } else {
            side.model = kMutationEqual;
            mine.SetCurSel(kMutationEqual);
            ui::MessageBox("At least one of the models must be specified", "Error");
        }
    } else if (position == UserMatrixEntry(defaults_)) {
        if (LoadUserMatrix(side)) side.model = kMutationUserMatrix;
        mine.SetCurSel(side.model);
    } else if (position > 0) {
        side.model = position;
    }
    UpdateFieldStates();
}

bool CEditMutationModelDlg::LoadUserMatrix(MutationSide& side) {
    ui::FileDialog chooser(true, "", "", 0, "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (chooser.DoModal() != ui::IDOK) return false;
    UserMatrixRead read = ReadUserMatrixFile(chooser.GetPathName(), allele_count_);
    if (!read.matrix) {
        ui::MessageBox(read.message, "Error");
        return false;
    }
    side.matrix = std::move(read.matrix);
    ui::MessageBox("If more alleles are added, the transition matrix will be invalidated", "Notification");
    return true;
}

void CEditMutationModelDlg::OnDefaults() {
    male_.model = defaults_.male_model;
    female_.model = defaults_.female_model;
    male_.rate = defaults_.male_rate;
    female_.rate = defaults_.female_rate;
    male_.second_rate = defaults_.male_second_rate;
    female_.second_rate = defaults_.female_second_rate;
    male_.range = female_.range = defaults_.range;
    GetComboBox(res::IDC_MUT_MALE_MODEL).SetCurSel(male_.model);
    GetComboBox(res::IDC_MUT_FEMALE_MODEL).SetCurSel(female_.model);
    // Every field shows its default, also those the chosen models do not use.
    for (const auto& [side, rate, range, rate2] :
         {std::tuple{&male_, res::IDC_MUT_MALE_RATE, res::IDC_MUT_MALE_RANGE, res::IDC_MUT_MALE_RATE2},
          std::tuple{&female_, res::IDC_MUT_FEMALE_RATE, res::IDC_MUT_FEMALE_RANGE, res::IDC_MUT_FEMALE_RATE2}}) {
        SetDlgItemText(rate, FormatShort(side->rate));
        SetDlgItemText(range, FormatShort(side->range));
        SetDlgItemText(rate2, FormatShort(side->second_rate));
    }
    UpdateFieldStates();
}

void CEditMutationModelDlg::OnSave() {
    if (!ReadSideFields(*this, male_, female_)) return;
    saved_ = true;
    EndDialog(kClosed);
}

void CEditMutationModelDlg::OnCancelButton() { EndDialog(kClosed); }

void CEditMutationModelDlg::OnCancel() { OnCancelButton(); }

void CEditMutationModelDlg::UpdateFieldStates() {
    SetSideFieldStates(*this, true, male_.model);
    SetSideFieldStates(*this, false, female_.model);
}
