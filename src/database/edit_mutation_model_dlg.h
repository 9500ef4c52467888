#pragma once
// CEditMutationModelDlg ("Mutation options"): the male and female mutation model of one allele
// system with their rate, range and second rate, and a matrix the user supplies from a file
// (model 6). It changes nothing outside itself: the opener reads the saved flag and the values.

#include "core/project/import_options.h"
#include "database/mutation_fields.h"
#include "ui/dialog.h"

class CEditMutationModelDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    // allele_count: the named alleles of the system (the silent allele not counted), the number
    // of rows a user matrix must have.
    CEditMutationModelDlg(int male_model, int female_model, double male_rate, double female_rate, double male_range,
                          double female_range, double male_second_rate, double female_second_rate,
                          const DefaultMutationSettings& defaults, int allele_count, ui::Window* parent = nullptr);

    // The user matrices (named alleles only) of a side whose model is 6.
    void SetUserMatrices(SharedMatrix male, SharedMatrix female);

    bool IsSaved() const { return saved_; }
    const MutationSide& Male() const { return male_; }
    const MutationSide& Female() const { return female_; }

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;  // Escape and the close box: as Cancel

private:
    void OnMaleModel();
    void OnFemaleModel();
    void OnSave();
    void OnDefaults();
    void OnCancelButton();

    void ModelChosen(bool male);
    // Asks for a matrix file and reads it; true when the side now holds the file's matrix.
    bool LoadUserMatrix(MutationSide& side);
    void UpdateFieldStates();

    MutationSide male_;
    MutationSide female_;
    DefaultMutationSettings defaults_;
    int allele_count_ = 0;
    bool saved_ = false;
};
