#pragma once
// The progress window of the typed-sample import: the file being read, a bar over the files and
// their rows, and a Cancel button that stops the import before the current file (files read
// before it stay imported). Modeless, owned by the window that imports.

#include <chrono>
#include <string>

#include "io/imports/typed_sample_import.h"
#include "ui/dialog.h"

class CImportProgressDlg : public ui::Dialog, public TypedImportProgress {
public:
    static constexpr int kBarEnd = 1000;

    CImportProgressDlg(int files, ui::Window* parent);

    bool Open();
    // File k (1-based) of the files starts.
    void StartFile(int k, const std::string& name);
    bool Cancelled() const { return cancelled_; }

    // TypedImportProgress: the bar follows the rows; the user's Cancel is taken between rows.
    bool Row(int line, int lines) override;

    const ui::MessageMap& Messages() const override;
    void OnCancel() override;  // Escape: as the Cancel button

private:
    void OnCancelButton();
    void Show(double done_in_file);

    int files_;
    int file_ = 0;
    bool cancelled_ = false;
    int rows_ = 0;
    std::chrono::steady_clock::time_point last_shown_;
};
