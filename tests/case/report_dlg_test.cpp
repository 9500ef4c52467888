#include "case/report_dlg.h"

#include <gtest/gtest.h>

#include <functional>

#include "resources/report_templates.h"
#include "ui/headless/headless_host.h"

using ui::headless::Driver;
using ui::headless::HeadlessHost;
using namespace res;

namespace {

// Runs the dialog with the given user actions and returns its result and open-report flag.
std::pair<int, int> RunReportDlg(HeadlessHost& host, const std::function<void(Driver&)>& actions) {
    host.script().dialog("Export results", actions);
    CReportDlg dialog;
    const int code = dialog.DoModal();
    host.Finish();
    return {code, dialog.GetOpenReport()};
}

}  // namespace

TEST(CReportDlg, OpensWithNothingChosenAndOpenReportTicked) {
    HeadlessHost host;
    RunReportDlg(host, [](Driver& d) {
        EXPECT_EQ(d.items(IDC_REPORT_TYPE),
                  (std::vector<std::string>{"Select report...", "Only LR", "Only report", "Both report/LR"}));
        EXPECT_EQ(d.items(IDC_REPORT_CONTENTS),
                  (std::vector<std::string>{"Select contents...", "Simple", "Moderate", "Complete"}));
        EXPECT_EQ(d.items(IDC_REPORT_FORMAT),
                  (std::vector<std::string>{"Select format...", "Rtf file", "Csv file", "Tab file"}));
        EXPECT_EQ(d.selection(IDC_REPORT_TYPE), 0);
        EXPECT_FALSE(d.enabled(IDC_REPORT_CONTENTS));
        EXPECT_FALSE(d.enabled(IDC_REPORT_FORMAT));
        EXPECT_EQ(d.checked(IDC_REPORT_OPEN), 1);
        EXPECT_EQ(d.text(IDC_REPORT_GROUP), "Report options");
        EXPECT_EQ(d.text(IDC_REPORT_TYPE_LABEL), "Type");
        EXPECT_EQ(d.text(IDC_REPORT_SCOPE_LABEL), "Scope");
        EXPECT_EQ(d.text(IDC_REPORT_FORMAT_LABEL), "File format");
        d.click(IDC_REPORT_CANCEL);
    });
}

TEST(CReportDlg, Choices) {
    struct Case {
        const char* name;
        std::function<void(Driver&)> choose;
        int code;
    };
    const Case cases[] = {
        {"only LR", [](Driver& d) { d.select(IDC_REPORT_TYPE, 1); }, 1},
        {"only LR after a table", [](Driver& d) {
             d.select(IDC_REPORT_TYPE, 3);
             d.select(IDC_REPORT_FORMAT, 2);
             d.select(IDC_REPORT_TYPE, 1);
         }, 1},
        {"only report preselects Moderate and Rtf", [](Driver& d) { d.select(IDC_REPORT_TYPE, 2); }, 6},
        {"only report, Simple", [](Driver& d) {
             d.select(IDC_REPORT_TYPE, 2);
             d.select(IDC_REPORT_CONTENTS, 1);
         }, 5},
        {"only report, Complete", [](Driver& d) {
             d.select(IDC_REPORT_TYPE, 2);
             d.select(IDC_REPORT_CONTENTS, 3);
         }, 7},
        {"both, Simple", [](Driver& d) {
             d.select(IDC_REPORT_TYPE, 3);
             d.select(IDC_REPORT_CONTENTS, 1);
         }, 2},
        {"both, Moderate", [](Driver& d) { d.select(IDC_REPORT_TYPE, 3); }, 3},
        {"both, Complete", [](Driver& d) {
             d.select(IDC_REPORT_TYPE, 3);
             d.select(IDC_REPORT_CONTENTS, 3);
         }, 4},
        {"both with Csv: the ';' table", [](Driver& d) {
             d.select(IDC_REPORT_TYPE, 3);
             d.select(IDC_REPORT_FORMAT, 2);
             EXPECT_FALSE(d.enabled(IDC_REPORT_CONTENTS));
             EXPECT_EQ(d.selection(IDC_REPORT_FORMAT), 2);
         }, 8},
        {"both with Tab: the tab table", [](Driver& d) {
             d.select(IDC_REPORT_TYPE, 3);
             d.select(IDC_REPORT_FORMAT, 3);
         }, 9},
        {"only report, format back to none", [](Driver& d) {
             d.select(IDC_REPORT_TYPE, 2);
             d.select(IDC_REPORT_FORMAT, 0);
             EXPECT_EQ(d.selection(IDC_REPORT_FORMAT), 1);  // Rtf file again
             EXPECT_FALSE(d.enabled(IDC_REPORT_CONTENTS));
             EXPECT_EQ(d.selection(IDC_REPORT_CONTENTS), 2);
         }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost host;
        auto [code, open] = RunReportDlg(host, [&](Driver& d) {
            c.choose(d);
            d.click(IDC_REPORT_SAVE);
        });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(open, 1);
    }
}

TEST(CReportDlg, MissingChoicesAreAsked) {
    HeadlessHost host;
    host.script()
        .dialog("Export results", [](Driver& d) {
            d.click(IDC_REPORT_SAVE);
            d.select(IDC_REPORT_TYPE, 2);
            d.select(IDC_REPORT_CONTENTS, 0);
            d.click(IDC_REPORT_SAVE);
            EXPECT_FALSE(d.ended());
            d.select(IDC_REPORT_CONTENTS, 1);
            d.click(IDC_REPORT_OPEN);
            d.click(IDC_REPORT_SAVE);
        })
        .message("Select report type").expect_caption("Error");
    host.script().message("Select the scope of the report").expect_caption("Error");
    CReportDlg dialog;
    EXPECT_EQ(dialog.DoModal(), 5);
    EXPECT_EQ(dialog.GetOpenReport(), 0);
    host.Finish();
}

TEST(CReportDlg, EscapeCloseBoxAndEnter) {
    // Escape and the close box cancel; Enter saves (never the plain OK code, which reads as
    // "LR file only").
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        HeadlessHost host;
        auto [code, open] = RunReportDlg(host, [way](Driver& d) {
            d.select(IDC_REPORT_TYPE, 2);
            if (way == 0) d.escape();
            if (way == 1) d.close();
            if (way == 2) d.enter();
        });
        EXPECT_EQ(code, way == 2 ? 6 : -1);
        EXPECT_EQ(open, 1);
    }
}
