#include "database/mutation_options.h"

#include <memory>

#include "core/engine/engine.h"
#include "core/project/message_name.h"
#include "core/project/mutation_model.h"
#include "core/project/project_data.h"
#include "core/project/system_registration.h"
#include "case/window_messages.h"
#include "resources/database_templates.h"
#include "ui/services.h"

namespace {

int ChosenModel(int own_position, int other_position) {
    return own_position > 0 ? own_position : other_position;
}

// The model a stored system shows in these choosers, which offer models 1 to the models offered.
int ShownModel(int model, const DefaultMutationSettings& defaults) {
    return model >= 1 && model <= defaults.model_count ? model : kMutationEqual;
}

}  // namespace

void ApplyMutationSides(const MutationSide& male, const MutationSide& female, bool model_only,
                        AlleleSystem& system) {
    const int previous_male = system.male_model;
    system.male_model = male.model;
    system.female_model = female.model;
    if (model_only) {
        if (system.male_range == 0.0) system.male_range = 0.1;
        if (system.female_range == 0.0) system.female_range = 0.1;
        if (previous_male != kMutationExtendedStepwise) system.male_second_rate = 1e-6;
        system.female_second_rate = 1e-6;
        return;
    }
    system.male_rate = male.rate;
    system.female_rate = female.rate;
    system.male_range = male.range;
    system.female_range = female.range;
    if (male.model == kMutationExtendedStepwise) system.male_second_rate = male.second_rate;
    if (female.model == kMutationExtendedStepwise) system.female_second_rate = female.second_rate;
}

bool SetEngineMutation(kinship_engine* engine, int p, const AlleleSystem& system) {
    const EngineSystemArguments args = MakeEngineSystemArguments(system, false);
    if (!args.error.empty()) return false;
    // Without mutation the range is never used; the engine takes 0.1 there, as when a system is added.
    const double female_range = args.female_rate == 0.0 ? 0.1 : args.female_range;
    const double male_range = args.male_rate == 0.0 ? 0.1 : args.male_range;
    if (engine_set_mutation_parameters(engine, p, args.female_model, args.male_model, args.female_rate,
                                       args.male_rate, female_range, male_range) != 1)
        return false;
    if (args.female_matrix && engine_set_mutation_matrix(engine, p, 0, args.female_matrix->RowPointers()) != 1)
        return false;
    if (args.male_matrix && engine_set_mutation_matrix(engine, p, 1, args.male_matrix->RowPointers()) != 1)
        return false;
    return true;
}

CMutationOptions::CMutationOptions(ui::Window* parent) : ui::Dialog(res::MutationOptionsTemplate(), parent) {}

int CMutationOptions::RunForSystems(ProjectData* project, const std::vector<int>& selected,
                                    const DefaultMutationSettings& defaults, CMutationOptions* dialog) {
    if (dialog == nullptr || project == nullptr) return kClosed;
    dialog->project_ = project;
    dialog->selected_ = selected;
    dialog->defaults_ = defaults;
    return dialog->DoModal();
}

bool CMutationOptions::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Mutation options");
    FillModelChooser(*this, res::IDC_MUT_MALE_MODEL, "Same as Female", defaults_, false);
    FillModelChooser(*this, res::IDC_MUT_FEMALE_MODEL, "Same as Male", defaults_, false);
    MutationSide male{defaults_.male_model, defaults_.male_rate, defaults_.range, defaults_.male_second_rate, nullptr};
    MutationSide female{defaults_.female_model, defaults_.female_rate, defaults_.range, defaults_.female_second_rate,
                        nullptr};
    const ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
    const AlleleSystem* first = systems && !selected_.empty() ? systems->GetAt(selected_.front() + 1) : nullptr;
    if (first != nullptr) {
        male = {first->male_model, first->male_rate, first->male_range, first->male_second_rate, nullptr};
        female = {first->female_model, first->female_rate, first->female_range, first->female_second_rate, nullptr};
    }
    male.model = ShownModel(male.model, defaults_);
    female.model = ShownModel(female.model, defaults_);
    GetComboBox(res::IDC_MUT_MALE_MODEL).SetCurSel(male.model);
    GetComboBox(res::IDC_MUT_FEMALE_MODEL).SetCurSel(female.model);
    ShowSideFields(*this, true, male);
    ShowSideFields(*this, false, female);
    CheckDlgButton(res::IDC_MUT_MODEL_ONLY, 0);
    UpdateFieldStates();
    return true;
}

const ui::MessageMap& CMutationOptions::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_MUT_MALE_MODEL, ui::Notify::SelChange, &CMutationOptions::OnMaleModel},
        {res::IDC_MUT_FEMALE_MODEL, ui::Notify::SelChange, &CMutationOptions::OnFemaleModel},
        {res::IDC_MUT_APPLY_SELECTED, ui::Notify::Click, &CMutationOptions::OnApplySelected},
        {res::IDC_MUT_APPLY_ALL, ui::Notify::Click, &CMutationOptions::OnApplyAll},
        {res::IDC_MUT_CLOSE, ui::Notify::Click, &CMutationOptions::OnCloseButton},
    };
    return map;
}

