#pragma once
// CGenemapperImportDlg ("Import samples"): the user picks the samples of a Genemapper export to
// import. Import collects the selected rows into the caller's selection list (1-based positions
// in the list of names) and closes; Cancel empties the selection and closes. Both end with 5;
// the caller reads the selection, not the result.

#include <string>
#include <vector>

#include "ui/dialog.h"

class CGenemapperImportDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    // names: the sample names to offer; selection: filled by Import, emptied by Cancel.
    CGenemapperImportDlg(std::vector<std::string> names, std::vector<int>* selection, ui::Window* parent = nullptr);

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;  // Escape and the close box: as Cancel

private:
    void OnImport();
    void OnCancelButton();

    std::vector<std::string> names_;
    std::vector<int>* selection_;
};
