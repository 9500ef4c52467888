#pragma once
// CReportDlg ("Export results"): what to save after a calculation: the LR file, a case report of
// one of three depths, both, or the LR table with ';' or tabs. Its modal result is the
// ReportOptionCode; the opener reads GetOpenReport() afterwards to decide whether to open the
// written file.

#include <initializer_list>
#include <string>

#include "ui/dialog.h"

// Fills a choice combo box of the report option dialogs with its entries and selects the first
// ("Select ..."), which means that nothing is chosen yet.
void FillReportChoices(ui::ComboBox box, std::initializer_list<const char*> entries);

// The modal result of CReportDlg.
enum ReportOptionCode : int {
    kReportLrFile = 1,               // LR file only
    kReportLrAndSimple = 2,          // LR file, then a report
    kReportLrAndModerate = 3,
    kReportLrAndComplete = 4,
    kReportSimple = 5,               // a report only
    kReportModerate = 6,
    kReportComplete = 7,
    kReportTableSemicolon = 8,       // LR table separated by ';'
    kReportTableTab = 9,             // LR table separated by tabs
    kReportCancelled = -1,
};

class CReportDlg : public ui::Dialog {
public:
    explicit CReportDlg(ui::Window* parent = nullptr);

    // 1 when "Open report" was ticked at Save (it starts ticked).
    int GetOpenReport() const { return open_report_; }

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    const ui::MessageMap& Messages() const override;
    // Escape and the close box cancel, as the Cancel button does.
    void OnCancel() override;
    void OnClose() override;

    void OnSave();
    void OnCancelButton();
    void OnSelChange();
    // Enables and preselects the contents and format combo boxes after the type or format changed.
    void UpdateControls();

private:
    int open_report_ = 1;
    int remembered_type_ = 0;
    int remembered_format_ = 0;
    std::string group_text_;
    std::string type_label_;
    std::string scope_label_;
    std::string format_label_;
};
