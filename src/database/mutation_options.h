#pragma once
// CMutationOptions ("Mutation options"): one male and one female mutation model with their
// parameters applied to all allele systems of the active database, or to the systems selected in
// the General DNA data window, optionally changing only the models. Both engines follow.

#include <vector>

#include "core/project/import_options.h"
#include "database/mutation_fields.h"
#include "ui/dialog.h"

class ProjectData;
struct AlleleSystem;
struct kinship_engine;

class CMutationOptions : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    explicit CMutationOptions(ui::Window* parent = nullptr);

    // selected: 0-based positions in the active database, ascending (may be empty).
    static int RunForSystems(ProjectData* project, const std::vector<int>& selected,
                             const DefaultMutationSettings& defaults, CMutationOptions* dialog);

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;

    // Field states for the models the choosers show (position 0 showing the other's model).
    void UpdateFieldStates();

private:
    void OnMaleModel();
    void OnFemaleModel();
    void OnApplySelected();
    void OnApplyAll();
    void OnCloseButton();

    void ModelChosen(bool male);
    // The chosen models and, unless only the models change, the fields; false when a field fails.
    bool ReadEntries(MutationSide& male, MutationSide& female, bool& model_only);
    // Applies the entries to the systems at the 0-based positions; false (nothing changed) when
    // an engine would refuse a system's new settings.
    bool Apply(const std::vector<int>& positions);

    ProjectData* project_ = nullptr;
    std::vector<int> selected_;
    DefaultMutationSettings defaults_;
};

// The settings a system takes from the mutation options: with model_only just the models (its own
// rates and ranges kept, a range of 0 becoming 0.1, the second rates reset as the window does),
// otherwise the models, rates, ranges and the second rate of each sex whose model is 5.
void ApplyMutationSides(const MutationSide& male, const MutationSide& female, bool model_only,
                        AlleleSystem& system);

// Hands a stored system's models, rates, ranges and matrices to one engine at 0-based position p:
// a model not stepwise, or a rate of 0, goes with the range 0.1. Returns false when the engine
// refused any part.
bool SetEngineMutation(kinship_engine* engine, int p, const AlleleSystem& system);
