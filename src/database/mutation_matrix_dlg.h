#pragma once
// CMutationMatrixDlg ("View mutation matrix"): the mutation matrix of one allele system of the
// active database for one sex, with the model and parameters it is built from, and its export as a
// tab-separated table. It changes nothing.

#include <string>

#include "ui/dialog.h"

class ProjectData;
struct AlleleSystem;

// The viewer's own names of the models 1..5, "User matrix" for a matrix read from a file (6), ""
// for any other number.
std::string MatrixViewerModelName(int model);

class CMutationMatrixDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    explicit CMutationMatrixDlg(ui::Window* parent = nullptr);

    void SetProject(ProjectData* project) { project_ = project; }

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;

    // The parameters text of a system for one sex.
    static std::string ParametersText(const AlleleSystem& system, bool male);

private:
    void OnMarker();
    void OnSex();
    void OnExport();
    void OnCloseButton();

    void Refill();
    // The chosen system, or null while "Select marker..." is chosen.
    const AlleleSystem* ChosenSystem();
    bool MaleShown();

    ProjectData* project_ = nullptr;
};
