// The save before a DVI search asks again when the file would leave out data the project holds, and
// offers another name when its file may not be replaced; No there saves nothing and searches nothing.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dvi/missing_results_dlg.h"
#include "append_only_file.h"
#include "dvi_test_support.h"
#include "file_test_support.h"
#include "io/project_file/project_file_scope.h"
#include "io/project_file/project_file_writer.h"
#include "project_reopen.h"
#include "project_snapshot.h"
#include "resources/dvi_results_templates.h"
#include "ui/headless/driver.h"
#include "ui/headless/headless_host.h"

namespace {

// Asks for a search in the DVI results window, answering Yes to saving first and No to `second`,
// the question or refusal that save brings (with its caption): the search finds nothing to list.
void SearchRefusingTheSave(ui::headless::HeadlessHost& host, ProjectData& project, const std::string& second,
                           const char* caption) {
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](ui::headless::Driver& d) {
        host.script()
            .message("Save project before search?")
            .answer(ui::IDYES)
            .message(second)
            .expect_caption(caption)
            .answer(ui::IDNO);
        d.click(res::IDC_DVI_SEARCH);
        EXPECT_EQ(d.row_count(res::IDC_DVI_MATCHES), 0);
        d.click(res::IDC_DVI_CLOSE);
    });
    window.RunForProject(&project, project.GetParametersHolder());
}

}  // namespace

TEST(DviSaveBeforeSearch, ALossySaveAnsweredNoSavesAndSearchesNothing) {
    ui::headless::HeadlessHost host;
    auto project = dvi_test::ExampleProject();
    project->SetMode(2);
    project->fs_profiles.Append(std::make_unique<PersonRecord>("Profile"));
    project->dvi_case_size = 3;  // as the window sets it on opening
    const std::string before = WholeProjectSnapshot(*project);
    SearchRefusingTheSave(host, *project, LeftOutOfProjectFileQuestion(*project), "Warning");
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
    EXPECT_FALSE(project->saved_under_name);
    host.Finish();
}

// The project's file is read-only: the save before the search says so and offers another name; No
// searches nothing and changes nothing, Yes saves under the name given and then searches.
TEST(DviSaveBeforeSearch, AReadOnlyFileOffersAnotherNameBeforeTheSearch) {
    ui::headless::HeadlessHost host;
    auto project = dvi_test::ExampleProject();
    case_test::UseProgramDirectMatchSettings(*project);  // else the save first asks about them
    project->SetMode(2);
    project->dvi_case_size = 3;
    const std::string path = test_files::FreshTempPath("read_only_dvi.gnr").string();
    const std::string other = test_files::FreshTempPath("other_dvi.gnr").string();
    ASSERT_EQ(WriteProjectFile(*project, path), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    project->SetFilePath(path);
    project->saved_under_name = true;
    project->SetModified();
    const std::string before = WholeProjectSnapshot(*project);
    const std::string file_before = project_reopen::Reopened(path);
    const std::string refusal = "The project could not be saved to " + path + "\n" + path +
                                " is read-only; it was left as it was.\nSave the project under another name?";
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](ui::headless::Driver& d) {
        host.script()
            .message("Save project before search?")
            .answer(ui::IDYES)
            .message(refusal)
            .expect_caption("Error")
            .answer(ui::IDNO);
        d.click(res::IDC_DVI_SEARCH);
        EXPECT_EQ(d.row_count(res::IDC_DVI_MATCHES), 0);
        EXPECT_EQ(WholeProjectSnapshot(*project), before);
        host.script()
            .message("Save project before search?")
            .answer(ui::IDYES)
            .message(refusal)
            .answer(ui::IDYES)
            .file()
            .choose(other)
            .dialog("Set match limit", [](ui::headless::Driver& m) {
                m.type(res::IDC_MATCH_LIMIT, "1");
                m.click(res::IDC_MATCH_UPDATE);
            });
        d.click(res::IDC_DVI_SEARCH);
        EXPECT_EQ(d.row_count(res::IDC_DVI_MATCHES), 3);
        d.click(res::IDC_DVI_CLOSE);
    });
    window.RunForProject(project.get(), project->GetParametersHolder());
    EXPECT_EQ(project->GetFilePath(), other);
    EXPECT_EQ(project->GetName(), "other_dvi");
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(SnapshotDifference(project_reopen::Reopened(path), file_before), "");
    EXPECT_EQ(SnapshotDifference(project_reopen::Reopened(other), project_reopen::AsSaved(*project)), "");
    host.Finish();
}

// The project's file may only be appended to: it can be neither replaced nor rewritten, so the save
// before the search says so and offers another name, as for a read-only file; No searches nothing
// and changes nothing.
TEST(DviSaveBeforeSearch, AFileThatCanBeNeitherReplacedNorWrittenOffersAnotherName) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the administrator can make a file append-only";
    ui::headless::HeadlessHost host;
    auto project = dvi_test::ExampleProject();
    case_test::UseProgramDirectMatchSettings(*project);
    project->SetMode(2);
    project->dvi_case_size = 3;
    const std::string path = test_files::FreshTempPath("append_only_dvi.gnr").string();
    ASSERT_EQ(WriteProjectFile(*project, path), 0);
    const test_files::AppendOnly append_only(path);
    if (!append_only.set()) GTEST_SKIP() << "this file system cannot make a file append-only";
    project->SetFilePath(path);
    project->saved_under_name = true;
    project->SetModified();
    const std::string before = WholeProjectSnapshot(*project);
    const std::string file_before = project_reopen::Reopened(path);
    SearchRefusingTheSave(host, *project,
                          "The project could not be saved to " + path + "\n" + path +
                              " could not be replaced (Operation not permitted); it was left as it was.\n"
                              "Save the project under another name?",
                          "Error");
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(SnapshotDifference(project_reopen::Reopened(path), file_before), "");
    host.Finish();
}
