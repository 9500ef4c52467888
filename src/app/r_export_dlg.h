#pragma once
// CRExportDlg ("Export to R-Genarium"): writes the case as an R script, with check boxes for the
// parts to include. The opener hands it the project, runs it modally and deletes it.

#include "ui/dialog.h"

class ProjectData;

class CRExportDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    explicit CRExportDlg(ui::Window* parent = nullptr);

    void SetProject(const ProjectData* project) { project_ = project; }

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    const ui::MessageMap& Messages() const override;

    // Asks for the file and writes the script. The file appears only when the script is complete:
    // a cancelled file dialog, a file that cannot be written, a pedigree with extra persons and a
    // name that no R text can hold (NUL) leave the dialog open and the chosen path as it was.
    void OnExport();
    void OnCloseButton();

private:
    const ProjectData* project_ = nullptr;
    int persons_ = 0;
    int pedigrees_ = 0;
    int plot_ = 0;
    int database_ = 0;
    int case_dna_ = 0;
    int results_ = 0;
};
