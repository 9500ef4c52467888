#pragma once
// CDVIReportDlg ("Create report"): the depth of a summary report of the DVI module, familial
// searching or blind search. Modal result: 1 Simple, 2 Moderate, 3 Complete, -1 cancelled; the
// opener reads GetOpenReport() afterwards.

#include "ui/dialog.h"

class CDVIReportDlg : public ui::Dialog {
public:
    static constexpr int kCancelled = -1;

    explicit CDVIReportDlg(ui::Window* parent = nullptr);

    // 1 when "Open report" was ticked at Save (it starts ticked).
    int GetOpenReport() const { return open_report_; }

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    // Escape and the close box cancel, as the Cancel button does.
    void OnCancel() override;
    void OnClose() override;

    void OnSave();
    void OnCancelButton();

private:
    int open_report_ = 1;
};
