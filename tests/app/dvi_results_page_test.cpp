// The application's DVI results page: the window over the project's match list, its wizard
// result read back by the loops (Previous -1, Close 0), and its lists kept between runs.

#include <gtest/gtest.h>

#include "app/tool_page.h"
#include "core/project/import_options.h"
#include "core/project/project_data.h"
#include "resources/dvi_results_templates.h"
#include "ui/headless/driver.h"
#include "ui/headless/headless_host.h"

using ui::headless::Driver;

TEST(DviResultsPage, RunsTheWindowOverTheProjectAndReportsPreviousAndClose) {
    ui::headless::HeadlessHost host;
    ProjectData project;
    auto record = std::make_unique<PedigreeRecord>("F1", 1);
    record->match_name = "V1";
    record->hypothesis_name = "Child";
    project.dvi_matches.Append(std::move(record));
    ImportOptions options;
    ToolPageContext context{project, options, *project.GetParametersHolder()};
    std::unique_ptr<ToolPage> page = MakeToolPage(ToolPageKind::DviResults);
    ASSERT_NE(page, nullptr);
    host.script()
        .dialog("DVI module - Results",
                [](Driver& d) {
                    // The record names a family the project does not hold: the list says it is
                    // out of date.
                    EXPECT_EQ(d.text(res::IDC_DVI_COUNT),
                              "Number of matches: 1 (out of date: the data or settings changed since the search)");
                    EXPECT_EQ(d.cell(res::IDC_DVI_MATCHES, 0, 1), "V1");
                    d.click(res::IDC_DVI_PREVIOUS);
                })
        .dialog("DVI module - Results", [](Driver& d) { d.escape(); });
    page->RunPage(context);
    EXPECT_EQ(page->WizardResult(), -1);
    page->RunPage(context);
    EXPECT_EQ(page->WizardResult(), 0);
    EXPECT_EQ(project.dvi_matches.GetCount(), 1);
    host.Finish();
}
