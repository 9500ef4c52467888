#pragma once
// CAddAlleleSystemDlg ("New Marker" / "Edit Marker"): edits one allele system of a frequency
// database on a working copy: its name, alleles and frequencies, options (database size, silent
// allele, dropout probability, minimum allele frequency) and the mutation models of both sexes.
// Nothing reaches the database, the stored typings or the engines before Save.
//
// Opened without a project and engines (database creation), only the name and the mutation models
// can be changed, and Save writes just those.

#include <memory>
#include <string>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/import_options.h"
#include "database/mutation_fields.h"
#include "ui/dialog.h"

class ProjectData;
struct kinship_engine;

// The values of the options window.
struct AlleleSystemOptions {
    int database_size = 2500;
    double silent_frequency = 0.0;
    double dropout_probability = 0.0;
    double minimum_frequency = 0.0;  // MAF
};

class CAddAlleleSystemDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    explicit CAddAlleleSystemDlg(ui::Window* parent = nullptr);
    ~CAddAlleleSystemDlg() override;

    // Edits system n (1-based) of `systems`, or a new one for n = 0, and runs the window. With a
    // project, `systems` is its active database's list and Save mirrors the result into both of
    // the project's engines (case_engine and second_engine name them; the project's own are used).
    // Without a project (create mode) only the name and the mutation models are edited.
    static int RunForSystem(kinship_engine* case_engine, int n, const DefaultMutationSettings& defaults,
                            ProjectData* project, ItemList<AlleleSystem>* systems, kinship_engine* second_engine,
                            CAddAlleleSystemDlg* dialog);

    // For the options window.
    AlleleSystemOptions& Options() { return options_; }
    ItemList<AlleleRecord>& WorkingAlleles() { return working_->alleles; }
    ProjectData* Project() const { return project_; }

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;  // Escape: as Close
    void OnClose() override;   // the close box: as Close

    // Refills the allele list: the "Silent Allele" row first when there is one, then the alleles.
    void RefillAlleleList();

private:
    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnOptions();
    void OnMutationModels();
    void OnSave();
    void OnCloseButton();

    void SaveCreateMode();
    // What Save may change in the window before it stops: the alleles, the silent frequency, the
    // ranges and the modified flag.
    struct EditorState {
        struct Allele {
            std::string name;
            double frequency = 0.0;
            int work_number = -1;
        };
        std::vector<Allele> alleles;
        double silent_frequency = 0.0;
        double male_range = 0.1;
        double female_range = 0.1;
        bool modified = false;
    };
    EditorState CaptureState() const;
    // Gives the window that state back and refills its list.
    void RestoreState(const EditorState& state);
    // Save's frequency questions; false when the user stopped Save. Sets the divisor.
    bool AskScaling(double& divisor);
    // Asks before deleting typings that carry removed alleles; false to store nothing.
    bool ConfirmDroppedTypings(const std::vector<int>& map);
    // The old allele position -> new position map of an edited system (the silent allele last).
    std::vector<int> AlleleMap() const;
    // The system as it is to be stored.
    std::unique_ptr<AlleleSystem> MakeStoredSystem(std::string& problem) const;
    // Puts the typings' allele names of system n in line with its (renamed) alleles.
    void RenameTypingAlleles();
    bool CreateMode() const { return project_ == nullptr; }
    // The 0-based allele at a list row, -1 for the silent row or no row.
    int AlleleAtRow(int row) const;

    ProjectData* project_ = nullptr;
    ItemList<AlleleSystem>* systems_ = nullptr;
    int position_ = 0;  // 1-based; 0 for a new system
    DefaultMutationSettings defaults_;
    std::unique_ptr<AlleleSystem> working_;
    AlleleSystemOptions options_;
    MutationSide male_;
    MutationSide female_;
    bool had_silent_ = false;
    bool modified_ = false;
    int edited_allele_ = -1;  // 0-based; -1 while adding
    int stored_allele_count_ = 0;

    std::string name_text_;
};

// CAlleleOptionDlg ("Options"): the database size, silent allele frequency, dropout probability and
// minimum allele frequency of the allele-system window, which it reads and, on Save, writes.
class CAlleleOptionDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    explicit CAlleleOptionDlg(CAddAlleleSystemDlg* system_window);

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;

private:
    void OnSave();
    void OnCancelButton();

    CAddAlleleSystemDlg* system_window_;
};
