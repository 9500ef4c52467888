#include "database/mutation_fields.h"

#include <cstdio>
#include <optional>
#include <string>

#include "core/project/decimal_text.h"
#include "core/project/mutation_model.h"
#include "resources/database_templates.h"
#include "ui/dialog.h"
#include "ui/typed_number.h"

namespace {

struct SideIds {
    int model, rate, range, rate2;
};

SideIds IdsOf(bool male) {
    if (male) return {res::IDC_MUT_MALE_MODEL, res::IDC_MUT_MALE_RATE, res::IDC_MUT_MALE_RANGE, res::IDC_MUT_MALE_RATE2};
    return {res::IDC_MUT_FEMALE_MODEL, res::IDC_MUT_FEMALE_RATE, res::IDC_MUT_FEMALE_RANGE, res::IDC_MUT_FEMALE_RATE2};
}

// A probability typed in a field, read whole, within [0, 1]; otherwise the user is told which
// field holds what and false is returned.
bool ReadProbability(ui::Dialog& dialog, int id, double& value) {
    const bool male = id == res::IDC_MUT_MALE_RATE || id == res::IDC_MUT_MALE_RANGE || id == res::IDC_MUT_MALE_RATE2;
    const SideIds ids = IdsOf(male);
    const char* what = id == ids.rate ? "rate" : id == ids.range ? "range" : "rate 2";
    const std::string field = std::string(male ? "Male " : "Female ") + what;
    const std::string text = dialog.GetDlgItemText(id);
    const std::optional<double> v = ui::ReadTypedNumber(text);
    if (!v) {
        dialog.MessageBox(ui::NotANumberMessage(field, text), "Error");
        return false;
    }
    if (!(*v >= 0.0 && *v <= 1.0)) {
        dialog.MessageBox(field + " must be from 0 to 1", "Error");
        return false;
    }
    value = *v;
    return true;
}

}  // namespace

int UserMatrixEntry(const DefaultMutationSettings& defaults) { return defaults.model_count + 1; }

void FillModelChooser(ui::Dialog& dialog, int id, const char* first, const DefaultMutationSettings& defaults,
                      bool offer_user_matrix) {
    ui::ComboBox chooser = dialog.GetComboBox(id);
    chooser.ResetContent();
    chooser.AddString(first);
    for (int i = 1; i <= defaults.model_count; ++i)
        chooser.AddString(std::to_string(i) + ". " + MutationModelName(i));
    if (offer_user_matrix)
        chooser.AddString(std::to_string(UserMatrixEntry(defaults)) + ". User matrix from file...");
}

std::string FormatShort(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
    return buffer;
}

void ShowSideFields(ui::Dialog& dialog, bool male, const MutationSide& side) {
    const SideIds ids = IdsOf(male);
    dialog.SetDlgItemText(ids.rate, FormatShort(side.rate));
    dialog.SetDlgItemText(ids.range, side.model > 2 && side.model <= kMutationExtendedStepwise ? FormatShort(side.range) : "");
    dialog.SetDlgItemText(ids.rate2, side.model == kMutationExtendedStepwise ? FormatShort(side.second_rate) : "");
}

void SetSideFieldStates(ui::Dialog& dialog, bool male, int model) {
    const SideIds ids = IdsOf(male);
    dialog.GetEdit(ids.range).SetReadOnly(model == kMutationEqual || model == kMutationProportional ||
                                          model == kMutationUserMatrix);
    dialog.GetEdit(ids.rate2).SetReadOnly(model != kMutationExtendedStepwise);
    dialog.GetEdit(ids.rate).SetReadOnly(model == kMutationUserMatrix);
}

void CopySideTexts(ui::Dialog& dialog, bool male_from_female) {
    const SideIds to = IdsOf(male_from_female);
    const SideIds from = IdsOf(!male_from_female);
    dialog.SetDlgItemText(to.rate, dialog.GetDlgItemText(from.rate));
    dialog.SetDlgItemText(to.range, dialog.GetDlgItemText(from.range));
    dialog.SetDlgItemText(to.rate2, dialog.GetDlgItemText(from.rate2));
}

bool ReadSideFields(ui::Dialog& dialog, MutationSide& male, MutationSide& female) {
    MutationSide m = male;
    MutationSide f = female;
    const SideIds mi = IdsOf(true);
    const SideIds fi = IdsOf(false);
    // A rate or range of 1 reads as a probability, but the engines cannot hold it: refused here,
    // where it was typed, rather than by the allele system's Save with a message that names neither.
    auto below_one = [&](double value, const char* field) {
        if (value < 1.0) return true;
        dialog.MessageBox(std::string(field) + " must be below 1", "Error");
        return false;
    };
    if (!ReadProbability(dialog, mi.rate, m.rate) || !below_one(m.rate, "Male rate")) return false;
    if (!ReadProbability(dialog, fi.rate, f.rate) || !below_one(f.rate, "Female rate")) return false;
    // The stepwise models divide by the range; a range of 0 only passes where nothing mutates.
    auto read_range = [&](MutationSide& side, const SideIds& ids) {
        if (side.model <= 2 || side.model > kMutationExtendedStepwise) return true;
        const char* field = &side == &m ? "Male range" : "Female range";
        if (!ReadProbability(dialog, ids.range, side.range) || !below_one(side.range, field)) return false;
        if (side.range == 0.0 && side.rate > 0.0) {
            dialog.MessageBox(std::string(&side == &m ? "Male" : "Female") +
                                  " range must be above 0 when the rate is above 0",
                              "Error");
            return false;
        }
        return true;
    };
    if (!read_range(m, mi) || !read_range(f, fi)) return false;
    if (m.model == kMutationExtendedStepwise && !ReadProbability(dialog, mi.rate2, m.second_rate)) return false;
    if (f.model == kMutationExtendedStepwise && !ReadProbability(dialog, fi.rate2, f.second_rate)) return false;
    male = m;
    female = f;
    return true;
}