void CMutationOptions::UpdateFieldStates() {
    const int male = GetComboBox(res::IDC_MUT_MALE_MODEL).GetCurSel();
    const int female = GetComboBox(res::IDC_MUT_FEMALE_MODEL).GetCurSel();
    SetSideFieldStates(*this, true, ChosenModel(male, female));
    SetSideFieldStates(*this, false, ChosenModel(female, male));
}

void CMutationOptions::OnMaleModel() { ModelChosen(true); }

void CMutationOptions::OnFemaleModel() { ModelChosen(false); }

void CMutationOptions::ModelChosen(bool male) {
    ui::ComboBox mine = GetComboBox(male ? res::IDC_MUT_MALE_MODEL : res::IDC_MUT_FEMALE_MODEL);
    ui::ComboBox other = GetComboBox(male ? res::IDC_MUT_FEMALE_MODEL : res::IDC_MUT_MALE_MODEL);
    if (mine.GetCurSel() == 0) {
        if (other.GetCurSel() > 0) {
            mine.SetCurSel(other.GetCurSel());
            CopySideTexts(*this, male);
        } else {
            mine.SetCurSel(kMutationEqual);
            ui::MessageBox("At least one of the models must be specified", "Error");
        }
    }
    UpdateFieldStates();
}

bool CMutationOptions::ReadEntries(MutationSide& male, MutationSide& female, bool& model_only) {
    const int m = GetComboBox(res::IDC_MUT_MALE_MODEL).GetCurSel();
    const int f = GetComboBox(res::IDC_MUT_FEMALE_MODEL).GetCurSel();
    male.model = ChosenModel(m, f);
    female.model = ChosenModel(f, m);
    if (male.model < 1 || female.model < 1) return false;
    model_only = IsDlgButtonChecked(res::IDC_MUT_MODEL_ONLY) != 0;
    if (model_only) return true;
    if (!ReadSideFields(*this, male, female)) return false;
    for (MutationSide* side : {&male, &female})
        if (side->model == kMutationEqual || side->model == kMutationProportional) side->range = 0.0;
    return true;
}

bool CMutationOptions::Apply(const std::vector<int>& positions) {
    MutationSide male, female;
    bool model_only = false;
    if (!ReadEntries(male, female, model_only)) return false;
    ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
    if (systems == nullptr) return false;

    // Every system's new settings are tried on a copy first: either all of them reach the stored
    // database and both engines, or none does.
    std::vector<std::unique_ptr<AlleleSystem>> updated;
    for (int p : positions) {
        const AlleleSystem* system = systems->GetAt(p + 1);
        if (system == nullptr) continue;
        auto copy = std::make_unique<AlleleSystem>(*system);
        ApplyMutationSides(male, female, model_only, *copy);
        EnginePtr scratch = MakeEngine();
        int position = -1;
        const EngineSystemArguments args = MakeEngineSystemArguments(*copy, false);
        if (AddSystemToEngine(scratch.get(), args, &position) != 0 || !SetEngineMutation(scratch.get(), 0, *copy)) {
            const std::string why = args.error.empty() ? "refused by the likelihood engine" : args.error;
            ui::MessageBox("The mutation settings cannot be used for allele system " + MessageName(copy->name) + ": " + why +
                               ".\nNo allele system was changed.",
                           "Error");
            return false;
        }
        updated.push_back(std::move(copy));
    }
    bool engines_agree = true;
    std::size_t i = 0;
    for (int p : positions) {
        AlleleSystem* system = systems->GetAt(p + 1);
        if (system == nullptr) continue;
        ApplyMutationSides(male, female, model_only, *system);
        engines_agree = SetEngineMutation(project_->GetEngine(1), p, *updated[i]) && engines_agree;
        engines_agree = SetEngineMutation(project_->GetEngine(0), p, *updated[i]) && engines_agree;
        ++i;
    }
    // Engines that no longer hold the active database's systems one to one are rebuilt from it.
    if (!engines_agree) project_->ReloadSystems(WindowMessages());
    project_->InvalidateResults();
    return true;
}

void CMutationOptions::OnApplyAll() {
    const ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
    std::vector<int> all;
    for (int p = 0; systems && p < systems->GetCount(); ++p) all.push_back(p);
    if (Apply(all)) EndDialog(kClosed);
}

void CMutationOptions::OnApplySelected() {
    if (selected_.empty()) {
        ui::MessageBox("No system(s) selected", "Error");
        return;
    }
    if (Apply(selected_)) EndDialog(kClosed);
}

void CMutationOptions::OnCloseButton() { EndDialog(kClosed); }

void CMutationOptions::OnCancel() { OnCloseButton(); }
