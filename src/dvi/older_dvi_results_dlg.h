#pragma once
// CDVIResultsDlg ("DVI - Results"): the last page of the older DVI wizard. Every opening runs the
// older search (older_dvi_search.h) with a progress window that can be cancelled and lists the
// records: "Pedigree name" and the result columns the project's switches show. Sort, Remove,
// Display and Save results work on the list; "Save results" writes a plain report of it.

#include <string>

#include "case/display_dlg.h"
#include "ui/dialog.h"

class ProjectData;
class CalculationParametersHolder;

// Writes the plain report of the older DVI results; false when the file cannot be written (an old
// file stays as it was; reason, when given, says why in words).
bool WriteOlderDviReport(const std::string& path, const ProjectData& project, std::string* reason = nullptr);

class CDVIResultsDlg : public ui::Dialog, public ResultColumnsOwner {
public:
    CDVIResultsDlg();

    // Stores the project and its parameters, sets the wizard result to 0 and runs the page.
    void RunPage(ProjectData& project, CalculationParametersHolder& parameters, ui::Window* parent = nullptr);
    int WizardResult() const { return wizard_result_; }
    bool ResultsSaved() const { return saved_; }

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;
    void OnClose() override;

    // The search with its progress window; then the list.
    void RunSearch();
    void FillResultList();

    void OnSort();
    void OnRemove();
    void OnDisplay();
    void OnChangePrior();
    void OnSaveResults();
    void OnPrevious();
    void OnCloseButton();

    // ResultColumnsOwner (the display dialog).
    ui::ListView ResultList() override;
    void RefillResultList() override { FillResultList(); }
    void InsertOwnResultColumn(int kind) override;

private:
    // False when the user keeps the page open rather than leave unsaved results.
    bool MayLeave();

    ProjectData* project_ = nullptr;
    CalculationParametersHolder* parameters_ = nullptr;
    int wizard_result_ = 0;
    bool saved_ = false;
};
