// The shipped examples are exactly what the program reads and writes: each project opened with
// File > Open and saved with File > Save As is the same file again, and the typed-sample table
// imported as case DNA and exported again is the same table.

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/example_test_support.h"
#include "io/reports/case_dna_export.h"
#include "io/imports/dna_import.h"
#include "io/project_file/project_file_writer.h"
#include "resources/command_ids.h"

using namespace example_test;

namespace {

class ExampleFilesTest : public AppTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExampleFilesTest, OpenedAndSavedUnchanged) {
  const std::string original = ReadText(ExamplePath(GetParam()));
  ASSERT_FALSE(original.empty());
  host.script().file().choose(ExamplePath(GetParam()));
  Run(res::ID_FILE_OPEN);
  const std::string saved = folder.File(GetParam());
  host.script().file().choose(saved);
  Run(res::ID_FILE_SAVE_AS);
  EXPECT_EQ(ReadText(saved), original);

  // Opened again from the saved copy: still the same.
  host.script().file().choose(saved);
  Run(res::ID_FILE_OPEN);
  EXPECT_EQ(ProjectFileText(app.Project()), original);
  host.Finish();
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleFilesTest,
                         ::testing::Values("paternity.gnr", "blind_search.gnr", "familial_search.gnr", "dvi.gnr",
                                           "missing_person.gnr"));

using ExampleFiles = ExampleProjectTest;

TEST_F(ExampleFiles, TheTypedSampleTableIsTheProgramsOwnDnaTable) {
  // A project holding the example population and no case person.
  ProjectData* project = &Open("familial_search.gnr");
  ASSERT_TRUE(project->persons.IsEmpty());
  NoQuestions questions;
  const std::string path = ExamplePath("database_samples.txt");
  // Read without a stop (its amelogenin pair counts as a column without an allele system).
  EXPECT_GE(ImportDnaFile(path, questions, 1, *project), 0);
  ASSERT_EQ(project->persons.GetCount(), 200);
  EXPECT_EQ(ComposeCaseProfiles(*project), ReadText(path));
  host.Finish();
}

}  // namespace
