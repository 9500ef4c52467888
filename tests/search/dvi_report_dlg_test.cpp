#include "search/dvi_report_dlg.h"

#include <gtest/gtest.h>

#include "resources/report_templates.h"
#include "ui/headless/headless_host.h"

using ui::headless::Driver;
using ui::headless::HeadlessHost;
using namespace res;

TEST(CDVIReportDlg, ScopeAndOpenReport) {
    for (int scope = 1; scope <= 3; ++scope) {
        SCOPED_TRACE(scope);
        HeadlessHost host;
        host.script().dialog("Create report", [scope](Driver& d) {
            EXPECT_EQ(d.items(IDC_DVI_REPORT_SCOPE),
                      (std::vector<std::string>{"Select scope...", "Simple", "Moderate", "Complete"}));
            EXPECT_EQ(d.selection(IDC_DVI_REPORT_SCOPE), 0);
            EXPECT_EQ(d.checked(IDC_DVI_REPORT_OPEN), 1);
            d.select(IDC_DVI_REPORT_SCOPE, scope);
            if (scope == 2) d.click(IDC_DVI_REPORT_OPEN);
            d.click(IDC_DVI_REPORT_SAVE);
        });
        CDVIReportDlg dialog;
        EXPECT_EQ(dialog.DoModal(), scope);
        EXPECT_EQ(dialog.GetOpenReport(), scope == 2 ? 0 : 1);
        host.Finish();
    }
}

TEST(CDVIReportDlg, NoScopeIsAskedAndCancelKeepsTheFlag) {
    HeadlessHost host;
    host.script()
        .dialog("Create report", [](Driver& d) {
            d.click(IDC_DVI_REPORT_OPEN);
            d.click(IDC_DVI_REPORT_SAVE);
            EXPECT_FALSE(d.ended());
            d.click(IDC_REPORT_CANCEL);
        })
        .message("Please select the extent of the report").expect_caption("Error");
    CDVIReportDlg dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.GetOpenReport(), 1);
    host.Finish();
}

TEST(CDVIReportDlg, EscapeAndCloseBoxCancel) {
    for (bool escape : {true, false}) {
        HeadlessHost host;
        host.script().dialog("Create report", [escape](Driver& d) {
            d.select(IDC_DVI_REPORT_SCOPE, 2);
            if (escape) d.escape(); else d.close();
        });
        CDVIReportDlg dialog;
        EXPECT_EQ(dialog.DoModal(), -1);
        host.Finish();
    }
}
