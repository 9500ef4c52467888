#pragma once
// What the mutation model editor and the mutation options window share: the settings of one sex,
// the model choosers and the field texts and states of the two model groups.

#include <string>

#include "core/project/allele_system.h"
#include "core/project/import_options.h"

namespace ui {
class Dialog;
}

// The mutation settings of one sex. The model is numbered as allele systems store it (1..5, 6 for
// a user matrix, kept in `matrix` over the named alleles only).
struct MutationSide {
    int model = 1;
    double rate = 0.0;
    double range = 0.1;
    double second_rate = 1e-6;
    SharedMatrix matrix;
};

// The chooser entry that asks for a user matrix file: the position after the models offered.
int UserMatrixEntry(const DefaultMutationSettings& defaults);

// Fills a chooser: position 0 `first` ("Same as Female" / "Same as Male"), then "%d. " and the
// model name for 1 .. the models offered, then, when `offer_user_matrix`, the user matrix entry.
void FillModelChooser(ui::Dialog& dialog, int id, const char* first, const DefaultMutationSettings& defaults,
                      bool offer_user_matrix);

// "%.4g" of a number.
std::string FormatShort(double value);

// Writes the three fields of one sex as a window opens: the rate always, the range only for the
// stepwise models (above 2), the second rate only for the extended stepwise model (5).
void ShowSideFields(ui::Dialog& dialog, bool male, const MutationSide& side);

// Read-only states of one sex's fields for the model its chooser shows: the range for models 1
// and 2, the second rate unless the model is 5, the rate for a user matrix (6).
void SetSideFieldStates(ui::Dialog& dialog, bool male, int model);

// Copies the three field texts of the other sex into this sex's fields.
void CopySideTexts(ui::Dialog& dialog, bool male_from_female);

// Reads the fields of both sexes with their models in the order the windows check them: male
// rate, female rate, the ranges of the stepwise models (not 0 when that sex's rate is above 0),
// the second rates of model 5. False at the first value that is not a number in [0, 1]; a rate
// or range of 1 is refused with a message saying it must be below 1 (the engines cannot hold it).
// The sides are changed only when every value passed.
bool ReadSideFields(ui::Dialog& dialog, MutationSide& male, MutationSide& female);
