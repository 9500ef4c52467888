// The save before a DVI search asks again when the file would leave out data the project holds;
// No there saves nothing and searches nothing.

#include <gtest/gtest.h>

#include "dvi/missing_results_dlg.h"
#include "dvi_test_support.h"
#include "io/project_file/project_file_scope.h"
#include "project_snapshot.h"
#include "resources/dvi_results_templates.h"
#include "ui/headless/driver.h"
#include "ui/headless/headless_host.h"

TEST(DviSaveBeforeSearch, ALossySaveAnsweredNoSavesAndSearchesNothing) {
    ui::headless::HeadlessHost host;
    auto project = dvi_test::ExampleProject();
    project->SetMode(2);
    project->fs_profiles.Append(std::make_unique<PersonRecord>("Profile"));
    project->dvi_case_size = 3;  // as the window sets it on opening
    const std::string before = WholeProjectSnapshot(*project);
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](ui::headless::Driver& d) {
        host.script()
            .message("Save project before search?")
            .answer(ui::IDYES)
            .message(LeftOutOfProjectFileQuestion(*project))
            .expect_caption("Warning")
            .answer(ui::IDNO);
        d.click(res::IDC_DVI_SEARCH);
        EXPECT_EQ(d.row_count(res::IDC_DVI_MATCHES), 0);
        d.click(res::IDC_DVI_CLOSE);
    });
    window.RunForProject(project.get(), project->GetParametersHolder());
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
    EXPECT_FALSE(project->saved_under_name);
    host.Finish();
}
